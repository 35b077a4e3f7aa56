// The log window: which log it follows, when it shows it, how it closes, and how a real run's log looks in it.

#include "closingkeys.h"
#include "conversion/oxmtasklogwindow.h"
#include "conversion/tasklogger.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "profiles/profilekeys.h"
#include "support/mediamaker.h"
#include "support/pageshots.h"
#include "support/sandbox.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>

namespace {

// An upper limit only, since the wait for the real run ends as soon as the task reports that it
// has finished.
constexpr int RunTimeoutMs = 60'000;

// Reads the rendered text and not the markup behind it, so a tag that was escaped by mistake would
// show up in the result. Trimming takes blank lines at both ends out of the comparisons.
QString shown(const OxmTaskLogWindow &window)
{
    return window.findChild<QTextBrowser *>()->toPlainText().trimmed();
}

// A log of one engine line.
void write(TaskLogger &log, const QByteArray &line)
{
    // The newline is added here, so callers pass a line without its end.
    log.processStderrTpLog(line + '\n');
}

} // namespace

class TestTaskLogWindow : public QObject
{
    Q_OBJECT

private slots:
    void followsOnlyTheLogShown()
    {
        OxmTaskLogWindow window;
        window.show();
        TaskLogger a;
        TaskLogger b;
        write(a, "a1");
        window.currentLoggerChanged(&a);
        QCOMPARE(shown(window), "a1");
        window.currentLoggerChanged(&b);
        write(a, "a2");
        QCOMPARE(shown(window), "");
        write(b, "b1");
        QCOMPARE(shown(window), "b1");
        // "a2" was written while b was followed and still appears now: going back to a log shows
        // its whole content, with the lines missed in between, and not just what comes next.
        window.currentLoggerChanged(&a);
        write(b, "b2");
        write(a, "a3");
        QCOMPARE(shown(window), "a1\na2\na3");
    }

    void aHiddenWindowShowsTheLogWhenShown()
    {
        OxmTaskLogWindow window;
        TaskLogger log;
        write(log, "first");
        window.currentLoggerChanged(&log);
        // Following a log fills nothing while the window is hidden. The text is brought up to date
        // by showing the window, both the first time and after a hide.
        QCOMPARE(shown(window), "");
        window.show();
        QCOMPARE(shown(window), "first");
        window.hide();
        write(log, "while hidden");
        window.show();
        QCOMPARE(shown(window), "first\nwhile hidden");
    }

    void noLogOrAGoneLogKeepsTheText()
    {
        OxmTaskLogWindow window;
        window.show();
        TaskLogger kept;
        write(kept, "kept");
        window.currentLoggerChanged(&kept);
        // Following no log is not the same as clearing: the old text stays, but lines that the old
        // log gets from now on are not shown.
        window.currentLoggerChanged(nullptr);
        write(kept, "not followed");
        QCOMPARE(shown(window), "kept");
        {
            TaskLogger gone;
            write(gone, "last words");
            window.currentLoggerChanged(&gone);
        }
        // The logger was destroyed at the end of the block while still followed. The window has to
        // drop its pointer by itself, and the last text must stay readable.
        QCOMPARE(window.currentLogger(), nullptr);
        QCOMPARE(shown(window), "last words");
    }

    // A reader who has scrolled up keeps the place while the engine goes on; one at the end follows the new lines.
    void aNewLineKeepsTheReadersPlace()
    {
        OxmTaskLogWindow window;
        window.show();
        // The scroll bar has a useful range only once the text is laid out in a window of real
        // size, so the test waits for that.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TaskLogger log;
        window.currentLoggerChanged(&log);
        for (int line = 0; line < 40; ++line)
            write(log, "line " + QByteArray::number(line));
        QScrollBar *bar = window.findChild<QTextBrowser *>()->verticalScrollBar();
        // A precondition for the rest: if 40 lines fitted into the view, both scroll positions
        // below would be 0 and the comparisons would prove nothing.
        QVERIFY(bar->maximum() > 0);

        bar->setValue(bar->maximum() / 2);
        const int place = bar->value();
        write(log, "one more");
        QCOMPARE(bar->value(), place);

        bar->setValue(bar->maximum());
        write(log, "and another");
        QCOMPARE(bar->value(), bar->maximum());
        // Rules out that the end and the earlier place are the same position, which would let the
        // check before pass without any following.
        QVERIFY(bar->value() > place);
    }

