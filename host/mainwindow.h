#pragma once

#include <QMainWindow>
#include <QSet>
#include <QStyle>
#include <QTimer>

#include <array>
#include <memory>

class EditMenus;
class HostSession;
class OxMediaPlayer;
class OxmCoverFrame;
class OxmCoverPicker;
class OxProfileComboBox;
class OxProfilePropertyPanel;
class OxmGettingStartBackGround;
class OxmTaskItem;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QToolButton;

// The converter's window: the task list of a session with its profile and output folder, the commands to import and
// to convert, and the session's progress. It only wires the library's operations; the session keeps the view, which
// the window borrows as its child while it lives.
//
// Defined by concern: the window, its target bar, the profile panel, the getting-started picture, drops and closing
// in host/mainwindow.cpp; the commands, menus and tool bar in host/windowactions.cpp; the session's progress and the
// commands' enabled states in host/windowprogress.cpp; the editing gestures in host/editmenus.cpp; the player beside
// the list and the large pictures in host/windowpreview.cpp; the input panel and the log and information windows in
// host/windowinput.cpp.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum Command {
        AddFiles,
        AddFolder,
        AddDvdFolder,
        AddDvdImage,
        AddAudioCd,
        AddBluRay,
        Start,
        Pause,
        Stop,
        Quit,
        CommandCount
    };

    explicit MainWindow(HostSession &session, QWidget *parent = nullptr);
    ~MainWindow() override;

    QAction *action(Command command) const { return m_actions[command]; }
    OxProfileComboBox *profileCombo() const { return m_profileCombo; }
    OxProfilePropertyPanel *profilePanel() const { return m_profilePanel; }
    EditMenus *editMenus() const { return m_editMenus; }
    QLineEdit *outputFolderEdit() const { return m_outputFolder; }
    // Offers the players mounted now as the target.
    QToolButton *playerButton() const { return m_playerButton; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *progressLabel() const { return m_progressText; }
    OxmGettingStartBackGround *gettingStarted() const { return m_gettingStarted.get(); }
    OxMediaPlayer *player() const { return m_player; }
    QAction *largePicturesAction() const { return m_largePictures; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // --- The window (host/mainwindow.cpp) ---
    QWidget *createTargetBar();
    QWidget *createListAndPanel();
    void connectProfiles();
    void repaintList();
    void setUpGettingStarted();
    void loadGettingStartedPicture();
    bool listIsEmpty() const;
    void onRowsChanged();
    void onImportProfileCheck(const QString &url, const QString &group);
    void browseOutputFolder();
    void applyOutputFolder();
    QToolButton *targetButton(QWidget *bar, const QString &name, const QString &text, const QString &tip,
                              QStyle::StandardPixmap icon);
    QToolButton *createPlayerButton(QWidget *bar);
    void fillPlayerMenu(QMenu *menu);
    // A folder or a player's address becomes the target of the tasks to come and the last chosen place.
    void chooseTarget(const QString &target);
    static QString shownTarget(const QString &url);

    // --- Commands, menus and tool bar (host/windowactions.cpp) ---
    void createActions();
    void loadActionIcons();
    void createMenus();
    void createToolBar();
    void runCommand(Command command);
    void addFiles();
    void addFolder();
    void addDvdFolder();
    void addDvdImage();
    void addAudioCd();
    void addBluRay();
    bool stopEveryRun(int waitMs);

    // --- The session's progress and enabled states (host/windowprogress.cpp) ---
    void createStatusBar();
    void connectScheduler();
    // The scheduler reports every task's change; the progress is shown once for all changes of one gesture.
    void scheduleProgress();
    void showProgress();
    void noteTaskFinished(OxmTaskItem *task);
    void showSessionEnd();
    void showSessionQueued();
    void scheduleStateUpdate();
    void updateCommandStates();

    // --- The player beside the list and the large pictures (host/windowpreview.cpp) ---
    // Puts the player beside the view, has the handler make the preview manager over it, and plays a task on a
    // double click.
    void createPreview();
    // A disc's row alone shows the disc's panel (its cover, its name and its details) where the player stands.
    void showPlayerOrCover();
    // A joined or merged task shown from its sources: the manager opened nothing, so the window plays its parts.
    void playHandedOver(const OxmTaskItem *task);
    // Large rows show each task's first picture; while they are on, the window has the pictures that the tasks
    // lack made, and takes them in when they come: at the switch, and after each burst of new rows (an import, a
    // clip, a join, an added output).
    void setLargePictures(bool on);
    void pickFirstImages();
    void takeFirstImages(const QStringList &files, const QStringList &covers);
    // Quits a running picker and waits for its thread; before the window or the tasks go.
    void stopCoverPicker();

    // --- The input panel and the tool windows (host/windowinput.cpp) ---
    // An empty frame for the two audio combos, a subtitle combo and an angle combo, each stretched, handed to the
    // handler's panel once; the panel's own frame stays hidden.
    QWidget *createInputPanel();
    // The log and information windows, made at start-up with their stored visibility (made later they would stay
    // empty until the current task changes), each with a checkable action that follows its closing.
    void createToolWindows();
    // The actions of the input side: add a subtitle file, add an audio file (each followed by the preview's reload),
    // the DVD settings of the current DVD task, and the two windows.
    void createInputActions();
    // Merges every request into one refill of the panel from a zero timer. Its sources: the first show, the start,
    // pause and stop commands, the view's settled selection, the profile controller's new preview, the edit
    // controller's changed effects and the scheduler's start and end of a run; nothing else refills the panel. While
    // the popup of a single-choice combo is open the refill waits for it to close.
    void scheduleInputRefresh();
    void connectInputRefresh();
    // The panel's signals, forwarded to the handler: after a pick the profile panel shows the selection's profiles
    // again; an empty list of checked tracks queues a refill (it leaves marks and text that only a refill mends).
    void onInputPicked(const QString &name, int row);
    void onCheckedTracksChanged(const QString &name, const QStringList &items);
    void addSubtitleFile();
    void addAudioFile();
    void showDvdSettings();
    // The current row's task when it is read from a DVD, else null; the DVD settings follow it.
    OxmTaskItem *currentDvdTask() const;
    // Files are added to a selection, the DVD settings opened for the current DVD task.
    void updateTrackActions();

    HostSession &m_session;
    std::array<QAction *, CommandCount> m_actions{};
    OxProfileComboBox *m_profileCombo = nullptr;
    OxProfilePropertyPanel *m_profilePanel = nullptr;
    EditMenus *m_editMenus = nullptr;
    QLineEdit *m_outputFolder = nullptr;
    QToolButton *m_playerButton = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_progressText = nullptr;
    std::unique_ptr<OxmGettingStartBackGround> m_gettingStarted;
    QStackedWidget *m_playerPlace = nullptr;
    OxMediaPlayer *m_player = nullptr;
    OxmCoverFrame *m_coverFrame = nullptr;
    QAction *m_largePictures = nullptr;
    std::unique_ptr<OxmCoverPicker> m_coverPicker;
    // Files that gave no picture: not tried again.
    QSet<QString> m_noFirstImage;
    QTimer m_newRowsTimer;
    QFrame *m_audioFrame = nullptr;
    QComboBox *m_subtitleCombo = nullptr;
    QComboBox *m_angleCombo = nullptr;
    QAction *m_logWindowAction = nullptr;
    QAction *m_infoWindowAction = nullptr;
    QAction *m_addSubtitleAction = nullptr;
    QAction *m_addAudioAction = nullptr;
    QAction *m_dvdSettingsAction = nullptr;
    QTimer m_inputRefreshTimer;
    // Coalesces the many model changes of a run into one look at the task states.
    QTimer m_stateTimer;
    QTimer m_progressTimer;
    bool m_sessionOpen = false;
    int m_sessionDone = 0;
    int m_sessionFailed = 0;
};
