// The question generator's window: new papers and additions written once and whole,
// names refused as paper management refuses them, impossible rules told in words, the
// teacher's own presets, variant papers, and the way there from paper management.
#include "app/coordinator.h"
#include "drill/presets.h"
#include "platform/fonts.h"
#include "platform/modal.h"
#include "store/encoding.h"
#include "store/names.h"
#include "store/paper.h"
#include "store/presetfile.h"
#include "store/settings.h"
#include "support/controls.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/ugenerate.h"
#include "windows/usplash.h"
#include "windows/utestset.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kGrade = QStringLiteral("二年级");
const QString kOld = QStringLiteral("旧卷");

// Builds one lesson element; the question and answer go through EncodeText and become Latin-1
// bytes before they are joined, and the Tixing attribute holds the type number as decimal text.
QByteArray Lesson(const QString& q, const QString& a, int type)
{
    return "<lesson Timu=\"" + EncodeText(q).toLatin1() + "\" Daan=\"" + EncodeText(a).toLatin1() + "\" Tixing=\""
        + QByteArray::number(type) + "\"/>";
}

// A program folder with two grades, the template and the paper 旧卷 of three questions
// (the last one text the generator cannot vary), and the generator window shown.
class Fixture {
public:
    Fixture()
    {
        // Clears any paper folders left in the temporary program folder, so each grade holds only
        // what the steps below write.
        QDir(folder.file(QStringLiteral("Data/ShiJuan"))).removeRecursively();
        // Writes a settings file with CRLF lines that names two grades, 一年级 and kGrade; the store
        // below reads this file, so it has to exist first.
        folder.writeFile(QStringLiteral("Data/self/Set.ini"),
                         QStringLiteral("[GradeSet]\r\nGradeName1=一年级\r\nGradeName2=%1\r\n[BasicSet]\r\nBPW=0\r\n")
                             .arg(kGrade)
                             .toUtf8());
        folder.writeFile(QStringLiteral("Data/self/basicSJ.tpz"),
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons/>\r\n");
        // 一年级 gets an empty folder, while kGrade gets the single paper 旧卷, so ListPapers(kGrade)
        // starts out as exactly {旧卷}.
        QDir().mkpath(folder.file(QStringLiteral("Data/ShiJuan/一年级")));
        folder.writeFile(QStringLiteral("Data/ShiJuan/%1/%2.tpz").arg(kGrade, kOld),
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons>"
                             + Lesson(QStringLiteral("38＋45＝"), QStringLiteral("83"), 0)
                             + Lesson(QStringLiteral("7×8＝"), QStringLiteral("56"), 0)
                             + Lesson(QStringLiteral("小明有几个苹果？"), QStringLiteral("5"), 0) + "</lessons>\r\n");
        store = std::make_unique<SettingsStore>(folder.file(QStringLiteral("Data/self/Set.ini")));
    }

    GeneratorWindow* open()
    {
        // The start grade is set before show(), so cmbgrade already reads kGrade when the tests
        // first check it.
        window = std::make_unique<GeneratorWindow>(*store);
        window->setStartGrade(kGrade);
        window->show();
        return window.get();
    }

    // Reads a stored paper back as "question|answer|type" strings; if the paper will not load, it
    // returns one "<not loaded>" entry so the comparison fails with a readable value.
    QStringList questionsOf(const QString& paper) const
    {
        PaperDocument doc;
        if (!doc.load(PaperPath(kGrade, paper)))
            return {QStringLiteral("<not loaded>")};
        QStringList out;
        for (const QuestionItem& item : doc.listQuestions().items)
            out << item.question + QLatin1Char('|') + item.answer + QLatin1Char('|') + item.type;
        return out;
    }

    // Returns the raw file, or "<missing>" if the file cannot be opened, so before and after
    // comparisons can prove a paper was not touched by even a byte.
    QByteArray bytesOf(const QString& paper) const
    {
        QFile f(PaperPath(kGrade, paper));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The preview's rows as "question|answer".
    QStringList preview() const
    {
        // Column 1 holds the question and column 2 the answer; column 0 is not read.
        auto* table = Ctl<QTableWidget>(window.get(), "tblpreview");
        QStringList rows;
        for (int r = 0; r < table->rowCount(); ++r)
            rows << table->item(r, 1)->text() + QLatin1Char('|') + table->item(r, 2)->text();
        return rows;
    }

    // Matches on the item's UserRole data, not its shown text, because the teacher's own presets
    // are shown with the 【我的】 prefix; choosePreset is called directly after the row is selected.
    void usePreset(const QString& name)
    {
        auto* list = Ctl<QListWidget>(window.get(), "lstpresets");
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toString() == name) {
                list->setCurrentRow(i);
                window->choosePreset();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no preset ") + name));
    }

    // Leaves the seed box marked modified and emits editingFinished, the state a user's typing
    // leaves behind, so the window reacts as it would to a real edit.
    void seed(const QString& text)
    {
        auto* box = Ctl<QLineEdit>(window.get(), "txtseed");
        box->setText(text);
        box->setModified(true);
        emit box->editingFinished();
    }

    // Declaration order matters: members are destroyed in reverse order, so the window goes first,
    // then the message-box script and the store, and the folder is removed last.
    TempProgramFolder folder{TempProgramFolder::EmptyData};
    std::unique_ptr<SettingsStore> store;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<GeneratorWindow> window;
};

} // namespace

class GeneratorWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    // Resets the modal runner after every test so the runner set in the last test cannot carry
    // over into another.
    void cleanup() { setModalRunner({}); }

