/*
 * Exercises the check combo box, its item model and its row delegate from outside, through real
 * mouse and key events, property access and painted pixels. The helpers build a shown combo from a
 * list of texts, open its popup, click a row and read all check states back. Clicks go to the
 * popup's list and their effect is read on the combo: its states, its line edit text and its
 * change signal. The model and delegate tests need no combo and work on plain models. No objects
 * are shared between tests, so each one can run alone.
 */
#include "handler/oxmcheckcombobox.h"
#include "support/sandbox.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <memory>

namespace {

const QString Mark = QStringLiteral("mark");

// A shown check combo with one row per text; a row whose text starts with "!" carries the no-check mark.
std::unique_ptr<OxmCheckComboBox> makeCombo(const QStringList &texts)
{
    auto combo = std::make_unique<OxmCheckComboBox>();
    for (const QString &text : texts) {
        const bool marked = text.startsWith(u'!');
        // The unstripped text stays behind as the row's user data: "!None" gives a row that shows
        // "None" and carries "!None".
        combo->addItem(marked ? text.mid(1) : text, text);
        // The mark can only be set once the row exists, hence count() - 1, the row just appended.
        if (marked)
            combo->setItemData(combo->count() - 1, Mark, ComboRole::NoCheckMark);
    }
    combo->show();
    return combo;
}

QWidget *popupOf(OxmCheckComboBox *combo)
{
    // The list is embedded in a container that is a top-level window of its own, so window() gives
    // the popup and not the window of the combo.
    return combo->view()->window();
}

bool openPopup(OxmCheckComboBox *combo)
{
    combo->showPopup();
    // Row rectangles and clicks are only meaningful once the popup is on screen; the result is
    // false if that does not happen before the timeout, so callers verify it.
    return QTest::qWaitForWindowExposed(popupOf(combo));
}

void clickRow(OxmCheckComboBox *combo, int row)
{
    QAbstractItemView *list = combo->view();
    // visualRect() answers in viewport coordinates, which is why the click below goes to the
    // viewport and not to the list itself.
    const QPoint centre = list->visualRect(combo->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
}

QList<Qt::CheckState> statesOf(const OxmCheckComboBox &combo)
{
    QList<Qt::CheckState> states;
    for (int row = 0; row < combo.count(); ++row)
        states << combo.itemCheckState(row);
    return states;
}

} // namespace

// Qt Test runs the private slots as tests; a slot with a _data twin runs once for each row added
// there.
class TestCheckComboBox : public QObject
{
    Q_OBJECT

private slots:
    void modelStoresStatesAsInts();
    void clicksToggleAndKeepThePopupOpen();
    void keysCloseThePopup_data();
    void keysCloseThePopup();
    void pressBesideThePopupCloses();
    void popupClosesWithItsCombo_data();
    void popupClosesWithItsCombo();
    void popupStaysOpenAcrossARefill();
    void toggling_data();
    void toggling();
    void setCheckedItemsOnlyChecks();
    void propertyRoundTrip();
    void emptyingReportsNoChecks();
    void rowHeights_data();
    void rowHeights();
    void separatorIsOneInsetLine();
};

void TestCheckComboBox::modelStoresStatesAsInts()
{
    OxmCheckComboModel model;
    model.appendRow(new QStandardItem(QStringLiteral("plain")));
    auto *marked = new QStandardItem(QStringLiteral("marked"));
    marked->setData(Mark, ComboRole::NoCheckMark);
    model.appendRow(marked);

    const QModelIndex plain = model.index(0, 0);
    const QModelIndex mark = model.index(1, 0);
    // No state was ever written to this row, yet the model answers int 0, Qt::Unchecked. The
    // marked row answers an invalid variant instead, which is what makes a view draw no check box.
    QCOMPARE(plain.data(Qt::CheckStateRole), QVariant(0));
    QVERIFY(!mark.data(Qt::CheckStateRole).isValid());
    QVERIFY(plain.flags().testFlag(Qt::ItemIsUserCheckable));
    QVERIFY(!mark.flags().testFlag(Qt::ItemIsUserCheckable));

    // Every accepted write is announced, also one that keeps the state; other roles are not.
    QSignalSpy changed(&model, &OxmCheckComboModel::checkStateChanged);
    QVERIFY(model.setData(plain, 2, Qt::CheckStateRole));
    QVERIFY(model.setData(plain, 2, Qt::CheckStateRole));
    QVERIFY(model.setData(plain, QStringLiteral("renamed"), Qt::DisplayRole));
    QCOMPARE(changed.count(), 2);
    // A variant holding the Qt::CheckState enum would also convert to 2, so the stored type itself
    // is compared.
    QCOMPARE(plain.data(Qt::CheckStateRole).typeId(), QMetaType::Int);
}

void TestCheckComboBox::clicksToggleAndKeepThePopupOpen()
{
    const auto combo = makeCombo({QStringLiteral("English"), QStringLiteral("French"), QStringLiteral("German")});
    // The spy is attached after the rows are added, because filling the combo can emit this signal
    // too and would upset the counts below.
    QSignalSpy reported(combo.get(), &OxmCheckComboBox::checkedItemsChanged);
    QVERIFY(openPopup(combo.get()));

    clickRow(combo.get(), 0);
    QVERIFY(popupOf(combo.get())->isVisible());
    clickRow(combo.get(), 1);
    QVERIFY(popupOf(combo.get())->isVisible());
    QCOMPARE(combo->lineEdit()->text(), QStringLiteral("English,French"));
    QCOMPARE(reported.count(), 2);
    // Each report carries the complete list of checked texts, not just the row that changed.
    QCOMPARE(reported.at(1).at(0).toStringList(), QStringList({QStringLiteral("English"), QStringLiteral("French")}));

    // Unchecking the last check reports an empty list and leaves the base combo's text: the clicked row's.
    clickRow(combo.get(), 0);
    clickRow(combo.get(), 1);
    QCOMPARE(reported.last().at(0).toStringList(), QStringList());
    QCOMPARE(combo->lineEdit()->text(), QStringLiteral("French"));
    QVERIFY(popupOf(combo.get())->isVisible());
}

void TestCheckComboBox::keysCloseThePopup_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestCheckComboBox::keysCloseThePopup()
{
    QFETCH(int, key);
    const auto combo = makeCombo({QStringLiteral("English"), QStringLiteral("French")});
    QVERIFY(openPopup(combo.get()));
    // Row 1 is made current so that the key has a row it could act on; the unchanged states below
    // then show that it closes the popup without toggling.
    combo->view()->setCurrentIndex(combo->model()->index(1, 0));
    QSignalSpy reported(combo.get(), &OxmCheckComboBox::checkedItemsChanged);

    QTest::keyClick(combo->view(), Qt::Key(key));

    QTRY_VERIFY(!popupOf(combo.get())->isVisible());
    QCOMPARE(statesOf(*combo), QList<Qt::CheckState>({Qt::Unchecked, Qt::Unchecked}));
    QCOMPARE(reported.count(), 0);
}

void TestCheckComboBox::pressBesideThePopupCloses()
{
    const auto combo = makeCombo({QStringLiteral("English"), QStringLiteral("French")});
    QVERIFY(openPopup(combo.get()));
    QWidget *popup = popupOf(combo.get());

    // The position is relative to the popup: 20 pixels past its right edge at half its height, so
    // no row lies under it.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(popup->width() + 20, popup->height() / 2));

    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(statesOf(*combo), QList<Qt::CheckState>({Qt::Unchecked, Qt::Unchecked}));
}

void TestCheckComboBox::popupClosesWithItsCombo_data()
{
    QTest::addColumn<bool>("disable");
    QTest::newRow("disabled") << true;
    QTest::newRow("hidden") << false;
}

// A panel locked for a run, or switched to its other audio form, takes no more picks from a popup left open.
void TestCheckComboBox::popupClosesWithItsCombo()
{
    QFETCH(bool, disable);
    const auto combo = makeCombo({QStringLiteral("English"), QStringLiteral("French")});
    QVERIFY(openPopup(combo.get()));
    QWidget *popup = popupOf(combo.get());

    if (disable)
        combo->setEnabled(false);
    else
        combo->hide();

    // Closing may need the event loop, so the visibility is polled and not read once.
    QTRY_VERIFY(!popup->isVisible());
    // This click is aimed at the list of the popup that has just closed; row 1 must stay
    // unchecked.
    clickRow(combo.get(), 1);
    QCOMPARE(statesOf(*combo), QList<Qt::CheckState>({Qt::Unchecked, Qt::Unchecked}));
}

// A refill locks the panel and unlocks it again before the event loop runs: the popup stays open for more picks.
void TestCheckComboBox::popupStaysOpenAcrossARefill()
{
    const auto combo = makeCombo({QStringLiteral("English"), QStringLiteral("French")});
    QVERIFY(openPopup(combo.get()));
    QWidget *popup = popupOf(combo.get());

    combo->setEnabled(false);
    combo->setEnabled(true);
    // Gives a close requested by the disabling its chance to run; without this step the popup
    // would look open simply because nothing had been processed yet.
    QCoreApplication::processEvents();

    QVERIFY(popup->isVisible());
    clickRow(combo.get(), 1);
    QCOMPARE(statesOf(*combo), QList<Qt::CheckState>({Qt::Unchecked, Qt::Checked}));
}

void TestCheckComboBox::toggling_data()
{
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Qt::CheckState>("after");
    // An invalid variant means that no state is written before the toggle. The numbers are
    // Qt::CheckState values: 1 is partially checked and becomes 0, so only an unchecked row
    // becomes checked. A marked row keeps whatever it has.
    QTest::newRow("unchecked") << false << QVariant() << Qt::Checked;
    QTest::newRow("checked") << false << QVariant(2) << Qt::Unchecked;
    QTest::newRow("partially checked") << false << QVariant(1) << Qt::Unchecked;
    QTest::newRow("marked, no state") << true << QVariant() << Qt::Unchecked;
    QTest::newRow("marked, stored as checked") << true << QVariant(2) << Qt::Checked;
}

void TestCheckComboBox::toggling()
{
    QFETCH(bool, marked);
    QFETCH(QVariant, stored);
    // The row under test is the second one, so it is not the row the combo makes current on its
    // own when it is filled.
    const auto combo = makeCombo({QStringLiteral("first"), marked ? QStringLiteral("!row") : QStringLiteral("row")});
    if (stored.isValid())
        combo->setItemData(1, stored, Qt::CheckStateRole);

    combo->toggleCheckState(1);
    QTEST(combo->itemCheckState(1), "after");

    // A click on the row in the popup does the same, through the combo's activation.
    combo->toggleCheckState(1);
    // Taken after the second toggle, so that only the click can make a difference. A row stored as
    // 1 goes to 0, then to 2, and the click takes it back to 0; a marked row stored as 2 stays at
    // 2 throughout.
    const Qt::CheckState beforeClick = combo->itemCheckState(1);
    QVERIFY(openPopup(combo.get()));
    clickRow(combo.get(), 1);
    const bool togglesByClick = !marked;
    QCOMPARE(combo->itemCheckState(1) != beforeClick, togglesByClick);
}

void TestCheckComboBox::setCheckedItemsOnlyChecks()
{
    const auto combo = makeCombo(
        {QStringLiteral("English"), QStringLiteral("French"), QStringLiteral("English"), QStringLiteral("!None")});
    combo->setItemCheckState(1, Qt::Checked);
    // The mark stops toggling but not a direct write: row 3 does become checked.
    combo->setItemCheckState(3, Qt::Checked);
    QSignalSpy reported(combo.get(), &OxmCheckComboBox::checkedItemsChanged);

    // Only the first row of a text, nothing unchecked, one signal per row found.
    const QStringList asked{QStringLiteral("English"), QStringLiteral("Spanish")};
    combo->setCheckedItems(asked);
    // "English" matches rows 0 and 2 but checks only row 0, and "Spanish" matches nothing. Rows 1
    // and 3 keep their checks although the call does not name them.
    QCOMPARE(statesOf(*combo), QList<Qt::CheckState>({Qt::Checked, Qt::Checked, Qt::Unchecked, Qt::Checked}));
    QCOMPARE(reported.count(), 1);
    // A marked row stored as checked is listed like any other.
    QCOMPARE(reported.at(0).at(0).toStringList(),
             QStringList({QStringLiteral("English"), QStringLiteral("French"), QStringLiteral("None")}));
    combo->setCheckedItems(asked);
    // Row 0 was already checked, and setting it again is still reported, in line with the model
    // announcing writes that keep the state.
    QCOMPARE(reported.count(), 2);

    combo->setItemCheckState(2, Qt::Checked);
    // Rows with equal text are listed once each, so the result can contain duplicates.
    QCOMPARE(combo->checkedItems().count(QStringLiteral("English")), 2);
    // Row 7 is past the end of four rows: the write has no effect and the read falls back to
    // unchecked.
    combo->setItemCheckState(7, Qt::Checked);
    QCOMPARE(combo->itemCheckState(7), Qt::Unchecked);
}

void TestCheckComboBox::propertyRoundTrip()
{
    const auto combo = makeCombo({QStringLiteral("English"), QStringLiteral("French"), QStringLiteral("German")});
    const QStringList picked{QStringLiteral("German"), QStringLiteral("English")};
    QVERIFY(combo->setProperty("checkedItems", picked));
    // The list comes back in row order, not in the order it was set: German, English turns into
    // English, German.
    QCOMPARE(combo->property("checkedItems").toStringList(),
             QStringList({QStringLiteral("English"), QStringLiteral("German")}));
    QCOMPARE(combo->lineEdit()->text(), QStringLiteral("English,German"));
    QVERIFY(combo->lineEdit()->isReadOnly());
}

void TestCheckComboBox::emptyingReportsNoChecks()
{
    OxmCheckComboBox combo;
    QSignalSpy reported(&combo, &OxmCheckComboBox::checkedItemsChanged);
    combo.addItem(QStringLiteral("English"));
    // Adding the first row to an empty combo already reports once, with an empty list, and the
    // line edit falls back to the text of that row.
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toStringList(), QStringList());
    QCOMPARE(combo.lineEdit()->text(), QStringLiteral("English"));

