// A paper file made of any bytes: load, list, append, save, reload. What was listed
// before the save must be listed again after it, the new question included.
#include "fuzzsupport.h"

#include "store/atomicwrite.h"
#include "store/paper.h"

namespace {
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

    paper.append(kQuestion, kAnswer, 0);
    FUZZ_CHECK(paper.count() == before + 1);
    const PaperListing expected = paper.listQuestions();
    if (listed.complete) {
        FUZZ_CHECK(expected.complete);
        FUZZ_CHECK(expected.items.size() == listed.items.size() + 1);
        FUZZ_CHECK(expected.items.last().question == kQuestion);
        FUZZ_CHECK(expected.items.last().answer == kAnswer);
    }
    FUZZ_CHECK(paper.save());

    PaperDocument again;
    FUZZ_CHECK(again.load(path));
    const PaperListing reread = again.listQuestions();
    FUZZ_CHECK(reread.complete == expected.complete);
    FUZZ_CHECK(SameItems(reread.items, expected.items));
    // Text between the elements of a damaged paper may merge into one run when saved,
    // which changes the count of its children; a sound paper has questions alone.
    if (!listed.complete)
        return 0;
    FUZZ_CHECK(again.count() == before + 1);

    // Replacing and removing the new question brings the listing back.
    FUZZ_CHECK(again.replace(before + 1, kAnswer, kQuestion, 2));
    FUZZ_CHECK(again.remove(before + 1));
    FUZZ_CHECK(again.count() == before);
    FUZZ_CHECK(SameItems(again.listQuestions().items, listed.items));
    return 0;
}
