// The converter's window over a real session: its commands' states, imports through its dialogs, drops and the
// getting-started picture, a conversion with the session's progress, the question when it closes during a run, the
// player beside the list, and the large rows with each video's own picture.

#include "clipform.h"
#include "editmenus.h"
#include "effectform.h"
#include "hostsession.h"
#include "mainwindow.h"
#include "runbudget.h"
#include "windowsession.h"

#include "controllers/loadcontroller.h"
#include "controllers/profilecontroller.h"
#include "controllers/viewrows.h"
#include "conversion/convertcontroller.h"
#include "conversion/oxmdesterrordialog.h"
#include "effects/effectkeys.h"
#include "framework/oxfiledialog.h"
#include "framework/oxfolders.h"
#include "framework/oxmessagebox.h"
#include "framework/oxplayers.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/columnmanager.h"
#include "items/oxmglobal.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "player/oxmediaplayer.h"
#include "profiles/oxprofilecombobox.h"
#include "profiles/oxprofileproperty.h"
#include "profiles/oxprofilepropertypanel.h"
#include "profiles/profilekeys.h"
#include "scripts/sourceindex.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/pageshots.h"
#include "support/sandbox.h"
#include "support/toolrun.h"
#include "view/oxmgettingstartbackground.h"
#include "view/oxmtaskitemview.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// A conversion of a short clip ends well within this; one that does not has hung.
constexpr int RunTimeoutMs = 120'000;
// Bounds one wait for an import, and also the waits for the player to open a file or show a frame
// and for the large rows' pictures. The waits return as soon as their condition holds, so a
// passing test does not sit out the time.
constexpr int ImportTimeoutMs = 30'000;

// Compares channel by channel with some slack, since a colour shifts a little on its way through a
// video encoder and back to RGB.
bool isNear(const QColor &seen, const QColor &expected)
{
    // The comparison is strict. Against Qt::green, which is (0, 255, 0), a seen (10, 230, 12)
    // differs by 10, 25 and 12 and is near; a seen (0, 215, 0) differs by exactly 40 in green and
    // is not.
    constexpr int Tolerance = 40;
    return qAbs(seen.red() - expected.red()) < Tolerance && qAbs(seen.green() - expected.green()) < Tolerance
           && qAbs(seen.blue() - expected.blue()) < Tolerance;
}

// The colour at the middle of the picture that the player shows.
QColor pictureColour(const OxMediaPlayer &player)
{
    // grab() paints the widget into a pixmap, so the result does not depend on what covers the
    // window on the screen. The middle pixel is taken so that borders around the picture do not
    // count.
    const QImage shot = player.pictureArea()->grab().toImage();
    return shot.pixelColor(shot.rect().center());
}

// A snapshot of the three run commands, filled by position in commandStates(): start, pause, stop.
// It does not follow later changes, so tests that wait for a state call commandStates() again
// inside their polling.
struct CommandStates
{
    bool start;
    bool pause;
    bool stop;
};

// Times are seconds from the start of the file read. The text is the first line of the cue alone,
// because the expression in subtitleLines() stops at the line break.
struct SubtitleLine
{
    double start;
    double end;
    QString text;
};

// The lines of a file's first subtitle stream, as ffmpeg reads them back out as SRT.
QList<SubtitleLine> subtitleLines(const QString &path)
{
    // The map option picks the first subtitle stream, and the closing dash sends the SRT to
    // standard output, where it can be parsed without a temporary file.
    const QString srt = QString::fromUtf8(
        Test::runTool(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-map", "0:s:0", "-f", "srt", "-"}));
    // Groups 1 to 4 hold the start as hours, minutes, seconds and milliseconds, 5 to 8 the end,
    // and 9 the text. Either kind of line break is accepted after the times. The cue's number, on
    // the line before, is not matched.
    static const QRegularExpression cue(
        QStringLiteral(R"((\d+):(\d+):(\d+),(\d+) --> (\d+):(\d+):(\d+),(\d+)\r?\n([^\r\n]*))"));
    // Adds up four neighbouring groups beginning at the given one. "00:00:01,500" becomes 0 + 0 +
    // 1 + 500 / 1000 = 1.5. The division relies on SRT writing milliseconds with three digits.
    const auto seconds = [](const QRegularExpressionMatch &match, int first) {
        return match.captured(first).toDouble() * 3600 + match.captured(first + 1).toDouble() * 60
               + match.captured(first + 2).toDouble() + match.captured(first + 3).toDouble() / 1000;
    };
    // Output without a cue gives an empty list rather than an error, so a caller has to check the
    // size before it reads the first line.
    QList<SubtitleLine> lines;
    for (auto it = cue.globalMatch(srt); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        lines.append({seconds(match, 1), seconds(match, 5), match.captured(9)});
    }
    return lines;
}

} // namespace

// The tests share one window and one session, opened once, and Qt Test runs them in the order they
// are declared. cleanup() empties the list and drops the dialog answers, but the current profile,
// the output folder, the icon size and whether the window is shown carry over. A test that changes
// the profile, the folder or the icon size therefore puts it back before it ends, partly through
// scope guards that also run when a check fails.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these three slots by their names: initTestCase() runs before the first test,
    // cleanupTestCase() after the last, and cleanup() after each test function and each data row.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void anEmptyListOffersOnlyImports();
    void theSessionGivesTheIndexServiceItsFolder();
    void theGettingStartedButtonAddsFiles();
    void filesDroppedOnTheWindowAreImported();
    void theProfileAndFolderApplyToNewTasks();
    void startConvertsAndTheProgressEnds();
    void aPlayerOfferedBesideBrowseReceivesTheOutput();
    void closingWhileIdleAsksNothing();
    void closingDuringARunAsksThenStopsTheEngine();
    void aRunUncheckedOnTheWayIsStoppedToo();
    void theBarAfterAStopShowsNothingConverted();
    void editGesturesFollowTheControllersPreconditions();
    void theHeaderBoxFollowsTheRowsCheckBoxes();
    void aClipAJoinAndAPanelEditConvertWithSound();
    void theSelectedFileShowsItsFirstFrameAndPlaysOnADoubleClick();
    void aDoubleClickedJoinedTaskPlaysItsPartsInOrder();
    void aBrighterDvdTitleConvertsAndPlays();
    void largeRowsShowEachVideosOwnPicture();
    void thePanelShowsTheSelectedTasksRows();
    void renamingSeveralTasksNumbersTheOneName();
    // The name ties this slot to the test below: Qt Test calls it first and then runs
    // theClipFormReadsTypedTimes() once for each row it adds.
    void theClipFormReadsTypedTimes_data();
    void theClipFormReadsTypedTimes();
    void separatePiecesKeepTheirOwnSubtitleLines();
    void theProfileBoxShowsWhatNewFilesGetAfterACellPick();
    // Last: it binds the scheduler to a session of its own, and binds it back.
    void onlyTheFirstImportIsJoined();
    void aLargePictureLowersTheRunsAtOnceUnlessJobsWereAsked();

private:
    OxmTaskItemModel *model() const { return m_session->model(); }
    // The row counts in the model's own order, not in the order shown. Sorting by the header
    // changes where a task appears but not what topTask(0) returns; ViewRows::toView() makes the
    // step to the shown row.
    OxmTaskItem *topTask(int row) const { return model()->getItem(model()->index(row, 0)); }
    // Imports through the Add Files command, its dialog answered with the files; the dialog's request is kept.
    void addThroughDialog(const QStringList &files);
    // The spy has to exist before the import is started, or a quick import could end unseen.
    void waitForImport(QSignalSpy &imports);
    CommandStates commandStates() const;
    QString makeClip(const QString &name, double seconds, QSize size = {160, 120});
    QString makeColouredClip(const QString &name, const QColor &colour, double seconds = 1.0);
    // Selects the task alone and settles the selection, as a click does; true once the player shows its picture.
    bool showInPlayer(OxmTaskItem *task);
    void doubleClickRow(const OxmTaskItem *task);
    OxmTaskItem *pausedRun(const QString &name);
    void selectTasks(const QList<OxmTaskItem *> &tasks);
    bool gestureEnabled(EditMenus::Gesture gesture) const;
    // Triggers the Edit menu's gesture; false, triggering nothing, while it is disabled.
    bool useGesture(EditMenus::Gesture gesture);
    // Selects the tasks and joins them through the Edit menu: the joined task, the new last row; null when the gesture
    // is disabled or made no joined task there.
    OxmTaskItem *joinThroughMenu(const QList<OxmTaskItem *> &tasks);

    // Owns the session and the window. It must stay declared above the two references below,
    // because members are initialised in the order of declaration.
    WindowSession m_hosted;
    // Refers to the owning pointer and not to the session itself, so it remains usable when the
    // pointer is filled by open() after this object was built.
    std::unique_ptr<HostSession> &m_session = m_hosted.session;
    std::unique_ptr<MainWindow> &m_window = m_hosted.window;
    QString m_mediaFolder;
    QString m_outputFolder;
    // The request last put to a hook that records it, a copy that outlives the dialog. The
    // getting-started test reads the file filter from it.
    OxFileDialog::Request m_lastRequest{};
    // Texts of the message boxes answered by hooks that record them, in the order asked. cleanup()
    // clears the list, so the counts in a test start at zero.
    QStringList m_questions;
};

