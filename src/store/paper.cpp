#include "store/paper.h"

#include "store/atomicwrite.h"
#include "store/datapaths.h"
#include "store/encoding.h"
#include "store/names.h"
#include "store/naturalorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace {
const char kLesson[] = "lesson";
const char kTimu[] = "Timu";
const char kDaan[] = "Daan";
const char kTixing[] = "Tixing";
const QString kPaperExtension = QStringLiteral(".tpz");

// Whitespace between elements is dropped (no parse_ws_pcdata), so the root's children
// are the questions alone; the declaration is kept so that saving writes it back.
// Comments and processing instructions are kept too: inside the root they make the
// paper one that does not list (and is therefore never saved over), and elsewhere they
// are written back as they were.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype
    | pugi::parse_comments | pugi::parse_pi;
// No indentation of our own, and no declaration where the file had none.
constexpr unsigned kSaveFlags = pugi::format_raw | pugi::format_no_declaration;

struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

bool startsWithBom(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

const char* fromQt(const QString& text, QByteArray& keep)
{
    keep = text.toUtf8();
    return keep.constData();
}

void setQuestion(pugi::xml_node node, const QString& question, const QString& answer, int type)
{
    // Present attributes keep their place; missing ones are added in the stored order.
    QByteArray keep;
    const std::pair<const char*, QString> values[] = {
        {kTimu, EncodeText(question)}, {kDaan, EncodeText(answer)}, {kTixing, QString::number(type)}};
    for (const auto& [name, value] : values) {
        pugi::xml_attribute attr = node.attribute(name);
        if (!attr)
            attr = node.append_attribute(name);
        attr.set_value(fromQt(value, keep));
    }
}

QString attributeText(const pugi::xml_attribute& attr)
{
    return QString::fromUtf8(attr.value());
}

// Whether UTF-8 text holds a character beyond U+00FF (lead byte 0xC4 or above).
bool beyondLatin1(const QByteArray& utf8)
{
    return std::any_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) >= 0xC4; });
}

bool namesLatin1(const char* name)
{
    const QByteArray n = QByteArray(name).toLower();
    return n == "iso-8859-1" || n == "latin1";
}

const char* encodingName(pugi::xml_encoding encoding)
{
    switch (encoding) {
    case pugi::encoding_utf16_le:
    case pugi::encoding_utf16_be:
    case pugi::encoding_utf16:
        return "UTF-16";
    case pugi::encoding_utf32_le:
    case pugi::encoding_utf32_be:
    case pugi::encoding_utf32:
        return "UTF-32";
    default:
        return "UTF-8";
    }
}

// Reading goes by a declaration that names Latin-1, so it must not stand over bytes in
// another encoding: neither after a switch to UTF-8, nor where the file was read as
// UTF-8 because its declaration did not come first.
void declareEncoding(pugi::xml_document& doc, pugi::xml_encoding encoding)
{
    for (pugi::xml_node node : doc.children()) {
        pugi::xml_attribute declared = node.attribute("encoding");
        if (node.type() == pugi::node_declaration && declared && namesLatin1(declared.value()))
            declared.set_value(encodingName(encoding));
    }
}
// How pugixml will take `bytes` when they are loaded again. It decides on the first four
// bytes and, for a file that starts "<?xm", on the declaration up to its first "?", so
// that much is all the probe needs.
pugi::xml_encoding readBackEncoding(const QByteArray& bytes)
{
    QByteArray head = bytes.left(4);
    if (bytes.startsWith("<?xm")) {
        const qsizetype question = bytes.indexOf('?', 6);
        head = question < 0 ? bytes : bytes.left(question + 1);
    }
    pugi::xml_document probe;
    return probe.load_buffer(head.constData(), size_t(head.size()), pugi::parse_minimal, pugi::encoding_auto)
        .encoding;
}

// Rewrites a leading declaration as version, encoding and standalone alone: whatever
// else it held (a misspelt "Tixingencoding=" is taken for the encoding by the reader)
// goes, and the encoding is named as written.
void plainDeclaration(pugi::xml_document& doc, pugi::xml_encoding encoding)
{
    pugi::xml_node declaration = doc.first_child();
    if (declaration.type() != pugi::node_declaration)
        return;
    const std::string version = declaration.attribute("version").as_string("1.0");
    const std::string standalone = declaration.attribute("standalone").as_string();
    while (declaration.first_attribute())
        declaration.remove_attribute(declaration.first_attribute());
    declaration.append_attribute("version").set_value(version.c_str());
    declaration.append_attribute("encoding")
        .set_value(encoding == pugi::encoding_latin1 ? "ISO-8859-1" : encodingName(encoding));
    if (!standalone.empty())
        declaration.append_attribute("standalone").set_value(standalone.c_str());
}

