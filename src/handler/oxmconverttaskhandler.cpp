/*
 * Joins the task view, its source and optional proxy model, the controllers, the preview manager,
 * the input panel and the two windows into one working set. The constructor links the models first
 * and then, if it has a view, makes the controllers and connects them. The later set-up calls
 * connect to the view and controllers that exist when they run and do not catch up on ones that
 * come afterwards. The panel and the windows are made at most once, guarded by flags, and most
 * calls log a missing part and go on or return.
 */
#include "handler/oxmconverttaskhandler.h"

#include "controllers/editcontroller.h"
#include "controllers/loadcontroller.h"
#include "controllers/profilecontroller.h"
#include "conversion/convertcontroller.h"
#include "conversion/oxmtaskinfowindow.h"
#include "conversion/oxmtasklogwindow.h"
#include "conversion/tasklogger.h"
#include "framework/oxpref.h"
#include "handler/handlerkeys.h"
#include "handler/oxminputframe.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/columnmanager.h"
#include "items/oxmglobal.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

#include <QMetaMethod>

namespace {

// Connects one of our signals to a slot of the host's, which the host's objects declare by signature only. Nothing
// is connected without a sender, or when the receiver lacks the slot.
void connectToHost(QObject *sender, const QMetaMethod &signal, QObject *receiver, const char *slotSignature)
{
    if (!sender)
        return;
    // The receiver is used without a test, so the caller has to rule out null first.
    const QMetaObject *meta = receiver->metaObject();
    // The lookup compares signatures as text, and Qt stores them in normalized form; without this
    // step a stray blank or a const reference would hide the slot.
    const int slot = meta->indexOfSlot(QMetaObject::normalizedSignature(slotSignature).constData());
    // The order matters: a slot index of -1 is caught before it is used to fetch the method. The
    // connect itself fails if the parameters of signal and slot do not fit.
    if (slot < 0 || !QObject::connect(sender, signal, receiver, meta->method(slot)))
        OXM_LOG_POINT();
}

} // namespace

OxmConvertTaskHandler::OxmConvertTaskHandler(OxmTaskItemView *view, bool useProxy, bool columnGroups,
                                             const QStringList &columnKeys)
    : QObject(nullptr), m_taskView(view), m_sourceModel(new OxmTaskItemModel(nullptr))
{
    // A single shot with no delay fires when control is back in the event loop, so the info window
    // is updated after the running change and not in the middle of it.
    m_infoItemTimer.setSingleShot(true);
    m_infoItemTimer.setInterval(0);
    connect(&m_infoItemTimer, &QTimer::timeout, this, &OxmConvertTaskHandler::showQueuedInfoWindowItem);
    // The proxy has to exist before initModel, which links it to the source model.
    if (useProxy)
        m_proxyModel = new OxmTaskItemProxyModel(nullptr);
    initModel(columnGroups, columnKeys);
    // Without a view there are no controllers either, and the methods below have to cope with null
    // ones.
    if (m_taskView)
        initView();
}

// The models belong to the host, which deletes them after the view; the preview manager, made by a later set-up
// call, is the only object the handler owns.
OxmConvertTaskHandler::~OxmConvertTaskHandler() = default;

OxmTaskItemView *OxmConvertTaskHandler::taskView() const
{
    return m_taskView;
}

// Replaces the pointer and nothing more: initView does not run again, so no controllers are made
// for the new view and the connections of the earlier one stay as they are.
void OxmConvertTaskHandler::setTaskView(OxmTaskItemView *view)
{
    m_taskView = view;
}

OxmTaskItemModel *OxmConvertTaskHandler::sourceModel() const
{
    return m_sourceModel;
}

OxmTaskItemProxyModel *OxmConvertTaskHandler::proxyModel() const
{
    return m_proxyModel;
}

OxmInputFrame *OxmConvertTaskHandler::inputFrame() const
{
    return m_inputFrame;
}

OxmTaskLogWindow *OxmConvertTaskHandler::logWindow() const
{
    return m_logWindow;
}