    void newPaperHoldsThePreview();
    void newPaperNamesRefused_data();
    void newPaperNamesRefused();
    void appendKeepsThePaperAndAddsTheBatch();
    void impossibleRulesAreToldAndNothingIsWritten();
    void seedMakesTheSamePreview();
    void kindRulesReachTheQuestions();
    void ownPresetsSavedRenamedDeleted();
    void variantPaperTellsWhatWasCopied();
    void reachedFromPaperManagementWhichListsTheNewPaper();
};

void GeneratorWindowTest::newPaperHoldsThePreview()
{
    Fixture f;
    GeneratorWindow* w = f.open();
    QCOMPARE(Ctl<QComboBox>(w, "cmbgrade")->currentText(), kGrade);
    // The preset is chosen first, and the count is then raised to 12; the preview must follow the
    // spin box, so it shows 12 rows.
    f.usePreset(QStringLiteral("表内乘法"));
    Ctl<QSpinBox>(w, "spncount")->setValue(12);
    const QStringList shown = f.preview();
    QCOMPARE(shown.size(), 12);
    // The padded name is trimmed, so both the message and the stored paper use 乘法练习.
    Ctl<QLineEdit>(w, "txtnewpaper")->setText(QStringLiteral("  乘法练习 "));
    w->saveAsNewPaper();
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("已经做成新试卷【乘法练习】，共12道题！")});
    const QStringList stored = f.questionsOf(QStringLiteral("乘法练习"));
    QCOMPARE(stored.size(), 12);
    for (int i = 0; i < 12; ++i) {
        const QStringList parts = stored[i].split(QLatin1Char('|'));
        // Each stored question and answer matches the preview row in the same position, and the
        // type is always "0", so the batch is written whole and in preview order.
        QCOMPARE(parts[0] + QLatin1Char('|') + parts[1], shown[i]);
        QCOMPARE(parts[2], QStringLiteral("0"));
    }
    QCOMPARE(Ctl<QComboBox>(w, "cmbpaper")->currentText(), QStringLiteral("乘法练习"));
    QVERIFY(w->wrotePapers());
    // The spy is attached only after the save, so the single papersChanged counted comes from
    // close(), because wrotePapers() is true.
    QSignalSpy changed(w, &GeneratorWindow::papersChanged);
    w->close();
    QCOMPARE(changed.count(), 1);
}

void GeneratorWindowTest::newPaperNamesRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Three refusals: a blank name made of spaces, the name of the existing paper, and a name with
    // a slash, which gets the same text paper management shows through UnsafeNameText().
    QTest::addRow("empty") << QStringLiteral("  ") << QStringLiteral("请输入新试卷的名称！");
    QTest::addRow("listed") << kOld << QStringLiteral("已经有【旧卷】这张试卷了！");
    QTest::addRow("unsafe") << QStringLiteral("上/下") << UnsafeNameText();
}

