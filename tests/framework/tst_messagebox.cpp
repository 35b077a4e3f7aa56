/*
 * Runs message boxes, the pop-up notice and windows with a remembered geometry as real widgets and
 * checks what the user would see or answer. A box gets its answer in one of two ways: an installed
 * hook replies and no window appears, or the box really runs and a key or click queued beforehand
 * reaches it from inside its own event loop. The hook is shared by the whole process, so cleanup()
 * takes it out after each test; a test that really runs a box relies on that.
 */
#include "framework/oxdialog.h"
#include "framework/oxmessagebox.h"
#include "framework/oxpopwidget.h"
#include "framework/oxpref.h"
#include "framework/oxwidget.h"
#include "framework/oxwidgethelper.h"

#include "support/sandbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using Button = QDialogButtonBox::StandardButton;
using Buttons = QDialogButtonBox::StandardButtons;

namespace {

// Goes depth first into nested layouts, because a widget in an inner row is not a direct item of
// the outer layout.
bool holds(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && holds(item->layout(), widget)))
            return true;
    }
    return false;
}

// Presses a key in the box that is running modally, once its event loop has started.
void pressSoon(Qt::Key key)
{
    // Has to be called before exec(), which blocks: the zero timer waits in the queue and fires
    // from the box's own loop, when the box is already the active modal widget.
    QTimer::singleShot(0, [key] {
        QWidget *box = QApplication::activeModalWidget();
        // QVERIFY leaves only the lambda here: the failure is recorded, but the caller goes on.
        QVERIFY(box);
        QTest::keyClick(box, key);
    });
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void hookAnswersWithoutWindow();
    void escapeNeverAnswersYes_data();
    void escapeNeverAnswersYes();
    void callerWidgetGoesBetweenTextAndButtons();
    void textsShowAsTheyStand();
    void sizeIsSetBeforeShowing();
    void retranslatesOnLanguageChangeOnly();
    void popWidgetShowsPlainText();
    void windowGeometryComesBack();
};

void TestMessageBox::cleanup()
{
    // The hook of hookAnswersWithoutWindow() holds a reference to a local list, so it must not
    // outlive that test.
    OxMessageBox::setAnswerHook({});
}

void TestMessageBox::hookAnswersWithoutWindow()
{
    QStringList asked;
    OxMessageBox::setAnswerHook([&](const OxMessageBox &box) {
        asked << box.text();
        return box.type() == OxMessageBox::Question ? Button::Yes : Button::Ok;
    });
    // The default button is No and the hook says Yes, so getting Yes shows that the hook answered
    // and not the default.
    QCOMPARE(OxMessageBox::question("Apply to all?", QString(), Buttons(Button::Yes | Button::No), nullptr, Button::No,
                                    true),
             Button::Yes);
    OxMessageBox::info("Target file does not exist.", QString(), nullptr, true);

    OxMessageBox box(OxMessageBox::Warning, "Stop?", QString(), Buttons(Button::Yes | Button::No));
    // The box offers Yes and No, yet the hook returns Ok for anything but a question. exec() hands
    // that on unchanged: the hook's answer is not matched against the buttons.
    QCOMPARE(box.exec(), int(Button::Ok));
    QCOMPARE(box.clickedButton(), Button::Ok);
    QVERIFY(!box.isVisible());
    QCOMPARE(asked, QStringList({"Apply to all?", "Target file does not exist.", "Stop?"}));
}

void TestMessageBox::escapeNeverAnswersYes_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Button>("defaultButton");
    QTest::addColumn<Button>("answer");
    QTest::newRow("yes and no, default yes") << Buttons(Button::Yes | Button::No) << Button::Yes << Button::No;
    QTest::newRow("yes and no, default no") << Buttons(Button::Yes | Button::No) << Button::No << Button::No;
    QTest::newRow("yes, no, cancel") << Buttons(Button::Yes | Button::No | Button::Cancel) << Button::Yes
                                     << Button::Cancel;
    // Escape on a lone Yes must not count as consent, so the box ends with NoButton. A lone Ok, in
    // the next row, is harmless to confirm and is returned as Ok.
    QTest::newRow("yes alone") << Buttons(Button::Yes) << Button::Yes << Button::NoButton;
    QTest::newRow("ok alone") << Buttons(Button::Ok) << Button::Ok << Button::Ok;
}

