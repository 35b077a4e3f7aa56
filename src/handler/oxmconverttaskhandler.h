#pragma once

#include "handler/inputrows.h"

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <memory>

class EditController;
class LoadController;
class OxMediaPlayer;
class OxProfileManager;
class OxProfileModel;
class OxmProfileData;
class OxmInputFrame;
class OxmPlayerMgr;
class OxmTaskInfoWindow;
class OxmTaskItem;
class OxmTaskItemModel;
class OxmTaskItemProxyModel;
class OxmTaskItemView;
class OxmTaskLogWindow;
class ProfileController;
class QWidget;

// The one object through which a host enters the task library. Made over the host's task view, it creates the task
// model (and the sorting proxy when asked for), puts it on the view, creates the controllers and binds the
// process-wide scheduler. The host owns the handler; the handler never deletes the model or the proxy, which the host
// deletes after the view.
//
// Beside the list it makes, once each, the input panel and the log and information windows, keeps the panel in step
// with the selection when the host asks (refreshSelectItems), and applies the panel's choices, which the host
// forwards, to the selected tasks. Everything it borrows is guarded: the host may delete the view, the panel or a
// window first, and an operation that needs one then logs and changes nothing.
//
// Defined by concern in handler/: construction, accessors, profiles, windows, the panel's creation and the quit state
// in oxmconverttaskhandler.cpp; the rows of one task in taskrows.cpp; the refresh of the panel in inputrefresh.cpp;
// applying the panel's choices in inputchoices.cpp; adding files in addfiles.cpp; the volume scan and the DVD
// settings in dvddialogs.cpp.
class OxmConvertTaskHandler : public QObject
{
    Q_OBJECT

public:
    // The view may be null: then only the model, the proxy and the columns exist, for good.
    OxmConvertTaskHandler(OxmTaskItemView *view, bool useProxy, bool columnGroups, const QStringList &columnKeys);
    ~OxmConvertTaskHandler() override;

    // --- Accessors (oxmconverttaskhandler.cpp) ---
    // Each answers its field as it stands: null once the object is gone.
    OxmTaskItemView *taskView() const;
    // Changes only what taskView() answers: the controllers keep the view they were made with.
    void setTaskView(OxmTaskItemView *view);
    OxmTaskItemModel *sourceModel() const;
    OxmTaskItemProxyModel *proxyModel() const;
    OxmInputFrame *inputFrame() const;
    OxmTaskLogWindow *logWindow() const;
    OxmTaskInfoWindow *infoWindow() const;
    OxmPlayerMgr *playerMgr() const { return m_playerMgr.get(); }
    LoadController *loadController() const;
    EditController *editController() const;
    ProfileController *profileController() const;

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
    // QList<OxmProfileData *> &), slotFileRenamed(const QString &) and setReadOnly(bool), which the panel hears while
    // the tasks it shows are converting. Each call connects again.
    void connectToProfile(QObject *combo, QObject *panel);

    virtual void profileDataChanged(const QString &key, const QVariant &value);

    // --- Preview ---
    // Creates the preview manager once, over the view and the model, binds the host's player and the place of a
    // second one, and connects to it the view's settled selection, the profile controller's request for a new load
    // and the edit controller's notices of output parameters, covers, effects and names. sourceOnly: the manager
    // shows every task's source. A later call is logged and changes nothing, not even the player.
    void InitPlayerMgr(OxMediaPlayer *player, OxMediaPlayer **second, bool sourceOnly);

    // --- Language and profiles of the selection (oxmconverttaskhandler.cpp) ---
    // The view's texts, the panel (refilled for the selection) and the in-place profile combo.
    void retranslate();
    // The profiles held by the selected tasks, in the selection model's order; valid while the tasks live.
    QList<OxmProfileData *> dataList() const;

    // --- The input panel and the windows (oxmconverttaskhandler.cpp) ---
    // Makes the panel under the parent the first time (object name "oxm_input_frame"); later calls log and return it.
    // The host gives it its combos (OxmInputFrame::setChildren) and forwards its signals to the two input operations.
    OxmInputFrame *createInputFrame(QWidget *parent);
    // Adopts the host's own panel while the handler has none; else logs.
    void setInputFrame(OxmInputFrame *frame);
    // Make the window under the parent the first time, then show or hide it. A window made after the first selection
    // stays empty until the current item changes: the host makes both at start-up, with their stored visibility.
    void popTaskLogWindow(QWidget *parent, bool visible);
    // dvd: the window shows the DVD variant of the pages; taken at the first call only.
    void popTaskInfoWindow(QWidget *parent, bool visible, bool dvd);
    bool isLogWindowVisible() const;
    bool isInfoWindowVisible() const;
    // Stores whether each window is visible and closes it. A window that is already closed sends no second closed
    // signal.
    void saveQuitState();
    // Large item pictures in the view, then in the model.
    void refreshForViewType(bool large);

    // --- The rows of one task (taskrows.cpp) ---
    // The audio rows (with HTML tips) and subtitle rows of the task's effect entries; false, the lists untouched, for a
    // null task or one without a property store.
    bool getAudioAndSubtitleInfo(OxmTaskItem *item, InputRowList &audios, InputRowList &subtitles) const;
    // "1" to the task's number of angles.
    bool getAngleInfo(OxmTaskItem *item, InputRowList &angles) const;
    // For the host: appends audio (text, key, tip), subtitle (text, key) and angle texts; always true.
    bool getDVDInfo(OxmTaskItem *item, QStringList &audios, QStringList &subtitles, QStringList &angles) const;

