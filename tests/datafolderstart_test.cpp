/*
 * Runs OpenDataFolder with a --data or --import option against a temporary root and checks the
 * result. It checks the boxes shown in order, whether the start goes on, the folder that
 * dataFolder() and dataPath() then use, whose data that folder holds, and whether the user's own
 * folder was kept aside as a backup. Each row builds a "usb" data folder, and optionally an own
 * folder below XDG_DATA_HOME, and answers at most one question through the scripted boxes.
 * initTestCase must run first, because the application name it sets decides where the own folder
 * lies. Each passing row ends by setting the program folder back.
 */
#include "app/commandline.h"
#include "app/datafolderstart.h"
#include "store/datapaths.h"
#include "support/files.h"
#include "support/scriptedmessagebox.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// MsgAnswer is registered so it can be a column in the data table and be fetched with QFETCH.
Q_DECLARE_METATYPE(MsgAnswer)

// The start of the program with --data and --import, up to the chosen data folder: the
// boxes it shows, in order, and the folder dataPath() then uses. The user's own folder
// lives below XDG_DATA_HOME, pointed at a temporary folder here.
class DataFolderStartTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opens_data();
    void opens();

private:
    QByteArray savedDataHome_;
};

namespace {
// The Origin key marks whose data a folder holds. It is written last, which Origin() relies on.
void MakeDataFolder(const QString& folder, const QByteArray& origin)
{
    QDir().mkpath(folder + "/self");
    QDir().mkpath(folder + "/ShiJuan");
    writeAll(folder + "/self/Set.ini", "[AppSet]\nOrigin=" + origin + "\n");
}

QByteArray Origin(const QString& folder)
{
    const QByteArray ini = readAll(folder + "/self/Set.ini");
    const int at = ini.indexOf("Origin=");
    // 7 is the length of "Origin=". For "[AppSet]\nOrigin=usb\n" the rest is "usb\n", trimmed to
    // "usb". A file without the key gives an empty value.
    return at < 0 ? QByteArray() : ini.mid(at + 7).trimmed();
}
} // namespace

void DataFolderStartTest::initTestCase()
{
    CommandLine names;  // names the application, which names the user's own folder
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Zentaro"));
}

void DataFolderStartTest::opens_data()
{
    QTest::addColumn<bool>("ownFolder");        // the user already has a data folder
    QTest::addColumn<QString>("option");        // "--data" or "--import"
    QTest::addColumn<QString>("folder");        // its folder, below the temporary root
    QTest::addColumn<MsgAnswer>("answer");      // to the question, if one comes
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QStringList>("boxes");     // "caption|part of the text" in order
    QTest::addColumn<QString>("inUse");         // the data folder afterwards, below the root
    QTest::addColumn<QByteArray>("origin");     // whose data it holds
    QTest::addColumn<bool>("backupMade");

    // XDG_DATA_HOME is root/share, so the own folder is root/share/Zentaro/Data.
    const QString own = "share/Zentaro/Data";
    QTest::addRow("data_folder") << false << "--data" << "usb" << MsgAnswer::Yes << true << QStringList{} << "usb"
                                 << QByteArray("usb") << false;
    QTest::addRow("data_folder_missing")
        << false << "--data" << "nowhere" << MsgAnswer::Yes << false
        << QStringList{"数据文件夹出错！|找不到数据文件夹：\r\r<root>/nowhere"} << "" << QByteArray() << false;
    QTest::addRow("import_first") << false << "--import" << "usb" << MsgAnswer::Yes << true
                                  << QStringList{"导入数据|数据已导入：\r\r<root>/" + own} << own
                                  << QByteArray("usb") << false;
    QTest::addRow("import_declined") << true << "--import" << "usb" << MsgAnswer::No << true
                                     << QStringList{"导入数据|个人数据文件夹里已经有数据：\r\r<root>/" + own}
                                     << own << QByteArray("own") << false;
    // Both boxes name the backup, whose name carries a suffix after ".bak-". Only that prefix is
    // checked.
    QTest::addRow("import_accepted") << true << "--import" << "usb" << MsgAnswer::Yes << true
                                     << QStringList{"导入数据|改名保存为：\r\r<root>/" + own + ".bak-",
                                                    "导入数据|原来的数据保存在：\r\r<root>/" + own + ".bak-"}
                                     << own << QByteArray("usb") << true;
    // "share" holds only a "Zentaro" folder and no self/Set.ini, so it is refused as a data
    // folder.
    QTest::addRow("import_not_data") << true << "--import" << "share" << MsgAnswer::Yes << false
                                     << QStringList{"导入数据|不是 Zentaro 的数据文件夹"} << "" << QByteArray()
                                     << false;
}

void DataFolderStartTest::opens()
{
    QFETCH(bool, ownFolder);
    QFETCH(QString, option);
    QFETCH(QString, folder);
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, goesOn);
    QFETCH(QStringList, boxes);
    QFETCH(QString, inUse);
    QFETCH(QByteArray, origin);
    QFETCH(bool, backupMade);

    QTemporaryDir root;
    // This is set before anything asks for the own folder, so every row finds it below this root.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + "/share"));
    MakeDataFolder(root.path() + "/usb", "usb");
    if (ownFolder)
        MakeDataFolder(root.path() + "/share/Zentaro/Data", "own");
    // The Zentaro folder always exists, so the listing below has something to read even when there
    // is no own data.
    QDir().mkpath(root.path() + "/share/Zentaro");

    StartOptions options;
    (option == "--data" ? options.dataFolder : options.importFolder) = root.path() + "/" + folder;
    ScriptedMessageBoxes shown;
    // One answer is queued. Rows that ask no question leave it unused.
    shown.answer({answer});
    // Remembered so that a start that stops can be shown to leave the data folder as it was.
    const QString before = dataFolder();
    QCOMPARE(OpenDataFolder(options), goesOn);

    QCOMPARE(shown.boxes().size(), boxes.size());
    for (int i = 0; i < boxes.size(); ++i) {
        const QStringList want = boxes[i].split('|');
        QCOMPARE(shown.boxes()[i].caption, want[0]);
        // "<root>" stands for the temporary path, which changes on each run. It is substituted
        // before the text is compared.
        QVERIFY2(shown.boxes()[i].text.contains(QString(want[1]).replace("<root>", root.path())),
                 qPrintable(shown.boxes()[i].text));
    }
    if (!goesOn) {
        QCOMPARE(shown.boxes().last().icon, MsgIcon::Error);
        QCOMPARE(dataFolder(), before);
        return;
    }
    QCOMPARE(dataFolder(), root.path() + "/" + inUse);
    // The old-style path resolves below the folder now in use. In the "data_folder" row it gives
    // root/usb/self/Set.ini.
    QCOMPARE(dataPath("DATA\\SELF\\set.ini"), root.path() + "/" + inUse + "/self/Set.ini");
    QCOMPARE(Origin(dataFolder()), origin);
    const QStringList besideOwn = QDir(root.path() + "/share/Zentaro").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // A backup leaves two folders, "Data" and "Data.bak-…". Otherwise there is one if the own
    // folder exists, and none in the "data_folder" row, where no own folder was made.
    QCOMPARE(besideOwn.size(), backupMade ? 2 : (QFile::exists(root.path() + "/share/Zentaro/Data") ? 1 : 0));
    if (backupMade)
        QCOMPARE(Origin(root.path() + "/share/Zentaro/" + besideOwn.last()), QByteArray("own"));
    setProgramFolder(programFolder());  // back to the program folder's own "Data"
}

QTEST_MAIN(DataFolderStartTest)
#include "datafolderstart_test.moc"
