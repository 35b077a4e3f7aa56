/*
 * Drives the task list's header through Qt Test and checks column widths, sorting, the header
 * menu, the column chooser and the language refit. A test that needs a list builds its own
 * HeaderedList, shows it, acts on the view or its header, and reads the result back through
 * header, column manager or model. Columns are named by key and turned into logical section
 * numbers with list.column(), so a test doesn't depend on where a column stands. Two pure rules,
 * the width arithmetic and the language record, are also called directly on HeaderLayout. Checks
 * with QTRY allow for work that may finish in a later pass of the event loop, while plain checks
 * demand the result at once.
 */
#include "headerfixture.h"

#include "items/oxtaskcolumn.h"
#include "support/pageshots.h"
#include "support/sandbox.h"
#include "view/headerlayout.h"
#include "view/oxchoosecolumndialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionHeader>
#include <QTimer>

namespace {

using namespace ColumnKey;

// Emits the header's signal directly, so no real right-click or mouse position is involved. The
// menu is then looked up among the view's children and stays owned by the view; the result is null
// if the view has no menu, which one caller checks before use.
QMenu *openHeaderMenu(HeaderedList &list)
{
    emit list.header()->customContextMenuRequested(QPoint(10, 5));
    return list.view.findChild<QMenu *>();
}

// A separator becomes "|", so one list comparison covers the texts, their order and the place of
// the separator.
QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

// Walks logical sections, not visual ones, and sorts the keys. The result says which columns are
// shown but not in what order, so a caller must sort its expected keys as well.
QStringList shownKeys(const HeaderedList &list)
{
    QStringList keys;
    for (int section = 0; section < list.header()->count(); ++section) {
        if (!list.header()->isSectionHidden(section))
            keys.append(list.columns()->columnKey(section));
    }
    keys.sort();
    return keys;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row, and the column names there must match those given
// to QFETCH.
class TestViewHeader : public QObject
{
    Q_OBJECT

private slots:
    // --- Widths ---

    void aRefitGivesEachColumnItsWidth_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("byTitle"); // else the hint's width when it is wider than the title
        QTest::newRow("check box: exactly its hint, below the font's minimum") << QString(Checkbox) << false;
        QTest::newRow("effect: its icon") << QString(Effect) << false;
        QTest::newRow("duration") << QString(Duration) << true;
        QTest::newRow("profile") << QString(Target) << true;
        QTest::newRow("output size") << QString(OutSize) << true;
        QTest::newRow("status") << QString(Status) << true;
        QTest::newRow("format, hidden by default") << QString(Format) << true;
        QTest::newRow("artist, without a hint") << QString(Artist) << true;
    }

    void aRefitGivesEachColumnItsWidth()
    {
        QFETCH(QString, key);
        QFETCH(bool, byTitle);
        HeaderedList list;
        QVERIFY(list.show());
        const QString &column = key;
        // One row names a column that is hidden by default, and a hidden section has no width to
        // measure, so the column is shown before the refit.
        list.view.setColumnHidden(list.column(column), false);
        list.view.adjustColumnWidth(true);

        const int hint = list.hintWidth(column);
        // With a hint of 70 and a title of 40 this gives max(70, 52) = 70; with a hint of 30 the
        // title wins with 52. A missing hint loses to the title in the same way.
        const int expected = byTitle ? std::max(hint, list.titleWidth(column) + 12) : hint;
        QCOMPARE(list.width(column), expected);
        // The name column takes the rest, so the columns fill the list without a horizontal scroll bar.
        QCOMPARE(list.shownWidth(), list.view.viewport()->width());
        // 150 is the least width the name column may have, whatever the other columns take.
        QVERIFY(list.width(Name) >= 150);
    }

    void theDefaultLayoutLooksFinished()
    {
        HeaderedList list;
        QVERIFY(list.show());
        QCOMPARE(list.width(Checkbox), 24);
        QCOMPARE(list.width(Effect), list.hintWidth(Effect));
        QCOMPARE(list.width(Target), 130);
        QCOMPARE(list.shownWidth(), list.view.viewport()->width());
        QCOMPARE(list.view.horizontalScrollBar()->maximum(), 0);
        // A column sorted by shows its whole title beside the arrow, also in a font where titles outgrow hints.
        QFont large = list.header()->font();
        large.setPointSize(large.pointSize() * 2);
        list.header()->setFont(large);
        list.view.adjustColumnWidth(true);
        const int duration = list.column(Duration);
        list.view.sortByColumn(duration, Qt::AscendingOrder);
        // The style itself is asked how much room the title and arrow need, so the check holds for
        // whatever style and font are in use. initFrom copies the header's font metrics, so it has
        // to come after the larger font is set.
        QStyleOptionHeader drawn;
        drawn.initFrom(list.header());
        drawn.text = list.title(duration);
        drawn.sortIndicator = QStyleOptionHeader::SortUp;
        const int needed =
            list.header()->style()->sizeFromContents(QStyle::CT_HeaderSection, &drawn, {}, list.header()).width();
        // Wider than needed is fine, since the hint may exceed the title. The message prints both
        // numbers because QVERIFY2 alone would not show them.
        QVERIFY2(list.width(Duration) >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(list.width(Duration)).arg(needed)));
    }

