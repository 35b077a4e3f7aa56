/*
 * Ties the controller to its task model and view: the constructor makes the connections, and the
 * setters store what the in-place combo is later built from.
 */
#include "controllers/profilecontroller.h"

#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/oxprofilemodel.h"
#include "view/oxmtaskitemview.h"

ProfileController::ProfileController(OxmTaskItemModel *model, OxmTaskItemView *view)
    : QObject(view), m_model(model), m_view(view)
{
    // The view can send these before initProfileColumn has made the combo, which is why the
    // combo's slots test for null first.
    connect(view, &OxmTaskItemView::clickTargetColumn, this, &ProfileController::on_clickTargetColumn);
    connect(view, &OxmTaskItemView::clickOtherColumn, this, &ProfileController::on_clickedOtherColumn);
    connect(view, &OxmTaskItemView::mouseMoveInTargetColumn, this, &ProfileController::on_mouseMoveInTargetColumn);
    connect(view, &OxmTaskItemView::mouseMoveOutTargetColumn, this, &ProfileController::on_mouseMoveOutTargetColumn);
    connect(view, &OxmTaskItemView::selectionNotified, this, &ProfileController::on_selectionNotified);
    // Statuses reach the view as data changes.
    connect(model, &QAbstractItemModel::dataChanged, this, &ProfileController::refreshPanelReadOnly);
}

// The combo is a child of the view and goes with it.
ProfileController::~ProfileController() = default;

OxmTaskItemProxyModel *ProfileController::proxyModel() const
{
    return qobject_cast<OxmTaskItemProxyModel *>(m_view->model());
}

void ProfileController::setProfileManager(OxProfileManager *manager)
{
    m_profileManager = manager;
}

// Only stores the pointer. initProfileColumn passes it to the combo, so a model set afterwards
// does not reach a combo that already exists.
void ProfileController::setProfileModel(OxProfileModel *model)
{
    m_profileModel = model;
}
