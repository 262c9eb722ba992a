// The yardstick for tools/startup_time.sh: about the least a Qt Widgets program with a
// Chinese window can do at start-up. A window the size of the work area with a few
// labels and a drop-down list, stamped at its first paint like the program's start screen.
#include "app/firstpaint.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("MinimalWindow"));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.resize(screen->availableGeometry().size());

    const QString captions[] = {QStringLiteral("年级选择："), QStringLiteral("试卷选择："),
                                QStringLiteral("测试时间：")};
    int y = 200;
    for (const QString& caption : captions) {
        auto* label = new QLabel(caption, &window);
        label->setGeometry(300, y, 200, 40);
        y += 60;
    }
    auto* list = new QComboBox(&window);
    list->addItems({QStringLiteral("一年级"), QStringLiteral("二年级"), QStringLiteral("三年级")});
    list->setGeometry(520, 200, 300, 40);

    StampFirstPaint(&window);
    window.show();
    return app.exec();
}
