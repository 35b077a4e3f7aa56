/*
 * Drives the column chooser over a real task list and compares its rows, its buttons and the
 * list's header before and after. The Chooser fixture shows a HeaderedList, builds the dialog on
 * its view and borrows the dialog's item model; a test then acts through run() and reads back
 * through titles(), canApply() and the header itself. Edits stay in the dialog's model until Apply
 * or OK writes them to the header. Steps and expected values depend on the default column order,
 * which HeaderedList restores by removing the stored header state.
 */
#include "headerfixture.h"

#include "items/oxtaskcolumn.h"
#include "support/pageshots.h"
#include "support/sandbox.h"
#include "view/oxchoosecolumndialog.h"

#include <QDialogButtonBox>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

using namespace ColumnKey;

// The chooser over a shown task list, with its widgets at hand.
struct Chooser
{
    Chooser()
    {
        QVERIFY(list.show());
        dialog = std::make_unique<OxChooseColumnDialog>(&list.view);
        // The rows follow the header as it is at this call, so a test that changes the header
        // later has to call it again.
        dialog->setListView(&list.view);
        rows = qobject_cast<QStandardItemModel *>(listView()->model());
    }

    QListView *listView() const { return dialog->findChild<QListView *>(QStringLiteral("listView")); }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(QLatin1StringView(name)); }
    QPushButton *box(QDialogButtonBox::StandardButton which) const
    {
        return dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    }
    bool canApply() const { return box(QDialogButtonBox::Apply)->isEnabled(); }

    int row(const QString &title) const
    {
        // findItems() matches the whole title by default. An unknown title gives -1, which run()
        // turns into an invalid index, so a mistyped step raises no failure of its own.
        const QList<QStandardItem *> found = rows->findItems(title);
        return found.isEmpty() ? -1 : found.first()->row();
    }

    // Each step makes the titled row current, or presses a button: "Up", "Down", "Show", "Hide".
    void run(const QStringList &steps)
    {
        for (const QString &step : steps) {
            // A step is tried as a button first: "Up" becomes pushButton_up and is clicked, while
            // "Duration" becomes pushButton_duration, which finds no button and so is taken as a
            // row title.
            if (QPushButton *pressed = dialog->findChild<QPushButton *>(QStringLiteral("pushButton_") + step.toLower()))
                QTest::mouseClick(pressed, Qt::LeftButton);
            else
                listView()->setCurrentIndex(rows->index(row(step), 0));
        }
    }

    QStringList titles() const
    {
        QStringList titles;
        for (int r = 0; r < rows->rowCount(); ++r)
            titles.append(rows->item(r)->text());
        return titles;
    }

    // Must stay declared before the dialog. Members are destroyed in reverse order, so the dialog
    // goes while the view, its parent, still exists; the other way round the view would delete it
    // first and the unique_ptr a second time.
    HeaderedList list;
    std::unique_ptr<OxChooseColumnDialog> dialog;
    // Borrowed from the dialog's list view, never deleted here.
    QStandardItemModel *rows = nullptr;
};

QString title(QLatin1StringView key)
{
    return OxTaskColumn::name(key);
}

} // namespace