    void theNameColumnTakesWhatTheWindowGives()
    {
        HeaderedList list;
        QVERIFY(list.show());
        const int name = list.width(Name);
        const int duration = list.width(Duration);

        // The name column is to gain the whole 100 pixels, which goes with a list that starts 800
        // wide, while the duration column stays as it was.
        list.view.resize(900, 300);
        QTRY_COMPARE(list.width(Name), name + 100);
        QCOMPARE(list.width(Duration), duration);

        // Only the height changes here. The width is already right, so QTRY_COMPARE would pass at
        // once; the wait lets pending events run first, so that an unwanted change would be seen.
        list.view.resize(900, 500);
        QTest::qWait(0);
        QCOMPARE(list.width(Name), name + 100);

        // Too narrow for everything: the name keeps its least width and the list scrolls sideways.
        list.view.resize(300, 500);
        QTRY_COMPARE(list.width(Name), 150);
    }

    void anEmptyListGivesItsSizeToTheStartPanel()
    {
        HeaderedList list({800, 300}, true);
        QVERIFY(list.show({}));
        // The panel is reached as the parent of the web view. It is expected to have the full size
        // of the list, not the size left after a header.
        const QWidget *panel = list.view.getGSOxWebView()->parentWidget();
        list.view.resize(640, 420);
        QTRY_COMPARE(panel->size(), QSize(640, 420));
    }

    void tasksAddedAfterAResizeOfTheEmptyListFillIt_data()
    {
        QTest::addColumn<int>("width");
        // The two widths lie on either side of the starting width, so the columns have to grow in
        // one row and shrink in the other.
        QTest::newRow("wider") << 1000;
        QTest::newRow("narrower") << 700;
    }

    void tasksAddedAfterAResizeOfTheEmptyListFillIt()
    {
        QFETCH(int, width);
        HeaderedList list;
        QVERIFY(list.show());
        list.tree.model.removeRows(0, list.tree.model.rowCount());
        list.view.resize(width, 300);
        // Lets the resize be handled while the list is still empty. Without this pause the task
        // could arrive first, and the case under test would not occur.
        QTest::qWait(0);
        list.tree.WatchedModel::add(ItemDefines::Video, QStringLiteral("Again.mkv"));
        // The viewport should lose just the frame on both sides, so no vertical scroll bar may be
        // taking room. Once that holds, the columns must already fill it.
        QTRY_COMPARE(list.view.viewport()->width(), width - 2 * list.view.frameWidth());
        QCOMPARE(list.shownWidth(), list.view.viewport()->width());
    }

    void aRefitIsSilentButTheTreeFollowsIt()
    {
        HeaderedList list({400, 300});
        QVERIFY(list.show());
        // Far wider than the 400 pixel list, so the refit has real work to do. It comes before the
        // spy is created, because resizeSection emits sectionResized itself and would be counted.
        list.header()->resizeSection(list.column(Name), 3000);
        QSignalSpy resized(list.header(), &QHeaderView::sectionResized);
        list.view.adjustColumnWidth(true);
        QCOMPARE(resized.count(), 0);
        QCOMPARE(list.width(Name), 150);
        // The sideways scroll range follows the new widths at once.
        QCOMPARE(list.view.horizontalScrollBar()->maximum(), list.header()->length() - list.view.viewport()->width());
    }