OxmTaskInfoWindow *OxmConvertTaskHandler::infoWindow() const
{
    return m_infoWindow;
}

// Null if the constructor got no view, since the three controllers are made in initView; the same
// holds for the two getters below.
LoadController *OxmConvertTaskHandler::loadController() const
{
    return m_loadController;
}

EditController *OxmConvertTaskHandler::editController() const
{
    return m_editController;
}

ProfileController *OxmConvertTaskHandler::profileController() const
{
    return m_profileController;
}

void OxmConvertTaskHandler::initModel(bool columnGroups, const QStringList &columnKeys)
{
    if (!m_sourceModel) {
        OXM_LOG_POINT();
        return;
    }
    // The link goes both ways, so both calls belong together; without a proxy the source model
    // stands alone.
    if (m_proxyModel) {
        m_proxyModel->setSourceModel(m_sourceModel);
        m_sourceModel->setProxyModel(m_proxyModel);
    }
    m_sourceModel->initColumns(columnGroups, columnKeys);
}

// Needs a view, and the models already linked by initModel.
void OxmConvertTaskHandler::initView()
{
    // The view shows the proxy where there is one, while the controllers below are given the
    // source model in both cases.
    if (m_proxyModel) {
        m_taskView->setModel(m_proxyModel);
        m_proxyModel->setView(m_taskView);
    } else {
        m_taskView->setModel(m_sourceModel);
    }

    // The controllers live as children of the view and go with it.
    m_loadController = new LoadController(m_taskView, m_sourceModel, m_taskView);
    m_editController = new EditController(m_sourceModel, m_taskView);
    m_profileController = new ProfileController(m_sourceModel, m_taskView);

    // The scheduler is one shared instance and not a child of the view; init points it at this
    // handler's model and view.
    ConvertController *scheduler = ConvertController::instance();
    scheduler->init(m_sourceModel, m_taskView);

    connect(m_loadController, &LoadController::updateDvdInfoWindow, this, &OxmConvertTaskHandler::updateDvdInfoWindow);
    connect(m_editController, &EditController::updateInfoWindow, this, &OxmConvertTaskHandler::updateInfoWindow);
    connect(m_editController, &EditController::updateDvdInfoWindow, this, &OxmConvertTaskHandler::updateDvdInfoWindow);

    // The view fits its name column to a new task before the edit controller hides it as invalid.
    connect(m_loadController, &LoadController::ipFinished, m_taskView, &OxmTaskItemView::slotIpFinished);
    // Qt calls the slots of a signal in the order they were connected, so this line has to stay
    // below the view's connection.
    connect(m_loadController, &LoadController::ipFinished, m_editController, &EditController::slotIpFinished);
    connect(m_loadController, &LoadController::loadingFinished, scheduler, &ConvertController::on_loadingFinished);
    connect(m_taskView, &OxmTaskItemView::dragAddJointItems, m_editController, &EditController::slotDragAddJointItems);
    connect(m_taskView, &OxmTaskItemView::dragMoveItems, m_editController, &EditController::slotMoveItems);
    connect(m_taskView, &OxmTaskItemView::checkAllChanged, m_editController, &EditController::slotCheckAllChanged);
}

QList<OxmTaskItem *> OxmConvertTaskHandler::selectedTasks() const
{
    QList<OxmTaskItem *> tasks;
    // Without a view the list stays empty, which callers can treat like an empty selection.
    if (m_taskView)
        m_taskView->selectedItems(tasks);
    return tasks;
}

void OxmConvertTaskHandler::setModel(OxmTaskItemModel *model, OxmTaskItemProxyModel *proxy)
{
    // A null model is refused and the old pair stays, while a null proxy is accepted and means
    // working without one.
    if (!model) {
        OXM_LOG_POINT();
        return;
    }
    m_sourceModel = model;
    m_proxyModel = proxy;
    // Only the new models are linked and given their columns, with grouping on and no keys named;
    // this call hands them neither to the view nor to the controllers.
    initModel(true, {});
}

