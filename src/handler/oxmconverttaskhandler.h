#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

class EditController;
class LoadController;
class OxMediaPlayer;
class OxProfileManager;
class OxProfileModel;
class OxmInputFrame;
class OxmPlayerMgr;
class OxmTaskInfoWindow;
class OxmTaskItemModel;
class OxmTaskItemProxyModel;
class OxmTaskItemView;
class OxmTaskLogWindow;
class ProfileController;

// The one object through which a host enters the task library. Made over the host's task view, it creates the task
// model (and the sorting proxy when asked for), puts it on the view, creates the controllers and binds the
// process-wide scheduler. The host owns the handler; the handler never deletes the model or the proxy, which the host
// deletes after the view.
class OxmConvertTaskHandler : public QObject
{
    Q_OBJECT

public:
    // The view may be null: then only the model, the proxy and the columns exist, for good.
    OxmConvertTaskHandler(OxmTaskItemView *view, bool useProxy, bool columnGroups, const QStringList &columnKeys);
    ~OxmConvertTaskHandler() override;

    OxmTaskItemView *taskView() const { return m_taskView; }
    // Changes only what taskView() answers: the controllers keep the view they were made with.
    void setTaskView(OxmTaskItemView *view) { m_taskView = view; }
    OxmTaskItemModel *sourceModel() const { return m_sourceModel; }
    OxmTaskItemProxyModel *proxyModel() const { return m_proxyModel; }
    OxmInputFrame *inputFrame() const { return m_inputFrame; }
    OxmTaskLogWindow *logWindow() const { return m_logWindow; }
    OxmTaskInfoWindow *infoWindow() const { return m_infoWindow; }
    OxmPlayerMgr *playerMgr() const { return m_playerMgr.get(); }
    LoadController *loadController() const { return m_loadController; }
    EditController *editController() const { return m_editController; }
    ProfileController *profileController() const { return m_profileController; }

    // Puts another model (and proxy, or none) in place and sets up its columns; the view, the controllers and the
    // scheduler keep what they were made with.
    void setModel(OxmTaskItemModel *model, OxmTaskItemProxyModel *proxy);

    // --- Profiles ---
    // The model asks the manager for preset values and tags when it gives a new task its profile; the profile
    // controller for the presets of a chosen profile.
    void setProfileManager(OxProfileManager *manager);
    // For the in-place combo of the target column; nothing without a profile controller.
    void setProfileModel(OxProfileModel *model);
    void setProfileComboLastView(const QString &viewName);
    // Wires the host's profile combo and profile panel, either of which may be null, to the controllers, the
    // scheduler and the view. The combo needs currentProfileChanged(QString, QString); the panel the slots
    // getProfileData(OxmProfileData &, bool), which fills the value before it returns, putProfileData(const
    // QList<OxmProfileData *> &) and slotFileRenamed(const QString &). Each call connects again.
    void connectToProfile(QObject *combo, QObject *panel);

    virtual void profileDataChanged(const QString &key, const QVariant &value);

    // --- Preview ---
    // Creates the preview manager once, over the view and the model, binds the host's player and the place of a
    // second one, and connects to it the view's settled selection, the profile controller's request for a new load
    // and the edit controller's notices of output parameters, covers, effects and names. sourceOnly: the manager
    // shows every task's source. A later call is logged and changes nothing, not even the player.
    void InitPlayerMgr(OxMediaPlayer *player, OxMediaPlayer **second, bool sourceOnly);

private:
    void initModel(bool columnGroups, const QStringList &columnKeys);
    // Puts the model on the view, makes the import, edit and profile controllers in that order, binds the scheduler
    // and connects: the import's finished task to the view and then to the edit controller, its end to the
    // scheduler, and the view's join drop, move drop and check-all box to the edit controller. The controllers'
    // information-window updates reach the handler once it has the windows.
    void initView();

    OxmTaskItemView *m_taskView = nullptr;
    OxmTaskItemModel *m_sourceModel = nullptr;
    OxmTaskItemProxyModel *m_proxyModel = nullptr;
    OxmInputFrame *m_inputFrame = nullptr;
    OxmTaskLogWindow *m_logWindow = nullptr;
    OxmTaskInfoWindow *m_infoWindow = nullptr;
    std::unique_ptr<OxmPlayerMgr> m_playerMgr;
    LoadController *m_loadController = nullptr;
    EditController *m_editController = nullptr;
    ProfileController *m_profileController = nullptr;
};