void TestMessageBox::escapeNeverAnswersYes()
{
    QFETCH(Buttons, buttons);
    QFETCH(Button, defaultButton);
    QFETCH(Button, answer);

    // Without a hook the box really runs.
    OxMessageBox box(OxMessageBox::Question, "Cancel all the tasks?", QString(), buttons, nullptr, defaultButton);
    // Queued first, since exec() does not return until the key has closed the box.
    pressSoon(Qt::Key_Escape);
    QCOMPARE(box.exec(), int(answer));
    QCOMPARE(box.clickedButton(), answer);
}

void TestMessageBox::callerWidgetGoesBetweenTextAndButtons()
{
    OxMessageBox box(OxMessageBox::Question, "Stop converting?", QString(), Buttons(Button::Yes | Button::No), nullptr,
                     Button::No, true);
    auto *layout = box.findChild<QVBoxLayout *>("verticalLayout");
    QVERIFY(layout);
    // Taken before the check box goes in, as the base for the growth checked below.
    const int builtHeight = box.height();
    auto *check = new QCheckBox("Delete unfinished file(s)");
    // Index 1 is right behind the text row at index 0. The layout also makes the box the parent of
    // the check box, which is why nothing here deletes it.
    layout->insertWidget(1, check);
    QCOMPARE(check->parentWidget(), &box);
    // The caller lifts the fixed size, lets the box adjust and fixes it again, now with room for the check box.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    // Only the maximum has to be lifted: with minimum and maximum equal adjustSize() could not
    // grow the box, and the old minimum may stay as the lower bound.
    box.setMaximumSize(10000, 10000);
    box.adjustSize();
    box.setFixedSize(box.size());
    QVERIFY(box.height() >= builtHeight + check->sizeHint().height());

    const auto *text = box.findChild<QLabel *>("messageText");
    QVERIFY(layout->itemAt(0)->layout() && holds(layout->itemAt(0)->layout(), text));
    QCOMPARE(layout->itemAt(1)->widget(), check);
    QVERIFY(qobject_cast<QDialogButtonBox *>(layout->itemAt(layout->count() - 1)->widget()));

    // Enter takes the default button, here No; a click on Yes answers Yes.
    pressSoon(Qt::Key_Return);
    QCOMPARE(box.exec(), int(Button::No));
    // Yes is not the default button, so Enter would not reach it and the button is clicked
    // directly. The same box runs a second time here, and its earlier answer No must not stick.
    QTimer::singleShot(0, [&box] { box.findChild<QDialogButtonBox *>()->button(Button::Yes)->click(); });
    QCOMPARE(box.exec(), int(Button::Yes));
}

void TestMessageBox::textsShowAsTheyStand()
{
    // A missing source named like markup, as a caller hands it over.
    const QString text = "Target file does not exist.\n/home/user/<b>Tom & Jerry</b>.avi";
    // Selectable text changes the label's interaction flags; both settings are tried because
    // neither may change how the text is shown.
    for (const bool selectable : {false, true}) {
        OxMessageBox box(OxMessageBox::Warning, text, QString(), Button::Ok, nullptr, Button::Ok, selectable);
        box.setInformativeText("<i>2</i> & more");
        for (const auto &[name, shown] :
             {std::pair{"messageText", text}, std::pair{"informativeText", QString("<i>2</i> & more")}}) {
            const auto *label = box.findChild<QLabel *>(name);
            QVERIFY(label);
            // With automatic format detection the label would take the bold tags in the file name
            // for markup and hide them from the user.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), shown);
            QCOMPARE(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse), selectable);
        }
    }
}

