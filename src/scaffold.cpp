// Temporary empty definitions of this wave's operations; each developer deletes what they build.
#include "conversion/convertcontroller.h"
#include "conversion/oxmdesterrordialog.h"
#include "conversion/todevicemanger.h"
#include "items/oxmtaskitemproxymodel.h"

#include <QAbstractItemView>

// --- profile log ---
void ConvertController::beforeTpStart(OxmTaskItem *) {}
void ConvertController::on_beforeTpStart(OxmTaskItem *) {}
void ConvertController::slotBeforeTpStart(OxmTaskItem *) {}

// --- argument tests ---
void ConvertController::testTpDefaultArgs() {}
void ConvertController::on_testMultiProfile() {}
void ConvertController::on_testTpUseAVS() {}
void ConvertController::on_testTpCreateAVS() {}

// --- OxmDestErrorDialog ---
OxmDestErrorDialog::OxmDestErrorDialog(OxmTaskItemModel *, QWidget *parent) : OxDialog(parent) {}
OxmDestErrorDialog::~OxmDestErrorDialog() {}
void OxmDestErrorDialog::clearItems() {}
void OxmDestErrorDialog::addItem(OxmTaskItem *, int, QString) {}
void OxmDestErrorDialog::removeItem(OxmTaskItem *) {}

// --- OxmTaskItemProxyModel ---
OxmTaskItemProxyModel::OxmTaskItemProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}
OxmTaskItemProxyModel::~OxmTaskItemProxyModel() {}
void OxmTaskItemProxyModel::setView(const QTreeView *) {}
bool OxmTaskItemProxyModel::lessThan(const QModelIndex &, const QModelIndex &) const { return false; }
