// The slots of the editing and profile controllers, which the meta-objects reach; each moves to the file of its
// concern as that is built, and this section goes with the last of them.
#include "controllers/editcontroller.h"
#include "controllers/profilecontroller.h"

void EditController::slotPropertyValueChanged(OxProperty *) {}

void EditController::slotProfileReplaced(const QString &, const QString &, const QString &) {}

void EditController::applyCurrentProfileToAllItem() {}

void EditController::slotGPUAccelerationStateChanged() {}
