/*
 * Runs the "generate" subcommand. AddGenerateOptions registers its options, and
 * GenerateRequestFrom reads them back as plain strings into a GenerateRequest. RunGenerate then
 * checks the request in a fixed order: stray words, --list, --out, the count and seed syntax, the
 * preset library, the preset, the count, and the target file. Only after all of these checks does
 * it generate and write, so every refusal leaves the files untouched. RunGenerate prints nothing
 * itself. It returns a CommandOutcome, and the run lambda in GenerateSubcommand writes output
 * lines to standard output, error lines to standard error, and returns the exit code.
 */
#include "app/generatecommand.h"

#include "drill/generator.h"
#include "drill/presets.h"
#include "store/gradefolders.h"
#include "store/names.h"
#include "store/paperwriter.h"
#include "store/presetfile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <limits>

namespace {

const QString kName = QStringLiteral("generate");
const QString kList = QStringLiteral("list");
const QString kPreset = QStringLiteral("preset");
const QString kRules = QStringLiteral("rules");
const QString kCount = QStringLiteral("count");
const QString kSeed = QStringLiteral("seed");
const QString kOut = QStringLiteral("out");
const QString kAppend = QStringLiteral("append");

const QString kPaperSuffix = QStringLiteral(".tpz");
const QString kListHint = QStringLiteral("用 zentaro generate --list 列出全部出题方案。");

// An outcome with no standard-output lines and the text as its only error line.
CommandOutcome Refuse(int code, const QString& text)
{
    return {code, {}, {text}};
}

// Only 0–9 pass, so "-1", "+5", " 7" or an empty value are refused whatever the number conversion
// makes of them.
bool IsAsciiDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Paths in messages are shown absolute with the platform's separators, so a relative --out is
// reported as the full place it resolves to.
QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The presets the command chooses from: the built-in ones and the teacher's own from
// --rules FILE or the data folder's file. A damaged file of the data folder still leaves
// the built-in presets (its trouble is told on standard error); a FILE asked for by name
// must be there and readable.
struct Library {
    // Empty exactly when failure is set.
    std::optional<PresetLibrary> presets;
    // The presets file's error text when reading the data folder's file left one; it goes to
    // standard error even when the command succeeds.
    QStringList warnings;
    QString failure;
};

// A --rules FILE that is not a regular file fails before any load. If the named file fails to
// load, its error text becomes the failure and the library is dropped. For the data folder's file
// the load result is ignored: any error text becomes a warning and the presets that did load are
// kept.
Library OpenLibrary(const GenerateRequest& request)
{
    Library library;
    const bool named = !request.rulesFile.isEmpty();
    const QString path = named ? request.rulesFile : request.presetsFile;
    if (named && !QFileInfo(path).isFile()) {
        library.failure = QStringLiteral("找不到出题方案文件“%1”。").arg(Shown(path));
        return library;
    }
    library.presets.emplace(path);
    const bool read = library.presets->load();
    if (named && !read) {
        library.failure = library.presets->errorString();
        library.presets.reset();
        return library;
    }
    if (!library.presets->errorString().isEmpty())
        library.warnings << library.presets->errorString();
    return library;
}

// Stray words are already refused by RunGenerate. Names are printed one per line in the library's
// own order, built-in and the teacher's alike.
CommandOutcome List(const GenerateRequest& request)
{
    if (!request.preset.isEmpty() || !request.count.isEmpty() || !request.seed.isEmpty() || !request.out.isEmpty()
        || request.append)
        return Refuse(kGenerateUsage, QStringLiteral("--list 只列出出题方案的名称，除了 --rules 不能和别的选项一起用。"));
    const Library library = OpenLibrary(request);
    if (!library.presets)
        return Refuse(kGenerateFailed, library.failure);
    CommandOutcome outcome;
    outcome.errors = library.warnings;
    for (const Preset& p : library.presets->all())
        outcome.output << p.name;
    return outcome;
}

// The preset asked for; with --rules FILE of a single preset and no --preset, that one.
std::optional<Preset> ChoosePreset(const GenerateRequest& request, const PresetLibrary& presets,
                                   CommandOutcome& refusal)
{
    // An unknown --preset name is a failure (exit 1) and points to --list. Without --preset,
    // exactly one non-built-in preset with --rules is taken. Otherwise the user is told to choose;
    // for example, a rules file with 3 presets gives a usage refusal (exit 2) naming the count 3.
    if (!request.preset.isEmpty()) {
        if (std::optional<Preset> found = presets.find(request.preset))
            return found;
        refusal = Refuse(kGenerateFailed, QStringLiteral("没有名为“%1”的出题方案。").arg(request.preset) + kListHint);
        return std::nullopt;
    }
    QList<Preset> own;
    for (const Preset& p : presets.all()) {
        if (!p.builtIn)
            own << p;
    }
    if (!request.rulesFile.isEmpty() && own.size() == 1)
        return own.front();
    refusal = Refuse(kGenerateUsage,
                     request.rulesFile.isEmpty()
                         ? QStringLiteral("请用 --preset 指定出题方案。") + kListHint
                         : QStringLiteral("出题方案文件里有%1个方案，请用 --preset 指定其中一个。").arg(own.size()));
    return std::nullopt;
}

// Where the paper goes, checked before anything is made: a name the paper lists can show,
// an existing folder, and an existing paper only with --append.
std::optional<QString> CheckTarget(const GenerateRequest& request, int* code)
{
    // The name checks report as usage errors (exit 2); the folder and existing-file checks that
    // follow report as failures (exit 1). *code is set before each group so the caller can pass it
    // on with the message.
    const QFileInfo target(request.out);
    const QString fileName = target.fileName();
    *code = kGenerateUsage;
    // The suffix is compared without case, so "a.TPZ" passes; a bare ".tpz" has no name before the
    // suffix and is refused.
    if (!fileName.endsWith(kPaperSuffix, Qt::CaseInsensitive) || fileName.size() == kPaperSuffix.size())
        return QStringLiteral("试卷文件名要以 .tpz 结尾，例如 --out 口算练习1.tpz。");
    if (!IsSafeName(fileName.chopped(kPaperSuffix.size()), kPaperSuffix))
        return QStringLiteral("试卷文件名“%1”不能用：").arg(fileName) + UnsafeNameText();
    *code = kGenerateFailed;
    // A relative --out is resolved against the current directory, so its folder is checked there.
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("文件夹“%1”不存在，试卷无法写入。").arg(Shown(folder.filePath()));
    // A folder with the paper's name is refused even with --append.
    if (EntryExists(request.out)) {
        if (target.isDir())
            return QStringLiteral("“%1”是一个文件夹，不能写成试卷。").arg(Shown(request.out));
        if (!request.append)
            return QStringLiteral("试卷“%1”已经存在，没有改动。要把题目加在它的最后，请加上 --append；"
                                  "要另做一张试卷，请换一个文件名。")
                .arg(Shown(request.out));
    }
    return std::nullopt;
}

} // namespace