    // --- Refreshing the panel (inputrefresh.cpp) ---
    // Refills the panel for the view's selection. The host calls it after the selection settles and after each
    // change that alters what the panel offers (a run starting or ending, a profile or an effect changing); adding a
    // file and retranslating refill through refreshInputFrame.
    void refreshSelectItems();
    // Chooses the form: the multi-check form for one task bound for AVI or MKV that is neither joined video nor
    // joined pictures, the general form otherwise.
    virtual void refreshInputFrame(const QList<OxmTaskItem *> &items, bool notifyCheckedTracks);
    // The multi-check form; with the flag, the checked tracks are also reported through the panel.
    virtual void refreshInputFrameEx(const QList<OxmTaskItem *> &items, bool notifyCheckedTracks);
    // The general form; the flag is ignored.
    virtual void refreshInputFrameSingleSelected(const QList<OxmTaskItem *> &items, bool notifyCheckedTracks);
    bool hasMkvTargetInSelected(const QList<OxmTaskItem *> &items) const;
    void enableAngle(bool enable);

    // --- Applying the panel's choices (inputchoices.cpp) ---
    // The host forwards the panel's inputParamChanged and inputParamCheckStateChanged here. A choice reaches each
    // selected task's effect model, its "subtitle" or "angle" property and its profile's "an" and extra tracks, then
    // the preview. Without a panel or the combo named, a choice is logged and changes nothing.
    virtual void dvdInputParamChanged(const QString &name, int row);
    virtual void dvdInputParamCheckStateChanged(const QString &name, const QStringList &items);

    // --- Adding files (addfiles.cpp) ---
    // Asks for a file, adds it to every selected task that lacks it (giving an effect-editable task without an effect
    // model a new one), selects it and refreshes the panel. An invalid file is refused with a message.
    void addSubtitleForSelection();
    void addAudioForSelection();

    // --- The DVD dialogs (dvddialogs.cpp) ---
    // Scans the DVD task's volume in a modal dialog under the parent. True, with the optimal volume in volume, only
    // when the user saved a scan that showed a measurement; the text is left alone otherwise.
    static bool dvdNormalize(OxmTaskItem *item, QString &volume, QWidget *parent);
    // The DVD reader settings of the task, modal; a null task is logged.
    void popDVDSetting(OxmTaskItem *item, QWidget *parent);

signals:
    void taskLogWindowClosed();
    void infoWindowClosed();

private slots:
    // --- The windows (oxmconverttaskhandler.cpp) ---
    void on_taskLogWindowClosed();
    void on_infoWindowClosed();
    // The edit controller's notice: the item's information changed.
    void updateInfoWindow(const QModelIndex &index);
    // The import or edit controller's notice: DVD information changed; redraws a shown disc, title or chapter.
    void updateDvdInfoWindow();
    // The profile controller reports every selected row after a profile change: the window takes the last one, once,
    // from a zero timer.
    void queueInfoWindowItem(const QModelIndex &current);
    void showQueuedInfoWindowItem();

private:
    // --- Shared by the panel's operations (oxmconverttaskhandler.cpp) ---
    // The tasks of the view's selected rows, column 0, in the selection model's order; empty without a view.
    QList<OxmTaskItem *> selectedTasks() const;

    // --- Applying the panel's choices (inputchoices.cpp) ---
    // One task's share of an audio pick of that row key: for a joined video or a video clip its joined-audio mark
    // (false for "None", true otherwise), then the track chosen, "an" and the profile's extra tracks. Answers "an" as
    // written, or an invalid value when the task has no effect model (the mark is written all the same).
    QVariant applyAudioPick(OxmTaskItem *task, const QString &rowKey);
    // Rebuilds the profile's extra audio tracks from the chosen audio entries, and empties them when none is chosen.
    void rebuildExtraAudio(OxmTaskItem *task);
    // Writes the task's "an" from what its effect model now uses, with a joined video's or video clip's
    // joined-audio mark when it counts, then rebuilds the extra tracks. Answers "an"; the task has an effect model.
    QVariant settleAudio(OxmTaskItem *task, bool joinedAudioCounts);

    void initModel(bool columnGroups, const QStringList &columnKeys);
    // Puts the model on the view, makes the import, edit and profile controllers in that order, binds the scheduler
    // and connects: the import's finished task to the view and then to the edit controller, its end to the
    // scheduler, and the view's join drop, move drop and check-all box to the edit controller; first of all, the
    // import and edit controllers' information-window notices to the handler.
    void initView();

    QPointer<OxmTaskItemView> m_taskView;
    QPointer<OxmTaskItemModel> m_sourceModel;
    QPointer<OxmTaskItemProxyModel> m_proxyModel;
    QPointer<OxmInputFrame> m_inputFrame;
    QPointer<OxmTaskLogWindow> m_logWindow;
    QPointer<OxmTaskInfoWindow> m_infoWindow;
    std::unique_ptr<OxmPlayerMgr> m_playerMgr;
    QPointer<LoadController> m_loadController;
    QPointer<EditController> m_editController;
    QPointer<ProfileController> m_profileController;
    // --- The input panel and the windows (oxmconverttaskhandler.cpp) ---
    // The last row the profile controller reported, for the information window.
    QPersistentModelIndex m_queuedInfoItem;
    QTimer m_infoItemTimer;
    // Each object is made or adopted once: one that its parent deleted is not made again.
    bool m_inputFrameTaken = false;
    bool m_logWindowMade = false;
    bool m_infoWindowMade = false;
};