void OxmConvertTaskHandler::setProfileManager(OxProfileManager *manager)
{
    // The host may have deleted the model first.
    if (m_sourceModel)
        m_sourceModel->setProfileManager(manager);
    else
        OXM_LOG_POINT();
    // Tested apart from the model, so that either one still gets the manager when the other is
    // missing.
    if (m_profileController)
        m_profileController->setProfileManager(manager);
    else
        OXM_LOG_POINT();
}

void OxmConvertTaskHandler::setProfileModel(OxProfileModel *model)
{
    if (m_profileController)
        m_profileController->setProfileModel(model);
}

void OxmConvertTaskHandler::setProfileComboLastView(const QString &viewName)
{
    if (m_profileController)
        m_profileController->setProfileComboLastView(viewName);
}

void OxmConvertTaskHandler::connectToProfile(QObject *combo, QObject *panel)
{
    if (!m_taskView) {
        OXM_LOG_POINT();
        return;
    }
    if (combo) {
        // The host's combo is known by its signal only; the slot itself is connected, so that it sees its sender.
        if (!m_profileController
            || !connect(combo, SIGNAL(currentProfileChanged(QString, QString)), m_profileController,
                        SLOT(setCurrentProfile(QString, QString))))
            OXM_LOG_POINT();
    } else {
        // A missing combo is logged but does not stop the panel from being connected below.
        OXM_LOG_POINT();
    }
    if (!panel) {
        OXM_LOG_POINT();
        return;
    }
    // The panel fills a profile value before the request returns: every object lives on this thread.
    const char *fillProfile = "getProfileData(OxmProfileData&,bool)";
    // These signatures must match the panel's slots in type names and order; a difference shows up
    // only at run time, as a log entry and a missing connection.
    const char *showProfiles = "putProfileData(QList<OxmProfileData*>)";
    const char *takeName = "slotFileRenamed(QString)";
    connectToHost(m_editController,
                  QMetaMethod::fromSignal(qOverload<OxmProfileData &, bool>(&EditController::getProfileData)), panel,
                  fillProfile);
    connectToHost(ConvertController::instance(),
                  QMetaMethod::fromSignal(qOverload<OxmProfileData &, bool>(&ConvertController::getProfileData)), panel,
                  fillProfile);
    // A sent list and a changed profile end in the same slot, so the panel takes both in the same
    // way.
    connectToHost(m_profileController, QMetaMethod::fromSignal(&ProfileController::putProfileData), panel,
                  showProfiles);
    connectToHost(m_profileController, QMetaMethod::fromSignal(&ProfileController::profileChanged), panel,
                  showProfiles);
    connectToHost(m_profileController, QMetaMethod::fromSignal(&ProfileController::panelReadOnlyChanged), panel,
                  "setReadOnly(bool)");
    // A task can be renamed in the view or through the edit controller, and the panel has to hear
    // of both.
    connectToHost(m_taskView, QMetaMethod::fromSignal(&OxmTaskItemView::itemRenamed), panel, takeName);
    connectToHost(m_editController, QMetaMethod::fromSignal(&EditController::itemRenamed), panel, takeName);
}

void OxmConvertTaskHandler::profileDataChanged(const QString &, const QVariant &) {}

// --- Preview ---

void OxmConvertTaskHandler::InitPlayerMgr(OxMediaPlayer *player, OxMediaPlayer **second, bool sourceOnly)
{
    // One manager for the handler's lifetime: a second call is logged and changes nothing, so its
    // players are not taken over.
    if (m_playerMgr) {
        OXM_LOG_POINT();
        return;
    }
    // Logged only; the manager is still made, with a null model.
    if (!m_sourceModel)
        OXM_LOG_POINT();
    m_playerMgr = std::make_unique<OxmPlayerMgr>(m_taskView, m_sourceModel, nullptr, sourceOnly);
    OxmPlayerMgr *manager = m_playerMgr.get();
    manager->setPersistentPlayer(player, second);
    // A change of the selection and a change of the player's profile both lead to the same reset.
    if (m_taskView)
        connect(m_taskView, &OxmTaskItemView::selectionItemChanged, manager, &OxmPlayerMgr::slotResetPersistentPlayer);
    if (m_profileController)
        connect(m_profileController, &ProfileController::playerProfileShouldChanged, manager,
                &OxmPlayerMgr::slotResetPersistentPlayer);
    // Qt drops these connections when either side is destroyed, so the manager can go before the
    // edit controller or after it.
    if (m_editController) {
        connect(m_editController, &EditController::outParamChanged, manager, &OxmPlayerMgr::changeOutParam);
        connect(m_editController, &EditController::id3CoverChanged, manager, &OxmPlayerMgr::changeID3Cover);
        connect(m_editController, &EditController::effectChanged, manager, &OxmPlayerMgr::slotEffectChanged);
        connect(m_editController, &EditController::nameChanged, manager, &OxmPlayerMgr::changeName);
    }
}

