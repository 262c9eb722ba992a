/*
 * Reads the program's command line in one or two passes and keeps what it found for the caller.
 * parse() builds a fresh parser from the registered subcommands and parses; when the first
 * positional word names a subcommand, it builds a parser with that subcommand's options and parses
 * again. The outcome is held in options_, output_, error_ and exitCode_, and each parse() resets
 * them. finish() then either runs the chosen subcommand with the same parser or prints the help,
 * version or error text and gives the exit status.
 */
#include "app/commandline.h"

#include "buildinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace {

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");
const QString kData = QStringLiteral("data");
const QString kImport = QStringLiteral("import");

// A usage error, in the exit status most command-line programs give for one.
constexpr int kUsageError = 2;

// The options every Qt program with windows takes (QGuiApplication, QApplication and the
// X11 platform), with whether they take a value. They are known here so that a mistyped
// option is reported at once, before the window system is even reached.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true},
    {"session", true}, {"display", true}, {"geometry", true}, {"dialogs", true}, {"fontengine", true},
    {"style", true}, {"stylesheet", true}, {"reverse", false}, {"widgetcount", false},
    {"nograb", false}, {"dograb", false},
};

// The per-user folder shown in the help: AppDataLocation plus /Data, or a bare relative Data when
// Qt gives no location.
QString PerUserDataFolder()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir::toNativeSeparators(location.isEmpty() ? QStringLiteral("Data") : location + QStringLiteral("/Data"));
}

} // namespace

