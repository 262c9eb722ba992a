/*
 * Checks how CommandLine reads the program's arguments. A table of argument lists, each paired
 * with the expected next step, exit code, printed text and folders, runs through a fresh
 * CommandLine that has one subcommand added. Further tests run that subcommand through finish()
 * and check the layout of the version text. Every test calls parse before reading exitCode,
 * output, options, subcommand or finish. The subcommand's run callback writes its --to value into
 * an int owned by the test, so a nonzero value shows that run was called.
 */
#include "app/commandline.h"

#include <QtTest>

// Lets the Next enum serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(CommandLine::Next)

namespace {
// A subcommand of the kind the program will get: its own options, run without windows.
Subcommand CountSubcommand(int* ranWith)
{
    // The returned Subcommand holds ranWith as a pointer, so the int must outlive every call to
    // run; each test keeps it on its own stack next to the CommandLine.
    Subcommand s;
    s.name = QStringLiteral("count");
    s.summary = QStringLiteral("数一数");
    s.addOptions = [](QCommandLineParser& parser) {
        // The value name N is what the subcommand_help row expects to see printed as "--to <N>".
        parser.addOption(QCommandLineOption(QStringLiteral("to"), QStringLiteral("数到几"), QStringLiteral("N")));
    };
    // Returns 7 so that subcommandRunsWithItsOptions can tell that finish() hands back run's own
    // result; toInt gives 0 for a missing or non-numeric --to.
    s.run = [ranWith](const QCommandLineParser& parser, const StartOptions&) {
        *ranWith = parser.value(QStringLiteral("to")).toInt();
        return 7;
    };
    return s;
}
} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void subcommandRunsWithItsOptions();
    void versionIsInTheUsualForm();
};

void CommandLineTest::reads_data()
{
    QTest::addColumn<QStringList>("arguments");  // after the program's name
    QTest::addColumn<CommandLine::Next>("next");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");  // a part of what is printed
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QString>("importFolder");
    using N = CommandLine::Next;

    // Each row lists the arguments, the expected Next, the exit code, a piece of the output (empty
    // meaning nothing is printed at all), then the data and import folders.
    QTest::addRow("nothing") << QStringList{} << N::StartProgram << 0 << "" << "" << "";
    QTest::addRow("data") << QStringList{"--data", "/media/u盘/Data"} << N::StartProgram << 0 << "" << "/media/u盘/Data"
                          << "";
    // The "--data=/x" form and the single-dash "-data /x" form are expected to set the same folder
    // as "--data /x".
    QTest::addRow("data_with_equals") << QStringList{"--data=/x"} << N::StartProgram << 0 << "" << "/x" << "";
    QTest::addRow("data_one_dash") << QStringList{"-data", "/x"} << N::StartProgram << 0 << "" << "/x" << "";
    QTest::addRow("import") << QStringList{"--import", "/mnt/win/Zentaro"} << N::StartProgram << 0 << "" << ""
                            << "/mnt/win/Zentaro";
    QTest::addRow("help") << QStringList{"--help"} << N::Exit << 0 << "--import <DIR>" << "" << "";
    QTest::addRow("help_short") << QStringList{"-h"} << N::Exit << 0 << "--data <DIR>" << "" << "";
    QTest::addRow("help_names_the_own_folder") << QStringList{"--help"} << N::Exit << 0 << "Zentaro/Data" << ""
                                               << "";
    QTest::addRow("help_lists_subcommands") << QStringList{"--help"} << N::Exit << 0 << "count  数一数" << "" << "";
    // A request for help still exits with code 0 and prints the options even after an unknown
    // option.
    QTest::addRow("help_wins_over_mistakes") << QStringList{"--bogus", "--help"} << N::Exit << 0 << "Options:" << ""
                                             << "";
    QTest::addRow("version") << QStringList{"--version"} << N::Exit << 0 << "zentaro 0." << "" << "";
    QTest::addRow("version_short") << QStringList{"-v"} << N::Exit << 0 << "GPLv3+" << "" << "";
    // Qt's own options go on to the application object.
    QTest::addRow("qt_platform") << QStringList{"-platform", "offscreen"} << N::StartProgram << 0 << "" << "" << "";
    // A Qt option in the "=value" form, followed by the program's own --data, must leave
    // dataFolder set.
    QTest::addRow("qt_style_equals") << QStringList{"-style=fusion", "--data", "/x"} << N::StartProgram << 0 << ""
                                     << "/x" << "";
    QTest::addRow("qt_reverse") << QStringList{"-reverse"} << N::StartProgram << 0 << "" << "" << "";
    // Every mistake ends with exit code 2 and error output; reads() also checks that this output
    // points to "zentaro --help".
    QTest::addRow("unknown_option") << QStringList{"--bogus"} << N::Exit << 2 << "bogus" << "" << "";
    QTest::addRow("unknown_command") << QStringList{"paper.tpz"} << N::Exit << 2 << "未知的命令：paper.tpz" << ""
                                     << "";
    QTest::addRow("data_without_folder") << QStringList{"--data"} << N::Exit << 2 << "--data" << "" << "";
    QTest::addRow("data_empty") << QStringList{"--data", ""} << N::Exit << 2 << "--data 后面要写一个文件夹" << ""
                                << "";
    QTest::addRow("import_and_data") << QStringList{"--import", "/a", "--data", "/b"} << N::Exit << 2
                                     << "不能和 --data 一起用" << "" << "";
    // An option that only the subcommand adds is rejected when no subcommand name comes before it.
    QTest::addRow("subcommand_option_alone") << QStringList{"--to", "3"} << N::Exit << 2 << "to" << "" << "";
    QTest::addRow("subcommand_help") << QStringList{"count", "--help"} << N::Exit << 0 << "--to <N>" << "" << "";
    QTest::addRow("subcommand_no_import") << QStringList{"count", "--import", "/a"} << N::Exit << 2 << "import"
                                          << "" << "";
    // Once the subcommand is named, window options such as -platform are rejected rather than
    // passed to Qt.
    QTest::addRow("subcommand_no_window_options") << QStringList{"count", "-platform", "xcb"} << N::Exit << 2
                                                  << "platform" << "" << "";
    // --data placed before the subcommand name still sets dataFolder. parse only picks
    // RunSubcommand and never calls run, so reads() still finds ran at 0.
    QTest::addRow("subcommand_with_data") << QStringList{"--data", "/x", "count", "--to", "3"} << N::RunSubcommand
                                          << 0 << "" << "/x" << "";
}

