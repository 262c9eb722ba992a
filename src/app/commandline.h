#pragma once
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What the command line asks of one start of the program.
struct StartOptions {
    QString dataFolder;    // --data DIR
    QString importFolder;  // --import DIR
};

// A subcommand, "zentaro NAME [its options]": it brings its own options and runs without
// windows instead of the program.
struct Subcommand {
    QString name;
    QString summary;  // one line for --help
    // Adds the subcommand's options and arguments to the parser.
    std::function<void(QCommandLineParser& parser)> addOptions;
    // Whether the program's data folder is settled (and made, the first time) before it runs.
    bool usesDataFolder = true;
    // Runs it once the command line has been read; gives the exit status.
    std::function<int(const QCommandLineParser& parser, const StartOptions& options)> run;
};

// The program's one command line: --help, --version, --data DIR, --import DIR and the
// subcommands registered with it.
class CommandLine {
public:
    enum class Next {
        StartProgram,   // open the windows
        RunSubcommand,  // runSubcommand() without windows
        Exit,           // print output() and end with exitCode()
    };

    CommandLine();
    void addSubcommand(Subcommand subcommand);

    // `arguments` starts with the program's own name. Qt's own options (-platform, -style,
    // ...) are let through for the application object, which takes them out later; they
    // are read here already, before any display is needed.
    Next parse(const QStringList& arguments);

    const StartOptions& options() const { return options_; }
    const Subcommand* subcommand() const { return subcommand_; }

    // For Next::Exit. The help text names the program as the application object knows it,
    // so ask for it once one exists.
    QString output() const;
    bool outputIsError() const { return exitCode_ != 0; }
    int exitCode() const { return exitCode_; }

    // Prints output() to standard output or standard error and gives exitCode(); for
    // Next::RunSubcommand runs the subcommand instead.
    int finish() const;

    static QString versionText();

private:
    void buildParser();

    QList<Subcommand> subcommands_;
    std::unique_ptr<QCommandLineParser> parser_;
    const Subcommand* subcommand_ = nullptr;
    StartOptions options_;
    enum class Output { None, Help, Version, Error } output_ = Output::None;
    QString error_;
    int exitCode_ = 0;
};

// The arguments of main() as text, before any application object exists.
QStringList ArgumentsOf(int argc, char** argv);