    // A print-only entry first, which looks like plain text, must not turn the rest into visible markup.
    void theLogIsAlwaysMarkup()
    {
        OxmTaskLogWindow window;
        window.show();
        TaskLogger log;
        window.currentLoggerChanged(&log);
        log.appendLog(QStringLiteral("\"/opt/enc\" -i \"/films/a.mp4\" \"/out/a.mkv\""));
        write(log, "Input #0, mov");
        // The two entries flow together on one line with a space between them, and no tag is
        // visible in the text.
        QCOMPARE(shown(window), "\"/opt/enc\" -i \"/films/a.mp4\" \"/out/a.mkv\" Input #0, mov");
    }

    void closingKeys_data() { ToolWindowKeys::addRows(); }

    void closingKeys()
    {
        OxmTaskLogWindow window;
        ToolWindowKeys::pressOn(window);
    }

    void theCloseButtonClosesAndALanguageChangeRenames()
    {
        OxmTaskLogWindow window;
        window.show();
        QCOMPARE(window.objectName(), "log_window");
        QCOMPARE(window.windowTitle(), "Log");
        QPushButton *close = window.findChild<QDialogButtonBox *>("closebutton")->button(QDialogButtonBox::Close);
        // Both texts are spoiled first, so the checks after the event can pass only if the window
        // has set them again.
        close->setText("stale");
        window.setWindowTitle("stale");
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&window, &change);
        QCOMPARE(window.windowTitle(), "Log");
        QCOMPARE(close->text(), "Close");
        QCOMPARE(close->toolTip(), "Close");

        QSignalSpy closed(&window, &OxmTaskLogWindow::windowClosed);
        close->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(closed.count(), 1);
    }

    // The log of a real run, with its command line, as the window shows it.
    void showsARealRun()
    {
        const QString folder = Test::makeFolder();
        Test::ClipRecipe recipe;
        recipe.seconds = 1.0;
        recipe.size = {160, 120};
        // The angle brackets are deliberate: put into the markup unescaped, "<1>" could be taken
        // for a tag, and the name would not read the same in the window.
        const QString source = Test::makeClip(folder + "/Holiday <1>.mp4", recipe);
        TaskTree tree;
        OxmTaskItem *task = tree.add(ItemDefines::Video);
        task->setUrl(source);
        task->setTargetUrl(folder);
        task->itemData()->profile().setParam(Param::ExtName, "mkv");
        // A static of the item class and not a setting of this task, so it would carry over to
        // later tasks; it is set back once the run is over.
        OxmTaskItem::m_showCmdParam = true;
        QVERIFY(task->initCovertProcess());
        task->itemData()->setTargetPath(folder + "/Holiday.mkv");
        task->setStage(OxmTaskItem::SinglePass);

        OxmTaskLogWindow window;
        window.show();
        window.currentLoggerChanged(task->logger());
        // Set up before the start, so that even a very quick end of the run is counted.
        QSignalSpy finished(task, &OxmTaskItem::tpFinished);
        task->startTp();
        QVERIFY(finished.wait(RunTimeoutMs));
        OxmTaskItem::m_showCmdParam = false;
        QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));

        const QString text = shown(window);
        QVERIFY2(text.contains("Holiday <1>.mp4") && text.contains("Stream mapping"), qPrintable(text));
        QVERIFY(!text.contains("<br>"));
        QVERIFY(PageShots::keep(&window, QStringLiteral("log_window")));
        QFile::remove(folder + "/Holiday.mkv");
    }
};

OXM_TEST_MAIN(TestTaskLogWindow)
#include "tst_tasklogwindow.moc"
