// A paper file made of any bytes: load, list, append, save, reload. What was listed
// before the save must be listed again after it, the new question included; a paper that
// does not list completely, or holds more than its root beside the prolog, must refuse
// the save and keep its bytes.
#include "fuzzsupport.h"

#include "store/atomicwrite.h"
#include "store/encoding.h"
#include "store/paper.h"

#include <pugixml.hpp>

namespace {
// What the document holds, read as the program reads papers, without its declarations
// (a save may rewrite those) and written out as UTF-8: equal for two files exactly when
// they hold the same document, whatever their encodings.
constexpr unsigned kReadFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype
    | pugi::parse_comments | pugi::parse_pi;

// Whether the document has nothing but its root and a prolog (a second top-level element
// or text beside the root cannot be written back as it was read).
bool OnlyRootAndProlog(const pugi::xml_document& doc)
{
    for (pugi::xml_node node : doc.children()) {
        const pugi::xml_node_type type = node.type();
        if (type != pugi::node_declaration && type != pugi::node_doctype && type != pugi::node_comment
            && type != pugi::node_pi && node != doc.document_element())
            return false;
    }
    return true;
}

struct Utf8Writer : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

std::string Content(pugi::xml_document& doc)
{
    for (pugi::xml_node node = doc.first_child(); node;) {
        const pugi::xml_node next = node.next_sibling();
        if (node.type() == pugi::node_declaration)
            doc.remove_child(node);
        node = next;
    }
    Utf8Writer out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.text;
}

const QString kQuestion = QStringLiteral("8×（2＋3）＝\r\n（  ）");
const QString kAnswer = QStringLiteral("40");

bool SameItems(const QList<QuestionItem>& a, const QList<QuestionItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].number != b[i].number || a[i].question != b[i].question || a[i].answer != b[i].answer
            || a[i].type != b[i].type)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = ScratchFolder() + QStringLiteral("/paper.tpz");
    const QByteArray bytes = InputBytes(data, size);
    FUZZ_CHECK(WriteFileAtomically(path, bytes).isEmpty());

    PaperDocument paper;
    if (!paper.load(path)) {
        FUZZ_CHECK(!paper.errorString().isEmpty());
        FUZZ_CHECK(paper.count() == 0);
        FUZZ_CHECK(!paper.listQuestions().complete);
        FUZZ_CHECK(!paper.save());
        return 0;
    }
    const int before = paper.count();
    const PaperListing listed = paper.listQuestions();
    FUZZ_CHECK(listed.items.size() <= before);
    pugi::xml_document original;
    FUZZ_CHECK(original.load_buffer(bytes.constData(), size_t(bytes.size()), kReadFlags));

    paper.append(kQuestion, kAnswer, 0);
    FUZZ_CHECK(paper.count() == before + 1);
    const PaperListing expected = paper.listQuestions();
    if (!listed.complete || !OnlyRootAndProlog(original)) {
        // What does not list would be lost by a save: the file is never saved over.
        FUZZ_CHECK(!paper.save());
        FUZZ_CHECK(!paper.errorString().isEmpty());
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
        return 0;
    }
    FUZZ_CHECK(expected.complete);
    FUZZ_CHECK(expected.items.size() == listed.items.size() + 1);
    FUZZ_CHECK(expected.items.last().question == kQuestion);
    FUZZ_CHECK(expected.items.last().answer == kAnswer);
    FUZZ_CHECK(paper.save());

    // The saved file reads back as the very document saved: its declaration agrees with
    // its bytes, so no text comes back in another encoding.
    pugi::xml_node added = original.document_element().append_child("lesson");
    added.append_attribute("Timu").set_value(EncodeText(kQuestion).toUtf8().constData());
    added.append_attribute("Daan").set_value(EncodeText(kAnswer).toUtf8().constData());
    added.append_attribute("Tixing").set_value("0");
    QFile savedFile(path);
    FUZZ_CHECK(savedFile.open(QIODevice::ReadOnly));
    const QByteArray saved = savedFile.readAll();
    pugi::xml_document reloaded;
    FUZZ_CHECK(reloaded.load_buffer(saved.constData(), size_t(saved.size()), kReadFlags));
    FUZZ_CHECK(Content(reloaded) == Content(original));

    PaperDocument again;
    FUZZ_CHECK(again.load(path));
    const PaperListing reread = again.listQuestions();
    FUZZ_CHECK(reread.complete);
    FUZZ_CHECK(SameItems(reread.items, expected.items));
    FUZZ_CHECK(again.count() == before + 1);

    // Replacing and removing the new question brings the listing back.
    FUZZ_CHECK(again.replace(before + 1, kAnswer, kQuestion, 2));
    FUZZ_CHECK(again.remove(before + 1));
    FUZZ_CHECK(again.count() == before);
    FUZZ_CHECK(SameItems(again.listQuestions().items, listed.items));
    return 0;
}
