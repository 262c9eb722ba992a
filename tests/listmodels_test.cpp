// The two question lists served by models, the editor's and the test room's, checked by
// Qt's model tester through the changes they go through.
#include "drill/course.h"
#include "drill/timelimits.h"
#include "store/paper.h"
#include "windows/ubasicset_model.h"
#include "windows/utest_model.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

QList<QuestionItem> Items(int count)
{
    QList<QuestionItem> items;
    for (int i = 1; i <= count; ++i) {
        const bool fraction = i % 3 == 0;
        items.append({i, fraction ? QStringLiteral(" 1\r\n──＋1＝\r\n 2") : QStringLiteral("%1＋1＝").arg(i),
                      fraction ? QStringLiteral(" 3\r\n──\r\n 2") : QString::number(i + 1),
                      fraction ? QStringLiteral("1") : QStringLiteral("0")});
    }
    return items;
}

} // namespace

class ListModelsTest : public QObject {
    Q_OBJECT
private slots:
    void editorList();
    void testRoomList();
};

void ListModelsTest::editorList()
{
    QuestionListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems(Items(7));
    QCOMPARE(model.rowCount(), 7);
    QCOMPARE(model.columnCount(), int(QuestionListModel::ColumnCount));
    QCOMPARE(model.index(2, QuestionListModel::QuestionColumn).data().toString(), QStringLiteral(" 1 ──＋1＝  2"));
    model.setItems(Items(2));
    QCOMPARE(model.rowCount(), 2);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

// The room's list follows its course: loaded, judged row by row, cut after a time-up,
// emptied for the next test.
void ListModelsTest::testRoomList()
{
    TestCourse course;
    TestRowsModel model(&course);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);

    course.arm(0);
    for (const QuestionItem& item : Items(5))
        course.addQuestion(item);
    course.start();
    model.reload();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.columnCount(), int(TestRowsModel::ColumnCount));
    QCOMPARE(model.headerData(TestRowsModel::TypedColumn, Qt::Horizontal).toString(), QStringLiteral("我的答案"));
    // The row keeps the stored text whole; the list's delegate shows it on one line.
    QCOMPARE(model.index(2, TestRowsModel::AnswerColumn).data().toString(), QStringLiteral(" 3\r\n──\r\n 2"));
    QCOMPARE(model.index(2, TestRowsModel::TypeColumn).data().toString(), QStringLiteral("1"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    course.select(0);
    AnswerBoxes boxes;
    boxes.key = QStringLiteral("2");
    course.submit(boxes);
    model.rowJudged(0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.index(0, TestRowsModel::TypedColumn).data().toString(), QStringLiteral("2"));
    QCOMPARE(model.index(0, TestRowsModel::MarkColumn).data().toString(), kMarkRight);

    course.select(1);
    course.trimUnanswered();
    model.reload();
    QCOMPARE(model.rowCount(), 2);

    course.arm(kNoTimeLimitIndex);
    model.reload();
    QCOMPARE(model.rowCount(), 0);
}

QTEST_GUILESS_MAIN(ListModelsTest)
#include "listmodels_test.moc"
