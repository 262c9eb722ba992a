#pragma once

// Loads the toolkit's own Chinese translations (installed with Qt, Debian package
// qt6-translations-l10n), so its standard dialogs and buttons (the file dialog of
// "保存为PDF", the print dialog, the print preview) read 保存, 取消, 打印 like the rest of
// the program. False when they are not installed: those dialogs then stay in English.
bool InstallChineseTranslations();
