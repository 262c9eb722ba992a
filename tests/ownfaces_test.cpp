#include "platform/fonts.h"
#include "platform/ownfaces.h"
#include "support/files.h"
#include "support/render.h"
#include "store/datapaths.h"
#include "store/settings.h"
#include "support/testdata.h"
#include "windows/usplash.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QtTest>

namespace {

// A face that only draws what it holds itself: no fallback to any other face.
QFont Alone(const QString& family)
{
    QFont font;
    font.setFamilies({family});
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QImage Draw(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(10, 10 + metrics.ascent(), text);
    p.end();
    return image;
}

QFont Sized(const QStringList& families, int pixels, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The fixed captions of a window, with the font name each is set in.
QList<std::pair<QString, QString>> Captions(const QWidget& window)
{
    QList<std::pair<QString, QString>> captions;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            text = button->text();
        if (!text.isEmpty())
            captions.append({w->font().families().value(0), text});
    }
    return captions;
}

} // namespace

class OwnFacesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void facesAreSmall();
    void wrongFaceFilesAreLeftOut_data();
    void wrongFaceFilesAreLeftOut();
    void startScreenCaptionsAreInOwnFaces();
    void otherTextFallsBackToSystemFace_data();
    void otherTextFallsBackToSystemFace();
    void startScreenLooksTheSame();

private:
    using Substitutes = QMap<QString, QStringList>;  // window font name → faces
    static Substitutes Current();
    static void Apply(const Substitutes& substitutes);
    void useSystemFaces() { Apply(systemSubstitutes_); }
    void useOwnFaces() { Apply(ownSubstitutes_); }

    QString folder_;
    QList<OwnFace> faces_;
    Substitutes systemSubstitutes_;
    Substitutes ownSubstitutes_;
};

OwnFacesTest::Substitutes OwnFacesTest::Current()
{
    Substitutes substitutes;
    for (const QString& name : {QStringLiteral("楷体"), QStringLiteral("楷体_GB2312"),
                                QStringLiteral("宋体"), QStringLiteral("SimSun")})
        substitutes[name] = QFont::substitutes(name);
    return substitutes;
}

void OwnFacesTest::Apply(const Substitutes& substitutes)
{
    for (auto it = substitutes.cbegin(); it != substitutes.cend(); ++it) {
        QFont::removeSubstitutions(it.key());
        QFont::insertSubstitutions(it.key(), it.value());
    }
}

void OwnFacesTest::initTestCase()
{
#ifndef ZENTARO_OWN_FACES_DIR
    QSKIP("the program was built without its own faces (fontTools missing): nothing to check");
#else
    folder_ = QStringLiteral(ZENTARO_OWN_FACES_DIR);
    InstallFontSubstitutions();
    systemSubstitutes_ = Current();
    faces_ = InstallOwnFaces({QStringLiteral("/nonexistent"), folder_});
    ownSubstitutes_ = Current();
    QCOMPARE(faces_.size(), 2);
#endif
}

void OwnFacesTest::cleanup()
{
    useOwnFaces();
}

// Cut down to the captions, not the whole face copied by a slip in the build step.
void OwnFacesTest::facesAreSmall()
{
    for (const char* name : {"start-kai.ttf", "start-song.otf"}) {
        const QFileInfo file(folder_ + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(file.isFile(), name);
        QVERIFY2(file.size() < 200 * 1024, qPrintable(QStringLiteral("%1: %2 bytes").arg(name).arg(file.size())));
    }
}

void OwnFacesTest::wrongFaceFilesAreLeftOut_data()
{
    QTest::addColumn<QString>("kaiFile");  // what lies where the Kai face belongs
    QTest::addRow("missing") << "";
    QTest::addRow("empty") << "empty";
    QTest::addRow("not_a_font") << "garbage";
    QTest::addRow("another_face") << "start-song.otf";  // a sound font, but not the Kai one
    QTest::addRow("folder") << "folder";
}

// Whatever lies in the Kai face's place, the Song face still loads and 楷体 keeps the
// system face first: the captions look as before.
void OwnFacesTest::wrongFaceFilesAreLeftOut()
{
    QFETCH(QString, kaiFile);
    QTemporaryDir dir;
    const QString kai = dir.filePath(QStringLiteral("start-kai.ttf"));
    QVERIFY(QFile::copy(folder_ + QStringLiteral("/start-song.otf"), dir.filePath(QStringLiteral("start-song.otf"))));
    if (kaiFile == QLatin1String("empty"))
        writeAll(kai, {});
    else if (kaiFile == QLatin1String("garbage"))
        writeAll(kai, QByteArray(4096, 'x'));
    else if (kaiFile == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(kai));
    else if (!kaiFile.isEmpty())
        QVERIFY(QFile::copy(folder_ + QLatin1Char('/') + kaiFile, kai));

    useSystemFaces();
    const QList<OwnFace> loaded = InstallOwnFaces({dir.path()});
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().family, QStringLiteral("Zentaro Start Song"));
    QCOMPARE(QFont::substitutes(QStringLiteral("楷体")), systemSubstitutes_.value(QStringLiteral("楷体")));
    QCOMPARE(QFont::substitutes(QStringLiteral("宋体")).value(0), QStringLiteral("zentaro start song"));  // kept in lower case
}

