#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class LoadController;
class OxMediaPlayer;
class OxProfileManager;
class OxProfileModel;
class OxmConvertTaskHandler;
class OxmTaskItemModel;
class OxmTaskItemProxyModel;
class OxmTaskItemView;

// What the command line asks of a session. Folders and paths are absolute: the engine runs in its own folder.
struct HostOptions
{
    enum class Mode { Video, Dvd, BluRay };

    QString profile = QStringLiteral("mp4"); // a template's base name
    QString outputFolder;                    // the user's videos folder when empty; or a player's address
    int jobs = 0;                            // parallel conversions; chosen for the machine when 0
    Mode mode = Mode::Video;
    bool batch = false;
    // The imported tasks become one joined task, and the copied originals are unchecked.
    bool join = false;
    QStringList paths;
};

// The task library as the host sets it up for both the window and the batch run: the application's settings, the
// skin and the product mode, the import settings, the task view with its handler, the profiles, and the scheduler's
// limits. Made after the application object; it deletes the handler, then the view, then the proxy and the model.
class HostSession : public QObject
{
    Q_OBJECT

public:
    // The profile must be known (see profileUrl); the view is made without a parent and without the start panel.
    explicit HostSession(const HostOptions &options);
    ~HostSession() override;

    OxmTaskItemView *view() const;
    OxmConvertTaskHandler *handler() const { return m_handler.get(); }
    OxmTaskItemModel *model() const;
    LoadController *loadController() const;
    OxProfileManager *profileManager() const { return m_profileManager; }
    OxProfileModel *profileModel() const { return m_profileModel.get(); }
    int jobs() const { return m_jobs; }
    // The place of a second player, which the preview manager reads at every use: it lives as long as the handler,
    // so a window that goes first leaves nothing dangling. The host shows no second player: it stays null.
    OxMediaPlayer **secondPlayerPlace() { return &m_secondPlayer; }

    // At the window's close, after the runs stopped and the quit state was saved: deletes the handler (and its
    // preview manager) while the window's player and the view still exist. handler() is null afterwards.
    void closeHandler();
    // Imports files, folders, disc images and sheets in one run of the import controller; importFinished follows,
    // after the join the command line asked for.
    void importPaths(const QStringList &paths);

    // What the outputs go to: a player's address ("psp:///media/PSP", see Ox::playerFolder) stays as it is, with the
    // player's name as the model's device name; anything else is a folder, made absolute from the current one. Gives
    // the target as the model now holds it.
    QString setTarget(const QString &target);
    static QString targetFrom(const QString &text);

    // The template of that base name ("mp4" for "mp4.format.xml"), empty when there is none.
    static QString profileUrl(const QString &name);
    // The base names of the installed templates, in catalogue order.
    static QStringList knownProfileNames();
    // The import filter with its patterns separated by blanks, as Qt's file dialog reads it.
    static QString fileDialogFilter();

    // Settings that the session gives the application before anything reads a preference.
    static void setUpApplication();

signals:
    void importFinished();

private:
    void onImportEnd();
    // The top-level tasks from the row on become one joined task; answers false when they cannot be joined.
    bool joinTopLevelFrom(int firstRow);
    void setUpLibrary(const HostOptions &options);
    void setUpView();
    void setUpProfiles(const HostOptions &options);
    void setUpRuns(const HostOptions &options);
    // The tasks ask, before they start, whether their player is there; the answer is written during the signal.
    void answerDeviceQuestions();
    // Without --jobs, the limit of parallel runs follows the largest picture in the list, so that a batch of large
    // pictures does not run out of memory.
    void fitRunsToPictures();
    // The header's check-all box follows the rows' check boxes, whoever changed them.
    void keepHeaderBoxInStep();
    void refreshHeaderBox();

    int m_jobs = 1;
    bool m_jobsAsked = false;
    int m_cores = 1;
    // Measured once at the start, before any run takes its share.
    qint64 m_availableBytes = -1;
    OxMediaPlayer *m_secondPlayer = nullptr;
    bool m_joinImports = false;
    // The first top-level row of the import under way, or -1.
    int m_importFirstRow = -1;
    OxProfileManager *m_profileManager = nullptr;
    std::unique_ptr<OxProfileModel> m_profileModel;
    // A window may take the view as its child and delete it first.
    QPointer<OxmTaskItemView> m_view;
    std::unique_ptr<OxmConvertTaskHandler> m_handler;
    std::unique_ptr<OxmTaskItemModel> m_model;
    std::unique_ptr<OxmTaskItemProxyModel> m_proxy;
    // Check-all and an import report every task on its own: the box is looked at once per burst.
    QTimer m_headerBoxTimer;
};
