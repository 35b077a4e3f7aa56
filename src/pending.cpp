// The slots of the editing and profile controllers, which the meta-objects reach; each moves to the file of its
// concern as that is built, and this section goes with the last of them.
#include "controllers/editcontroller.h"
#include "controllers/profilecontroller.h"

void EditController::slotPropertyValueChanged(OxProperty *) {}

void EditController::slotProfileReplaced(const QString &, const QString &, const QString &) {}

void EditController::slotDragAddJointItems(QModelIndex, QModelIndexList) {}

void EditController::slotMoveItems(QModelIndex, QModelIndexList, int &position)
{
    position = -1;
}

void EditController::applyCurrentProfileToAllItem() {}

void EditController::slotGPUAccelerationStateChanged() {}

ProfileController::~ProfileController() = default;

bool ProfileController::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}

void ProfileController::setCurrentProfile(const QString &, const QString &) {}

void ProfileController::on_clickTargetColumn(QRect, QModelIndex) {}

void ProfileController::on_clickedOtherColumn(QModelIndex) {}

void ProfileController::on_mouseMoveInTargetColumn(QRect, QModelIndex) {}

void ProfileController::on_mouseMoveOutTargetColumn() {}

void ProfileController::on_selectionNotified() {}
