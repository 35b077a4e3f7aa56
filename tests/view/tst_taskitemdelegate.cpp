/*
 * Tests the delegate that paints ordinary task cells, sizes their rows and makes the rename
 * editor. Most tests drive a delegate directly on a one-cell model and inspect the painted image,
 * the size hint or the editor widget. The rename test and the screenshots use TaskList instead,
 * which joins the task model, the sorting proxy and the view, so that edits travel from the editor
 * through the proxy into the model. Typed text matters in the editor tests, because key presses
 * pass through the line edit's validation while setText does not.
 */
#include "cellpainting.h"

#include "items/oxmtaskitemproxymodel.h"
#include "items/oxtaskcolumn.h"
#include "items/taskmodelfixture.h"
#include "support/pageshots.h"
#include "support/sandbox.h"
#include "view/oxmtaskitemview.h"
#include "view/taskitemdelegate.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>

using namespace CellPainting;

namespace {

const QColor LineColor(Qt::red);
constexpr QSize Cell(120, 24);

// The task list as the handler builds it, with tasks in the states a session passes through.
struct TaskList
{
    // The proxy gets both its source and its view, and the model learns of the proxy, before the
    // view takes the proxy as its model. The view therefore starts on a finished chain.
    TaskList()
    {
        proxy.setSourceModel(&tree.model);
        proxy.setView(&view);
        tree.model.setProxyModel(&proxy);
        view.setModel(&proxy);
        view.resize(820, 300);
    }