void GeneratorWindowTest::newPaperNamesRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fixture f;
    GeneratorWindow* w = f.open();
    const QByteArray before = f.bytesOf(kOld);
    Ctl<QLineEdit>(w, "txtnewpaper")->setText(typed);
    w->saveAsNewPaper();
    QCOMPARE(f.boxes.texts(), QStringList{message});
    // After a refusal the grade still lists only 旧卷, its bytes are unchanged, and the window
    // reports no written papers.
    QCOMPARE(ListPapers(kGrade), QStringList{kOld});
    QCOMPARE(f.bytesOf(kOld), before);
    QVERIFY(!w->wrotePapers());
}

void GeneratorWindowTest::appendKeepsThePaperAndAddsTheBatch()
{
    Fixture f;
    GeneratorWindow* w = f.open();
    const QStringList before = f.questionsOf(kOld);
    // This preset fills the preview with 20 rows without changing the count.
    f.usePreset(QStringLiteral("20以内进位加法"));
    const QStringList shown = f.preview();
    QCOMPARE(shown.size(), 20);
    Ctl<QComboBox>(w, "cmbpaper")->setCurrentIndex(Ctl<QComboBox>(w, "cmbpaper")->findText(kOld));
    w->appendToPaper();
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("已经把20道题加在试卷【旧卷】的最后！")});
    const QStringList after = f.questionsOf(kOld);
    // The first three questions stay as they were and in the same order, and the 20 new ones
    // follow, 3 + 20 = 23, each starting with its preview row.
    QCOMPARE(after.mid(0, 3), before);
    QCOMPARE(after.size(), 23);
    for (int i = 0; i < 20; ++i)
        QVERIFY2(after[3 + i].startsWith(shown[i] + QLatin1Char('|')), qPrintable(after[3 + i]));
}

void GeneratorWindowTest::impossibleRulesAreToldAndNothingIsWritten()
{
    Fixture f;
    GeneratorWindow* w = f.open();
    f.usePreset(QStringLiteral("20以内进位加法"));
    // Clears any boxes shown while the preset loaded, so only the boxes from the steps below are
    // counted.
    f.boxes.clear();
    // 500 questions exceed what the rules allow, so the summary explains the limit in words, the
    // preview is left empty, and no box pops up.
    Ctl<QSpinBox>(w, "spncount")->setValue(500);
    const QString told = Ctl<QLabel>(w, "lblsummary")->text();
    QVERIFY2(told.contains(QStringLiteral("最多只有")), qPrintable(told));
    QCOMPARE(Ctl<QTableWidget>(w, "tblpreview")->rowCount(), 0);
    QVERIFY(f.boxes.boxes().isEmpty());  // typing a number does not pop up boxes

    const QByteArray before = f.bytesOf(kOld);
    Ctl<QLineEdit>(w, "txtnewpaper")->setText(QStringLiteral("新卷"));
    w->saveAsNewPaper();
    Ctl<QComboBox>(w, "cmbpaper")->setCurrentIndex(0);
    w->appendToPaper();
    // Saving as a new paper and appending each show the same summary text in a box, two boxes in
    // all, and neither one writes anything.
    QCOMPARE(f.boxes.texts(), (QStringList{told, told}));
    QCOMPARE(ListPapers(kGrade), QStringList{kOld});
    QCOMPARE(f.bytesOf(kOld), before);

    // A range upside down is refused by the rules check, in words.
    Ctl<QSpinBox>(w, "spncount")->setValue(10);
    // A low bound of 9 above a high bound of 2; the test checks only that the summary no longer
    // opens with 共 and that the preview is empty.
    Ctl<QSpinBox>(w, "spnlow1")->setValue(9);
    Ctl<QSpinBox>(w, "spnhigh1")->setValue(2);
    QVERIFY(!Ctl<QLabel>(w, "lblsummary")->text().startsWith(QStringLiteral("共")));
    QCOMPARE(Ctl<QTableWidget>(w, "tblpreview")->rowCount(), 0);
}

void GeneratorWindowTest::seedMakesTheSamePreview()
{
    Fixture f;
    GeneratorWindow* w = f.open();
    f.usePreset(QStringLiteral("100以内加减法"));
    f.seed(QStringLiteral("42"));
    const QStringList first = f.preview();
    // regenerate() replaces the seed text, so the preview differs; typing 42 again brings back
    // exactly the first preview.
    w->regenerate();
    QVERIFY(Ctl<QLineEdit>(w, "txtseed")->text() != QStringLiteral("42"));
    QVERIFY(f.preview() != first);
    f.seed(QStringLiteral("42"));
    QCOMPARE(f.preview(), first);
    f.boxes.clear();
    // A seed that is not a non-negative integer is refused in a box, and the preview is emptied.
    f.seed(QStringLiteral("四十二"));
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("种子要写一个不小于0的整数，例如 20260901。")});
    QCOMPARE(Ctl<QTableWidget>(w, "tblpreview")->rowCount(), 0);
}

