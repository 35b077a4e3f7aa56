// Temporary empty definitions of this wave's operations; each developer deletes what they build.
#include "conversion/convertcontroller.h"
#include "conversion/oxmdecodedeterminethread.h"
#include "conversion/oxmdesterrordialog.h"
#include "conversion/todevicemanger.h"

#include <QAbstractItemView>

// --- ConvertController: state, wiring and settings ---
ConvertController *ConvertController::instance()
{
    static ConvertController *controller = new ConvertController;
    return controller;
}
ConvertController::ConvertController() {}
ConvertController::~ConvertController() {}
void ConvertController::init(OxmTaskItemModel *, QAbstractItemView *) {}
void ConvertController::connectTpSignals(OxmTaskItem *) {}
OxmTaskItemProxyModel *ConvertController::proxyModel() const { return nullptr; }
void ConvertController::resetState() {}
void ConvertController::slotUpdateMaxTpCount(int) {}
void ConvertController::on_loadingFinished() {}
int ConvertController::freeSlots() const { return 0; }
void ConvertController::scheduleSelectionRecount() {}

// --- events ---
void ConvertController::forgetItem(OxmTaskItem *) {}
void ConvertController::runTakenOver(OxmTaskItem *, OxmTaskItem *) {}
void ConvertController::on_tpStarted(OxmTaskItem *) {}
void ConvertController::on_tpFinished(OxmTaskItem *) {}
void ConvertController::on_tpPaused(OxmTaskItem *) {}
void ConvertController::on_tpResumed(OxmTaskItem *) {}
void ConvertController::on_abortWaitingItem(OxmTaskItem *) {}
void ConvertController::slottpDecodeDetermineAbort(OxmTaskItem *) {}
void ConvertController::on_statusChanged(OxmTaskItem *, Oxm::TaskStatus, Oxm::TaskStatus) {}
void ConvertController::slotTpFinished(OxmTaskItem *) {}
void ConvertController::on_transferFinished(OxmTaskItem *, int) {}
void ConvertController::on_tpItemStarted(OxmTaskItem *) {}

// --- start ---
bool ConvertController::startTp() { return false; }
bool ConvertController::startSelectedTasks() { return false; }
void ConvertController::startTpM(const QModelIndex &) {}
void ConvertController::slotShowError(OxmTaskItem *, int, const QString &) {}

// --- progress ---
double ConvertController::tpProgress() const { return 0; }
qint64 ConvertController::tpRemainTime() const { return 0; }
QString ConvertController::tpProgressText(bool) const { return {}; }
void ConvertController::on_tpInfoChanged(OxmTaskItem *) {}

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

// --- profile log ---
void ConvertController::beforeTpStart(OxmTaskItem *) {}
void ConvertController::on_beforeTpStart(OxmTaskItem *) {}
void ConvertController::slotBeforeTpStart(OxmTaskItem *) {}

// --- argument tests ---
void ConvertController::testTpDefaultArgs() {}
void ConvertController::on_testMultiProfile() {}
void ConvertController::on_testTpUseAVS() {}
void ConvertController::on_testTpCreateAVS() {}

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

// --- OxmDestErrorDialog ---
OxmDestErrorDialog::OxmDestErrorDialog(OxmTaskItemModel *, QWidget *parent) : OxDialog(parent) {}
OxmDestErrorDialog::~OxmDestErrorDialog() {}
void OxmDestErrorDialog::clearItems() {}
void OxmDestErrorDialog::addItem(OxmTaskItem *, int, QString) {}
void OxmDestErrorDialog::removeItem(OxmTaskItem *) {}

// --- OxmDecodeDetermineThread ---
OxmDecodeDetermineThread::OxmDecodeDetermineThread(OxmTaskItem *item) : QThread(nullptr), m_item(item) {}

OxmDecodeDetermineThread::~OxmDecodeDetermineThread() = default;

QString OxmDecodeDetermineThread::determineDecodeFormat(const OxmTaskItem *, bool)
{
    return {};
}

void OxmDecodeDetermineThread::run() {}