bool isQuestion(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), kLesson) == 0
        && node.attribute(kTimu) && node.attribute(kDaan) && node.attribute(kTixing);
}

// Beside the root, a paper holds only its declaration, a document type, comments and
// processing instructions. The reader is lenient and takes a second top-level element or
// text beside the root too, but writing those back would not give the same file (a
// carriage return in such text comes back as a line feed).
bool onlyRootAndProlog(const pugi::xml_document& doc)
{
    for (pugi::xml_node node : doc.children()) {
        switch (node.type()) {
        case pugi::node_declaration:
        case pugi::node_doctype:
        case pugi::node_comment:
        case pugi::node_pi:
            break;
        default:
            if (node != doc.document_element())
                return false;
        }
    }
    return true;
}

QString notAQuestionText(int number)
{
    return QStringLiteral("第%1题不是完整的题目（需要 lesson 元素及 Timu、Daan、Tixing 属性）").arg(number);
}
} // namespace

struct PaperDocument::Impl {
    pugi::xml_document doc;
    QString path;
    QString error;
    bool loaded = false;
    FileStamp stamp;  // the file as last loaded or saved
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    bool bom = false;

    pugi::xml_node root() const { return doc.document_element(); }

    pugi::xml_node childAt(int number) const
    {
        if (!loaded || number < 1)
            return {};
        pugi::xml_node node = root().first_child();
        for (int i = 1; node && i < number; ++i)
            node = node.next_sibling();
        return node;
    }

    bool fail(const QString& why)
    {
        doc.reset();
        loaded = false;
        error = why;
        return false;
    }
};

PaperDocument::PaperDocument()
    : d(std::make_unique<Impl>())
{
}

PaperDocument::~PaperDocument() = default;

bool PaperDocument::load(const QString& path)
{
    d->path = path;
    d->error.clear();
    if (path.isEmpty())
        return d->fail(QStringLiteral("试卷的名称不能用作文件名"));
    d->stamp = FileStamp();
    const QDateTime modified = FileStamp::ModificationTime(path);  // before reading
    const QFileInfo info(path);
    if (!info.exists())
        return d->fail(QStringLiteral("试卷文件“%1”不存在").arg(path));
    QFile file(path);
    const QString why = OpenForReading(file, kMaxPaperBytes);
    if (!why.isEmpty())
        return d->fail(QStringLiteral("无法打开试卷文件“%1”：%2").arg(path, why));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return d->fail(QStringLiteral("无法读取试卷文件“%1”：%2").arg(path, file.errorString()));
    if (bytes.isEmpty())
        return d->fail(QStringLiteral("试卷文件“%1”是空的").arg(path));

    d->doc.reset();
    const pugi::xml_parse_result result =
        d->doc.load_buffer(bytes.constData(), size_t(bytes.size()), kParseFlags, pugi::encoding_auto);
    if (!result) {
        return d->fail(QStringLiteral("试卷文件“%1”的结构已经损坏（%2，位置 %3）")
                           .arg(path, QString::fromUtf8(result.description()))
                           .arg(result.offset));
    }
    if (!d->root())
        return d->fail(QStringLiteral("试卷文件“%1”没有根元素").arg(path));
    d->encoding = result.encoding;
    d->bom = startsWithBom(bytes);
    d->loaded = true;
    d->stamp = FileStamp(modified, bytes);
    return true;
}

bool PaperDocument::isLoaded() const
{
    return d->loaded;
}

QString PaperDocument::path() const
{
    return d->path;
}

QString PaperDocument::errorString() const
{
    return d->error;
}

FileStamp::OnDisk PaperDocument::checkOnDisk() const
{
    return d->stamp.check(d->path);
}

int PaperDocument::count() const
{
    if (!d->loaded)
        return 0;
    const auto children = d->root().children();
    return int(std::distance(children.begin(), children.end()));
}

PaperListing PaperDocument::listQuestions() const
{
    PaperListing listing;
    if (!d->loaded) {
        listing.complete = false;
        listing.error = d->error.isEmpty() ? QStringLiteral("试卷没有载入") : d->error;
        return listing;
    }
    int number = 0;
    for (pugi::xml_node node = d->root().first_child(); node; node = node.next_sibling()) {
        ++number;
        if (!isQuestion(node)) {
            listing.complete = false;
            listing.error = notAQuestionText(number);
            break;
        }
        listing.items.append({number, DecodeText(attributeText(node.attribute(kTimu))),
                              DecodeText(attributeText(node.attribute(kDaan))),
                              attributeText(node.attribute(kTixing))});
    }
    return listing;
}

void PaperDocument::append(const QString& question, const QString& answer, int type)
{
    if (!d->loaded)
        return;
    setQuestion(d->root().append_child(kLesson), question, answer, type);
}

bool PaperDocument::replace(int number, const QString& question, const QString& answer, int type)
{
    const pugi::xml_node node = d->childAt(number);
    if (!node || node.type() != pugi::node_element)
        return false;
    setQuestion(node, question, answer, type);
    return true;
}

