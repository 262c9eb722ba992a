#pragma once

// Maps the font names the windows use ("宋体", "楷体", "微软雅黑", "Arial", ...) to the
// free fonts installed with the program, so every Chinese text renders.
void InstallFontSubstitutions();
