// The slots of the editing and profile controllers, which the meta-objects reach; each moves to the file of its
// concern as that is built, and this section goes with the last of them.
#include "controllers/editcontroller.h"
#include "controllers/profilecontroller.h"

EditController::~EditController() = default;

void EditController::slotPropertyValueChanged(OxProperty *) {}

void EditController::slotProfileReplaced(const QString &, const QString &, const QString &) {}

void EditController::slotIpFinished(OxmTaskItem *) {}

void EditController::on_checkInvert() {}

void EditController::slotDragAddJointItems(QModelIndex, QModelIndexList) {}

void EditController::slotMoveItems(QModelIndex, QModelIndexList, int &position)
{
    position = -1;
}

void EditController::slotCheckAllChanged(int) {}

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

// The preview manager, the cover panel and the cover picker link as neutral bodies until each concern lands.
#include "handler/oxmconverttaskhandler.h"
#include "items/oxmtaskitemmodel.h"
#include "player/oxmediaplayer.h"
#include "view/oxmcoverpicker.h"
#include "view/oxmdvdcoverframe.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

void OxmConvertTaskHandler::InitPlayerMgr(OxMediaPlayer *, OxMediaPlayer **, bool) {}

OxmPlayerMgr::OxmPlayerMgr(OxmTaskItemView *view, OxmTaskItemModel *model, QObject *parent, bool sourceOnly)
    : QObject(parent), m_view(view), m_model(model), m_sourceOnly(sourceOnly)
{}

OxmPlayerMgr::~OxmPlayerMgr() = default;

void OxmPlayerMgr::slotResetPersistentPlayer() {}

void OxmPlayerMgr::slotViewDoubleClicked(QModelIndex) {}

void OxmPlayerMgr::slotUrlOpend() {}

void OxmPlayerMgr::slotEffectChanged(const OxmTaskItem *) {}

void OxmPlayerMgr::changeOutParam() {}

void OxmPlayerMgr::changeID3Cover() {}

void OxmPlayerMgr::changeName(const OxmTaskItem *) {}

void OxmPlayerMgr::slotpreviewTypeChanged(int) {}

OxElidLabel::OxElidLabel() = default;

void OxElidLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
}

QString OxmCoverFrame::_defaultCover;

OxmCoverFrame::OxmCoverFrame(QWidget *parent) : OxWidget(parent) {}

void OxmCoverFrame::retranslate() {}

void OxmCoverFrame::on_showdetails()
{
    emit showDetailes();
}

OxmCoverPicker::OxmCoverPicker(const QStringList &files, QObject *parent) : QThread(parent), m_files(files) {}

OxmCoverPicker::~OxmCoverPicker() = default;

void OxmCoverPicker::run() {}