void TestMainWindow::initTestCase()
{
    // Sources and outputs have separate folders, so checking that an output such as long.mp4 does
    // not exist cannot be confused by a source clip.
    m_mediaFolder = Test::makeFolder();
    m_outputFolder = Test::makeFolder();
    m_hosted.open(m_outputFolder, {1000, 620});
    // Clicks, row rectangles and grabs need a window that has been laid out and shown. A failure
    // here makes Qt Test skip the test functions.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMainWindow::cleanupTestCase()
{
    m_hosted.close();
}

// Each test starts from an empty list.
void TestMainWindow::cleanup()
{
    // The limit is that of a whole run rather than something shorter, as a test that stopped at a
    // failed check can leave a conversion behind.
    QVERIFY(WindowSession::emptyList(model(), RunTimeoutMs));
    // A hook stays installed until it is replaced, and some hooks capture a test's local
    // variables. Dropping them here keeps one test's answers away from the next.
    OxFileDialog::setAnswerHook({});
    OxMessageBox::setAnswerHook({});
    m_questions.clear();
}

// The name brings its own ending, and the full path comes back for the import. The media folder is
// not emptied between tests, so a repeated name means the same path: first.mkv is asked for with 2
// seconds in one test and with 1 second in another.
QString TestMainWindow::makeClip(const QString &name, double seconds, QSize size)
{
    Test::ClipRecipe recipe;
    recipe.seconds = seconds;
    recipe.size = size;
    return Test::makeClip(m_mediaFolder + u'/' + name, recipe);
}

// One plain colour for the whole picture lets a single pixel tell which clip is on show, in the
// player as well as in a list row.
QString TestMainWindow::makeColouredClip(const QString &name, const QColor &colour, double seconds)
{
    Test::ClipRecipe recipe;
    recipe.seconds = seconds;
    recipe.size = {160, 120};
    recipe.colour = colour;
    return Test::makeClip(m_mediaFolder + u'/' + name, recipe);
}

void TestMainWindow::waitForImport(QSignalSpy &imports)
{
    // wait() sees signals that arrive after it is called, so an import that ended while it was
    // being triggered is found through the count. A failure here returns from this helper alone;
    // the test goes on to its own checks, such as the row count.
    QVERIFY(imports.count() > 0 || imports.wait(ImportTimeoutMs));
}

void TestMainWindow::addThroughDialog(const QStringList &files)
{
    // The files are captured by value because the hook outlives this call. It also replaces
    // whatever file dialog answer the test had set before, such as a chosen folder.
    OxFileDialog::setAnswerHook([this, files](const OxFileDialog::Request &request) {
        m_lastRequest = request;
        return files;
    });
    // Created before the command is triggered, so that a finish reported during trigger() is
    // counted as well.
    QSignalSpy imports(m_session->loadController(), &LoadController::loadingFinished);
    m_window->action(MainWindow::AddFiles)->trigger();
    waitForImport(imports);
}

CommandStates TestMainWindow::commandStates() const
{
    return {m_window->action(MainWindow::Start)->isEnabled(), m_window->action(MainWindow::Pause)->isEnabled(),
            m_window->action(MainWindow::Stop)->isEnabled()};
}

void TestMainWindow::anEmptyListOffersOnlyImports()
{
    const CommandStates states = commandStates();
    QVERIFY(!states.start);
    QVERIFY(!states.pause);
    QVERIFY(!states.stop);
    // Everything that brings files in, and Quit, has to work without a task. The message carries
    // the command's text, so a failure inside the loop names its culprit.
    for (const MainWindow::Command command :
         {MainWindow::AddFiles, MainWindow::AddFolder, MainWindow::AddDvdFolder, MainWindow::AddDvdImage,
          MainWindow::AddAudioCd, MainWindow::AddBluRay, MainWindow::Quit})
        QVERIFY2(m_window->action(command)->isEnabled(), qPrintable(m_window->action(command)->text()));
    // The comparison is with the platform's standard keys, so it holds wherever the tests run:
    // Open is Ctrl+O on Linux and Windows and Command+O on macOS.
    QCOMPARE(m_window->action(MainWindow::AddFiles)->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(m_window->action(MainWindow::Quit)->shortcut(), QKeySequence(QKeySequence::Quit));
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-empty")));
}

// Imports ask for the indexes of their sources, with or without a player.
void TestMainWindow::theSessionGivesTheIndexServiceItsFolder()
{
    // The index service reports its folder with the platform's separators, while Qt paths use
    // forward slashes. Without the conversion the two would differ on Windows.
    QCOMPARE(OxmASFfmSIndex::indexFileDir(), QDir::toNativeSeparators(Ox::indexPath()));
}

void TestMainWindow::theGettingStartedButtonAddsFiles()
{
    OxmGettingStartBackGround *picture = m_window->gettingStarted();
    QVERIFY(picture);
    // Without a button rectangle there is nothing to click, so the test is skipped here; first()
    // on an empty list must not be reached.
    if (picture->buttonRects().isEmpty())
        QSKIP("The getting-started picture has no button here.");
    const QString clip = makeClip(QStringLiteral("button.mp4"), 1.0);
    OxFileDialog::setAnswerHook([this, clip](const OxFileDialog::Request &request) {
        m_lastRequest = request;
        return QStringList{clip};
    });
    QSignalSpy imports(m_session->loadController(), &LoadController::loadingFinished);
    // The button rectangles are relative to the picture, so its top left corner is added to get a
    // place in the viewport. With the picture at (200, 100) and a button centred on (50, 20), the
    // click goes to (250, 120).
    const QPoint button = picture->gettingStartLefttop() + picture->buttonRects().first().center();
    QTest::mouseClick(m_session->view()->viewport(), Qt::LeftButton, {}, button);
    waitForImport(imports);

    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(topTask(0)->url(), clip);
    // Qt's dialog reads patterns separated by blanks.
    QVERIFY(m_lastRequest.filter.contains(QStringLiteral("*.mp4 *.m4v")));
    QVERIFY(!m_lastRequest.filter.contains(QStringLiteral(";*.")));
}

void TestMainWindow::filesDroppedOnTheWindowAreImported()
{
    const QString clip = makeClip(QStringLiteral("dropped.mkv"), 1.0);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(clip)});
    QSignalSpy imports(m_session->loadController(), &LoadController::loadingFinished);
    // Four pixels above the lower edge lies the status bar, so the drop is tested away from the
    // list of tasks.
    const QPoint onStatusBar(m_window->width() / 2, m_window->height() - 4);
    // Qt passes a drop on to a target that accepted the drag as it entered, so the enter event has
    // to be sent, and accepted, before the drop.
    QDragEnterEvent enter(onStatusBar, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_window.get(), &enter);
    QVERIFY(enter.isAccepted());
    // Copy and move are both offered, and the window must settle on copy: after a move, the
    // program the drag came from may delete its file.
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(onStatusBar), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_window.get(), &drop);
    waitForImport(imports);

    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(topTask(0)->url(), clip);
    // The commands may catch up with the list a little after the import has ended, so their state
    // is polled and not read once.
    QTRY_VERIFY(commandStates().start);
}

void TestMainWindow::theProfileAndFolderApplyToNewTasks()
{
    QString url;
    QString group;
    // The current profile comes back through both arguments. It is copied to mp4 and mp4Group
    // because url and group are overwritten further down, and the end of the test needs the first
    // values to restore them.
    model()->getCurrentProfile(url, group);
    const QString mp4 = url;
    const QString mp4Group = group;
    QCOMPARE(m_window->profileCombo()->currentData(OxProfileComboBox::UrlRole).toString(), mp4);
    QCOMPARE(m_window->outputFolderEdit()->text(), m_outputFolder);

    const QString mp3 = HostSession::profileUrl(QStringLiteral("mp3"));
    OxProfileComboBox *combo = m_window->profileCombo();
    const int mp3Row = combo->findData(mp3, OxProfileComboBox::UrlRole);
    QVERIFY(mp3Row >= 0);
    combo->setCurrentIndex(mp3Row);
    // QComboBox emits activated() when a person picks an entry, not when the index is set by code,
    // so the pick has to be announced by hand.
    emit combo->activated(mp3Row);
    model()->getCurrentProfile(url, group);
    QCOMPARE(url, mp3);

    const QString chosen = Test::makeFolder();
    // Answers a request for an existing folder and nothing else. If the button opened a dialog of
    // another kind, the empty answer would leave the folder unchanged and the check on targetUrl()
    // would fail.
    OxFileDialog::setAnswerHook([chosen](const OxFileDialog::Request &request) {
        return request.kind == OxFileDialog::Request::ExistingDirectory ? QStringList{chosen} : QStringList{};
    });
    auto *browse =
        m_window->outputFolderEdit()->parentWidget()->findChild<QToolButton *>(QStringLiteral("browseButton"));
    QVERIFY(browse);
    browse->click();
    QCOMPARE(model()->targetUrl(), chosen);
    QCOMPARE(OxPref::value(ProfileController::LastOutputDirKey).toString(), chosen);

    // A relative folder is taken from the program's current folder: the engine runs elsewhere.
    m_window->outputFolderEdit()->setText(QStringLiteral("relative/out"));
    // QLineEdit sends editingFinished() on Return or when it loses the focus, not on setText(), so
    // the end of the typing is announced by hand here and below.
    emit m_window->outputFolderEdit()->editingFinished();
    QCOMPARE(model()->targetUrl(), QDir::current().absoluteFilePath(QStringLiteral("relative/out")));
    // An emptied line keeps the folder.
    m_window->outputFolderEdit()->clear();
    emit m_window->outputFolderEdit()->editingFinished();
    QCOMPARE(model()->targetUrl(), QDir::current().absoluteFilePath(QStringLiteral("relative/out")));

    const QString song = makeClip(QStringLiteral("song.mkv"), 1.0);
    // Nothing is converted here: the import is made to see that a new task takes over the folder
    // that was typed before it.
    addThroughDialog({song});
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(topTask(0)->targetUrl(), QDir::current().absoluteFilePath(QStringLiteral("relative/out")));

    // Later tests expect MP4 outputs in the common folder. The model and the box are both set
    // back, so that what new tasks get and what is shown agree again.
    model()->setCurrentProfile(mp4, mp4Group);
    combo->changeProfile(mp4, mp4Group);
    m_window->outputFolderEdit()->setText(m_outputFolder);
    emit m_window->outputFolderEdit()->editingFinished();
    QCOMPARE(model()->targetUrl(), m_outputFolder);
}