// --- Language and profiles of the selection ---

void OxmConvertTaskHandler::retranslate()
{
    if (m_taskView)
        m_taskView->retranslate();
    else
        OXM_LOG_POINT();
    // Runs without a view too, then with an empty selection.
    refreshInputFrame(selectedTasks(), false);
    if (m_profileController)
        m_profileController->retranslate();
}

// The pointers lead into the selected tasks' own data, not to copies: writing through them changes
// the tasks, and they must not be kept longer than that data. A task without data is left out, so
// positions in this list need not match those of selectedTasks.
QList<OxmProfileData *> OxmConvertTaskHandler::dataList() const
{
    QList<OxmProfileData *> profiles;
    for (OxmTaskItem *task : selectedTasks()) {
        if (OxmTaskItemData *data = task->itemData())
            profiles.append(&data->profile());
    }
    return profiles;
}

// --- The input panel and the windows ---

OxmInputFrame *OxmConvertTaskHandler::createInputFrame(QWidget *parent)
{
    // The flag decides, not the pointer, so there is never a second panel: a further call ignores
    // its parent, logs and returns the panel already held, whether made here or adopted.
    if (m_inputFrameTaken) {
        OXM_LOG_POINT();
        return m_inputFrame;
    }
    m_inputFrameTaken = true;
    m_inputFrame = new OxmInputFrame(parent);
    m_inputFrame->setObjectName(QStringLiteral("oxm_input_frame"));
    return m_inputFrame;
}

void OxmConvertTaskHandler::setInputFrame(OxmInputFrame *frame)
{
    // A panel that was made or adopted cannot be replaced, nor taken away by passing null.
    if (m_inputFrameTaken) {
        OXM_LOG_POINT();
        return;
    }
    // Adopting no panel leaves the place free for one made later.
    m_inputFrame = frame;
    m_inputFrameTaken = frame != nullptr;
}

void OxmConvertTaskHandler::popTaskLogWindow(QWidget *parent, bool visible)
{
    // The first call makes the window even if it is to stay hidden, and fixes its parent; later
    // calls only show or hide it. The logger connection is also made just this once, with the view
    // of that moment.
    if (!m_logWindowMade) {
        m_logWindowMade = true;
        m_logWindow = new OxmTaskLogWindow(parent);
        connect(m_logWindow, &OxmTaskLogWindow::windowClosed, this, &OxmConvertTaskHandler::on_taskLogWindowClosed);
        if (m_taskView)
            connect(m_taskView, &OxmTaskItemView::currentLoggerChanged, m_logWindow,
                    &OxmTaskLogWindow::currentLoggerChanged);
    }
    // The flag above stays set, so a window that is gone is logged here and not made anew.
    if (!m_logWindow) {
        OXM_LOG_POINT();
        return;
    }
    m_logWindow->setVisible(visible);
}