// Denominators and brackets, set below the common rules, hold in every question shown.
void GeneratorWindowTest::kindRulesReachTheQuestions()
{
    Fixture f;
    GeneratorWindow* w = f.open();
    f.usePreset(QStringLiteral("同分母分数加减法"));
    QVERIFY(Ctl<QSpinBox>(w, "spnxhigh")->isVisible());
    QCOMPARE(Ctl<QComboBox>(w, "cmbextra")->currentText(), QStringLiteral("分母相同"));
    Ctl<QSpinBox>(w, "spnxhigh")->setValue(5);
    // Captures every number after a slash in the question part only; for "1/4＋3/4＝" the set is
    // {4}, which passes because it has one value in the range 2..5.
    const QRegularExpression denominator(QStringLiteral("/(\\d+)"));
    QStringList shown = f.preview();
    QCOMPARE(shown.size(), 20);
    for (const QString& row : shown) {
        const QString question = row.section(QLatin1Char('|'), 0, 0);
        QSet<int> found;
        for (auto m = denominator.globalMatch(question); m.hasNext();)
            found.insert(m.next().captured(1).toInt());
        QVERIFY2(found.size() == 1 && *found.begin() >= 2 && *found.begin() <= 5, qPrintable(row));
    }

    // The mixed add-and-subtract preset hides the denominator box, and cmbextra switches to
    // bracket choices.
    f.usePreset(QStringLiteral("100以内连加连减"));
    QVERIFY(!Ctl<QSpinBox>(w, "spnxhigh")->isVisible());
    auto* brackets = Ctl<QComboBox>(w, "cmbextra");
    QCOMPARE(brackets->currentText(), QStringLiteral("不能有括号"));
    brackets->setCurrentIndex(brackets->findText(QStringLiteral("必须有括号")));
    // setCurrentIndex does not emit activated, which QComboBox emits only for a user's choice, so
    // the test emits it itself to make the window apply the choice.
    emit brackets->activated(brackets->currentIndex());
    shown = f.preview();
    QCOMPARE(shown.size(), 20);
    for (const QString& row : shown)
        QVERIFY2(row.contains(QStringLiteral("（")), qPrintable(row));
}

void GeneratorWindowTest::ownPresetsSavedRenamedDeleted()
{
    Fixture f;
    GeneratorWindow* w = f.open();
    f.usePreset(QStringLiteral("表内乘法"));
    Ctl<QSpinBox>(w, "spncount")->setValue(7);
    auto* name = Ctl<QLineEdit>(w, "txtpresetname");
    auto* list = Ctl<QListWidget>(w, "lstpresets");
    const auto listed = [&] {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    };

    name->setText(QStringLiteral("七道乘法"));
    w->savePreset();
    QVERIFY(listed().contains(QStringLiteral("【我的】七道乘法")));
    PresetLibrary onDisk(PresetFile::DefaultPath());
    QVERIFY(onDisk.load());
    // The preset file on disk holds the count of 7 in its first section; value(0) falls back to a
    // default section if there is none.
    QCOMPARE(onDisk.find(QStringLiteral("七道乘法"))->sections.value(0).count, 7);

    // Rename takes the new name from the same name box and replaces the old list entry.
    name->setText(QStringLiteral("乘法七题"));
    w->renamePreset();
    QVERIFY(listed().contains(QStringLiteral("【我的】乘法七题")));
    QVERIFY(!listed().contains(QStringLiteral("【我的】七道乘法")));

    f.boxes.clear();
    // The confirmation box that delete asks is answered Yes ahead of time; afterwards no 【我的】
    // entry is left, and the reloaded file no longer has the preset.
    f.boxes.answer({MsgAnswer::Yes});
    w->deletePreset();
    QVERIFY(!listed().join(u',').contains(QStringLiteral("【我的】")));
    QVERIFY(onDisk.load());
    QVERIFY(!onDisk.find(QStringLiteral("乘法七题")));

    // Built-in presets stay: neither deleted nor written over.
    const int count = list->count();
    f.usePreset(QStringLiteral("表内乘法"));
    f.boxes.clear();
    w->deletePreset();
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("【表内乘法】是程序自带的出题方案，不能删除！")});
    name->setText(QStringLiteral("表内乘法"));
    f.boxes.clear();
    // Saving under a built-in preset's name shows exactly one box that mentions 程序自带 and adds no
    // entry.
    w->savePreset();
    QCOMPARE(f.boxes.boxes().size(), 1);
    QVERIFY(f.boxes.texts().value(0).contains(QStringLiteral("程序自带")));
    QCOMPARE(list->count(), count);
}