void TestMainWindow::startConvertsAndTheProgressEnds()
{
    // Long enough for the engine to tell of its progress on the way: it reports twice a second, and a short clip
    // converts in less.
    constexpr double Seconds = 12.0;
    const QString clip = makeClip(QStringLiteral("film.mkv"), Seconds, {1280, 720});
    addThroughDialog({clip});
    QCOMPARE(model()->rowCount(), 1);
    QTRY_VERIFY(commandStates().start);
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-tasks")));

    QList<int> values;
    bool shotTaken = false;
    const QObject watching; // the watch ends with this test
    // The handler runs inside the event loop of the wait below, while the engine works. It takes
    // its picture at the first value strictly between 0 and the maximum, and just once.
    connect(m_window->progressBar(), &QProgressBar::valueChanged, &watching, [&](int value) {
        values.append(value);
        if (!shotTaken && value > 0 && value < m_window->progressBar()->maximum()) {
            shotTaken = true;
            QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-running")));
        }
    });
    // tpFinished is overloaded, so the variant with the bool has to be named for the spy.
    QSignalSpy sessionEnds(ConvertController::instance(), qOverload<bool>(&ConvertController::tpFinished));
    m_window->action(MainWindow::Start)->trigger();
    QVERIFY(sessionEnds.wait(RunTimeoutMs));
    QVERIFY(sessionEnds.first().first().toBool());

    // A bar that went from 0 straight to 1000 would fail here, while one that passed through 430
    // on the way satisfies it.
    QVERIFY2(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 1000; }),
             "the bar never showed a part of the run");
    QCOMPARE(m_window->progressBar()->value(), m_window->progressBar()->maximum());
    QVERIFY2(m_window->progressLabel()->text().contains(QStringLiteral("Done: 1")),
             qPrintable(m_window->progressLabel()->text()));
    QCOMPARE(topTask(0)->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));

    const QString output = m_outputFolder + QStringLiteral("/film.mp4");
    const Test::MediaFacts facts = Test::mediaFacts(output);
    QCOMPARE(facts.streams, QStringList({"video", "audio"}));
    // The length may differ a little, as video ends on a whole frame and audio on a whole packet.
    // An output of 12.2 seconds passes; one of 12.5 does not.
    QVERIFY2(qAbs(facts.seconds - Seconds) < 0.3, qPrintable(QString::number(facts.seconds)));
    // The converted task is unchecked: nothing is left to start or stop.
    QTRY_VERIFY(!commandStates().start && !commandStates().pause && !commandStates().stop);
}

// The target bar offers the players it finds, here one that the device settings place outside the mount table; the
// output is copied onto it and the window's own copy goes. Unplugged, the player refuses the next task before it
// converts, and the list of tasks that could not start says why.
void TestMainWindow::aPlayerOfferedBesideBrowseReceivesTheOutput()
{
    const QString player = Test::makeFolder() + QStringLiteral("/PSPSTICK");
    QVERIFY(QDir(player).mkpath(QStringLiteral("PSP/GAME")));
    QSettings(Ox::deviceSettingsFile(), QSettings::IniFormat).setValue(QStringLiteral("devices/1A2B"), player);
    const QString name = QStringLiteral("PSP (%1)").arg(player);

    // The menu is filled as it opens; the choice that is the target is checked.
    QMenu *players = m_window->playerButton()->menu();
    // Looks the choice up anew on each call, because opening the menu fills it again and an action
    // from an earlier opening may no longer be the one on offer. It returns null when no entry has
    // the expected text.
    const auto offered = [players, &name] {
        emit players->aboutToShow();
        const QList<QAction *> choices = players->actions();
        const auto found = std::find_if(choices.begin(), choices.end(), [&](QAction *c) { return c->text() == name; });
        return found == choices.end() ? nullptr : *found;
    };
    QAction *choice = offered();
    QVERIFY(choice);
    QVERIFY(!choice->isChecked());
    choice->trigger();
    QCOMPARE(model()->targetUrl(), QStringLiteral("psp://1A2B"));
    QCOMPARE(model()->targetDeviceName(), name);
    QCOMPARE(m_window->outputFolderEdit()->text(), QStringLiteral("psp://1A2B"));
    QCOMPARE(OxPref::value(ProfileController::LastOutputDirKey).toString(), QStringLiteral("psp://1A2B"));
    QVERIFY(offered()->isChecked());
    // A player's address typed in stays an address.
    m_window->outputFolderEdit()->setText(QStringLiteral("psp://") + player);
    emit m_window->outputFolderEdit()->editingFinished();
    // An address may name the player by its id or by its path. The typed path is kept as it
    // stands, and both forms lead to the same device name.
    QCOMPARE(model()->targetUrl(), QStringLiteral("psp://") + player);
    QCOMPARE(model()->targetDeviceName(), name);
    // Picks the player from the menu again, which brings back the form with the id that the
    // imported task is expected to carry.
    offered()->trigger();

    QString url;
    QString group;
    model()->getCurrentProfile(url, group);
    const QString psp = HostSession::profileUrl(QStringLiteral("psp"));
    OxProfileComboBox *combo = m_window->profileCombo();
    const int pspRow = combo->findData(psp, OxProfileComboBox::UrlRole);
    QVERIFY(pspRow >= 0);
    combo->setCurrentIndex(pspRow);
    emit combo->activated(pspRow);
    // A failed QVERIFY returns from the test at once, so the profile and folder are put back by a
    // guard and not by lines at the end. The guard reads url and group by reference; they are
    // declared before it and so outlive it.
    const auto restore = qScopeGuard([&] {
        model()->setCurrentProfile(url, group);
        combo->changeProfile(url, group);
        m_window->outputFolderEdit()->setText(m_outputFolder);
        emit m_window->outputFolderEdit()->editingFinished();
    });
    OxMessageBox::setAnswerHook([this](const OxMessageBox &box) {
        m_questions.append(box.text());
        return QDialogButtonBox::Yes;
    });

    addThroughDialog({makeClip(QStringLiteral("onstick.mkv"), 1.5)});
    QCOMPARE(model()->rowCount(), 1);
    OxmTaskItem *task = topTask(0);
    QCOMPARE(task->targetUrl(), QStringLiteral("psp://1A2B"));
    // The copy to the player follows the conversion, so the test waits for the end of the transfer
    // and not for the end of the conversion.
    QSignalSpy transfers(ConvertController::instance(), &ConvertController::transferFinished);
    const Test::ChildrenSkipLeakCheck copyToolUnderSanitizers;
    QTRY_VERIFY(commandStates().start);
    m_window->action(MainWindow::Start)->trigger();
    QVERIFY(transfers.wait(RunTimeoutMs));
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-player-target")));
    QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
    const QString copy = player + QStringLiteral("/onstick.mp4");
    const Test::MediaFacts facts = Test::mediaFacts(copy);
    QCOMPARE(facts.streams, QStringList({"video", "audio"}));
    QVERIFY2(qAbs(facts.seconds - 1.5) < 0.3, qPrintable(QString::number(facts.seconds)));
    QVERIFY(!QFileInfo::exists(task->itemData()->targetPath()));

    // Removing the folder plays the part of unplugging. The entry in the device settings remains,
    // so the address still resolves to the player's name, which the table of refusals is expected
    // to show.
    QVERIFY(QDir(player).removeRecursively());
    addThroughDialog({makeClip(QStringLiteral("unplugged.mkv"), 1.0)});
    QCOMPARE(model()->rowCount(), 2);
    OxmTaskItem *refused = topTask(1);
    QTRY_VERIFY(commandStates().start);
    m_window->action(MainWindow::Start)->trigger();
    OxmDestErrorDialog *refusals = nullptr;
    // The refusal dialog does not block trigger(), so it is looked for among the top-level windows
    // until a visible one turns up.
    QTRY_VERIFY_WITH_TIMEOUT((refusals =
                                  [] {
                                      for (QWidget *top : QApplication::topLevelWidgets()) {
                                          if (auto *dialog = qobject_cast<OxmDestErrorDialog *>(top);
                                              dialog && dialog->isVisible())
                                              return dialog;
                                      }
                                      // The return type of a lambda is deduced, and its returns
                                      // must agree. The cast gives this null the same pointer type
                                      // as the dialog returned above.
                                      return static_cast<OxmDestErrorDialog *>(nullptr);
                                  }()),
                             RunTimeoutMs);
    auto *table = refusals->findChild<QTableWidget *>();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, OxmDestErrorDialog::NameColumn)->text(), QStringLiteral("unplugged"));
    QCOMPARE(table->item(0, OxmDestErrorDialog::OutputColumn)->text(), name);
    QCOMPARE(table->item(0, OxmDestErrorDialog::DescriptionColumn)->text(),
             OxmDestErrorDialog::description(OxmTaskItem::DeviceNotConnected, {}));
    QVERIFY(PageShots::keep(refusals, QStringLiteral("player-not-connected")));
    // The refusal can be on show before the scheduler has let go of the task, so the result is
    // read once nothing is working any more.
    QTRY_VERIFY_WITH_TIMEOUT(!ConvertController::instance()->hasWorkingItem(), RunTimeoutMs);
    QCOMPARE(refused->status(Oxm::StatusResultRole).toInt(), int(Oxm::Failed));
    // The refused task must not have created the missing folder again, as writing to its path
    // could do.
    QVERIFY(!QFileInfo::exists(player));
    refusals->close();
}

