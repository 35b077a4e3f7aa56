// The input panel under the list (audio track, subtitle and DVD angle of the selected tasks), the log and
// information windows, and the commands that add files to the selected tasks or open their DVD settings.

#include "editmenus.h"
#include "hostsession.h"
#include "mainwindow.h"

#include "controllers/editcontroller.h"
#include "controllers/profilecontroller.h"
#include "conversion/convertcontroller.h"
#include "framework/oxpref.h"
#include "handler/handlerkeys.h"
#include "handler/inputrows.h"
#include "handler/oxmcheckcombobox.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxminputframe.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmglobal.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxprofilepropertypanel.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

// The combos share the bar's width: the audio choice, which may hold several combos, takes the largest part.
constexpr int AudioStretch = 3;
constexpr int SubtitleStretch = 2;
constexpr int AngleStretch = 1;
// How often a refill held back by an open popup looks again.
constexpr int OpenPopupRetryMs = 100;

// Whether the user is choosing in one of the bar's single-choice combos, whose popup a refill would close. The
// multi-check combo keeps its popup open across a refill, which shows the marks of each toggle at once.
bool singleChoicePopupOpen(const QWidget *bar)
{
    const QList<QComboBox *> combos = bar->findChildren<QComboBox *>();
    return std::any_of(combos.cbegin(), combos.cend(), [](const QComboBox *combo) {
        return !qobject_cast<const OxmCheckComboBox *>(combo) && combo->view()->isVisible();
    });
}

QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

QWidget *MainWindow::createInputPanel()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("inputBar"));
    m_audioFrame = new QFrame(bar);
    m_audioFrame->setObjectName(QStringLiteral("audioFrame"));
    m_subtitleCombo = new QComboBox(bar);
    m_subtitleCombo->setObjectName(QStringLiteral("subtitleCombo"));
    m_angleCombo = new QComboBox(bar);
    m_angleCombo->setObjectName(QStringLiteral("angleCombo"));

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(buddyLabel(tr("A&udio:"), m_audioFrame, bar));
    layout->addWidget(m_audioFrame, AudioStretch);
    layout->addSpacing(12);
    layout->addWidget(buddyLabel(tr("S&ubtitle:"), m_subtitleCombo, bar));
    layout->addWidget(m_subtitleCombo, SubtitleStretch);
    layout->addSpacing(12);
    layout->addWidget(buddyLabel(tr("An&gle:"), m_angleCombo, bar));
    layout->addWidget(m_angleCombo, AngleStretch);

    OxmInputFrame *panel = m_session.handler()->createInputFrame(this);
    // The panel only drives the combos laid out here; its own frame is empty.
    panel->hide();
    panel->setChildren(m_audioFrame, m_subtitleCombo, m_angleCombo);
    connect(panel, &OxmInputFrame::inputParamChanged, this, &MainWindow::onInputPicked);
    connect(panel, &OxmInputFrame::inputParamCheckStateChanged, this, &MainWindow::onCheckedTracksChanged);

    m_inputRefreshTimer.setSingleShot(true);
    connect(&m_inputRefreshTimer, &QTimer::timeout, this, [this, bar] {
        // As another task of a batch starts or ends, a refill would close the popup under the pointer: it waits
        // until the user has picked.
        if (singleChoicePopupOpen(bar)) {
            m_inputRefreshTimer.start(OpenPopupRetryMs);
            return;
        }
        if (OxmConvertTaskHandler *handler = m_session.handler())
            handler->refreshSelectItems();
    });
    return bar;
}

void MainWindow::createToolWindows()
{
    OxmConvertTaskHandler *handler = m_session.handler();
    const bool logVisible = OxPref::value(HandlerPref::LogWindowVisible, false).toBool();
    const bool infoVisible = OxPref::value(HandlerPref::InfoWindowVisible, false).toBool();
    handler->popTaskLogWindow(this, logVisible);
    handler->popTaskInfoWindow(this, infoVisible, ConvertTaskProductInfo::instance()->isDVDRipper());

    m_logWindowAction = new QAction(tr("Task &Log"), this);
    m_logWindowAction->setStatusTip(tr("Show the log of the current task"));
    m_infoWindowAction = new QAction(tr("Task &Information"), this);
    m_infoWindowAction->setStatusTip(tr("Show the information of the current task"));
    for (QAction *action : {m_logWindowAction, m_infoWindowAction})
        action->setCheckable(true);
    m_logWindowAction->setChecked(handler->isLogWindowVisible());
    m_infoWindowAction->setChecked(handler->isInfoWindowVisible());
    connect(m_logWindowAction, &QAction::toggled, this, [this](bool on) {
        if (OxmConvertTaskHandler *handler = m_session.handler())
            handler->popTaskLogWindow(this, on);
    });
    connect(m_infoWindowAction, &QAction::toggled, this, [this](bool on) {
        if (OxmConvertTaskHandler *handler = m_session.handler())
            handler->popTaskInfoWindow(this, on, ConvertTaskProductInfo::instance()->isDVDRipper());
    });
    // A window the user closed unchecks its action; the action need not hide it again.
    connect(handler, &OxmConvertTaskHandler::taskLogWindowClosed, m_logWindowAction, [this] {
        const QSignalBlocker quiet(m_logWindowAction);
        m_logWindowAction->setChecked(false);
    });
    connect(handler, &OxmConvertTaskHandler::infoWindowClosed, m_infoWindowAction, [this] {
        const QSignalBlocker quiet(m_infoWindowAction);
        m_infoWindowAction->setChecked(false);
    });
}

