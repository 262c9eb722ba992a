#pragma once
#include <QString>

// The administration windows the start screen leads to, directly or through the login
// window, which shows the requested one's name on its action button.
enum class AdminWindow { SystemSettings, PaperManagement, PaperEditor, History };

inline QString AdminWindowName(AdminWindow window)
{
    switch (window) {
    case AdminWindow::SystemSettings: return QStringLiteral("系统设置");
    case AdminWindow::PaperManagement: return QStringLiteral("试卷管理");
    case AdminWindow::PaperEditor: return QStringLiteral("试卷输入");
    case AdminWindow::History: return QStringLiteral("成绩记录");
    }
    return {};
}