void TestMessageBox::sizeIsSetBeforeShowing()
{
    // Callers widen a box after building it and before showing it; the layout keeps what they set.
    OxMessageBox box(OxMessageBox::Question, "Change the profiles?", QString(),
                     Buttons(Button::Yes | Button::No | Button::Cancel), nullptr, Button::NoButton, true);
    const QSize built = box.size();
    QCOMPARE(built, box.sizeHint());
    QCOMPARE(box.minimumSize(), box.maximumSize());
    // Minimum and maximum are equal after building, so a plain resize() would have no effect; the
    // caller has to set a new fixed size.
    box.setFixedSize(built + QSize(40, 40));
    box.show();
    // The size is compared only once the window is on screen, because showing activates the
    // layout, and a layout that forced its own size would undo the 40 extra pixels then.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.size(), built + QSize(40, 40));
}

void TestMessageBox::retranslatesOnLanguageChangeOnly()
{
    struct Counting : OxDialog
    {
        int calls = 0;
        void retranslate() override { ++calls; }
    } dialog;
    struct CountingWindow : OxWidget
    {
        int calls = 0;
        void retranslate() override { ++calls; }
    } window;
    // Three events go to each object and only the last may count, so both counters end at 1.
    // sendEvent() delivers at once and does not take ownership, which lets the event live on the
    // stack.
    for (QEvent::Type type : {QEvent::LocaleChange, QEvent::FontChange, QEvent::LanguageChange}) {
        QEvent event(type);
        QCoreApplication::sendEvent(&dialog, &event);
        QCoreApplication::sendEvent(&window, &event);
    }
    QCOMPARE(dialog.calls, 1);
    QCOMPARE(window.calls, 1);
}

void TestMessageBox::popWidgetShowsPlainText()
{
    // Shortened to 50 ms so that the notice closes well within the time QTRY_VERIFY waits. The
    // value is static and stays changed for the rest of the run.
    OxPopWidget::s_delayCloseMs = 50;
    // The notice deletes itself after the delay; a QPointer turns null then, where a plain pointer
    // would dangle in the last check.
    QPointer<OxPopWidget> notice = OxPopWidget::showText("Converter", "<b>3</b> files & more", true);
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(notice->text(), "<b>3</b> files & more");
    const QList<QLabel *> labels = notice->findChildren<QLabel *>();
    QVERIFY(!labels.isEmpty());
    for (const QLabel *label : labels)
        QCOMPARE(label->textFormat(), Qt::PlainText);
    QTRY_VERIFY(notice.isNull());
}

void TestMessageBox::windowGeometryComesBack()
{
    // A tool window that remembers its size, shown for the first time in this run.
    const auto shown = [](const char *name, bool restorePosition) {
        auto window = std::make_unique<OxWidget>();
        // The object name becomes the last part of the settings key, as in
        // window_geometry/info_window, so it has to be set before the window is shown or
        // destroyed.
        window->setObjectName(name);
        window->helper()->setDefaultSize(QSize(200, 100));
        window->helper()->enableRestoreFrameGeometry(restorePosition, true, true);
        window->show();
        return window;
    };

    auto first = shown("info_window", true);
    first->setGeometry(40, 50, 420, 310);
    // Destroying the window comes before the check, so the rectangle must be in the settings by
    // the time it is gone.
    first.reset();
    QCOMPARE(OxPref::value("window_geometry/info_window").toRect(), QRect(40, 50, 420, 310));

    // Position is not restored for this window, so only its size is compared; 420 by 310 is what
    // the first window left behind.
    QCOMPARE(shown("info_window", false)->size(), QSize(420, 310));
    // Nothing is stored under this name, so the default size applies although restoring is
    // switched on.
    QCOMPARE(shown("never_shown", true)->size(), QSize(200, 100));
}

OXM_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