class TestChooseColumnDialog : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheTitledColumnsInScreenOrder()
    {
        Chooser chooser;
        HeaderedList &list = chooser.list;
        // On screen: status before the name, and the duration hidden.
        list.header()->moveSection(list.header()->visualIndex(list.column(Status)), 1);
        list.view.setColumnHidden(list.column(Duration), true);
        chooser.dialog->setListView(&list.view);

        QStringList expected;
        for (const QString &shown : list.screenOrder()) {
            // Untitled columns, "" or "[]" when hidden, have no row in the chooser. A hidden
            // titled one loses its brackets: "[Duration]" has 10 characters, and mid(1, 8) leaves
            // "Duration".
            if (!shown.isEmpty() && shown != u"[]")
                expected.append(shown.startsWith(u'[') ? shown.mid(1, shown.size() - 2) : shown);
        }
        QCOMPARE(chooser.titles(), expected);
        QCOMPARE(chooser.titles().mid(0, 2), (QStringList{title(Status), title(Name)}));
        for (int r = 0; r < chooser.rows->rowCount(); ++r) {
            const QStandardItem *item = chooser.rows->item(r);
            // Role 33 of a row holds its column key, which ties the row to a header section
            // whatever the order on screen.
            const int section = list.column(item->data(33).toString());
            QCOMPARE(list.title(section), item->text());
            QCOMPARE(item->checkState() == Qt::Checked, !list.header()->isSectionHidden(section));
        }
        QVERIFY(chooser.row(title(Duration)) >= 0);
        QVERIFY(!chooser.canApply());
        for (const char *name : {"pushButton_up", "pushButton_down", "pushButton_show", "pushButton_hide"})
            QVERIFY(!chooser.button(name)->isEnabled());
    }

    void applyIsOfferedOnlyForAChangeOnScreen_data()
    {
        // The list begins Name, Format (hidden), Duration.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("canApply");
        QTest::newRow("hide a column") << QStringList{"Duration", "Hide"} << true;
        QTest::newRow("hide and show it again") << QStringList{"Duration", "Hide", "Show"} << false;
        // Name, [Format], Duration becomes Duration, Name, [Format]: the shown columns now read
        // Duration, Name, so there is something to apply.
        QTest::newRow("a shown column past a shown one") << QStringList{"Duration", "Up", "Up"} << true;
        QTest::newRow("and back") << QStringList{"Duration", "Up", "Up", "Down"} << false;
        // Both this case and the next end as Name, Duration, [Format]. The rows differ from the
        // header, but the shown columns still read Name, Duration.
        QTest::newRow("a hidden column moved") << QStringList{"Format", "Down"} << false;
        QTest::newRow("a shown column past a hidden one") << QStringList{"Duration", "Up"} << false;
    }

    void applyIsOfferedOnlyForAChangeOnScreen()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, canApply);
        Chooser chooser;
        // The steps make sense only from this start, so a changed default layout fails here and
        // not with a puzzling result below.
        QCOMPARE(chooser.titles().mid(0, 3), (QStringList{"Name", "Format", "Duration"}));
        chooser.run(steps);
        QCOMPARE(chooser.canApply(), canApply);
    }

    void theButtonsFollowTheCurrentRow()
    {
        Chooser chooser;
        const auto enabled = [&] {
            // One digit per button in the order up, down, show, hide: "0101" is a shown first row,
            // which can only go down or be hidden.
            QString states;
            for (const char *name : {"pushButton_up", "pushButton_down", "pushButton_show", "pushButton_hide"})
                states += chooser.button(name)->isEnabled() ? u'1' : u'0';
            return states;
        };
        chooser.run({"Name"});
        QCOMPARE(enabled(), QStringLiteral("0101"));
        chooser.run({chooser.titles().constLast()});
        // The last row can't go down, and this one is hidden by default, so only Up and Show are
        // left.
        QCOMPARE(enabled(), QStringLiteral("1010"));
        chooser.run({"Format"});
        QCOMPARE(enabled(), QStringLiteral("1110"));
        // A click on the check box counts as Show.
        QStandardItem *format = chooser.rows->item(chooser.row("Format"));
        // Set on the model item, without a click, so the buttons have to follow the model's change
        // as well as the current row.
        format->setCheckState(Qt::Checked);
        QCOMPARE(enabled(), QStringLiteral("1101"));
        QVERIFY(chooser.canApply());
    }

    void applyWritesTheListToTheHeader()
    {
        Chooser chooser;
        HeaderedList &list = chooser.list;
        const QStringList before = list.screenOrder();
        // The chooser has no rows for these columns, so applying a new order must leave them at
        // their old visual positions.
        const int untitled[] = {list.header()->visualIndex(list.column(Checkbox)),
                                list.header()->visualIndex(list.column(Effect))};

        // A hidden column moves first, which alone changes nothing on screen; then two shown ones swap.
        chooser.run({"Format", "Down", "Duration", "Up", "Status", "Hide"});
        // Name, [Format], Duration has gone through Name, Duration, [Format] to Duration, Name,
        // [Format], and Status is hidden.
        QVERIFY(chooser.canApply());
        QTest::mouseClick(chooser.box(QDialogButtonBox::Apply), Qt::LeftButton);
        QVERIFY(!chooser.canApply());

        QStringList expected = before;
        // Searches the list as it stands at each call, so the second swap finds Duration where the
        // first one put it.
        const auto at = [&](const QString &shown) { return expected.indexOf(shown); };
        expected.swapItemsAt(at(QStringLiteral("Duration")), at(QStringLiteral("[Format]")));
        expected.swapItemsAt(at(QStringLiteral("Duration")), at(QStringLiteral("Name")));
        expected[at(QStringLiteral("Status"))] = QStringLiteral("[Status]");
        QCOMPARE(list.screenOrder(), expected);
        QCOMPARE(list.header()->visualIndex(list.column(Checkbox)), untitled[0]);
        QCOMPARE(list.header()->visualIndex(list.column(Effect)), untitled[1]);
        QVERIFY(!list.header()->isSectionHidden(list.column(Effect)));
    }

    void okAppliesWhatIsPendingAndCancelDropsIt_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("changes");
        QTest::newRow("ok with a change") << true << QStringList{"Duration", "Hide"} << true;
        // The rows were reordered, yet nothing changed on screen, so OK has to close the dialog
        // without touching the header.
        QTest::newRow("ok with nothing to apply") << true << QStringList{"Format", "Down"} << false;
        QTest::newRow("cancel") << false << QStringList{"Duration", "Hide"} << false;
    }

    void okAppliesWhatIsPendingAndCancelDropsIt()
    {
        QFETCH(bool, ok);
        QFETCH(QStringList, steps);
        QFETCH(bool, changes);
        Chooser chooser;
        // The saved state covers order, sizes and hidden sections, so comparing the bytes catches
        // a change in any of them.
        const QByteArray before = chooser.list.header()->saveState();
        chooser.run(steps);
        // open() returns at once, where exec() would block before the click. The edits made before
        // it have to survive the opening.
        chooser.dialog->open();
        QTest::mouseClick(chooser.box(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(chooser.dialog->result(), ok ? QDialog::Accepted : QDialog::Rejected);
        QVERIFY(!chooser.dialog->isVisible());
        QCOMPARE(chooser.list.header()->saveState() != before, changes);
    }

    void aNewLanguageReadsTheHeaderAgainAndKeepsTheRow()
    {
        Chooser chooser;
        chooser.run({"Duration", "Hide", "Status"});
        const int current = chooser.listView()->currentIndex().row();
        QVERIFY(chooser.canApply());

        // sendEvent() delivers the event before it returns, so the results can be checked without
        // running the event loop.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(chooser.dialog.get(), &change);
        // The pending hide is dropped because the rows are read again from the header, where
        // Duration is still shown.
        QCOMPARE(chooser.rows->item(chooser.row("Duration"))->checkState(), Qt::Checked);
        QCOMPARE(chooser.listView()->currentIndex().row(), current);
        QVERIFY(!chooser.canApply());
    }

    void withoutAViewApplyChangesNothing()
    {
        HeaderedList list;
        QVERIFY(list.show());
        OxChooseColumnDialog dialog(&list.view);
        // Gives the dialog a header to read but no list view, so it can fill its rows while Apply
        // has no view to act on.
        dialog.setHeaderView(list.header());
        auto *rows = qobject_cast<QStandardItemModel *>(dialog.findChild<QListView *>()->model());
        rows->item(rows->findItems(QStringLiteral("Duration")).first()->row())->setCheckState(Qt::Unchecked);
        const QByteArray before = list.header()->saveState();
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Apply), Qt::LeftButton);
        QCOMPARE(list.header()->saveState(), before);
    }

    void screenshot()
    {
        if (PageShots::folder().isEmpty())
            QSKIP("OXM_PAGE_SHOTS names no folder");
        Chooser chooser;
        chooser.run({"Duration", "Hide"});
        chooser.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(chooser.dialog.get()));
        QVERIFY(PageShots::keep(chooser.dialog.get(), QStringLiteral("choosecolumndialog")));
    }
};

OXM_TEST_MAIN(TestChooseColumnDialog)
#include "tst_choosecolumndialog.moc"