CommandLine::CommandLine()
{
    // The per-user data folder is named after the application; a subcommand needs it
    // before (or without) the windows' application object.
    QCoreApplication::setApplicationName(QStringLiteral("Zentaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZENTARO_VERSION));
}

void CommandLine::addSubcommand(Subcommand subcommand)
{
    subcommands_.append(std::move(subcommand));
}

void CommandLine::buildParser()
{
    // A fresh parser on every build, so the second pass knows only the options chosen for it.
    parser_ = std::make_unique<QCommandLineParser>();
    // "-data DIR" reads as "--data DIR", as Qt's own options are written with one dash.
    parser_->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    QString about = QStringLiteral(
                        "Zentaro：小学口算练习。\n"
                        "\n"
                        "数据文件夹（设置、年级和试卷）按下面的顺序选定：\n"
                        "  1. --data 给出的文件夹；\n"
                        "  2. 程序旁边的 Data 文件夹（拷贝来的便携程序）；\n"
                        "  3. 个人数据文件夹 %1，\n"
                        "     第一次启动时由程序自带的数据建立，以后不再覆盖。")
                        .arg(PerUserDataFolder());
    if (!subcommands_.isEmpty()) {
        about += QStringLiteral("\n\n命令（“zentaro 命令 --help” 显示该命令的选项）：");
        for (const Subcommand& s : subcommands_)
            about += QStringLiteral("\n  %1  %2").arg(s.name, s.summary);
    }
    parser_->setApplicationDescription(about);

    parser_->addOption(QCommandLineOption({QStringLiteral("h"), kHelp}, QStringLiteral("显示这段帮助。")));
    parser_->addOption(QCommandLineOption({QStringLiteral("v"), kVersion}, QStringLiteral("显示版本。")));
    parser_->addOption(QCommandLineOption(
        kData, QStringLiteral("使用这个数据文件夹，例如 U 盘上的，\n或从另一台电脑拷来的。"),
        QStringLiteral("DIR")));

    // Qt's options are accepted, hidden, only for the program's own start; with a subcommand they
    // are unknown and end in a usage error.
    if (!subcommand_) {
        for (const QtOption& q : kQtOptions) {
            QCommandLineOption option(QString::fromLatin1(q.name), QString(),
                                      q.takesValue ? QStringLiteral("value") : QString());
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser_->addOption(option);
        }
    }

    if (subcommand_) {
        parser_->addPositionalArgument(subcommand_->name, subcommand_->summary,
                                       subcommand_->name + QStringLiteral(" [选项]"));
        if (subcommand_->addOptions)
            subcommand_->addOptions(*parser_);
        // Returning here leaves --import and the command placeholder out, so --import given with a
        // subcommand fails as an unknown option.
        return;
    }
    parser_->addOption(QCommandLineOption(
        kImport,
        QStringLiteral("把另一台电脑上的数据文件夹拷进个人数据文件夹，\n然后启动；替换以前先询问，原来的数据改名保留。"),
        QStringLiteral("DIR")));
    if (!subcommands_.isEmpty())
        parser_->addPositionalArgument(QStringLiteral("命令"), QStringLiteral("见上面的命令列表。"),
                                       QStringLiteral("[命令]"));
}

CommandLine::Next CommandLine::parse(const QStringList& arguments)
{
    // Everything left by an earlier parse() is cleared first.
    subcommand_ = nullptr;
    options_ = {};
    output_ = Output::None;
    error_.clear();
    exitCode_ = 0;

    buildParser();
    bool parsed = parser_->parse(arguments);
    // A subcommand is the first word that is not an option; its own options are known
    // only once it has been found, so the arguments are read again with them.
    const QStringList words = parser_->positionalArguments();
    // The loop does not stop at a match, so with two subcommands of one name the later one wins.
    // For "zentaro NAME --data D" the first word is NAME, because the parser skips the program's
    // own name.
    for (const Subcommand& s : subcommands_) {
        if (!words.isEmpty() && words.first() == s.name)
            subcommand_ = &s;
    }
    if (subcommand_) {
        buildParser();
        // When a subcommand was found, this second pass's result replaces the first.
        parsed = parser_->parse(arguments);
    }

    const auto exitWith = [this](Output output, int code) {
        output_ = output;
        exitCode_ = code;
        return Next::Exit;
    };
    // A usage error also drops any options already read, so nothing half-read reaches the caller.
    const auto usageError = [&](const QString& text) {
        options_ = {};
        error_ = text;
        return exitWith(Output::Error, kUsageError);
    };

    // Help and version win before any parse error is looked at.
    if (parser_->isSet(kHelp))
        return exitWith(Output::Help, 0);
    if (parser_->isSet(kVersion))
        return exitWith(Output::Version, 0);

    if (!parsed)
        return usageError(parser_->errorText());
    // Without a subcommand, any positional word is an unknown command.
    if (!subcommand_ && !words.isEmpty())
        return usageError(QStringLiteral("未知的命令：%1").arg(words.first()));

    // value() gives an empty string for an option that was not set.
    options_.dataFolder = parser_->value(kData);
    if (!subcommand_)
        options_.importFolder = parser_->value(kImport);
    // An option that is set yet empty, as with --data=, is a usage error; an unset option stays
    // empty without one.
    if (parser_->isSet(kData) && options_.dataFolder.isEmpty())
        return usageError(QStringLiteral("--data 后面要写一个文件夹。"));
    if (!subcommand_ && parser_->isSet(kImport) && options_.importFolder.isEmpty())
        return usageError(QStringLiteral("--import 后面要写一个文件夹。"));
    // With a subcommand importFolder is never filled, so this check only meets the program's own
    // start.
    if (!options_.dataFolder.isEmpty() && !options_.importFolder.isEmpty())
        return usageError(QStringLiteral("--import 总是导入个人数据文件夹，不能和 --data 一起用。"));

    return subcommand_ ? Next::RunSubcommand : Next::StartProgram;
}

QString CommandLine::versionText()
{
    return QStringLiteral("zentaro " ZENTARO_VERSION "\n"
                          "Copyright (C) 2026 The Zentaro developers\n"
                          "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n");
}

QString CommandLine::output() const
{
    // Output::None, the state after StartProgram or RunSubcommand, gives empty text.
    switch (output_) {
    case Output::Help:
        return parser_->helpText();
    case Output::Version:
        return versionText();
    case Output::Error:
        return QStringLiteral("zentaro: %1\n用 zentaro --help 查看可用的选项。\n").arg(error_);
    case Output::None:
        break;
    }
    return {};
}

int CommandLine::finish() const
{
    // A subcommand runs only when parse() chose it without exiting; one with no run function exits
    // with 0.
    if (subcommand_ && output_ == Output::None)
        return subcommand_->run ? subcommand_->run(*parser_, options_) : 0;
    // A nonzero exit code marks an error, whose text goes to standard error; help and version go
    // to standard output, and a plain start prints nothing and gives 0.
    std::FILE* stream = outputIsError() ? stderr : stdout;
    std::fputs(output().toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return exitCode_;
}

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    // argv[0] is kept, since parse() expects the program's name first; the bytes are read in the
    // local 8-bit encoding.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