// Order matters: the count and seed are parsed before the presets are read, but the count is
// applied only once the preset is known. The target is checked before generating, and nothing is
// written before AppendToPaper or CreatePaperWith.
CommandOutcome RunGenerate(const GenerateRequest& request)
{
    if (!request.extra.isEmpty())
        return Refuse(kGenerateUsage, QStringLiteral("多余的参数：%1").arg(request.extra.join(u' ')));
    if (request.list)
        return List(request);
    if (request.out.isEmpty())
        return Refuse(kGenerateUsage, QStringLiteral("请用 --out 指定要写的试卷文件，例如 --out 口算练习1.tpz。"));

    // toInt catches values too large for an int, such as "99999999999"; the range 1 to
    // kMaxSectionCount is left to SetPresetCount.
    int count = 0;
    if (!request.count.isEmpty()) {
        bool ok = false;
        count = request.count.toInt(&ok);
        if (!IsAsciiDigits(request.count) || !ok)
            return Refuse(kGenerateUsage, QStringLiteral("题目数量“%1”不对：--count 后面要写1到%2之间的整数。")
                                              .arg(request.count)
                                              .arg(kMaxSectionCount));
    }
    // "0" is a valid seed. A missing seed gets a fresh one, which is printed in the first output
    // line so the same paper can be made again.
    quint64 seed = 0;
    if (!request.seed.isEmpty()) {
        bool ok = false;
        seed = request.seed.toULongLong(&ok);
        if (!IsAsciiDigits(request.seed) || !ok)
            return Refuse(kGenerateUsage, QStringLiteral("种子“%1”不对：--seed 后面要写一个不小于0的整数（最大%2），"
                                                         "例如 --seed 20260901。")
                                              .arg(request.seed)
                                              .arg(std::numeric_limits<quint64>::max()));
    } else {
        seed = NewSeed();
    }

    const Library library = OpenLibrary(request);
    if (!library.presets)
        return Refuse(kGenerateFailed, library.failure);
    CommandOutcome refusal;
    std::optional<Preset> preset = ChoosePreset(request, *library.presets, refusal);
    if (!preset) {
        // The library's warnings come before the refusal's own message on standard error.
        refusal.errors = library.warnings + refusal.errors;
        return refusal;
    }
    // SetPresetCount runs only when --count was given; otherwise the preset keeps its own count,
    // and its refusal is a usage error.
    if (!request.count.isEmpty()) {
        if (const std::optional<QString> why = SetPresetCount(*preset, count))
            return Refuse(kGenerateUsage, *why);
    }

    int code = 0;
    if (const std::optional<QString> why = CheckTarget(request, &code))
        return Refuse(code, *why);

    const GeneratedPaper paper = GeneratePaper(preset->sections, seed);
    if (!paper.ok())
        return Refuse(kGenerateFailed, QStringLiteral("出题方案“%1”出不了题：%2").arg(preset->name, paper.refusal));

    // Whether to append is taken from the file's existence, not from --append: CheckTarget has
    // already refused an existing paper without --append, and --append on a new name simply
    // creates the paper.
    const bool appending = EntryExists(request.out);
    const QList<NewQuestion> questions = PaperQuestions(paper.questions);
    const QString why = appending ? AppendToPaper(request.out, questions)
                                  : CreatePaperWith(request.templatePath, request.out, questions);
    if (!why.isEmpty())
        return Refuse(kGenerateFailed, QStringLiteral("试卷“%1”没有写成：%2").arg(Shown(request.out), why));

    // Standard output carries a header line, one line per question numbered from 1 with question
    // and answer separated by tabs, and a summary line.
    CommandOutcome outcome;
    outcome.errors = library.warnings;
    outcome.output << QStringLiteral("出题方案：%1，种子：%2").arg(preset->name).arg(paper.seed);
    int number = 0;
    for (const GeneratedQuestion& q : paper.questions) {
        outcome.output << QStringLiteral("%1\t%2\t%3")
                              .arg(++number)
                              .arg(OneLineQuestion(q.question, q.type), OneLineAnswer(q.answer, q.type));
    }
    // The creation message uses %2 before %1; arg fills by placeholder number, so the count still
    // goes to %1 and the path to %2.
    outcome.output << (appending ? QStringLiteral("已把%1道题加在试卷“%2”的最后。")
                                 : QStringLiteral("已写成新试卷“%2”，共%1道题。"))
                          .arg(paper.questions.size())
                          .arg(Shown(request.out));
    return outcome;
}