void TestMainWindow::closingWhileIdleAsksNothing()
{
    // Answers No, so a question asked by mistake would be recorded and would also keep the window
    // open, failing both checks below.
    OxMessageBox::setAnswerHook([this](const OxMessageBox &box) {
        m_questions.append(box.text());
        return QDialogButtonBox::No;
    });
    QVERIFY(m_window->close());
    QVERIFY(m_questions.isEmpty());
    // Closing hides the window, and the tests that follow use the same one.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Imports a clip, starts it and pauses it, so that the run holds still while the window is closed.
OxmTaskItem *TestMainWindow::pausedRun(const QString &name)
{
    // Each failed step ends in a null result, because QVERIFY returns without a value and cannot
    // be used in a function that returns a pointer. Callers check the pointer before they go on.
    addThroughDialog({makeClip(name, 3.0)});
    if (model()->rowCount() != 1)
        return nullptr;
    OxmTaskItem *task = topTask(0);
    ConvertController *scheduler = ConvertController::instance();
    // Both spies are set up before Start is triggered. The run may begin, or the pause take hold,
    // before the matching wait is reached; the counts then show it.
    QSignalSpy started(scheduler, &ConvertController::tpStarted);
    QSignalSpy paused(scheduler, &ConvertController::tpPaused);
    if (!QTest::qWaitFor([this] { return commandStates().start; }))
        return nullptr;
    m_window->action(MainWindow::Start)->trigger();
    if (!(started.count() > 0 || started.wait(RunTimeoutMs)))
        return nullptr;
    // Pause can become available a little after the run is reported as started. Triggering the
    // action while it is still disabled would do nothing, and the wait for the pause would run
    // out.
    if (!QTest::qWaitFor([this] { return commandStates().pause; }))
        return nullptr;
    m_window->action(MainWindow::Pause)->trigger();
    if (!(paused.count() > 0 || paused.wait(RunTimeoutMs)))
        return nullptr;
    return task;
}

void TestMainWindow::closingDuringARunAsksThenStopsTheEngine()
{
    OxmTaskItem *task = pausedRun(QStringLiteral("long.mkv"));
    QVERIFY(task);
    QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Paused));
    // Paused: it can be resumed or stopped, not paused again.
    QTRY_VERIFY(commandStates().start && !commandStates().pause && commandStates().stop);

    // The hook reads this variable by reference, so one hook refuses the first close and, after
    // the assignment below, agrees to the second.
    QDialogButtonBox::StandardButton answer = QDialogButtonBox::No;
    OxMessageBox::setAnswerHook([&](const OxMessageBox &box) {
        m_questions.append(box.text());
        return answer;
    });
    // Answering No must cancel the close completely: the window stays visible and the task keeps
    // its run.
    QVERIFY(!m_window->close());
    QCOMPARE(m_questions.size(), 1);
    QVERIFY(m_questions.first().startsWith(QStringLiteral("Are you sure you want to stop converting?")));
    QVERIFY(m_window->isVisible());
    QVERIFY(task->getTp());

    answer = QDialogButtonBox::Yes;
    QVERIFY(m_window->close());
    QCOMPARE(m_questions.size(), 2);
    QVERIFY(!m_window->isVisible());
    // The close waited for the engine: it is gone, and the task was aborted.
    QVERIFY(!task->getTp());
    QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::Aborted));
    // The aborted run must not leave a partial output that could be taken for a finished one.
    QVERIFY(!QFileInfo::exists(m_outputFolder + QStringLiteral("/long.mp4")));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Unchecking a task does not end its run; Stop and closing still reach it, and no broken output is left behind.
void TestMainWindow::aRunUncheckedOnTheWayIsStoppedToo()
{
    OxmTaskItem *task = pausedRun(QStringLiteral("unchecked.mkv"));
    QVERIFY(task);
    model()->setData(task->modelIndex(0), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Paused));
    QTRY_VERIFY(commandStates().stop);

    OxMessageBox::setAnswerHook([this](const OxMessageBox &box) {
        m_questions.append(box.text());
        return QDialogButtonBox::Yes;
    });
    // This leaves the window closed for the tests that follow. Grabs and commands still work on
    // it; a test that needs it on the screen shows it first, as the one for the cell pick does.
    QVERIFY(m_window->close());
    QCOMPARE(m_questions.size(), 1);
    QVERIFY(!task->getTp());
    QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::Aborted));
    QVERIFY(!QFileInfo::exists(m_outputFolder + QStringLiteral("/unchecked.mp4")));
}

// A paused run holds its settings: the panel shows them read-only. Stopped, the session's bar shows nothing done.
void TestMainWindow::theBarAfterAStopShowsNothingConverted()
{
    OxmTaskItem *task = pausedRun(QStringLiteral("stopped.mkv"));
    QVERIFY(task);
    selectTasks({task});
    // Reports the selection at once. Left alone, the view does so by itself a little later, which
    // is the signal showInPlayer() waits for.
    m_session->view()->notfifySelection();
    QVERIFY(m_window->profilePanel()->isReadOnly());
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-paused")));

    OxMessageBox::setAnswerHook([](const OxMessageBox &) { return QDialogButtonBox::Yes; });
    QSignalSpy sessionEnds(ConvertController::instance(), qOverload<bool>(&ConvertController::tpFinished));
    QTRY_VERIFY(commandStates().stop);
    m_window->action(MainWindow::Stop)->trigger();
    QVERIFY(sessionEnds.count() > 0 || sessionEnds.wait(RunTimeoutMs));
    QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::Aborted));
    const auto *bar = m_window->statusBar()->findChild<QProgressBar *>();
    QVERIFY(bar);
    QCOMPARE(bar->value(), 0);
    // The panel becomes editable again after the session's end has been handled, so this is
    // polled.
    QTRY_VERIFY(!m_window->profilePanel()->isReadOnly());
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-stopped")));
}

// Replaces the selection with these tasks; an empty list leaves nothing selected. The selection is
// not reported to the panel or the player yet, so a caller that needs them calls
// notfifySelection() or waits for the view.
void TestMainWindow::selectTasks(const QList<OxmTaskItem *> &tasks)
{
    OxmTaskItemView *view = m_session->view();
    view->selectionModel()->clear();
    for (const OxmTaskItem *task : tasks) {
        // The view can be sorted, so the model's index has to be translated. Used directly, it
        // would not belong to the model the view shows.
        const QModelIndex row = ViewRows::toView(*view, model()->indexOf(task));
        view->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the selection; otherwise the rows
        // selected so far could be lost. The last task of the list ends up as the current one.
        view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    }
}

bool TestMainWindow::gestureEnabled(EditMenus::Gesture gesture) const
{
    // The states are worked out anew before they are read, so a change made directly on the model,
    // such as a status set by a test, is taken into account.
    m_window->editMenus()->updateStates();
    return m_window->editMenus()->action(gesture)->isEnabled();
}

bool TestMainWindow::useGesture(EditMenus::Gesture gesture)
{
    // Triggering a disabled QAction does nothing and says nothing. The check turns that into a
    // result the test can verify.
    if (!gestureEnabled(gesture))
        return false;
    m_window->editMenus()->action(gesture)->trigger();
    return true;
}

OxmTaskItem *TestMainWindow::joinThroughMenu(const QList<OxmTaskItem *> &tasks)
{
    selectTasks(tasks);
    if (!useGesture(EditMenus::Join))
        return nullptr;
    // The new joined task is expected in the last row, and isJointRootNode() guards that
    // assumption: if the gesture added nothing, the last row is an ordinary task and the result is
    // null.
    OxmTaskItem *joined = topTask(model()->rowCount() - 1);
    return joined && joined->isJointRootNode() ? joined : nullptr;
}

void TestMainWindow::editGesturesFollowTheControllersPreconditions()
{
    for (const EditMenus::Gesture gesture :
         {EditMenus::Remove, EditMenus::Clear, EditMenus::Clone, EditMenus::Join, EditMenus::Clip, EditMenus::CheckAll})
        QVERIFY2(!gestureEnabled(gesture), qPrintable(m_window->editMenus()->action(gesture)->text()));

    addThroughDialog({makeClip(QStringLiteral("first.mkv"), 2.0), makeClip(QStringLiteral("second.mkv"), 2.0)});
    QCOMPARE(model()->rowCount(), 2);
    selectTasks({topTask(0)});
    QVERIFY(gestureEnabled(EditMenus::Remove));
    QVERIFY(gestureEnabled(EditMenus::Clone));
    QVERIFY(gestureEnabled(EditMenus::Clip));
    QVERIFY(gestureEnabled(EditMenus::Effects));
    // Join needs more than one task, Clip exactly the one, as the pair selected next shows.
    // ClearEffects stays off because the task has no effects yet.
    QVERIFY(!gestureEnabled(EditMenus::Join));
    QVERIFY(!gestureEnabled(EditMenus::ClearEffects));
    selectTasks({topTask(0), topTask(1)});
    QVERIFY(gestureEnabled(EditMenus::Join));
    QVERIFY(!gestureEnabled(EditMenus::Clip));
    QVERIFY(!gestureEnabled(EditMenus::EditJoined));

    // A step follows the order shown, also after a header sort turned it round.
    const int nameColumn = ColumnManager::instance(model())->keyColumn(ColumnKey::Name);
    // By name, first.mkv comes before second.mkv. Ascending, topTask(0) is therefore at the top
    // and can only move down; descending, it is at the bottom and can only move up, although its
    // row in the model is 0 both times.
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        m_session->view()->sortByColumn(nameColumn, order);
        selectTasks({topTask(0)});
        const bool shownFirst = order == Qt::AscendingOrder;
        QCOMPARE(gestureEnabled(EditMenus::MoveUp), !shownFirst);
        QCOMPARE(gestureEnabled(EditMenus::MoveDown), shownFirst);
    }
    m_session->view()->sortByColumn(nameColumn, Qt::AscendingOrder);
    selectTasks({topTask(0), topTask(1)});
    // With the whole list selected there is no neighbour to step over in either direction.
    QVERIFY(!gestureEnabled(EditMenus::MoveUp));
    QVERIFY(!gestureEnabled(EditMenus::MoveDown));

    // A converting task may not be removed; the gesture follows the run.
    selectTasks({topTask(0)});
    // The status is set directly, which gives the state of a running task without starting the
    // engine. It must go back to Idle, or the row could not be removed later.
    topTask(0)->setStatus(int(Oxm::Working), Oxm::StatusStatusRole);
    QVERIFY(!gestureEnabled(EditMenus::Remove));
    topTask(0)->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
    QVERIFY(gestureEnabled(EditMenus::Remove));

    // The selection is still the one task, and gestureEnabled() has just refreshed the states, so
    // the action can be triggered directly. The copy becomes row 2, which is removed again below.
    m_window->editMenus()->action(EditMenus::Clone)->trigger();
    QCOMPARE(model()->rowCount(), 3);
    selectTasks({topTask(2)});
    m_window->editMenus()->action(EditMenus::Remove)->trigger();
    QCOMPARE(model()->rowCount(), 2);
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-edit-gestures")));
}