    combo.setItemCheckState(0, Qt::Checked);
    // The row is checked when it is removed, so the last report must drop it and not repeat the
    // earlier list.
    combo.clear();
    QCOMPARE(reported.last().at(0).toStringList(), QStringList());
    QCOMPARE(combo.checkedItems(), QStringList());
}

void TestCheckComboBox::rowHeights_data()
{
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<int>("height");
    // Only the exact, case-sensitive key gives the low separator row; any other key, or none,
    // gives the normal height.
    QTest::newRow("separator") << QVariant(QStringLiteral("separator")) << 6;
    QTest::newRow("other case") << QVariant(QStringLiteral("Separator")) << 20;
    QTest::newRow("track") << QVariant(QStringLiteral("0:1")) << 20;
    QTest::newRow("no key") << QVariant() << 20;
}

void TestCheckComboBox::rowHeights()
{
    QFETCH(QVariant, key);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("a long text in a large font"));
    model.setData(model.index(0, 0), key, ComboRole::Key);
    QStyleOptionViewItem option;
    // Together with the long text this would enlarge a size hint computed from the content, so a
    // result of 20 shows that the height is fixed.
    option.font.setPointSize(40);

    const OxCommboxDelegate delegate;
    QTEST(delegate.sizeHint(option, model.index(0, 0)).height(), "height");
    // An invalid index is accepted and treated as a normal row.
    QCOMPARE(delegate.sizeHint(option, {}).height(), 20);
}

void TestCheckComboBox::separatorIsOneInsetLine()
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("separator"), ComboRole::Key);
    // A separator must not draw its text; these letters would otherwise leave dark pixels off the
    // line.
    model.setData(model.index(0, 0), QStringLiteral("hidden text"));
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 2, 40, 6); // inclusive edges 0..39 and 2..7: the line lies on y 4, x 2..37
    // A selected row would normally get a highlight, which must not appear behind the separator
    // either.
    option.state |= QStyle::State_Selected;
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        OxCommboxDelegate().paint(&painter, option, model.index(0, 0));
    }

    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool onLine = y == 4 && x >= 2 && x <= 37;
            const bool dark = qGray(image.pixel(x, y)) < 128;
            // Checks both directions for every pixel: a gap in the line fails as well as a stray
            // mark, including marks in rows 0, 1, 8 and 9, outside the option's rectangle.
            QVERIFY2(dark == onLine, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            inked += dark;
        }
    }
    // Columns 2 to 37 inclusive on one pixel row: 37 - 2 + 1 = 36.
    QCOMPARE(inked, 36);
}

OXM_TEST_MAIN(TestCheckComboBox)
#include "tst_checkcombobox.moc"
