// Temporary empty definitions of this wave's operations; each developer deletes what they build.
#include "conversion/convertcontroller.h"
#include "conversion/oxmdecodedeterminethread.h"
#include "conversion/oxmdesterrordialog.h"
#include "conversion/todevicemanger.h"
#include "items/oxmtaskitemproxymodel.h"

#include <QAbstractItemView>

// --- queries ---
OxmTaskItemModel *ConvertController::sourceModel() const { return nullptr; }
bool ConvertController::hasUsingGPUItem() const { return false; }
bool ConvertController::hasCheckedTransferingItem() const { return false; }
bool ConvertController::hasTransferingItem() const { return false; }
bool ConvertController::isCheckedItemWorking() const { return false; }
bool ConvertController::hasWorkingItem() const { return false; }
int ConvertController::sessionItemCount() const { return 0; }
bool ConvertController::isWorking() const { return false; }
bool ConvertController::hasSomeWorking() const { return false; }
void ConvertController::checkedStatus(bool &, bool &, bool &, bool &, bool &) const {}
void ConvertController::refreshSelectedItemCount() {}
void ConvertController::noteSessionStatus(OxmTaskItem *, Oxm::TaskStatus) {}

// --- stop ---
void ConvertController::pauseTp() {}
void ConvertController::pauseSelectedTasks() {}
void ConvertController::stopSelectedTasks(bool) {}
bool ConvertController::stopAllTask(bool, bool, bool, int) { return true; }
bool ConvertController::stopCheckedTask(bool, bool, bool, int) { return true; }
bool ConvertController::showStopQuestion(bool, bool) { return false; }
void ConvertController::waitForFinish(QList<OxmTaskItem *> &, int) {}

// --- disc and priority ---
bool ConvertController::hasConvertingItemInDisc(const OxmTaskItem *) { return false; }
bool ConvertController::hasConvertingItemInDisc(const QString &) { return false; }
void ConvertController::setProcessPriority(int) {}
void ConvertController::setTaskItemPriority(OxmTaskItem *) {}
void ConvertController::beginDiscFill() {}
void ConvertController::noteDiscTaskStarted(const OxmTaskItem *) {}
void ConvertController::endDiscFill() {}

// --- ToDeviceManger ---
ToDeviceManger *ToDeviceManger::instance()
{
    static ToDeviceManger *worker = new ToDeviceManger;
    return worker;
}
ToDeviceManger::ToDeviceManger() {}
ToDeviceManger::~ToDeviceManger() {}
void ToDeviceManger::addItem(OxmTaskItem *) {}
void ToDeviceManger::forgetItem(OxmTaskItem *) {}
void ToDeviceManger::quitTransfering() {}
void ToDeviceManger::requestStop() {}
void ToDeviceManger::run() {}

// --- OxmTaskItemProxyModel ---
OxmTaskItemProxyModel::OxmTaskItemProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}
OxmTaskItemProxyModel::~OxmTaskItemProxyModel() {}
void OxmTaskItemProxyModel::setView(const QTreeView *) {}
bool OxmTaskItemProxyModel::lessThan(const QModelIndex &, const QModelIndex &) const { return false; }

// --- OxmDecodeDetermineThread ---
OxmDecodeDetermineThread::OxmDecodeDetermineThread(OxmTaskItem *item) : QThread(nullptr), m_item(item) {}

OxmDecodeDetermineThread::~OxmDecodeDetermineThread() = default;

QString OxmDecodeDetermineThread::determineDecodeFormat(const OxmTaskItem *, bool)
{
    return {};
}

void OxmDecodeDetermineThread::run() {}