    OxmTaskItem *add(const QString &name, Oxm::TaskStatus status, Oxm::TaskResult result, double progress)
    {
        OxmTaskItem *task = tree.add(ItemDefines::Video, name);
        task->itemData()->setPropValue(QStringLiteral("duration"), 754'000);
        // The reference points into the task's own data, so the three assignments change the task
        // in place. Being plain field writes they tell the view nothing, which is why the lists
        // are filled before they are shown.
        Oxm::TaskItemStatus &value = task->itemData()->status();
        value.m_status = status;
        value.m_result = result;
        value.m_progress = progress;
        return task;
    }

    void fill()
    {
        add(QStringLiteral("Holiday 2019.mkv"), Oxm::Working, Oxm::NoResult, 45.0);
        add(QStringLiteral("Interview.mov"), Oxm::Paused, Oxm::NoResult, 72.5);
        add(QStringLiteral("Birthday party.mp4"), Oxm::Idle, Oxm::Done, -1.0);
        add(QStringLiteral("Concert.avi"), Oxm::Waiting, Oxm::NoResult, -1.0);
        add(QStringLiteral("Broken clip.mp4"), Oxm::Idle, Oxm::Failed, -1.0);
    }

    QModelIndex nameCell(int row) const
    {
        // The row counts in the task model, in the order of adding. The proxy may show that task
        // elsewhere, so nameCell(2) stays on \"Birthday party.mp4\" however the list is sorted.
        return proxy.mapFromSource(tree.model.index(row, tree.column(ColumnKey::Name)));
    }

    // The members are destroyed in reverse order: the view goes first, while the proxy and the
    // task model it shows still exist. The tester is attached before the proxy has a source, so it
    // also watches the setup.
    WatchedModel tree;
    OxmTaskItemProxyModel proxy{nullptr};
    QAbstractItemModelTester proxyTester{&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest};
    OxmTaskItemView view{nullptr, false};
};

// The caller owns the editor and must declare the parent widget first, so that the editor is
// deleted before its parent. The result is null when the delegate gives no editor or one that is
// not a line edit.
std::unique_ptr<QLineEdit> renameEditor(const TaskItemDelegate &delegate, QWidget *parent, const QModelIndex &cell)
{
    return std::unique_ptr<QLineEdit>(qobject_cast<QLineEdit *>(delegate.createEditor(parent, cellOption(Cell), cell)));
}

} // namespace

class TestTaskItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void gridLinesFollowModeWidthAndLastColumn_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("grid");
        QTest::addColumn<bool>("lastColumn");
        QTest::addColumn<bool>("rightLine");
        QTest::addColumn<bool>("bottomLine");
        // A line width of 0 draws nothing, whatever the mode says.
        QTest::newRow("as the view makes it: no width") << 0 << int(Oxm::BothLines) << false << false << false;
        QTest::newRow("column lines") << 1 << int(Oxm::ColumnLines) << false << true << false;
        QTest::newRow("column lines spare the last column") << 1 << int(Oxm::ColumnLines) << true << false << false;
        QTest::newRow("row lines") << 1 << int(Oxm::RowLines) << false << false << true;
        QTest::newRow("both") << 1 << int(Oxm::BothLines) << false << true << true;
        // In the last visible column the mode loses its right line but keeps the bottom one.
        QTest::newRow("both in the last column") << 1 << int(Oxm::BothLines) << true << false << true;
        QTest::newRow("none") << 1 << int(Oxm::NoLines) << false << false << false;
    }

    void gridLinesFollowModeWidthAndLastColumn()
    {
        QFETCH(int, width);
        QFETCH(int, grid);
        QFETCH(bool, lastColumn);
        QFETCH(bool, rightLine);
        QFETCH(bool, bottomLine);
        TaskItemDelegate delegate(nullptr, LineColor, width, false, false, 0);
        delegate.setGrid(Oxm::TaskItemViewGrid(grid));
        // The cell has no text or other content, so pixels in the line colour can come from the
        // grid alone.
        const auto model = cellModel({{Oxm::LastVisibleColumnRole, lastColumn}});

        const QImage cell = paint(delegate, model->index(0, 0), Cell);
        QCOMPARE(columnIs(cell, Cell.width() - 1, LineColor), rightLine);
        QCOMPARE(rowIs(cell, Cell.height() - 1, LineColor), bottomLine);
        // Nothing else of the cell takes the line colour.
        const int linePixels =
            (rightLine ? Cell.height() : 0) + (bottomLine ? Cell.width() : 0) - (rightLine && bottomLine ? 1 : 0);
        // With both lines this is 24 + 120 - 1 = 143 pixels, since the corner belongs to the right
        // line and to the bottom line.
        QCOMPARE(count(cell, LineColor), linePixels);
    }

    void anInvalidColourDrawsInThePalettesMidColour()
    {
        // There is no setGrid call here: the bottom line must already follow from the way the
        // delegate is constructed.
        TaskItemDelegate delegate(nullptr, QColor(), 1, false, true, 0);
        const auto model = cellModel({});
        const QImage cell = paint(delegate, model->index(0, 0), Cell);
        QVERIFY(rowIs(cell, Cell.height() - 1, QApplication::palette().color(QPalette::Mid)));
    }

    void aValueThatIsNoModeKeepsTheGrid()
    {
        TaskItemDelegate delegate(nullptr, QColor(), 1, false, false, 0);
        delegate.setGrid(Oxm::RowLines);
        // The cast lets a number through that is none of the modes. The delegate has to ignore it,
        // so grid() still gives the RowLines set just before.
        delegate.setGrid(Oxm::TaskItemViewGrid(4));
        QCOMPARE(delegate.grid(), Oxm::RowLines);
    }

    void sizeHintWidensByTheLinesAndTakesTheRowHeight_data()
    {
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("emptyBase");
        QTest::newRow("natural") << 0 << 0 << false;
        QTest::newRow("lines widen the cell") << 0 << 1 << false;
        QTest::newRow("large rows") << 50 << 1 << false;
        QTest::newRow("large rows over an empty base size") << 50 << 1 << true;
    }

    void sizeHintWidensByTheLinesAndTakesTheRowHeight()
    {
        QFETCH(int, rowHeight);
        QFETCH(int, width);
        QFETCH(bool, emptyBase);
        QMap<int, QVariant> values{{Qt::DisplayRole, QStringLiteral("Holiday 2019.mkv")}};
        // The base delegate returns a size stored under this role instead of measuring the text,
        // which gives a base of 0 by 0.
        if (emptyBase)
            values.insert(Qt::SizeHintRole, QSize(0, 0));
        const auto model = cellModel(values);
        const QModelIndex index = model->index(0, 0);
        const QStyleOptionViewItem option = cellOption(Cell);
        const QSize base = QStyledItemDelegate().sizeHint(option, index);
        // A natural base size of zero would make the comparisons below meaningless, so it is ruled
        // out first.
        QVERIFY(emptyBase || (base.width() > 0 && base.height() > 0));

        const QSize hint = TaskItemDelegate(nullptr, QColor(), width, false, false, rowHeight).sizeHint(option, index);
        // The line width is added to a real base width only: with width 1 a base of 130 becomes
        // 131, while an empty base stays 0.
        QCOMPARE(hint.width(), emptyBase ? 0 : base.width() + width);
        // A row height of 0 stands for no fixed height and leaves the base height. With 50 the
        // hint is 50, even over an empty base.
        QCOMPARE(hint.height(), rowHeight ? rowHeight : base.height());
    }

    void theRenameEditorRefusesWhatAFileNameCannotHold()
    {
        TaskItemDelegate delegate(nullptr, QColor(), 0, false, false, 0);
        const auto model = cellModel({{Qt::EditRole, QStringLiteral("old")}});
        QWidget parent;
        const std::unique_ptr<QLineEdit> line = renameEditor(delegate, &parent, model->index(0, 0));
        QVERIFY(line);

        line->clear();
        QVERIFY(!line->hasAcceptableInput()); // empty is only on the way to a name
        QTest::keyClicks(line.get(), QStringLiteral("holiday trip"));
        QCOMPARE(line->text(), QStringLiteral("holiday trip"));
        QVERIFY(line->hasAcceptableInput());

        // The text is reset for each character and the cursor put between the letters, so an
        // accepted slash would show as \"a/b\".
        for (const QChar refused : QStringLiteral("/\\:*?\"<>|")) {
            line->setText(QStringLiteral("ab"));
            line->setCursorPosition(1);
            QTest::keyClicks(line.get(), QString(refused));
            QVERIFY2(line->text() == QStringLiteral("ab"), qPrintable(QString(refused)));
        }

        // The text is set directly up to the limit of 256 characters, which still counts as
        // acceptable. The key press then tries to add character 257 and must change nothing.
        line->setText(QString(256, u'x'));
        QVERIFY(line->hasAcceptableInput());
        QTest::keyClick(line.get(), Qt::Key_Y);
        QCOMPARE(line->text().size(), 256);
    }

    void aCellWithoutATextEditorIsNotEdited()
    {
        TaskItemDelegate delegate(nullptr, QColor(), 0, false, false, 0);
        // For a bool, Qt's standard editor factory makes a combo box and not a line edit. The
        // delegate has to turn that down and return null.
        const auto model = cellModel({{Qt::EditRole, true}});
        QWidget parent;
        QVERIFY(!delegate.createEditor(&parent, cellOption(Cell), model->index(0, 0)));
        // The editor the base made for it is gone at once.
        QVERIFY(!parent.findChild<QComboBox *>());
    }

    void theEditorKeepsANormalHeightInTallRows_data()
    {
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("below");
        // The editor stays 26 pixels high and is centred in the row: (50 - 26) / 2 = 12 pixels
        // below the top. A row of 20 is lower than that, so the editor fills it from the top.
        QTest::newRow("large row") << 50 << 26 << 12;
        QTest::newRow("small row") << 20 << 20 << 0;
    }

    void theEditorKeepsANormalHeightInTallRows()
    {
        QFETCH(int, rowHeight);
        QFETCH(int, height);
        QFETCH(int, below);
        TaskItemDelegate delegate(nullptr, QColor(), 0, false, false, rowHeight);
        const auto model = cellModel({{Qt::EditRole, QStringLiteral("old")}});
        QWidget parent;
        const std::unique_ptr<QLineEdit> line = renameEditor(delegate, &parent, model->index(0, 0));
        QStyleOptionViewItem option = cellOption(QSize(200, rowHeight));
        // The cell starts at 100 instead of 0, so an editor placed without regard to the cell's
        // position is noticed. The expected tops are 112 and 100.
        option.rect.moveTop(100);

        delegate.updateEditorGeometry(line.get(), option, model->index(0, 0));
        QCOMPARE(line->geometry().height(), height);
        QCOMPARE(line->geometry().top(), 100 + below);
    }

    void theListRenamesThroughTheFileNameRule()
    {
        TaskList list;
        list.tree.add(ItemDefines::Video, QStringLiteral("old"));
        const QModelIndex cell = list.nameCell(0);
        list.view.show();
        // The editor depends on keyboard focus, which needs an active window; the later part of
        // the test takes that focus away again.
        QVERIFY(QTest::qWaitForWindowActive(&list.view));
        QSignalSpy renamed(&list.view, &OxmTaskItemView::itemRenamed);
        // Opens the editor the way the view does it and gives null if no line edit appeared. The
        // same index serves twice, as the list has a single row that a rename cannot move.
        const auto openEditor = [&] {
            list.view.setCurrentIndex(cell);
            list.view.edit(cell);
            return qobject_cast<QLineEdit *>(list.view.indexWidget(cell));
        };

        QLineEdit *line = openEditor();
        QVERIFY(line);
        line->clear();
        // The slash and the colon are dropped one by one while typing and the letters around them
        // stay, which leaves \"abc\".
        QTest::keyClicks(line, QStringLiteral("a/b:c"));
        QCOMPARE(line->text(), QStringLiteral("abc"));
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_VERIFY(!list.view.indexWidget(cell)); // the delegate commits through a queued call
        QCOMPARE(cell.data().toString(), QStringLiteral("abc"));
        QCOMPARE(renamed.size(), 1);
        // Taking the entry out empties the spy, so the count of 0 at the end proves that the
        // abandoned edit reported nothing.
        QCOMPARE(renamed.takeFirst().at(0).toString(), QStringLiteral("abc"));

        // An emptied field is never committed: Return keeps it open, and leaving it drops it.
        line = openEditor();
        QVERIFY(line);
        line->clear();
        QTest::keyClick(line, Qt::Key_Return);
        // Lets a queued commit run if there is one. Without this step the editor would still be
        // open here even if Return had been accepted.
        QCoreApplication::processEvents();
        QCOMPARE(list.view.indexWidget(cell), line);
        // Activating another window takes the focus from the editor, which closes it without a
        // commit.
        QWidget elsewhere;
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QTRY_VERIFY(!list.view.indexWidget(cell));
        QCOMPARE(cell.data().toString(), QStringLiteral("abc"));
        QCOMPARE(renamed.size(), 0);
    }

    // --- How it looks ---

    void screenshots()
    {
        if (PageShots::folder().isEmpty())
            QSKIP("OXM_PAGE_SHOTS names no folder");
        TaskList small;
        small.fill();
        small.view.setGrid(Oxm::BothLines);
        small.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small.view));
        // Selecting one row makes the picture show selected and unselected cells side by side.
        small.view.selectionModel()->select(small.nameCell(2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(PageShots::keep(&small.view, QStringLiteral("taskrows-small")));

        TaskList large;
        large.fill();
        // Switching to large rows gives the view a new delegate without lines, so the grid has to
        // be set after this call and not before it.
        large.view.refreshForViewType(true);
        large.tree.model.setLargeImage(true);
        large.view.setGrid(Oxm::RowLines);
        large.view.resize(820, 320);
        large.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&large.view));
        const QModelIndex renamed = large.nameCell(2);
        large.view.setCurrentIndex(renamed);
        // The editor stays open while the picture is taken, to show how it sits in a tall row.
        large.view.edit(renamed);
        QVERIFY(qobject_cast<QLineEdit *>(large.view.indexWidget(renamed)));
        QVERIFY(PageShots::keep(&large.view, QStringLiteral("taskrows-large-renaming")));
    }
};

OXM_TEST_MAIN(TestTaskItemDelegate)
#include "tst_taskitemdelegate.moc"
