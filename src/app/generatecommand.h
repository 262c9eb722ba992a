#pragma once
#include "app/commandline.h"

#include <QString>
#include <QStringList>

// "zentaro generate": a paper made by the question generator from a preset, on the
// command line, for a teacher making a term's papers at once. The same presets, generator
// and paper writer as the window; no display needed.
//
//   zentaro generate --list [--rules FILE]
//   zentaro generate --preset NAME [--count N] [--seed S] [--rules FILE] --out PAPER.tpz [--append]
//
// The presets are the built-in ones and the teacher's own from the data folder's presets
// file; --rules FILE reads the teacher's own from FILE instead (a presets file of the same
// kind, copied from another computer, say), and when FILE holds just one preset --preset
// may be left out. A paper that already exists is refused unless --append is given, which
// adds the questions after its last one.

// What the command was asked, as typed: numbers are checked by RunGenerate.
struct GenerateRequest {
    bool list = false;
    QString preset;
    QString rulesFile;      // --rules FILE; empty: presetsFile
    QString count;          // --count; empty: the preset's own count
    QString seed;           // --seed; empty: a new seed
    QString out;            // --out
    bool append = false;
    QStringList extra;      // words after "generate" that belong to no option
    QString presetsFile;    // the data folder's presets file
    QString templatePath;   // the template new papers are made from
};

// What the command prints and how it ends.
struct CommandOutcome {
    int exitCode = 0;
    QStringList output;  // lines for standard output
    QStringList errors;  // lines for standard error
};

// Exit statuses besides 0.
inline constexpr int kGenerateFailed = 1;  // nothing written: unknown preset, impossible rules, a file problem
inline constexpr int kGenerateUsage = 2;   // the command line itself is wrong

CommandOutcome RunGenerate(const GenerateRequest& request);

// The subcommand's options, and the request read back from a parser that took them.
// presetsFile and templatePath are the data folder's.
void AddGenerateOptions(QCommandLineParser& parser);
GenerateRequest GenerateRequestFrom(const QCommandLineParser& parser);

// The subcommand as the program's command line registers it.
Subcommand GenerateSubcommand();