bool PaperDocument::remove(int number)
{
    const pugi::xml_node node = d->childAt(number);
    return node && d->root().remove_child(node);
}

bool PaperDocument::save()
{
    if (!d->loaded) {
        d->error = QStringLiteral("试卷没有载入，无法保存");
        return false;
    }
    // What does not list (text, a comment or a foreign element among the questions) or
    // stands beside the root would be lost or mangled by writing the document back: such
    // a paper is never saved over.
    int number = 0;
    for (pugi::xml_node node = d->root().first_child(); node; node = node.next_sibling()) {
        ++number;
        if (!isQuestion(node)) {
            d->error = QStringLiteral("试卷文件“%1”不能完整读出，为免丢失其中的内容，不作保存：%2")
                           .arg(d->path, notAQuestionText(number));
            return false;
        }
    }
    if (!onlyRootAndProlog(d->doc)) {
        d->error = QStringLiteral("试卷文件“%1”在试卷内容之外还有别的元素或文字，为免丢失，不作保存").arg(d->path);
        return false;
    }
    // Latin-1 has no room for Chinese (pugixml would write "?" in its place): a document
    // that holds more than Latin-1 can carry is written as UTF-8 from now on, and its
    // declaration says so.
    if (d->encoding == pugi::encoding_latin1) {
        ByteWriter utf8;
        d->doc.save(utf8, "", kSaveFlags, pugi::encoding_utf8);
        if (beyondLatin1(utf8.bytes))
            d->encoding = pugi::encoding_utf8;
    }
    if (d->encoding != pugi::encoding_latin1)
        declareEncoding(d->doc, d->encoding);
    // The file keeps the encoding it was read in; pugixml writes CR and LF inside
    // attribute values as character references, so the stored lines survive.
    const auto serialise = [this] {
        ByteWriter writer;
        d->doc.save(writer, "", kSaveFlags | (d->bom ? pugi::format_write_bom : 0u), d->encoding);
        return writer.bytes;
    };
    QByteArray bytes = serialise();
    // The bytes must read back in the encoding they are written in, or every Chinese
    // character comes back garbled. A declaration the reader takes otherwise is made plain;
    // where that is not enough (no declaration in front), a byte order mark settles it.
    if (readBackEncoding(bytes) != d->encoding) {
        plainDeclaration(d->doc, d->encoding);
        bytes = serialise();
    }
    if (readBackEncoding(bytes) != d->encoding) {
        if (d->encoding == pugi::encoding_latin1) {
            d->encoding = pugi::encoding_utf8;
            declareEncoding(d->doc, d->encoding);
        }
        d->bom = true;
        bytes = serialise();
    }
    const QString why = WriteFileAtomically(d->path, bytes);
    if (!why.isEmpty()) {
        d->error = QStringLiteral("无法保存试卷文件“%1”：%2").arg(d->path, why);
        return false;
    }
    d->stamp = FileStamp::Written(bytes);
    return true;
}

// Only the fixed part of the path is matched without regard to case. Grade and paper
// names are taken exactly as stored: "abc" must never land on a folder "ABC" that
// belongs to another grade (deleting one grade would then delete the other's papers).
// Every name goes through PathInFolder, so a grade "../../x" or a grade folder that is a
// link to elsewhere reaches nothing outside the papers' folder.
namespace {
QString papersFolder()
{
    return dataPath(QStringLiteral("DATA\\ShiJuan"));
}
} // namespace

QString GradeFolder(const QString& grade)
{
    return PathInFolder(papersFolder(), grade);
}

QString GradeFolderEntry(const QString& grade)
{
    return PathInFolder(papersFolder(), grade, QString(), LinkUse::AsEntry);
}

// The paper's own entry may be a link: it is listed, renamed and deleted as an entry, while
// reading and writing through it stay inside the data folder (OpenForReading and
// WriteFileAtomically refuse a link that leads out).
QString PaperPath(const QString& grade, const QString& paper)
{
    return PathInFolder(GradeFolder(grade), paper, kPaperExtension, LinkUse::AsEntry);
}

QStringList ListPapers(const QString& grade)
{
    return ListPapersIn(GradeFolder(grade));
}

QStringList ListPapersIn(const QString& folder)
{
    QStringList papers;
    if (folder.isEmpty())
        return papers;  // QDir would list the working folder
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // The name shown is the file name without its last four characters.
        if (name.size() <= kPaperExtension.size() || !name.endsWith(kPaperExtension, Qt::CaseInsensitive))
            continue;
        const QString paper = name.chopped(kPaperExtension.size());
        if (StaysInFolder(paper))
            papers.append(paper);
    }
    std::stable_sort(papers.begin(), papers.end(), NaturalLess);
    return papers;
}
