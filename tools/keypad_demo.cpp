// Shows the on-screen keypad beside an answer box and a fraction panel, on a window the
// size of the test room at 1366 × 768, with the question and how it is read out:
//   keypad_demo ["question"]
// For looking at the keypad on a screen (and under Xvfb) before it sits in the test room.
#include "drill/dictation.h"
#include "platform/fonts.h"
#include "windows/look.h"
#include "windows/keypad.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    const QString question = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("8×（2＋3）＝");

    QWidget window;
    window.setWindowTitle(QStringLiteral("仿真考场"));
    window.resize(1366, 728);
    FillBackground(&window, QColor(0xFB, 0xF8, 0xF0));

    auto* shown = new QLabel(question, &window);
    shown->setGeometry(0, 60, 1366, 180);
    shown->setAlignment(Qt::AlignCenter);
    shown->setFont(PixelFont(QStringLiteral("宋体"), 110, true));

    const SpokenText spoken = SpeakQuestion(question);
    auto* heard = new QLabel(QStringLiteral("朗读：") + spoken.speech
                                 + (spoken.complete ? QString() : QStringLiteral("（题目文字立即显示）")),
                             &window);
    heard->setGeometry(0, 250, 1366, 40);
    heard->setAlignment(Qt::AlignCenter);
    heard->setFont(PixelFont(QStringLiteral("楷体"), 28));

    auto* answer = new QLineEdit(&window);
    answer->setGeometry((1366 - 297) / 2, 340, 297, 83);
    answer->setAlignment(Qt::AlignCenter);
    answer->setFont(PixelFont(QStringLiteral("Arial"), 64, true));
    answer->setText(QStringLiteral("X=5"));

    auto* panel = new QWidget(&window);
    panel->setGeometry((1366 - 208) / 2, 450, 208, 128);
    FillBackground(panel, QColor(0x3D, 0xB0, 0xF3));
    const QFont boxFont = PixelFont(QStringLiteral("Arial Narrow"), 53, true);
    QLineEdit* boxes[3];
    const QRect places[3] = {{4, 32, 85, 62}, {92, 3, 112, 56}, {92, 67, 111, 57}};
    for (int i = 0; i < 3; ++i) {
        boxes[i] = new QLineEdit(panel);
        boxes[i]->setGeometry(places[i]);
        boxes[i]->setFont(boxFont);
        boxes[i]->setAlignment(Qt::AlignCenter);
    }

    auto* keypad = new Keypad(&window);
    keypad->move(60, 728 - 37 - keypad->height() - 40);
    int next = 0;
    QObject::connect(keypad, &Keypad::nextBoxRequested, keypad, [&] {
        boxes[next]->setFocus();
        next = (next + 1) % 3;
    });
    answer->setFocus();
    window.show();
    return app.exec();
}