void MainWindow::createInputActions()
{
    m_addSubtitleAction = new QAction(tr("Add Subtitle File..."), this);
    m_addSubtitleAction->setStatusTip(tr("Add a subtitle file to the selected tasks"));
    connect(m_addSubtitleAction, &QAction::triggered, this, &MainWindow::addSubtitleFile);
    m_addAudioAction = new QAction(tr("Add Audio File..."), this);
    m_addAudioAction->setStatusTip(tr("Add an audio file to the selected tasks as their sound"));
    connect(m_addAudioAction, &QAction::triggered, this, &MainWindow::addAudioFile);
    m_dvdSettingsAction = new QAction(tr("DVD Settings..."), this);
    m_dvdSettingsAction->setStatusTip(tr("Change how the current DVD title is read"));
    connect(m_dvdSettingsAction, &QAction::triggered, this, &MainWindow::showDvdSettings);

    QMenu *tracks = menuBar()->addMenu(tr("&Tracks"));
    tracks->addAction(m_addSubtitleAction);
    tracks->addAction(m_addAudioAction);
    tracks->addSeparator();
    tracks->addAction(m_dvdSettingsAction);
    // The windows join the view type in the View menu.
    for (QObject *owner : m_largePictures->associatedObjects()) {
        if (auto *view = qobject_cast<QMenu *>(owner)) {
            view->addSeparator();
            view->addAction(m_logWindowAction);
            view->addAction(m_infoWindowAction);
        }
    }

    OxmTaskItemView *view = m_session.view();
    connect(view, qOverload<const QModelIndex &, const QModelIndex &>(&OxmTaskItemView::currentItemChanged), this,
            &MainWindow::updateTrackActions);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::updateTrackActions);
    connect(view->model(), &QAbstractItemModel::rowsRemoved, this, &MainWindow::updateTrackActions);
    updateTrackActions();
}

void MainWindow::connectInputRefresh()
{
    OxmConvertTaskHandler *handler = m_session.handler();
    ConvertController *scheduler = ConvertController::instance();
    connect(m_session.view(), &OxmTaskItemView::selectionItemChanged, this, &MainWindow::scheduleInputRefresh);
    connect(handler->profileController(), &ProfileController::playerProfileShouldChanged, this,
            &MainWindow::scheduleInputRefresh);
    connect(handler->editController(), &EditController::effectChanged, this, &MainWindow::scheduleInputRefresh);
    connect(scheduler, &ConvertController::tpStarted, this, &MainWindow::scheduleInputRefresh);
    connect(scheduler, qOverload<OxmTaskItem *>(&ConvertController::tpFinished), this,
            &MainWindow::scheduleInputRefresh);
    // The first show: the timer fires once the window is up.
    scheduleInputRefresh();
}

void MainWindow::scheduleInputRefresh()
{
    m_inputRefreshTimer.start(0);
}

void MainWindow::onInputPicked(const QString &name, int row)
{
    OxmConvertTaskHandler *handler = m_session.handler();
    if (!handler)
        return;
    // "Customize..." is the window's own: it opens the editor of the task's sound or of its subtitle's style.
    const OxmInputFrame *panel = handler->inputFrame();
    if (panel && panel->pickedRowKey(name, row) == InputRow::UserDefine) {
        if (name == InputRow::SubtitleChoice)
            m_editMenus->editSubtitleStyle();
        else
            m_editMenus->editSound();
        return;
    }
    handler->dvdInputParamChanged(name, row);
    m_profilePanel->putProfileData(handler->dataList());
}

void MainWindow::onCheckedTracksChanged(const QString &name, const QStringList &items)
{
    OxmConvertTaskHandler *handler = m_session.handler();
    if (!handler)
        return;
    handler->dvdInputParamCheckStateChanged(name, items);
    m_profilePanel->putProfileData(handler->dataList());
    if (items.isEmpty())
        scheduleInputRefresh();
}

void MainWindow::addSubtitleFile()
{
    OxmConvertTaskHandler *handler = m_session.handler();
    handler->addSubtitleForSelection();
    if (OxmPlayerMgr *previews = handler->playerMgr())
        previews->changeAudioAndSubtitle();
}

void MainWindow::addAudioFile()
{
    OxmConvertTaskHandler *handler = m_session.handler();
    handler->addAudioForSelection();
    if (OxmPlayerMgr *previews = handler->playerMgr())
        previews->changeAudioAndSubtitle();
    m_profilePanel->putProfileData(handler->dataList());
}

// The current row's task, when it is read from a DVD.
OxmTaskItem *MainWindow::currentDvdTask() const
{
    const QModelIndex current = m_session.view()->currentIndex();
    if (!current.isValid())
        return nullptr;
    OxmTaskItem *task = m_session.model()->getItem(current);
    ItemDefines::ITEM_TYPE kind = ItemDefines::UnknownFile;
    return task->isDVDSource(kind) ? task : nullptr;
}

void MainWindow::updateTrackActions()
{
    // Without a selection the file would be asked for and given to no task.
    const bool selected = m_session.view()->selectionModel()->hasSelection();
    m_addSubtitleAction->setEnabled(selected);
    m_addAudioAction->setEnabled(selected);
    m_dvdSettingsAction->setEnabled(currentDvdTask() != nullptr);
}

void MainWindow::showDvdSettings()
{
    if (OxmTaskItem *task = currentDvdTask())
        m_session.handler()->popDVDSetting(task, this);
}