// The option names come from the same constants that GenerateRequestFrom reads, so renaming one
// keeps both sides in step.
void AddGenerateOptions(QCommandLineParser& parser)
{
    // "zentaro generate --help" tells what the command does instead of what the program does.
    parser.setApplicationDescription(QStringLiteral(
        "zentaro generate：按出题方案自动出题，写成试卷，不打开窗口。\n"
        "\n"
        "  zentaro generate --list [--rules FILE]\n"
        "  zentaro generate --preset NAME [--count N] [--seed S] [--rules FILE]\n"
        "                   --out PAPER.tpz [--append]\n"
        "\n"
        "先打印出题方案和种子，再每道题打印一行：序号、题目、答案，用制表符隔开；\n"
        "分数线题写成一行（1/5＋2/5＝，2又3/4）。\n"
        "要让程序里看得到这张试卷，就把它写进数据文件夹里年级的文件夹，\n"
        "例如 Data/ShiJuan/一年级/口算练习1.tpz。数据文件夹的选法见 zentaro --help。\n"
        "\n"
        "退出状态：0 写成了；1 没有写成（没有这个方案、出不了这么多不同的题、\n"
        "试卷已经存在、文件不能写）；2 命令行写得不对。"));
    parser.addOption(QCommandLineOption(kList, QStringLiteral("列出全部出题方案的名称，一行一个。")));
    parser.addOption(QCommandLineOption(
        kPreset, QStringLiteral("按这个出题方案出题（程序自带的，或老师自己保存的）。"), QStringLiteral("NAME")));
    parser.addOption(QCommandLineOption(
        kRules,
        QStringLiteral("老师自己的出题方案从这个方案文件里读，不读数据文件夹里的\n"
                       "self/ChuTiFangAn.json；文件里只有一个方案时可以不写 --preset。"),
        QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(
        kCount, QStringLiteral("出这么多道题（1到%1），只用于只有一部分题目的方案。").arg(kMaxSectionCount),
        QStringLiteral("N")));
    parser.addOption(QCommandLineOption(
        kSeed, QStringLiteral("用这个种子出题：同样的方案和种子出同样的试卷。\n不写时随机选一个，并打印出来。"),
        QStringLiteral("S")));
    parser.addOption(QCommandLineOption(
        kOut, QStringLiteral("写成这个新试卷文件（以 .tpz 结尾）；已经存在时不改动它，\n除非加上 --append。"),
        QStringLiteral("PAPER.tpz")));
    parser.addOption(QCommandLineOption(kAppend, QStringLiteral("试卷已经存在时，把题目加在它的最后。")));
}

// Values are kept as typed; RunGenerate does all checking. presetsFile and templatePath come from
// the data folder's paths, not from the command line.
GenerateRequest GenerateRequestFrom(const QCommandLineParser& parser)
{
    GenerateRequest request;
    request.list = parser.isSet(kList);
    request.preset = parser.value(kPreset);
    request.rulesFile = parser.value(kRules);
    request.count = parser.value(kCount);
    request.seed = parser.value(kSeed);
    request.out = parser.value(kOut);
    request.append = parser.isSet(kAppend);
    // The first positional argument is the subcommand's own name.
    request.extra = parser.positionalArguments().mid(1);  // after "generate" itself
    request.presetsFile = PresetFile::DefaultPath();
    request.templatePath = PaperTemplatePath();
    return request;
}

Subcommand GenerateSubcommand()
{
    Subcommand s;
    s.name = kName;
    s.summary = QStringLiteral("按出题方案自动出题，写成试卷（不打开窗口）");
    s.addOptions = AddGenerateOptions;
    // The StartOptions are not used. Standard output is written and flushed before any error line,
    // and each line is converted to the local 8-bit encoding.
    s.run = [](const QCommandLineParser& parser, const StartOptions&) {
        const CommandOutcome outcome = RunGenerate(GenerateRequestFrom(parser));
        for (const QString& line : outcome.output)
            std::fputs((line + u'\n').toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        for (const QString& line : outcome.errors)
            std::fputs((QStringLiteral("zentaro generate: ") + line + u'\n').toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return outcome.exitCode;
    };
    return s;
}