// Every character of every fixed caption the start screen sets in 楷体 or 宋体 is in the
// matching own face: a caption changed without its face would open the system face again.
void OwnFacesTest::startScreenCaptionsAreInOwnFaces()
{
    TempProgramFolder folder;
    ProgramSettings settings(dataPath(QStringLiteral("Data\\self\\Set.ini")));
    Tfrmsplash splash(settings);
    QSet<QString> facesUsed;
    for (const auto& [fontName, caption] : Captions(splash)) {
        for (const OwnFace& face : std::as_const(faces_)) {
            if (!face.windowNames.contains(fontName))
                continue;
            facesUsed.insert(face.family);
            const QFontMetrics metrics(Alone(face.family));
            for (const uint c : caption.toUcs4()) {
                QVERIFY2(metrics.inFontUcs4(c),
                         qPrintable(QStringLiteral("%1 of \"%2\" (%3) is not in %4")
                                        .arg(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1),
                                             caption, fontName, face.family)));
            }
        }
    }
    // Both faces were put to the test, not passed for want of captions.
    QCOMPARE(facesUsed.size(), faces_.size());
}

void OwnFacesTest::otherTextFallsBackToSystemFace_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("sourceFamily");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("outsideOwnFace");  // characters of `text` the own face lacks
    QTest::addRow("kai_typed_name") << "楷体" << "AR PL UKai CN" << 29 << true << "戊己庚辛壬癸" << 6;
    QTest::addRow("kai_mixed") << "楷体" << "AR PL UKai CN" << 19 << false << "三年级试卷：第2套" << 4;
    QTest::addRow("kai_gb2312_button") << "楷体_GB2312" << "AR PL UKai CN" << 32 << true << " 计时结束" << 2;
    QTest::addRow("song_question") << "宋体" << "Noto Serif CJK SC" << 24 << false << "小明有12个苹果" << 7;
    QTest::addRow("song_caption_and_more") << "宋体" << "Noto Serif CJK SC" << 12 << false << "系统设置完毕" << 2;
}

// A character outside the own face is drawn by the system face it was cut from, and the
// characters inside it look as that face draws them: the whole text is as before.
void OwnFacesTest::otherTextFallsBackToSystemFace()
{
    QFETCH(QString, windowName);
    QFETCH(QString, sourceFamily);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    QFETCH(int, outsideOwnFace);

    const auto face = std::find_if(faces_.cbegin(), faces_.cend(),
                                   [&](const OwnFace& f) { return f.windowNames.contains(windowName); });
    QVERIFY(face != faces_.cend());
    QCOMPARE(face->sourceFamily, sourceFamily);
    const QFontMetrics own(Alone(face->family));
    int outside = 0;
    for (const uint c : text.toUcs4())
        outside += own.inFontUcs4(c) ? 0 : 1;
    QCOMPARE(outside, outsideOwnFace);

    const QImage system = Draw(Sized({sourceFamily}, pixels, bold), text);
    const QImage throughName = Draw(Sized({windowName}, pixels, bold), text);
    QCOMPARE(throughName, system);
}

// The start screen with the own faces is, pixel for pixel, the start screen with the
// system faces.
void OwnFacesTest::startScreenLooksTheSame()
{
    TempProgramFolder folder;
    QImage before;
    QImage after;
    useSystemFaces();
    {
        ProgramSettings settings(dataPath(QStringLiteral("Data\\self\\Set.ini")));
    Tfrmsplash splash(settings);
        splash.SizeToScreen(QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 728));
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        before = splash.grab().toImage();
        RenderToPng(&splash, QStringLiteral("startscreen_system_faces"));
    }
    useOwnFaces();
    {
        ProgramSettings settings(dataPath(QStringLiteral("Data\\self\\Set.ini")));
    Tfrmsplash splash(settings);
        splash.SizeToScreen(QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 728));
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        after = splash.grab().toImage();
        RenderToPng(&splash, QStringLiteral("startscreen_own_faces"));
    }
    QCOMPARE(after.size(), before.size());
    QVERIFY(after == before);
}

QTEST_MAIN(OwnFacesTest)
#include "ownfaces_test.moc"