void OxmConvertTaskHandler::popTaskInfoWindow(QWidget *parent, bool visible, bool dvd)
{
    if (!m_infoWindowMade) {
        m_infoWindowMade = true;
        // The kind of window is settled by the first call; the dvd argument of later calls has no
        // effect.
        m_infoWindow =
            new OxmTaskInfoWindow(parent, dvd ? OxmTaskInfoWindow::OwnOutput : OxmTaskInfoWindow::SourceOnly);
        m_infoWindow->setModel(m_sourceModel);
        // The column is looked up by its key, since its number depends on the columns the model
        // was set up with.
        m_infoWindow->setModelColumn(ColumnManager::instance(m_sourceModel)->keyColumn(ColumnKey::Name));
        if (m_taskView)
            connect(m_taskView,
                    qOverload<const QModelIndex &, const QModelIndex &>(&OxmTaskItemView::currentItemChanged),
                    m_infoWindow, &OxmTaskInfoWindow::setCurrentItem);
        // The view's change goes straight to the window, while the profile controller's takes the
        // way through the timer, where several in a row end in one update.
        if (m_profileController)
            connect(m_profileController, &ProfileController::currentItemChanged, this,
                    &OxmConvertTaskHandler::queueInfoWindowItem);
        connect(m_infoWindow, &OxmTaskInfoWindow::windowClosed, this, &OxmConvertTaskHandler::on_infoWindowClosed);
    }
    if (!m_infoWindow) {
        OXM_LOG_POINT();
        return;
    }
    m_infoWindow->setVisible(visible);
}

bool OxmConvertTaskHandler::isLogWindowVisible() const
{
    return m_logWindow && m_logWindow->isVisible();
}

bool OxmConvertTaskHandler::isInfoWindowVisible() const
{
    return m_infoWindow && m_infoWindow->isVisible();
}

void OxmConvertTaskHandler::saveQuitState()
{
    if (m_logWindow) {
        // Visibility is stored before the close, which hides the window and would make the stored
        // value false every time. For a window that was never made nothing is written, and the
        // earlier setting remains.
        OxPref::setValue(HandlerPref::LogWindowVisible, m_logWindow->isVisible(), false);
        m_logWindow->close();
    }
    if (m_infoWindow) {
        OxPref::setValue(HandlerPref::InfoWindowVisible, m_infoWindow->isVisible(), false);
        m_infoWindow->close();
    }
}

void OxmConvertTaskHandler::refreshForViewType(bool large)
{
    // View and model are switched separately, so a missing one does not keep the other from
    // changing.
    if (m_taskView)
        m_taskView->refreshForViewType(large);
    if (m_sourceModel)
        m_sourceModel->setLargeImage(large);
}

void OxmConvertTaskHandler::on_taskLogWindowClosed()
{
    emit taskLogWindowClosed();
}

void OxmConvertTaskHandler::on_infoWindowClosed()
{
    emit infoWindowClosed();
}

void OxmConvertTaskHandler::updateInfoWindow(const QModelIndex &index)
{
    if (m_infoWindow)
        m_infoWindow->setCurrentItem(index);
}

void OxmConvertTaskHandler::updateDvdInfoWindow()
{
    if (!m_infoWindow)
        return;
    const OxmTaskItem *shown = m_infoWindow->currentItem();
    // The window may still hold a task that has left the model, so the pointer is looked up there
    // before itemType reads through it.
    if (!shown || !OxmTaskItemAssist::isItemExist(m_sourceModel, shown))
        return;
    // Only a disc, a title or a chapter has DVD information to renew; for other tasks the window
    // is left as it is.
    switch (shown->itemType()) {
    case ItemDefines::DvdDisc:
    case ItemDefines::Title:
    case ItemDefines::Chapter:
        m_infoWindow->refresh();
        break;
    default:
        break;
    }
}

void OxmConvertTaskHandler::queueInfoWindowItem(const QModelIndex &current)
{
    m_queuedInfoItem = current;
    // Starting a running timer begins it again, so of three changes in a row only the last index
    // is shown, once.
    m_infoItemTimer.start();
}

// A row removed before the timer fired is not shown: its persistent index has become invalid.
void OxmConvertTaskHandler::showQueuedInfoWindowItem()
{
    if (m_infoWindow && m_queuedInfoItem.isValid())
        m_infoWindow->setCurrentItem(m_queuedInfoItem);
}