    void aDoubleClickOnABorderShowsTheWholeTitle_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("byHeader"); // the header decides, whatever the cells hold
        QTest::newRow("format, wider cells")
            << QString(Format) << QStringLiteral("a very long format name indeed") << true;
        // The empty text means that the task's own value is left in place.
        QTest::newRow("bit rate, narrow cells") << QString(Bitrate) << QString() << false;
        QTest::newRow("path, wider cells")
            << QString(Url) << QStringLiteral("/a/rather/long/path/to/some/film.mkv") << false;
    }

    void aDoubleClickOnABorderShowsTheWholeTitle()
    {
        QFETCH(QString, key);
        QFETCH(QString, cell);
        QFETCH(bool, byHeader);
        HeaderedList list;
        QVERIFY(list.show());
        const QString &column = key;
        if (!cell.isEmpty())
            list.tree.model.rootItem()->child(0)->itemData()->setPropValue(key, cell);
        list.view.setColumnHidden(list.column(column), false);
        // Squeezes the column first, so that the double click has to widen it.
        list.header()->resizeSection(list.column(column), 30);

        emit list.header()->sectionHandleDoubleClicked(list.column(column));
        const int title = list.titleWidth(column);
        if (byHeader) {
            // The same result as a refit: the long cell text has no influence on this column.
            QCOMPARE(list.width(column), std::max(list.hintWidth(column), title + 12));
        } else {
            // Here the title with 10 pixels is only a lower bound. With a long cell the width must
            // also exceed the 12 pixel allowance, which shows that the cell's contents were
            // measured.
            QVERIFY(list.width(column) >= title + 10);
            if (!cell.isEmpty())
                QVERIFY(list.width(column) > title + 12);
        }
    }

    void theWidthRules_data()
    {
        QTest::addColumn<bool>("refit");
        QTest::addColumn<bool>("followsHeader");
        QTest::addColumn<int>("hint");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("width");
        // The title is 40 pixels wide in every row.
        QTest::newRow("refit: the hint when wider") << true << false << 70 << 300 << 70;
        // The title needs 40 + 12 = 52, which is more than the hint of 30. The current width of
        // 300 plays no part in a refit.
        QTest::newRow("refit: the title when wider") << true << false << 30 << 300 << 52;
        // A hint of -1 stands for no hint and loses to the title's 52.
        QTest::newRow("refit without a hint") << true << false << -1 << 300 << 52;
        QTest::newRow("kept: a wide column stays") << false << false << 70 << 300 << 300;
        // Outside a refit the column is only raised to 40 + 10 = 50; the wider hint of 70 is not
        // applied.
        QTest::newRow("kept: a narrow one shows its title") << false << false << 70 << 20 << 50;
        // The same numbers as the row for the wide column that stays, but following the header
        // brings 300 back to the hint of 70.
        QTest::newRow("follows the header even when kept") << false << true << 70 << 300 << 70;
    }

    void theWidthRules()
    {
        QFETCH(bool, refit);
        QFETCH(bool, followsHeader);
        QFETCH(int, hint);
        QFETCH(int, current);
        QFETCH(int, width);
        QCOMPARE(HeaderLayout::titledWidth(refit, followsHeader, hint, 40, current), width);
        // The name column gets what the others leave: 800 - 500 = 300. With 600 only 100 would be
        // left, so the least width of 150 applies. These two checks use no row data.
        QCOMPARE(HeaderLayout::nameWidth(800, 500, 150), 300);
        QCOMPARE(HeaderLayout::nameWidth(600, 500, 150), 150);
    }

    // --- Sorting and the last column ---

    void onlyTitledColumnsShowTheSortIndicator_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("indicator");
        QTest::newRow("check box") << QString(Checkbox) << false;
        QTest::newRow("effect") << QString(Effect) << false;
        QTest::newRow("duration") << QString(Duration) << true;
        QTest::newRow("name") << QString(Name) << true;
    }

    void onlyTitledColumnsShowTheSortIndicator()
    {
        QFETCH(QString, key);
        QFETCH(bool, indicator);
        HeaderedList list;
        QVERIFY(list.show());
        // The check-all box would take the click meant for its section.
        list.header()->findChild<QCheckBox *>()->hide();
        const int section = list.column(key);
        // The click goes to the header's viewport, so the position is in viewport coordinates,
        // which take sideways scrolling into account.
        const QPoint centre(list.header()->sectionViewportPosition(section) + list.header()->sectionSize(section) / 2,
                            list.header()->height() / 2);
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, centre);
        // The sort section moves to the clicked column even where the arrow is hidden, so the two
        // are checked separately.
        QCOMPARE(list.header()->sortIndicatorSection(), section);
        QCOMPARE(list.header()->isSortIndicatorShown(), indicator);
    }

    // A click on the check-box column hides the arrow, and the saved layout keeps that; the list starts sorted by
    // name all the same, and shows it.
    void aRestartShowsTheNameSortAgain()
    {
        {
            // The inner block destroys the first list before the second view is made, so only the
            // saved settings can carry the layout over.
            HeaderedList list;
            QVERIFY(list.show());
            list.header()->findChild<QCheckBox *>()->hide();
            const int section = list.column(Checkbox);
            QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                              QPoint(list.header()->sectionViewportPosition(section) + 4, list.header()->height() / 2));
            QVERIFY(!list.header()->isSortIndicatorShown());
            list.view.saveSettings();
        }
        // Built without the fixture, so the test sees what the view does by itself when it gets a
        // model.
        OxmTaskItemView view(nullptr, false);
        TaskTree tree;
        view.setModel(&tree.model);
        QCOMPARE(view.header()->sortIndicatorSection(), ColumnManager::instance(&tree.model)->keyColumn(Name));
        QVERIFY(view.header()->isSortIndicatorShown());
    }

    // A refit changes the widths of the sections before the check-box column, wherever the user has put it.
    void aRefitKeepsTheCheckAllBoxOverItsSection()
    {
        HeaderedList list;
        QVERIFY(list.show());
        QHeaderView *header = list.header();
        // moveSection takes visual positions while list.column() gives logical ones, hence the
        // conversions. The check-box column lands where the duration column was, with other
        // sections before it.
        header->moveSection(header->visualIndex(list.column(Checkbox)), header->visualIndex(list.column(Duration)));
        // Widening the name column shifts the sections after it, and the refit then shifts them
        // again. A box placed before the refit's last change would be left in the wrong spot.
        header->resizeSection(list.column(Name), 500);
        list.view.adjustColumnWidth(true);
        const auto *box = header->findChild<QCheckBox *>();
        // The box sits 2 pixels inside the left edge of its section.
        QCOMPARE(box->x(), header->sectionViewportPosition(list.column(Checkbox)) + 2);
    }

    void theLastVisibleColumnFollowsTheHeader()
    {
        HeaderedList list;
        QVERIFY(list.show());
        // Asks the model through its role, so the test also shows that the cells learn of the
        // change and not just the column manager.
        const auto lastCell = [&](int section) {
            return list.tree.model.index(0, section).data(Oxm::LastVisibleColumnRole).toBool();
        };
        // Takes the last visual position and turns it into a logical section. That column is shown
        // next, since a hidden one can't be the last visible one.
        const int rightmost = list.header()->logicalIndex(list.header()->count() - 1);
        list.view.setColumnHidden(rightmost, false);
        QVERIFY(list.columns()->isLastColumn(rightmost));

        const int name = list.column(Name);
        list.header()->moveSection(list.header()->visualIndex(name), list.header()->count() - 1);
        QVERIFY(list.columns()->isLastColumn(name));
        QVERIFY(lastCell(name));
        QVERIFY(!lastCell(rightmost));

        // The earlier rightmost column now stands just before the name, so hiding the name makes
        // it the last visible one again.
        list.view.setColumnHidden(name, true);
        QVERIFY(list.columns()->isLastColumn(rightmost));
    }

    // --- Header menu ---

    void theHeaderMenuTicksEveryGroupThatIsShown()
    {
        HeaderedList list;
        const QStringList simplified = list.columns()->columnGroupKeys(QStringLiteral("Simplified"));
        // The same columns in reverse order. Both groups must end up ticked, so matching a group
        // to the shown columns may not depend on the order of its keys.
        list.columns()->appendColumnGroup(QStringLiteral("Twin"), {simplified.crbegin(), simplified.crend()});
        QVERIFY(list.show());

        QMenu *menu = openHeaderMenu(list);
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList expected = list.columns()->columnGroupNames();
        expected << QStringLiteral("|") << QStringLiteral("More...");
        QCOMPARE(actionTexts(menu), expected);
        // Kept to compare the pointer later: a rebuilt menu must reuse this very action, not one
        // with the same text.
        QAction *more = menu->actions().last();

        menu->actions().at(0)->trigger(); // "Simplified"
        // A copy is sorted because shownKeys sorts too.
        QCOMPARE(shownKeys(list), [&] {
            QStringList keys = simplified;
            keys.sort();
            return keys;
        }());
        menu->close();

        // Built again, not grown: the same groups, with both that show these columns ticked.
        menu = openHeaderMenu(list);
        QCOMPARE(actionTexts(menu), expected);
        QCOMPARE(menu->actions().last(), more);
        QStringList ticked;
        for (const QAction *action : menu->actions()) {
            if (action->isChecked())
                ticked.append(action->text());
        }
        // Compares the whole list, so a further ticked group would fail as well as a missing one.
        // The appended group comes last, in menu order.
        QCOMPARE(ticked, (QStringList{QStringLiteral("Simplified"), QStringLiteral("Twin")}));
        menu->close();
    }

    void choosingAGroupShowsItsColumnsInTheirPlacesAndRefits()
    {
        HeaderedList list;
        QVERIFY(list.show());
        // The user has put the status before the name.
        list.header()->moveSection(list.header()->visualIndex(list.column(Status)), 1);
        // Records the key at each visual position, hidden columns included, to prove later that
        // choosing a group moves nothing.
        QStringList order;
        for (int visual = 0; visual < list.header()->count(); ++visual)
            order.append(list.columns()->columnKey(list.header()->logicalIndex(visual)));

        QMenu *menu = openHeaderMenu(list);
        const QList<QAction *> actions = menu->actions();
        // The entry is found by its data, not by the text it displays.
        const auto music = std::find_if(actions.cbegin(), actions.cend(),
                                        [](const QAction *a) { return a->data().toString() == u"Music"; });
        QVERIFY(music != actions.cend());
        (*music)->trigger();
        menu->close();

        QStringList expected = list.columns()->columnGroupKeys(QStringLiteral("Music"));
        expected.sort();
        QCOMPARE(shownKeys(list), expected);
        QStringList shownOrder;
        for (int visual = 0; visual < list.header()->count(); ++visual) {
            const int logical = list.header()->logicalIndex(visual);
            QCOMPARE(list.columns()->columnKey(logical), order.at(visual));
            if (!list.header()->isSectionHidden(logical))
                shownOrder.append(order.at(visual));
        }
        // The check box stays at position 0 and the status at 1, where it was moved, so the name
        // follows at 2.
        QCOMPARE(shownOrder.mid(0, 3), (QStringList{QString(Checkbox), QString(Status), QString(Name)}));
        // The artist column has no hint, so its title alone sets the width.
        QCOMPARE(list.width(Artist), list.titleWidth(Artist) + 12);
        const int others = list.shownWidth() - list.width(Name);
        // The name takes the rest only if that is at least 150. When the group's columns need more
        // room, the list is wider than its viewport.
        QCOMPARE(list.width(Name), std::max(list.view.viewport()->width() - others, 150));
        QVERIFY(list.columns()->isLastColumn(list.header()->logicalIndex(list.header()->count() - 1)));
    }

    void moreOpensTheColumnChooser()
    {
        HeaderedList list;
        QVERIFY(list.show());
        QMenu *menu = openHeaderMenu(list);
        QString title;
        int rows = 0;
        // Has to be queued before the action is triggered, because the modal dialog keeps
        // trigger() from returning until it is closed. The dialog's own event loop runs this
        // function, which reads the values and closes whatever modal window is open, so the test
        // doesn't hang on an unexpected one.
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (const auto *dialog = qobject_cast<OxChooseColumnDialog *>(modal)) {
                title = dialog->windowTitle();
                rows = dialog->findChild<QListView *>()->model()->rowCount();
            }
            if (modal)
                modal->close();
        });
        menu->actions().last()->trigger();
        QCOMPARE(title, QStringLiteral("Select Column(s)"));
        QVERIFY(rows > 20);
        // The dialog must be gone from the view's children by now, so repeated use doesn't pile up
        // dialogs.
        QVERIFY(list.view.findChildren<OxChooseColumnDialog *>().isEmpty());
    }

    void columnsShownByTheChooserLeaveTheNameColumnTheRest()
    {
        HeaderedList list;
        QVERIFY(list.show());
        QVERIFY(list.header()->isSectionHidden(list.column(Format)));
        const QString format = list.title(list.column(Format));
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            const auto *dialog = qobject_cast<OxChooseColumnDialog *>(modal);
            const auto *rows =
                dialog ? qobject_cast<QStandardItemModel *>(dialog->findChild<QListView *>()->model()) : nullptr;
            // The row is found by the column's title. If the dialog or the row is not there, the
            // window is closed without accepting it, and the test fails on the hidden column below
            // instead of waiting forever.
            if (rows && !rows->findItems(format).isEmpty()) {
                rows->findItems(format).constFirst()->setCheckState(Qt::Checked);
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            } else if (modal) {
                modal->close();
            }
        });
        list.view.on_customColumn();
        QVERIFY(!list.header()->isSectionHidden(list.column(Format)));
        QCOMPARE(list.shownWidth(), list.view.viewport()->width());
        QTRY_COMPARE(list.view.horizontalScrollBar()->maximum(), 0);
    }

    // --- Language ---

    void aRefitFollowsOnlyANewLanguage()
    {
        HeaderLayout::LanguageRecord record;
        // The first language is only recorded, as there is nothing to compare it with. Later calls
        // compare with the latest one, so going back to English counts as a change again.
        QVERIFY(!record.changedTo(QStringLiteral("English")));
        QVERIFY(!record.changedTo(QStringLiteral("English")));
        QVERIFY(record.changedTo(QStringLiteral("German")));
        QVERIFY(!record.changedTo(QStringLiteral("German")));
        QVERIFY(record.changedTo(QStringLiteral("English")));

        // In the view: the menu's entry is renamed and the language is the same, so no width moves.
        HeaderedList list;
        QVERIFY(list.show());
        QMenu *menu = openHeaderMenu(list);
        menu->close();
        // A wrong text shows that retranslate really renames the entry, and the odd width set next
        // would be lost if it also refitted the columns.
        menu->actions().last()->setText(QStringLiteral("stale"));
        list.header()->resizeSection(list.column(Duration), 300);
        list.view.retranslate();
        // The repeated call must leave the width alone too.
        list.view.retranslate();
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("More..."));
        QCOMPARE(list.width(Duration), 300);
    }

    // --- How it looks ---

    void screenshots()
    {
        // Pictures are made only on request; without a folder the test counts as skipped, not as
        // passed.
        if (PageShots::folder().isEmpty())
            QSKIP("OXM_PAGE_SHOTS names no folder");
        // The icons of the task list's skin, as the program loads them at start.
        OxmTaskItemModel::loadIcons();
        HeaderedList list({820, 260});
        const struct
        {
            const char *name;
            // In milliseconds: 754'000 is 12 minutes 34 seconds.
            qint64 durationMs;
        } films[] = {{"Holiday 2019.mkv", 754'000}, {"Interview.mov", 62'500}, {"Birthday party.mp4", 1'830'000}};
        for (const auto &film : films) {
            OxmTaskItem *task = list.tree.WatchedModel::add(ItemDefines::Video, QString::fromUtf8(film.name));
            task->itemData()->setPropValue(QStringLiteral("duration"), film.durationMs);
        }
        QVERIFY(list.show({}));
        QVERIFY(PageShots::keep(&list.view, QStringLiteral("viewheader-list")));

        QMenu *menu = openHeaderMenu(list);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(PageShots::keep(menu, QStringLiteral("viewheader-menu")));
        menu->close();

        // With the three films this makes 23 rows, more than a list 260 pixels high can show, so
        // the last picture has the list overflowing.
        for (int task = 0; task < 20; ++task)
            list.tree.WatchedModel::add(ItemDefines::Video, QStringLiteral("Clip %1.mp4").arg(task));
        QTest::qWait(50);
        QVERIFY(PageShots::keep(&list.view, QStringLiteral("viewheader-long")));
    }
};

// The class with Q_OBJECT is defined in a source file, so the output of moc has to be included
// after it.
OXM_TEST_MAIN(TestViewHeader)
#include "tst_viewheader.moc"