// Whether the menu, the box or a row changed the check boxes, the box shows them, so its next click does what it shows.
void TestMainWindow::theHeaderBoxFollowsTheRowsCheckBoxes()
{
    addThroughDialog({makeClip(QStringLiteral("first.mkv"), 1.0), makeClip(QStringLiteral("second.mkv"), 1.0)});
    QCOMPARE(model()->rowCount(), 2);
    OxmTaskItemView *view = m_session->view();
    auto *box = view->header()->findChild<QCheckBox *>(QStringLiteral("taskview_checkall"));
    QVERIFY(box);
    const auto checks = [this] { return QList<int>{topTask(0)->checkState(), topTask(1)->checkState()}; };
    const auto trigger = [this](EditMenus::Gesture gesture) {
        QVERIFY(gestureEnabled(gesture));
        m_window->editMenus()->action(gesture)->trigger();
    };

    trigger(EditMenus::UncheckAll);
    // The box in the header catches up with the rows after the change, so its state is polled,
    // while the rows themselves are compared at once.
    QTRY_COMPARE(view->checkState(), Qt::Unchecked);
    box->click();
    QCOMPARE(checks(), QList<int>({Qt::Checked, Qt::Checked}));
    QTRY_COMPARE(view->checkState(), Qt::Checked);

    // Unchecking one row of two makes the box partial. A click on a partial box checks both rows
    // and does not uncheck them.
    model()->setData(model()->index(1, ColumnManager::instance(model())->keyColumn(ColumnKey::Checkbox)), Qt::Unchecked,
                     Qt::CheckStateRole);
    QTRY_COMPARE(view->checkState(), Qt::PartiallyChecked);
    box->click();
    QCOMPARE(checks(), QList<int>({Qt::Checked, Qt::Checked}));
    QTRY_COMPARE(view->checkState(), Qt::Checked);

    // Both rows are checked at this point, so inverting them leaves none checked and the box has
    // to turn fully unchecked, not partial.
    trigger(EditMenus::InvertChecks);
    QTRY_COMPARE(view->checkState(), Qt::Unchecked);
    trigger(EditMenus::CheckAll);
    QTRY_COMPARE(view->checkState(), Qt::Checked);
    box->click();
    QCOMPARE(checks(), QList<int>({Qt::Unchecked, Qt::Unchecked}));
}