void GeneratorWindowTest::variantPaperTellsWhatWasCopied()
{
    Fixture f;
    GeneratorWindow* w = f.open();
    Ctl<QComboBox>(w, "cmbsource")->setCurrentIndex(Ctl<QComboBox>(w, "cmbsource")->findText(kOld));
    w->makeVariant();
    // The summary counts all three questions and names the third, the text question, as the one
    // copied unchanged.
    QCOMPARE(Ctl<QLabel>(w, "lblsummary")->text(),
             QStringLiteral("照着试卷【旧卷】：变式卷共3道题，其中1道题无法变式，按原题照抄：第3题。"));
    const QStringList shown = f.preview();
    QCOMPARE(shown.size(), 3);
    // The first question must differ from the original, while the third is copied exactly, answer
    // included.
    QVERIFY(shown[0] != QStringLiteral("38＋45＝|83"));
    QCOMPARE(shown[2], QStringLiteral("小明有几个苹果？|5"));
    Ctl<QLineEdit>(w, "txtnewpaper")->setText(QStringLiteral("旧卷变式"));
    w->saveAsNewPaper();
    const QStringList stored = f.questionsOf(QStringLiteral("旧卷变式"));
    QCOMPARE(stored.size(), 3);
    QVERIFY(stored[0].startsWith(shown[0] + QLatin1Char('|')));
    // The copied question is stored with its answer and type 0, just as it stood in 旧卷.
    QCOMPARE(stored[2], QStringLiteral("小明有几个苹果？|5|0"));
}

// 试卷管理 → 自动出题 → a new paper: paper management lists it at once, and when it
// closes, the start screen's paper list has it too.
void GeneratorWindowTest::reachedFromPaperManagementWhichListsTheNewPaper()
{
    Fixture f;
    auto windows = std::make_unique<WindowCoordinator>();
    Tfrmsplash* splash = windows->startScreen();
    splash->show();
    TfrmTestSet* management = windows->paperManagement();
    management->show();
    auto* grades = Ctl<QComboBox>(management, "cmbgrade");
    // The grade is set and cmbgradeChange is called directly, so paper management loads that
    // grade's papers.
    grades->setCurrentIndex(grades->findText(kGrade));
    management->cmbgradeChange();

    QWidget* opened = nullptr;
    // Replaces the modal run: the lambda gets the window paper management opens, checks that
    // kGrade carried over, saves 自动卷 and closes, all before click() returns.
    setModalRunner([&](QWidget* window) {
        opened = window;
        auto* g = static_cast<GeneratorWindow*>(window);
        g->show();
        QCOMPARE(Ctl<QComboBox>(g, "cmbgrade")->currentText(), kGrade);
        Ctl<QLineEdit>(g, "txtnewpaper")->setText(QStringLiteral("自动卷"));
        g->saveAsNewPaper();
        g->close();
    });
    Ctl<QToolButton>(management, "btngenerate")->click();
    // The window opened must be the one the coordinator holds as its generator.
    QCOMPARE(opened, static_cast<QWidget*>(windows->generator()));
    auto* list = Ctl<QListWidget>(management, "lb_shijuan");
    QVERIFY(!list->findItems(QStringLiteral("自动卷"), Qt::MatchExactly).isEmpty());
    QVERIFY(management->hasPaperChanges());
    // Closing paper management after it changed papers must refresh the start screen; choosing the
    // grade there again then lists 自动卷.
    management->close();
    auto* splashGrades = Ctl<QComboBox>(splash, "cmbgrade");
    splashGrades->setCurrentIndex(splashGrades->findText(kGrade));
    splash->cmbgradeChange();
    QVERIFY(Ctl<QComboBox>(splash, "cmbshijuan")->findText(QStringLiteral("自动卷")) >= 0);
}

QTEST_MAIN(GeneratorWindowTest)
#include "generatorwindow_test.moc"