void CommandLineTest::reads()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Next, next);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, dataFolder);
    QFETCH(QString, importFolder);

    int ran = 0;
    CommandLine commandLine;
    commandLine.addSubcommand(CountSubcommand(&ran));
    // parse takes an argv-style list, so the program name goes first, ahead of the row's
    // arguments.
    QCOMPARE(commandLine.parse(QStringList{"zentaro"} + arguments), next);
    QCOMPARE(commandLine.exitCode(), exitCode);
    // Output is marked as an error exactly when the exit code is nonzero, including for help and
    // version, which exit with 0.
    QCOMPARE(commandLine.outputIsError(), exitCode != 0);
    // An empty expectation means nothing may be printed, not just any text.
    if (output.isEmpty())
        QCOMPARE(commandLine.output(), QString());
    else
        QVERIFY2(commandLine.output().contains(output), qPrintable(commandLine.output()));
    if (exitCode != 0)
        QVERIFY2(commandLine.output().contains("zentaro --help"), qPrintable(commandLine.output()));
    QCOMPARE(commandLine.options().dataFolder, dataFolder);
    QCOMPARE(commandLine.options().importFolder, importFolder);
    // No row may run the subcommand; only finish() does that.
    QCOMPARE(ran, 0);
}

void CommandLineTest::subcommandRunsWithItsOptions()
{
    int ran = 0;
    CommandLine commandLine;
    commandLine.addSubcommand(CountSubcommand(&ran));
    QCOMPARE(commandLine.parse({"zentaro", "count", "--to", "12"}), CommandLine::Next::RunSubcommand);
    QVERIFY(commandLine.subcommand());
    QCOMPARE(commandLine.subcommand()->name, QStringLiteral("count"));
    // finish runs the chosen subcommand, and its return value of 7 comes back unchanged; ran
    // receives the 12 given with --to.
    QCOMPARE(commandLine.finish(), 7);
    QCOMPARE(ran, 12);

    // Read again without it, the same object starts the program.
    QCOMPARE(commandLine.parse({"zentaro"}), CommandLine::Next::StartProgram);
    // A second parse clears the subcommand chosen by the first.
    QCOMPARE(commandLine.subcommand(), nullptr);
}

void CommandLineTest::versionIsInTheUsualForm()
{
    // First line "name version"; the version is what follows the last space.
    const QStringList lines = CommandLine::versionText().split('\n');
    QVERIFY(lines.size() >= 3);
    // Accepts two or three dot-separated numbers, for example "zentaro 0.9" or "zentaro 1.2.3",
    // with nothing after them.
    QVERIFY(QRegularExpression("^zentaro \\d+\\.\\d+(\\.\\d+)?$").match(lines.first()).hasMatch());
    QVERIFY(lines.at(1).startsWith("Copyright (C) "));
    QVERIFY(CommandLine::versionText().contains("GPL version 3 or later"));
}

// Runs the tests with a core application object only, so no display is needed.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandline_test.moc"