// A merged clip, a join of two files and a size typed into the panel, converted: each output has the length and
// the picture asked for, with sound.
void TestMainWindow::aClipAJoinAndAPanelEditConvertWithSound()
{
    // The lengths differ so that the outputs can be told apart: the merged clip lasts 1 + 1 = 2
    // seconds, the join 4 + 3 = 7, and beta alone 3.
    addThroughDialog({makeClip(QStringLiteral("alpha.mkv"), 4.0), makeClip(QStringLiteral("beta.mkv"), 3.0)});
    QCOMPARE(model()->rowCount(), 2);
    OxmTaskItem *alpha = topTask(0);
    OxmTaskItem *beta = topTask(1);

    selectTasks({alpha});
    // The gesture opens a modal dialog, and trigger() does not return until it is closed. The
    // timer is queued first and fires inside the dialog's own event loop, where it fills in the
    // form and accepts it. Set after the gesture, it would never get its turn.
    QTimer::singleShot(0, this, [] {
        auto *form = qobject_cast<ClipForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        // A piece is its start and end in milliseconds and an id. These two take the first and the
        // third second of alpha; merged, they become one output of 2 seconds.
        form->setPieces({{0, 1'000, 0}, {2'000, 3'000, 0}});
        form->setMerged(true);
        form->accept();
    });
    QVERIFY(useGesture(EditMenus::Clip));
    QCOMPARE(model()->rowCount(), 3);
    OxmTaskItem *clip = topTask(2);
    QCOMPARE(clip->itemType(), ItemDefines::Clip);

    OxmTaskItem *joined = joinThroughMenu({alpha, beta});
    QVERIFY(joined);
    QCOMPARE(model()->rowCount(), 4);

    // The panel shows the settled selection's profile; its edit goes to that task alone.
    selectTasks({beta});
    m_session->view()->notfifySelection();
    OxProperty *size = m_window->profilePanel()->property(Param::Size);
    QVERIFY(size);
    size->setValue(QStringLiteral("320x240"));
    // Sends the signal that carries an edit from the panel to the selected task. The check below
    // reads the value back from the task itself and not from the panel.
    emit m_window->profilePanel()->propertyValueChanged(size);
    QCOMPARE(beta->itemData()->profile().param(Param::Size).toString(), QStringLiteral("320x240"));
    // Alpha alone would add a fourth output that nothing here checks. Unchecking it leaves the
    // clip and the join made from it in the run.
    model()->setData(alpha->modelIndex(0), Qt::Unchecked, Qt::CheckStateRole);
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-edited")));

    QTRY_VERIFY(commandStates().start);
    QSignalSpy sessionEnds(ConvertController::instance(), qOverload<bool>(&ConvertController::tpFinished));
    m_window->action(MainWindow::Start)->trigger();
    QVERIFY(sessionEnds.wait(RunTimeoutMs));
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-edited-done")));

    // An empty size means that the picture size is not checked: a default QSize is (-1, -1) and so
    // not valid.
    struct Expected
    {
        OxmTaskItem *task;
        double seconds;
        QSize size;
    };
    for (const Expected &expected :
         {Expected{clip, 2.0, {}}, Expected{joined, 7.0, {}}, Expected{beta, 3.0, {320, 240}}}) {
        QCOMPARE(expected.task->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
        const QString output = expected.task->getFirstOutPutFile();
        const Test::MediaFacts facts = Test::mediaFacts(output);
        qInfo("%s: %s, %.2f s, %dx%d", qPrintable(QFileInfo(output).fileName()), qPrintable(facts.streams.join(u',')),
              facts.seconds, facts.size.width(), facts.size.height());
        QCOMPARE(facts.streams, QStringList({"video", "audio"}));
        // A little more slack than for a single file, since joins and cuts add rounding at their
        // seams. For the join, 7.2 seconds pass and 7.4 do not.
        QVERIFY2(qAbs(facts.seconds - expected.seconds) < 0.35, qPrintable(output));
        QVERIFY(output.endsWith(QStringLiteral(".mp4")));
        if (expected.size.isValid())
            QCOMPARE(facts.size, expected.size);
    }
}

bool TestMainWindow::showInPlayer(OxmTaskItem *task)
{
    OxMediaPlayer *player = m_window->player();
    // All three spies are created before the selection changes, because opening the file and
    // showing the frame can both happen while the wait for the selection is still running.
    QSignalSpy settled(m_session->view(), &OxmTaskItemView::selectionNotified);
    QSignalSpy opened(player, &OxMediaPreviewWidget::opened);
    QSignalSpy shown(player, &OxMediaPreviewWidget::frameShown);
    selectTasks({task});
    // The order matters: the selection settles, then the file opens, then its first frame comes. A
    // file that fails to open is noticed by its error text before time is spent waiting for a
    // frame. The result is also false when a wait runs out.
    return settled.wait(ImportTimeoutMs) && (opened.count() > 0 || opened.wait(ImportTimeoutMs))
           && player->errorText().isEmpty() && (shown.count() > 0 || shown.wait(ImportTimeoutMs));
}

// As the window system delivers a double click: a click, then the double click's press and its release.
void TestMainWindow::doubleClickRow(const OxmTaskItem *task)
{
    OxmTaskItemView *view = m_session->view();
    const QModelIndex row = ViewRows::toView(*view, model()->indexOf(task));
    // The click goes to a place in the viewport, so a row that is scrolled out of sight has to be
    // brought in before its rectangle is read.
    view->scrollTo(row);
    QWidget *rows = view->viewport();
    const QPoint at = view->visualRect(row).center();
    QTest::mouseClick(rows, Qt::LeftButton, {}, at);
    QMouseEvent press(QEvent::MouseButtonDblClick, at, rows->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(rows, &press);
    QTest::mouseRelease(rows, Qt::LeftButton, {}, at);
}

// The player beside the list shows the selected file's first picture, and a double click on its row plays it to
// its end.
void TestMainWindow::theSelectedFileShowsItsFirstFrameAndPlaysOnADoubleClick()
{
    addThroughDialog({makeColouredClip(QStringLiteral("green.mkv"), Qt::green, 2.0)});
    QCOMPARE(model()->rowCount(), 1);
    OxMediaPlayer *player = m_window->player();
    QVERIFY(player);
    QVERIFY(showInPlayer(topTask(0)));
    QCOMPARE(player->title(), topTask(0)->fullDisplayName());
    QVERIFY2(isNear(pictureColour(*player), Qt::green), qPrintable(pictureColour(*player).name()));
    QVERIFY(!player->isPlaying());
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-player")));

    // Created after the still picture was shown, so it counts the frames of the playback alone.
    QSignalSpy shown(player, &OxMediaPreviewWidget::frameShown);
    doubleClickRow(topTask(0));
    QVERIFY(player->isPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), OxMediaPreviewWidget::PlayState::Stopped, RunTimeoutMs);
    QList<int> positions;
    for (const QList<QVariant> &picture : shown)
        positions.append(picture.at(0).toInt());
    QVERIFY2(positions.size() > 10, qPrintable(QString::number(positions.size())));
    // Positions may repeat but never step back. Together with the last one beyond 1,500 of 2,000
    // milliseconds, this shows that the clip ran forward to near its end.
    QVERIFY(std::is_sorted(positions.cbegin(), positions.cend()));
    QVERIFY2(positions.last() > 1'500, qPrintable(QString::number(positions.last())));
}

// A joined task shown from its sources: the manager hands it to the window, which plays its parts one after the
// other.
void TestMainWindow::aDoubleClickedJoinedTaskPlaysItsPartsInOrder()
{
    addThroughDialog({makeColouredClip(QStringLiteral("first red.mkv"), Qt::red),
                      makeColouredClip(QStringLiteral("then blue.mkv"), Qt::blue)});
    QCOMPARE(model()->rowCount(), 2);
    OxmTaskItem *joined = joinThroughMenu({topTask(0), topTask(1)});
    QVERIFY(joined);
    QCOMPARE(model()->rowCount(), 3);

    OxMediaPlayer *player = m_window->player();
    QVERIFY(showInPlayer(joined));
    QCOMPARE(player->urlCount(), 2);
    QVERIFY(isNear(pictureColour(*player), Qt::red));

    // The colour of each picture as it comes, with its position in the whole show.
    QList<QPair<int, QColor>> shown;
    // The colour is read while the frame is on show, as the signal carries its position and not
    // its picture. The list is captured by reference, so the connection is cut below before the
    // list goes out of scope.
    connect(player, &OxMediaPreviewWidget::frameShown, this, [&shown, player](int ms) {
        shown.append({ms, pictureColour(*player)});
    });
    doubleClickRow(joined);
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), OxMediaPreviewWidget::PlayState::Stopped, RunTimeoutMs);
    player->disconnect(this);
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-player-joined")));

    const auto firstBlue = std::find_if(shown.cbegin(), shown.cend(),
                                        [](const auto &picture) { return isNear(picture.second, Qt::blue); });
    QVERIFY2(firstBlue != shown.cend(), "the second part never played");
    // Red without a break and then blue without a break: a single frame of the other colour on
    // either side would mean parts out of order or mixed.
    QVERIFY(
        std::all_of(shown.cbegin(), firstBlue, [](const auto &picture) { return isNear(picture.second, Qt::red); }));
    QVERIFY(std::all_of(firstBlue, shown.cend(), [](const auto &picture) { return isNear(picture.second, Qt::blue); }));
    // The cut comes after the first part's second.
    QVERIFY2(qAbs(firstBlue->first - 1'000) <= 120, qPrintable(QString::number(firstBlue->first)));
    QVERIFY(shown.last().first > 1'500);
}

// A DVD folder's first title given a brightness of 30 in the effect editor converts through its script: its row
// shows done, its picture is brighter than the same title's converted without the effect, and its preview plays.
void TestMainWindow::aBrighterDvdTitleConvertsAndPlays()
{
    addThroughDialog({Test::makeDvdFolder(m_mediaFolder + "/dvd")});
    QCOMPARE(model()->rowCount(), 1);
    OxmTaskItem *disc = topTask(0);
    QVERIFY(disc->childCount() >= 2);
    OxmTaskItem *title = disc->child(0);
    // The second title is left out of the run, so the session's end can be taken as the end of the
    // first title's conversion.
    model()->setData(disc->child(1)->modelIndex(0), Qt::Unchecked, Qt::CheckStateRole);

    // Converts the title and returns the mean brightness of its frame at 2 seconds, or -1 if the
    // run does not start, does not end, fails or yields no frame. A brightness cannot be negative,
    // so the two cannot be confused.
    const auto convertTitle = [&](const QString &shot) -> double {
        if (!QTest::qWaitFor([this] { return commandStates().start; }, ImportTimeoutMs))
            return -1.0;
        QSignalSpy sessionEnds(ConvertController::instance(), qOverload<bool>(&ConvertController::tpFinished));
        m_window->action(MainWindow::Start)->trigger();
        const bool ended = sessionEnds.wait(RunTimeoutMs);
        PageShots::keep(m_window.get(), shot);
        if (!ended || title->status(Oxm::StatusResultRole).toInt() != int(Oxm::Done)) {
            qWarning("%s: ended %d, result %d, questions %s", qPrintable(shot), ended,
                     title->status(Oxm::StatusResultRole).toInt(), qPrintable(m_questions.join(u';')));
            return -1.0;
        }
        // Both conversions are measured at the same moment of the film, so a difference in
        // brightness comes from the effect and not from another scene.
        const QImage frame = Test::frameAt(title->getFirstOutPutFile(), 2.0);
        PageShots::keep(frame, shot + "-frame");
        return frame.isNull() ? -1.0 : Test::meanLuma(frame);
    };
    const double direct = convertTitle("window-dvd-direct");
    QVERIFY(direct >= 0.0);

    selectTasks({title});
    QTimer::singleShot(0, this, [] {
        auto *form = qobject_cast<EffectForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        form->setCategory(EffectCategory::Color);
        form->setValue(EffectKey::BcsBrightness, 30);
        form->accept();
    });
    QVERIFY(useGesture(EditMenus::Effects));
    QVERIFY(title->hasEffects());
    // A converted task is unchecked when it is done, so it has to be checked again for the second
    // run.
    model()->setData(title->modelIndex(0), Qt::Checked, Qt::CheckStateRole);
    const double brighter = convertTitle("window-dvd-brighter");
    qInfo("mean luma %.1f directly, %.1f with brightness 30", direct, brighter);
    // The margin keeps small differences between two encodings from passing for the effect. If the
    // direct frame has a mean of 100, the brighter one has to exceed 115.
    QVERIFY2(brighter > direct + 15.0, qPrintable(QStringLiteral("%1 against %2").arg(brighter).arg(direct)));

    // The preview of the output plays the title through its script, brighter than the source's.
    OxMediaPlayer *player = m_window->player();
    QVERIFY(showInPlayer(title));
    // The black bar at the left of the test pattern.
    const auto luma = [player] {
        const QImage shot = player->pictureArea()->grab().toImage();
        // One twenty-fifth of the width from the left, halfway down: in a shot 400 pixels wide
        // that is column 16. qGray() weighs the three channels into one brightness.
        return qGray(shot.pixel(shot.width() / 25, shot.height() / 2));
    };
    const int sourceBar = luma();
    auto *output = player->findChild<QToolButton *>(QStringLiteral("player_output_Button"));
    QVERIFY(output);
    // The spy begins after the source's picture was shown, so the frame waited for is the one that
    // comes from switching to the output.
    QSignalSpy shown(player, &OxMediaPreviewWidget::frameShown);
    output->click();
    QVERIFY(shown.count() > 0 || shown.wait(ImportTimeoutMs));
    QVERIFY2(player->errorText().isEmpty(), qPrintable(player->errorText()));
    const int outputBar = luma();
    // Cleared so that the count below covers the playback alone and not the still picture from
    // before.
    shown.clear();
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() > 25, RunTimeoutMs);
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-dvd-preview")));
    QVERIFY2(player->errorText().isEmpty(), qPrintable(player->errorText()));
    qInfo("the black bar: luma %d in the source's preview, %d in the output's", sourceBar, outputBar);
    QVERIFY(outputBar > sourceBar + 15);
}

// Without a picture of its own a video's large row is black: the window has the pictures made while the rows are
// large, and again for what a later import brings.
void TestMainWindow::largeRowsShowEachVideosOwnPicture()
{
    addThroughDialog({makeColouredClip(QStringLiteral("red.mkv"), Qt::red)});
    // A merged clip's row shows the picture of its first piece.
    selectTasks({topTask(0)});
    QTimer::singleShot(0, this, [] {
        auto *form = qobject_cast<ClipForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        form->setPieces({{0, 400, 0}, {600, 1'000, 0}});
        form->setMerged(true);
        form->accept();
    });
    QVERIFY(useGesture(EditMenus::Clip));
    QCOMPARE(topTask(1)->itemType(), ItemDefines::Clip);

    QAction *large = m_window->largePicturesAction();
    QVERIFY(large && large->isCheckable() && !large->isChecked());
    // Switched off while the picture is being made: the picker is stopped and waited for.
    large->trigger();
    large->trigger();
    // Back at the small size, which shows that the second trigger undid the first even with the
    // pictures still in the making.
    QCOMPARE(m_session->view()->iconSize(), QSize(16, 16));

    large->trigger();
    OxmTaskItemView *view = m_session->view();
    QCOMPARE(view->iconSize(), QSize(60, 45));
    addThroughDialog({makeColouredClip(QStringLiteral("blue.mkv"), Qt::blue)});
    QCOMPARE(model()->rowCount(), 3);
    // The pictures arrive some time after the rows, so they are waited for. Row 0 and its clip
    // were there before the switch; row 2 came in while the rows were large.
    QTRY_VERIFY_WITH_TIMEOUT(!topTask(0)->getFirstImage().isEmpty() && !topTask(1)->getFirstImage().isEmpty()
                                 && !topTask(2)->getFirstImage().isEmpty(),
                             ImportTimeoutMs);

    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-large-pictures")));
    // Each row shows its own video's colour at the middle of its picture, drawn unselected.
    view->selectionModel()->clear();
    const int nameColumn = ColumnManager::instance(model())->keyColumn(ColumnKey::Name);
    // Taken after the selection is cleared, because a selected row's highlight can tint the
    // picture and spoil the comparison of colours.
    const QImage shown = view->viewport()->grab().toImage();
    struct Row
    {
        int row;
        QColor colour;
    };
    for (const Row &expected : {Row{0, Qt::red}, Row{1, Qt::red}, Row{2, Qt::blue}}) {
        const QModelIndex cell = ViewRows::toView(*view, model()->index(expected.row, nameColumn));
        const QRect rect = view->visualRect(cell);
        QVERIFY(rect.height() >= 45);
        bool found = false;
        // Where the picture starts in the cell depends on what is drawn before it, so the scan
        // goes along the middle line for 100 pixels from the left and stops at the first match.
        for (int x = rect.left(); x < rect.left() + 100 && !found; ++x) {
            found = isNear(shown.pixelColor(x, rect.center().y()), expected.colour);
        }
        QVERIFY2(found, qPrintable(QStringLiteral("row %1").arg(expected.row)));
    }

    // Rows that no import brings get their pictures too: a clip made now, and the output added to a join.
    OxmTaskItem *red = topTask(0);
    OxmTaskItem *blue = topTask(2);
    selectTasks({blue});
    QVERIFY(gestureEnabled(EditMenus::Clip));
    QTimer::singleShot(0, this, [] {
        auto *form = qobject_cast<ClipForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        form->setPieces({{0, 400, 0}, {600, 1'000, 0}});
        form->accept();
    });
    m_window->editMenus()->action(EditMenus::Clip)->trigger();
    QCOMPARE(model()->rowCount(), 4);
    OxmTaskItem *blueClip = nullptr;
    // Row 1 already holds a clip, so the new one is found as the clip that is not that row,
    // without assuming where it was inserted.
    for (int row = 0; row < model()->rowCount(); ++row) {
        if (topTask(row)->itemType() == ItemDefines::Clip && topTask(row) != topTask(1))
            blueClip = topTask(row);
    }
    // Straight after the gesture the clip has no picture yet. This proves that the one waited for
    // below is made for it afterwards.
    QVERIFY(blueClip && blueClip->getFirstImage().isEmpty());
    OxmTaskItem *joined = joinThroughMenu({red, blue});
    QVERIFY(joined);
    QCOMPARE(model()->rowCount(), 5);
    selectTasks({joined});
    QVERIFY(useGesture(EditMenus::AddOutputProfile));
    const OxmTaskItem *joinedOutput =
        joined->findDescendant([](const OxmTaskItem *item) { return item->itemType() == ItemDefines::OutputProfile; });
    QVERIFY(joinedOutput);
    QTRY_VERIFY_WITH_TIMEOUT(!blueClip->getFirstImage().isEmpty(), ImportTimeoutMs);
    // The joined task's output has no video file of its own yet, so it shows the picture of the
    // join's first part, the red one. The cast is needed because getFirstImage() is not a const
    // method.
    QTRY_COMPARE_WITH_TIMEOUT(const_cast<OxmTaskItem *>(joinedOutput)->getFirstImage(), red->getFirstImage(),
                              ImportTimeoutMs);

    // Small rows again, as the later tests use the same view.
    large->trigger();
    QCOMPARE(view->iconSize(), QSize(16, 16));
}

// Whether the window, as it would be painted now, shows something at the widget's place: not one plain colour. A
// widget inside a scroll area is scrolled into view first.
bool showsSomethingAt(QWidget *window, QWidget *widget)
{
    // Asks whether the widget would show if the window did. That works on a window an earlier test
    // has closed, where isVisible() would be false for every widget in it.
    if (!widget->isVisibleTo(window))
        return false;
    for (QWidget *above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (auto *scroller = qobject_cast<QScrollArea *>(above)) {
            QCoreApplication::sendPostedEvents(); // the rebuilt rows take their places
            // The position is taken within the scrolled content and not within the window, so it
            // can serve as the scroll bar's value directly. The bar limits it to its own range for
            // rows near the end.
            scroller->verticalScrollBar()->setValue(widget->mapTo(scroller->widget(), QPoint(0, 0)).y());
            break;
        }
    }
    const QImage shot = window->grab().toImage();
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // The top left pixel is the reference, and one pixel that differs anywhere in the rectangle is
    // enough. A label passes through its letters, while an area left unpainted has a single colour
    // and fails.
    const QRgb first = shot.pixel(place.topLeft());
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            if (shot.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

// Each change of the selection rebuilds the panel's rows, one more for a task's file name than for the profile of
// tasks to come; the window shows them at once, label and editor, with the task's own values.
void TestMainWindow::thePanelShowsTheSelectedTasksRows()
{
    addThroughDialog({makeClip(QStringLiteral("left.mkv"), 1.0), makeClip(QStringLiteral("right.mkv"), 1.0)});
    QCOMPARE(model()->rowCount(), 2);
    // Fetched once and used through the whole loop: a change of selection replaces the rows of
    // this layout, not the layout itself.
    const auto *form = qobject_cast<QFormLayout *>(m_window->profilePanel()->layout());
    QVERIFY(form);

    // The names of the selected task, none for no selection.
    for (const QString &name : QStringList{"", "left", "right", "", "right"}) {
        selectTasks(name.isEmpty() ? QList<OxmTaskItem *>{} : QList{topTask(name == QStringLiteral("left") ? 0 : 1)});
        m_session->view()->notfifySelection();
        QVERIFY(form->rowCount() > 1);
        for (int row = 0; row < form->rowCount(); ++row) {
            for (const QFormLayout::ItemRole role : {QFormLayout::LabelRole, QFormLayout::FieldRole}) {
                QLayoutItem *item = form->itemAt(row, role);
                QVERIFY(item && item->widget());
                QVERIFY2(showsSomethingAt(m_window.get(), item->widget()),
                         qPrintable(QStringLiteral("'%1': row %2 of the panel is blank").arg(name).arg(row)));
            }
        }
        const auto *label = qobject_cast<QLabel *>(form->itemAt(0, QFormLayout::LabelRole)->widget());
        const auto *first = qobject_cast<QLineEdit *>(form->itemAt(0, QFormLayout::FieldRole)->widget());
        // The first row is labelled "File name" exactly when a task is selected. Without a
        // selection the panel shows the profile for tasks to come, and that has no file name.
        QCOMPARE(label && label->text() == QStringLiteral("File name"), !name.isEmpty());
        if (!name.isEmpty())
            QCOMPARE(first ? first->text() : QString(), name);
    }
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-panel")));
}

// Several tasks take the one name typed, numbered, whatever the name holds.
void TestMainWindow::renamingSeveralTasksNumbersTheOneName()
{
    addThroughDialog({makeClip(QStringLiteral("one.mkv"), 1.0), makeClip(QStringLiteral("two.mkv"), 1.0)});
    QCOMPARE(model()->rowCount(), 2);
    selectTasks({topTask(0), topTask(1)});
    QVERIFY(gestureEnabled(EditMenus::Rename));
    QTimer::singleShot(0, this, [] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The blanks around the name must be trimmed and the %1 inside must survive. If the number
        // were put in by a placeholder after the typed text, this %1 would be replaced as well;
        // the expected names keep it and add "(1)" and "(2)".
        dialog->setTextValue(QStringLiteral(" take %1 "));
        dialog->accept();
    });

    m_window->editMenus()->action(EditMenus::Rename)->trigger();

    QCOMPARE(topTask(0)->itemData()->name(), QStringLiteral("take %1 (1)"));
    QCOMPARE(topTask(1)->itemData()->name(), QStringLiteral("take %1 (2)"));
}

void TestMainWindow::theClipFormReadsTypedTimes_data()
{
    // The first two columns are typed into the table as text; the other two are what the form
    // should make of them. "00:01:02.050" is 60 + 2.05 seconds, so 62,050 milliseconds.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<qint64>("startMs"); // -1: the piece is refused, and OK with it
    QTest::addColumn<qint64>("endMs");

    QTest::newRow("clock with milliseconds") << "00:00:01.500"
                                             << "00:01:02.050" << 1'500LL << 62'050LL;
    QTest::newRow("minutes and seconds") << "0:00"
                                         << "1:02" << 0LL << 62'000LL;
    QTest::newRow("bare seconds, whole and with a fraction") << "3.5"
                                                             << "90" << 3'500LL << 90'000LL;
    // The two rows from here mark the upper limit: an end at exactly 100,000 milliseconds is
    // accepted, and one millisecond more is refused.
    QTest::newRow("the whole source") << "0"
                                      << "00:01:40" << 0LL << 100'000LL;
    QTest::newRow("beyond the source") << "0"
                                       << "00:01:40.001" << -1LL << -1LL;
    // A piece needs some length, so an end equal to its start is refused just like one before it.
    QTest::newRow("an empty piece") << "5"
                                    << "5" << -1LL << -1LL;
    QTest::newRow("ending before it starts") << "5"
                                             << "4" << -1LL << -1LL;
    QTest::newRow("not a time") << "1.5s"
                                << "2" << -1LL << -1LL;
}

void TestMainWindow::theClipFormReadsTypedTimes()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(qint64, startMs);
    QFETCH(qint64, endMs);

    // 100 seconds, which is the 00:01:40 of the data rows.
    constexpr qint64 SourceMs = 100'000;
    ClipForm form(ClipEdit{{{0, 1'000, 7}}, false}, SourceMs);
    // The two cells change one after the other, so the piece can be invalid in between: with "3.5"
    // typed as the start, the end is still at 1 second. The button is therefore judged after both
    // are set.
    form.table()->item(0, 0)->setText(start);
    form.table()->item(0, 1)->setText(end);
    const auto *buttons = form.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    const bool accepted = startMs >= 0;
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->isEnabled(), accepted);
    if (!accepted)
        return;
    const ClipEdit edit = form.edit();
    QCOMPARE(edit.pieces.size(), 1);
    QCOMPARE(edit.pieces.first().startMs, startMs);
    QCOMPARE(edit.pieces.first().endMs, endMs);
    // The id 7 given at the start must come back, so that an edited piece is still known as the
    // same piece and not taken for a new one.
    QCOMPARE(edit.pieces.first().id, 7LL);
}

// Separate pieces of a video with a subtitle file beside it: each output lasts its piece, with the lines of that
// piece alone, at their times within it.
void TestMainWindow::separatePiecesKeepTheirOwnSubtitleLines()
{
    OxProfileComboBox *combo = m_window->profileCombo();
    QString url;
    QString group;
    model()->getCurrentProfile(url, group);
    const int mkvRow = combo->findData(HostSession::profileUrl(QStringLiteral("mkv")), OxProfileComboBox::UrlRole);
    QVERIFY(mkvRow >= 0);
    // The outputs are expected to carry a subtitle stream, so the test switches to the MKV profile
    // before the import; a new task takes the profile that is current at that time.
    combo->setCurrentIndex(mkvRow);
    emit combo->activated(mkvRow);
    const auto restoreProfile = qScopeGuard([&] {
        model()->setCurrentProfile(url, group);
        combo->changeProfile(url, group);
    });

    const QString video = makeClip(QStringLiteral("talk.mkv"), 10.0);
    // The file has the video's base name and folder and is written before the import, so that it
    // can be found beside the video.
    QFile subtitle(m_mediaFolder + QStringLiteral("/talk.srt"));
    QVERIFY(subtitle.open(QIODevice::WriteOnly));
    // The pieces below cover 1 to 3 and 6 to 8.5 seconds. The first and third lines fall inside
    // one piece each; "Between" at 4 seconds and "After" at 9 lie in neither and must not turn up
    // in an output.
    subtitle.write("1\n00:00:01,500 --> 00:00:02,500\nFirst piece\n\n"
                   "2\n00:00:04,000 --> 00:00:05,000\nBetween\n\n"
                   "3\n00:00:06,500 --> 00:00:07,500\nSecond piece\n\n"
                   "4\n00:00:09,000 --> 00:00:09,500\nAfter\n\n");
    // Closing writes the buffered text to the disk before the import looks at the file.
    subtitle.close();
    addThroughDialog({video});
    QCOMPARE(model()->rowCount(), 1);
    OxmTaskItem *source = topTask(0);

    selectTasks({source});
    QTimer::singleShot(0, this, [] {
        auto *form = qobject_cast<ClipForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        form->setPieces({{1'000, 3'000, 0}, {6'000, 8'500, 0}});
        // Not merged, the clip becomes a row with one child for each piece, and each child has an
        // output of its own.
        form->setMerged(false);
        form->accept();
    });
    QVERIFY(useGesture(EditMenus::Clip));
    QCOMPARE(model()->rowCount(), 2);
    OxmTaskItem *clip = topTask(1);
    QCOMPARE(clip->childCount(), 2);
    model()->setData(source->modelIndex(0), Qt::Unchecked, Qt::CheckStateRole);

    QTRY_VERIFY(commandStates().start);
    QSignalSpy sessionEnds(ConvertController::instance(), qOverload<bool>(&ConvertController::tpFinished));
    m_window->action(MainWindow::Start)->trigger();
    QVERIFY(sessionEnds.wait(RunTimeoutMs));

    const QStringList expectedText{QStringLiteral("First piece"), QStringLiteral("Second piece")};
    // The lengths of the pieces: 3.0 - 1.0 = 2.0 and 8.5 - 6.0 = 2.5 seconds.
    const QList<double> expectedSeconds{2.0, 2.5};
    for (int piece = 0; piece < 2; ++piece) {
        OxmTaskItem *segment = clip->child(piece);
        QCOMPARE(segment->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
        const QString output = segment->getFirstOutPutFile();
        QVERIFY(output.endsWith(QStringLiteral(".mkv")));
        // The panel names the piece as the file it wrote.
        selectTasks({segment});
        m_session->view()->notfifySelection();
        OxProperty *fileName = m_window->profilePanel()->property(Param::FileName);
        QVERIFY(fileName);
        QCOMPARE(fileName->value().toString(), QFileInfo(output).completeBaseName());
        const Test::MediaFacts facts = Test::mediaFacts(output);
        QCOMPARE(facts.streams, QStringList({"video", "audio", "subtitle"}));
        QVERIFY2(qAbs(facts.seconds - expectedSeconds.at(piece)) < 0.2,
                 qPrintable(QStringLiteral("%1 lasts %2 s").arg(output).arg(facts.seconds)));
        const QList<SubtitleLine> lines = subtitleLines(output);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().text, expectedText.at(piece));
        // Times count from the start of the piece. The first line goes from 1.5 - 1.0 = 0.5 to 2.5
        // - 1.0 = 1.5, the second from 6.5 - 6.0 = 0.5 to 7.5 - 6.0 = 1.5, so both pieces share
        // the same expected times.
        QVERIFY2(qAbs(lines.first().start - 0.5) < 0.05 && qAbs(lines.first().end - 1.5) < 0.05,
                 qPrintable(QStringLiteral("%1 - %2").arg(lines.first().start).arg(lines.first().end)));
    }
}

// A profile picked in a task's own cell becomes the one new files get; the Profile box says so.
void TestMainWindow::theProfileBoxShowsWhatNewFilesGetAfterACellPick()
{
    // The combo shows over a cell of a shown list; a test before may have closed the window.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QString url;
    QString group;
    model()->getCurrentProfile(url, group);
    OxProfileComboBox *box = m_window->profileCombo();
    const auto restoreProfile = qScopeGuard([&] {
        model()->setCurrentProfile(url, group);
        box->changeProfile(url, group);
    });
    addThroughDialog({makeClip(QStringLiteral("picked.mkv"), 1.0)});
    QCOMPARE(model()->rowCount(), 1);
    OxmTaskItem *task = topTask(0);

    OxmTaskItemView *view = m_session->view();
    const QModelIndex cell =
        ViewRows::toView(*view, model()->indexOf(task, ColumnManager::instance(model())->keyColumn(ColumnKey::Target)));
    selectTasks({task});
    // The signal for the mouse over a target cell is sent by hand; it makes the view lay its combo
    // box over that cell. The box is looked up afterwards, as a child of the view.
    emit view->mouseMoveInTargetColumn(view->visualRect(cell), cell);
    auto *cellCombo = view->findChild<OxProfileComboBox *>();
    QVERIFY(cellCombo && cellCombo->isVisible());
    const QString ogg = HostSession::profileUrl(QStringLiteral("ogg"));
    const int oggRow = cellCombo->findData(ogg, OxProfileComboBox::UrlRole);
    QVERIFY(oggRow >= 0);
    cellCombo->setCurrentIndex(oggRow);
    emit cellCombo->activated(oggRow);
    QCOMPARE(task->itemData()->profile().url(), ogg);
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-cell-pick")));

    QString current;
    QString currentGroup;
    model()->getCurrentProfile(current, currentGroup);
    // Three places have to agree after the pick: the task's own profile, the model's current one,
    // and the entry shown in the window's box. The import below then confirms it on a new task.
    QCOMPARE(current, ogg);
    QCOMPARE(box->currentData(OxProfileComboBox::UrlRole).toString(), current);

    addThroughDialog({makeClip(QStringLiteral("next.mkv"), 1.0)});
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(topTask(1)->itemData()->profile().url(), box->currentData(OxProfileComboBox::UrlRole).toString());
}

// "--join" joins the files of the command line; files the person adds later in the same window stay apart.
void TestMainWindow::onlyTheFirstImportIsJoined()
{
    const QStringList first = {makeClip(QStringLiteral("first a.mp4"), 1.0),
                               makeClip(QStringLiteral("first b.mp4"), 1.0)};
    const QStringList later = {makeClip(QStringLiteral("later a.mp4"), 1.0),
                               makeClip(QStringLiteral("later b.mp4"), 1.0)};
    HostOptions options;
    options.outputFolder = m_outputFolder;
    options.join = true;
    {
        // The inner block ends this session before the scheduler is bound to the window's model
        // again.
        HostSession joining(options);
        QSignalSpy imports(&joining, &HostSession::importFinished);
        OxmTaskItemModel *tasks = joining.model();
        const auto joinedRows = [tasks] {
            int joined = 0;
            // isJointRootNode() counts as 0 or 1 in the sum, which gives the number of joined
            // tasks among the top rows.
            for (int row = 0; row < tasks->rowCount(); ++row)
                joined += tasks->getItem(tasks->index(row, 0))->isJointRootNode();
            return joined;
        };

        joining.importPaths(first);
        QVERIFY(imports.wait(60000));
        // Two files and the task that joins them make three rows. The later import adds its two
        // files and nothing more, which gives five, still with one joined task.
        QCOMPARE(tasks->rowCount(), 3);
        QCOMPARE(joinedRows(), 1);

        joining.importPaths(later);
        QVERIFY(imports.wait(60000));
        QCOMPARE(tasks->rowCount(), 5);
        QCOMPARE(joinedRows(), 1);
    }
    // The scheduler is a single object shared by the sessions. It was bound to the model of the
    // session that has just gone, and without this line cleanup() and the next test would work
    // with the wrong one.
    ConvertController::instance()->init(model(), m_session->view());
}

// Runs of a 2160p picture take about four times the memory of 1080p ones: once one is in the list, fewer run at once,
// unless the command line named the number.
void TestMainWindow::aLargePictureLowersTheRunsAtOnceUnlessJobsWereAsked()
{
    constexpr QSize Uhd{3840, 2160};
    // idealThreadCount() can return less than the real number of cores, so the value is kept at 1
    // or more to leave a usable count.
    const int cores = qMax(1, QThread::idealThreadCount());
    // Read once, so that both budgets compared below start from the same amount of free memory.
    const qint64 available = RunBudget::availableMemoryBytes();
    // The call with a pixel count, here 3840 x 2160 = 8,294,400, is compared with the default one.
    // If the large picture does not lower the number on this machine, there is nothing to observe
    // and the test is skipped.
    if (RunBudget::defaultJobs(cores, available, qint64(Uhd.width()) * Uhd.height())
        >= RunBudget::defaultJobs(cores, available))
        QSKIP("This machine has the memory for one 2160p run per core.");
    // A fifth of a second is enough, because the clip is imported for its size and never
    // converted.
    const QString large = makeClip(QStringLiteral("large.mkv"), 0.2, Uhd);
    HostOptions options;
    options.outputFolder = m_outputFolder;
    // 0 leaves the number of runs to the session, which then has to lower it after the import. A
    // number that was asked for, here one run per core, must stay as it is.
    for (const int asked : {0, cores}) {
        options.jobs = asked;
        HostSession session(options);
        const int before = session.jobs();
        QSignalSpy imports(&session, &HostSession::importFinished);
        session.importPaths({large});
        QVERIFY(imports.wait(60000));
        if (asked == 0)
            QVERIFY2(session.jobs() < before, qPrintable(QString::number(session.jobs())));
        else
            QCOMPARE(session.jobs(), asked);
    }
    ConvertController::instance()->init(model(), m_session->view());
    // The scheduler's limit is set back to the number of the window's own session, as binding the
    // model again does not by itself undo a limit left by the sessions above.
    ConvertController::instance()->slotUpdateMaxTpCount(m_session->jobs());
}

// The test class is declared in a .cpp file with Q_OBJECT, so the code that moc generates for it
// has to be included here, after the class.
OXM_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
