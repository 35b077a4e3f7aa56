#include "handler/oxmconverttaskhandler.h"

#include "controllers/editcontroller.h"
#include "controllers/loadcontroller.h"
#include "conversion/convertcontroller.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/writelog.h"
#include "view/oxmtaskitemview.h"

OxmConvertTaskHandler::OxmConvertTaskHandler(OxmTaskItemView *view, bool useProxy, bool columnGroups,
                                             const QStringList &columnKeys)
    : QObject(nullptr), m_taskView(view), m_sourceModel(new OxmTaskItemModel(nullptr))
{
    if (useProxy)
        m_proxyModel = new OxmTaskItemProxyModel(nullptr);
    initModel(columnGroups, columnKeys);
    if (m_taskView)
        initView();
}

// The models belong to the host, which deletes them after the view; the preview manager is the only object the
// handler owns, and it comes with a later set-up call.
OxmConvertTaskHandler::~OxmConvertTaskHandler() = default;

void OxmConvertTaskHandler::initModel(bool columnGroups, const QStringList &columnKeys)
{
    if (m_proxyModel) {
        m_proxyModel->setSourceModel(m_sourceModel);
        m_sourceModel->setProxyModel(m_proxyModel);
    }
    m_sourceModel->initColumns(columnGroups, columnKeys);
}

void OxmConvertTaskHandler::initView()
{
    if (m_proxyModel) {
        m_taskView->setModel(m_proxyModel);
        m_proxyModel->setView(m_taskView);
    } else {
        m_taskView->setModel(m_sourceModel);
    }

    // The controllers live as children of the view and go with it.
    m_loadController = new LoadController(m_taskView, m_sourceModel, m_taskView);
    m_editController = new EditController(m_sourceModel, m_taskView);

    ConvertController *scheduler = ConvertController::instance();
    scheduler->init(m_sourceModel, m_taskView);

    // The view fits its name column to a new task before the edit controller hides it as invalid.
    connect(m_loadController, &LoadController::ipFinished, m_taskView, &OxmTaskItemView::slotIpFinished);
    connect(m_loadController, &LoadController::ipFinished, m_editController, &EditController::slotIpFinished);
    connect(m_loadController, &LoadController::loadingFinished, scheduler, &ConvertController::on_loadingFinished);
    connect(m_taskView, &OxmTaskItemView::dragAddJointItems, m_editController, &EditController::slotDragAddJointItems);
    connect(m_taskView, &OxmTaskItemView::dragMoveItems, m_editController, &EditController::slotMoveItems);
    connect(m_taskView, &OxmTaskItemView::checkAllChanged, m_editController, &EditController::slotCheckAllChanged);
}

void OxmConvertTaskHandler::setModel(OxmTaskItemModel *model, OxmTaskItemProxyModel *proxy)
{
    if (!model) {
        OXM_LOG_POINT();
        return;
    }
    m_sourceModel = model;
    m_proxyModel = proxy;
    initModel(true, {});
}

void OxmConvertTaskHandler::setProfileManager(OxProfileManager *manager)
{
    m_sourceModel->setProfileManager(manager);
    // The profile controller, which also takes the manager, comes with the editing of profiles.
    if (!m_profileController)
        OXM_LOG_POINT();
}

void OxmConvertTaskHandler::profileDataChanged(const QString &, const QVariant &) {}
