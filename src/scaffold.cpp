// Temporary definitions while the task tree and the property store are being built. Whoever builds a function
// deletes its definition here; this file must be empty and gone before the work reaches main.

#include "conversion/convertcontroller.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"

#include <QIcon>

OxmTaskItem::OxmTaskItem(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent)
    : m_url(url), m_parentItem(parent), m_model(model)
{}

OxmTaskItem::~OxmTaskItem() {}

bool OxmTaskItem::m_useAVSlimitless = true;
int OxmTaskItem::m_maxEncodeThreadCount = 1;
int OxmTaskItem::m_maxDecodeThreadCount = 1;
int OxmTaskItem::m_DVDIdct = 1;
bool OxmTaskItem::m_showCmdParam = false;
bool OxmTaskItem::m_needAutoLoadSubtitle = true;
bool OxmTaskItem::m_needCreateIndex = true;
bool OxmTaskItem::m_needNamePrefixByParentItem = false;
int OxmTaskItem::m_swscaleFlags = 0;
const QString OxmTaskItem::script_OutputWidth;
const QString OxmTaskItem::script_OutputHeight;
const QString OxmTaskItem::script_2D_3D_half_swscale;
const QString OxmTaskItem::script_return;

OxmTaskItemModel::OxmTaskItemModel(QObject *parent) : QAbstractItemModel(parent) {}

OxmTaskItemModel::~OxmTaskItemModel() {}

ItemDefines::ITEM_TYPE OxmTaskItem::itemType() const
{
    return {};
}

ItemDefines::ITEM_TYPE OxmTaskItem::itemCipType() const
{
    return {};
}

ItemDefines::ITEM_TYPE OxmTaskItem::itemProfileType() const
{
    return {};
}

ItemDefines::ITEM_TYPE OxmTaskItem::itemDVDType() const
{
    return {};
}

bool OxmTaskItem::isConvertable() const
{
    return {};
}

bool OxmTaskItem::isValid() const
{
    return {};
}

QString OxmTaskItem::paramDescription(bool)
{
    return {};
}

QSize OxmTaskItem::getItemSize() const
{
    return {};
}

QString OxmTaskItem::itemTypeDescription()
{
    return {};
}

QString OxmTaskItem::name() const
{
    return {};
}

bool OxmTaskItem::isDVDRootNode() const
{
    return {};
}

bool OxmTaskItem::isAudioCD() const
{
    return {};
}

bool OxmTaskItem::isAudioCUE() const
{
    return {};
}

void OxmTaskItem::setAVInfo(const QString &, QMap<QString, QVariant> &, QVector<QMap<QString, QVariant>> &,
                            QVector<QMap<QString, QVariant>> &)
{}

bool OxmTaskItem::dbInfoRetrieved()
{
    return {};
}

void OxmTaskItem::restoreDVDInfo(bool) {}

bool OxmTaskItem::isImageNode() const
{
    return {};
}

bool OxmTaskItem::isJointRootNode() const
{
    return {};
}

int OxmTaskItem::childNumber() const
{
    return {};
}

bool OxmTaskItem::insertChild(int, OxmTaskItem *)
{
    return {};
}

bool OxmTaskItem::insertChildren(int, int, int, ItemDefines::ITEM_TYPE)
{
    return {};
}

bool OxmTaskItem::removeChildren(int, int)
{
    return {};
}

bool OxmTaskItem::takeAt(OxmTaskItem *)
{
    return {};
}

void OxmTaskItem::swapChild(int, int) {}

QList<OxmTaskItem *> OxmTaskItem::getAllChildren() const
{
    return {};
}

OxmTaskItem *OxmTaskItem::firstChild(ItemDefines::ITEM_TYPE) const
{
    return nullptr;
}

OxmTaskItem *OxmTaskItem::ancestor(ItemDefines::ITEM_TYPE) const
{
    return nullptr;
}

OxmTaskItem *OxmTaskItem::dvdRoot() const
{
    return nullptr;
}

OxmTaskItem *OxmTaskItem::Convertabledata_root() const
{
    return nullptr;
}

bool OxmTaskItem::isAncestorOf(const OxmTaskItem *) const
{
    return {};
}

bool OxmTaskItem::isRelationalWith(const OxmTaskItem *) const
{
    return {};
}

QModelIndex OxmTaskItem::modelIndex(int, const QModelIndex &) const
{
    return {};
}

QModelIndex OxmTaskItem::modelIndex(int) const
{
    return {};
}

int OxmTaskItem::columnCount() const
{
    return {};
}

QVariant OxmTaskItem::data(int) const
{
    return {};
}

bool OxmTaskItem::setData(int, const QVariant &)
{
    return {};
}

bool OxmTaskItem::insertColumns(int, int)
{
    return {};
}

bool OxmTaskItem::removeColumns(int, int)
{
    return {};
}

OxmTaskItem *OxmTaskItem::ori_item() const
{
    return nullptr;
}

bool OxmTaskItem::canPreview() const
{
    return {};
}

bool OxmTaskItem::canPreviewOutPut() const
{
    return {};
}

OxmTaskItem *OxmTaskItem::getPreviewItem() const
{
    return nullptr;
}

bool OxmTaskItem::isCloneable() const
{
    return {};
}

bool OxmTaskItem::isDragable() const
{
    return {};
}

bool OxmTaskItem::isVideoSource() const
{
    return {};
}

bool OxmTaskItem::isVideoNode() const
{
    return {};
}

bool OxmTaskItem::isAudioNode() const
{
    return {};
}

bool OxmTaskItem::hasAudioStream() const
{
    return {};
}

bool OxmTaskItem::sourceIsAudio() const
{
    return {};
}

bool OxmTaskItem::canHasSubtitleAndAduio() const
{
    return {};
}

bool OxmTaskItem::isEditEffectable() const
{
    return {};
}

bool OxmTaskItem::isEdit3Dable() const
{
    return {};
}

bool OxmTaskItem::isEditClipable() const
{
    return {};
}

int OxmTaskItem::outType() const
{
    return {};
}

QString OxmTaskItem::mediaType() const
{
    return {};
}

void OxmTaskItem::setMediaType(const QString &) {}

void OxmTaskItem::setAutoRotation(bool) {}

bool OxmTaskItem::isAutoRotation() const
{
    return {};
}

void OxmTaskItem::addRandomTransition() {}

QString OxmTaskItem::templateUrl() const
{
    return {};
}

QString OxmTaskItem::templateGroupUrl() const
{
    return {};
}

int OxmTaskItem::nextStage()
{
    return {};
}

bool OxmTaskItem::initCovertProcess()
{
    return {};
}

void OxmTaskItem::setTp(OxConsoleProcess *) {}

void OxmTaskItem::killEngineSilently() {}

void OxmTaskItem::processStdoutTpLog(QByteArray) {}

qint64 OxmTaskItem::taskDuration(bool) const
{
    return {};
}

int OxmTaskItem::progressBase()
{
    return {};
}

QString OxmTaskItem::leftTime() const
{
    return {};
}

void OxmTaskItem::setStatus(QVariant, Oxm::TaskItemRole) {}

QVariant OxmTaskItem::status(Oxm::TaskItemRole) const
{
    return {};
}

bool OxmTaskItem::isConverting(bool) const
{
    return {};
}

bool OxmTaskItem::hasConvertingItem(bool) const
{
    return {};
}

bool OxmTaskItem::isTransferingToDevice() const
{
    return {};
}

qint64 OxmTaskItem::taskPos()
{
    return {};
}

bool OxmTaskItem::canBeginConvert(int &, QString &)
{
    return {};
}

bool OxmTaskItem::isFreeSpaceEnough(bool) const
{
    return {};
}

QString OxmTaskItem::getFirstOutPutFile() const
{
    return {};
}

void OxmTaskItem::removeOutputFile() {}

QVariant OxmTaskItem::data(const QString &) const
{
    return {};
}

QVariant OxmTaskItem::data_rude(const QString &) const
{
    return {};
}

QString OxmTaskItem::fullDisplayName() const
{
    return {};
}

QString OxmTaskItem::clipName()
{
    return {};
}

QVariant OxmTaskItem::toolTip(int)
{
    return {};
}

void OxmTaskItem::setBDFileInfo(const QString &, QMap<QString, QVariant> &, QVector<QMap<QString, QVariant>> &) {}

void OxmTaskItem::setDVDTitleInfo(TitleInfo &, const QModelIndex &) {}

QString OxmTaskItem::discName()
{
    return {};
}

QStringList OxmTaskItem::urls() const
{
    return {};
}

bool OxmTaskItem::dataInDisk() const
{
    return {};
}

QVector<QMap<QString, QVariant>> &OxmTaskItem::chapters()
{
    static QVector<QMap<QString, QVariant>> value;
    return value;
}

void OxmTaskItem::showChapters(bool, const QModelIndex &, bool) {}

void OxmTaskItem::setChapterProperties(OxmTaskItem *, const QModelIndex &) {}

void OxmTaskItem::refreshChapters() {}

qint64 OxmTaskItem::duration() const
{
    return {};
}

void OxmTaskItem::clipTimeProps(qint64 &, qint64 &) {}

QSet<QString> OxmTaskItem::sourceUrls() const
{
    return {};
}

bool OxmTaskItem::isSourceFileExist(QString &)
{
    return {};
}

QString OxmTaskItem::getID3CoverFromProfile() const
{
    return {};
}

QString OxmTaskItem::getID3CoverFromSource() const
{
    return {};
}

QString OxmTaskItem::getID3CoverFromProfileForJoint() const
{
    return {};
}

bool OxmTaskItem::setClipMetadata()
{
    return {};
}

bool OxmTaskItem::setJointMetadata()
{
    return {};
}

bool OxmTaskItem::computeJointLyrics()
{
    return {};
}

QString OxmTaskItem::getJointTypeValue(ItemDefines::ITEM_TYPE)
{
    return {};
}

QString OxmTaskItem::getFirstImage()
{
    return {};
}

bool OxmTaskItem::isPs3Profile() const
{
    return {};
}

bool OxmTaskItem::isPspProfile() const
{
    return {};
}

bool OxmTaskItem::isMpegProfile() const
{
    return {};
}

bool OxmTaskItem::isAppleProfile() const
{
    return {};
}

bool OxmTaskItem::isAviProfile() const
{
    return {};
}

bool OxmTaskItem::isMkvProfile() const
{
    return {};
}

bool OxmTaskItem::profileHasCover() const
{
    return {};
}

bool OxmTaskItem::isAudioProfile()
{
    return {};
}

bool OxmTaskItem::outputIsAudio() const
{
    return {};
}

bool OxmTaskItem::profileIsEffective(OxmProfileData &)
{
    return {};
}

QString OxmTaskItem::profileName() const
{
    return {};
}

bool OxmTaskItem::isDVDSource(ItemDefines::ITEM_TYPE &) const
{
    return {};
}

bool OxmTaskItem::has3D() const
{
    return {};
}

bool OxmTaskItem::effectEditByUser() const
{
    return {};
}

bool OxmTaskItem::hasEffects() const
{
    return {};
}

bool OxmTaskItem::hasSelEffects() const
{
    return {};
}

void OxmTaskItem::setEffectSupportMultiAudio() {}

void OxmTaskItem::setProfileData(const OxmProfileData &, OxProfileManager *) {}

void OxmTaskItem::copyEffectDataTo(OxmTaskItem *) {}

void OxmTaskItem::assign(const OxmTaskItem *) {}

void OxmTaskItem::assignEx(const OxmTaskItem *) {}

void OxmTaskItem::quitTp(bool) {}

void OxmTaskItem::pauseTp() {}

bool OxmTaskItem::resumeTp()
{
    return {};
}

bool OxmTaskItem::togglePauseTp()
{
    return {};
}

void OxmTaskItem::setReferProcessPriority(int) {}

bool OxmTaskItem::isUsingGPUAccelerator() const
{
    return {};
}

bool OxmTaskItem::startDetermineDecodeFormat()
{
    return {};
}

void OxmTaskItem::startMainTp() {}

void OxmTaskItem::on_tpStdoutReady() {}

void OxmTaskItem::on_tpStderrReady() {}

void OxmTaskItem::on_tpStarted() {}

void OxmTaskItem::on_tpPaused() {}

void OxmTaskItem::on_tpResumed() {}

void OxmTaskItem::on_tpError(QProcess::ProcessError) {}

void OxmTaskItem::on_tpFinished(int, QProcess::ExitStatus) {}

void OxmTaskItem::on_applyEffect(OxEffectModel *) {}

void OxmTaskItem::updateRunningStatus() {}

void OxmTaskItem::decodeDetermined() {}

void OxmTaskItem::retryForGPUAccelerator() {}

QModelIndex OxmTaskItemModel::index(int, int, const QModelIndex &) const
{
    return {};
}

QModelIndex OxmTaskItemModel::parent(const QModelIndex &) const
{
    return {};
}

int OxmTaskItemModel::rowCount(const QModelIndex &) const
{
    return {};
}

int OxmTaskItemModel::columnCount(const QModelIndex &) const
{
    return {};
}

OxmTaskItem *OxmTaskItemModel::getItem(const QModelIndex &) const
{
    return nullptr;
}

QModelIndex OxmTaskItemModel::sourceIndex(const QModelIndex &) const
{
    return {};
}

QModelIndex OxmTaskItemModel::findMediaItem(OxmTaskItem *, const QModelIndex &) const
{
    return {};
}

QModelIndex OxmTaskItemModel::indexOf(const OxmTaskItem *, int) const
{
    return {};
}

QVariant OxmTaskItemModel::data(const QModelIndex &, int) const
{
    return {};
}

bool OxmTaskItemModel::setData(const QModelIndex &, const QVariant &, int)
{
    return {};
}

QVariant OxmTaskItemModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

bool OxmTaskItemModel::setHeaderData(int, Qt::Orientation, const QVariant &, int)
{
    return {};
}

Qt::ItemFlags OxmTaskItemModel::flags(const QModelIndex &) const
{
    return {};
}

bool OxmTaskItemModel::insertRows(int, int, const QModelIndex &)
{
    return {};
}

bool OxmTaskItemModel::removeRows(int, int, const QModelIndex &)
{
    return {};
}

bool OxmTaskItemModel::insertColumns(int, int, const QModelIndex &)
{
    return {};
}

bool OxmTaskItemModel::removeColumns(int, int, const QModelIndex &)
{
    return {};
}

void OxmTaskItemModel::initColumns(bool, const QStringList &) {}

bool OxmTaskItemModel::addColumn(const OxTaskColumn *)
{
    return {};
}

Qt::DropActions OxmTaskItemModel::supportedDropActions() const
{
    return {};
}

bool OxmTaskItemModel::dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &)
{
    return {};
}

void OxmTaskItemModel::emitDataChanged(const QModelIndex &, const QModelIndex &) {}

void OxmTaskItemModel::emitDataChanged(const QModelIndex &) {}

void OxmTaskItemModel::updateColumn(const QString &, const QModelIndex &) {}

void OxmTaskItemModel::emitChildrenChanged(const QModelIndex &) {}

void OxmTaskItemModel::setExpanded(QModelIndex) {}

void OxmTaskItemModel::emitImportMessage(int, const QString &) {}

void OxmTaskItemModel::connectItemSignals(OxmTaskItem *) {}

QString OxmTaskItemModel::getItemStaticLargeImage(ItemDefines::ITEM_TYPE)
{
    return {};
}

const QIcon &OxmTaskItemModel::taskIcon(TASK_ICON_TYPE)
{
    static QIcon value;
    return value;
}

void OxmTaskItemModel::setLargeImage(bool) {}

OxmTaskItem *OxmTaskItemModel::appendItem(ItemDefines::ITEM_TYPE, int &)
{
    return nullptr;
}

OxmTaskItem *OxmTaskItemModel::insertItem(ItemDefines::ITEM_TYPE, int, const QModelIndex &)
{
    return nullptr;
}

void OxmTaskItemModel::removeInvalidItems(const QModelIndex &) {}

int OxmTaskItemModel::moveItems(const QList<OxmTaskItem *> &, QList<bool>, const QModelIndex &, const QModelIndex &)
{
    return {};
}

void OxmTaskItemModel::refreshChildrenAfterDelete(const QModelIndex &) {}

void OxmTaskItemModel::clone(OxmTaskItem *, QModelIndex, OxmTaskItemModel *) {}

void OxmTaskItemModel::fillProfileData(OxmTaskItem *, bool, int) {}

void OxmTaskItemModel::copyProfileDataFrom(const OxmTaskItem *, OxmTaskItem *) {}

void OxmTaskItemModel::getCurrentProfile(QString &, QString &) const {}

void OxmTaskItemModel::setCurrentProfile(const QString &, const QString &) {}

void OxmTaskItemModel::processProfileAndEffectDataTransfer(const QModelIndex &, const QModelIndex &) {}

QModelIndex OxmTaskItemModel::addJointRootWithItems(const QString &, const QList<OxmTaskItem *> &,
                                                    ItemDefines::ITEM_TYPE)
{
    return {};
}

void OxmTaskItemModel::addJointVideos(const QModelIndex &, const QList<OxmTaskItem *> &, int) {}

void OxmTaskItemModel::addJointImages(const QModelIndex &, const QList<OxmTaskItem *> &, int) {}

void OxmTaskItemModel::addJointAudios(const QModelIndex &, const QList<OxmTaskItem *> &, int) {}

void OxmTaskItemModel::addClipChildrenItems(const QModelIndex &, OxmTaskItemData *,
                                            const QList<QMap<QString, QVariant>> &, bool, ItemDefines::ITEM_TYPE)
{}

void OxmTaskItemModel::updateClipChildrenItems(const QModelIndex &, OxmTaskItemData *,
                                               const QList<QMap<QString, QVariant>> &, bool, ItemDefines::ITEM_TYPE)
{}

void OxmTaskItemModel::updateMergeItemInfo(OxmTaskItem *) {}

void OxmTaskItemModel::addProfile(QModelIndex) {}

void OxmTaskItemModel::itemEntered(OxmTaskItem *) {}

void OxmTaskItemModel::itemLeft(OxmTaskItem *) {}

void OxmTaskItemModel::on_ipFinished(OxmTaskItem *) {}

void OxmTaskItemModel::loadIcons() {}

OxmTaskItem *OxmTaskItemAssist::createTaskItem(ItemDefines::ITEM_TYPE, OxmTaskItemModel *, OxmTaskItem *)
{
    return nullptr;
}

OxmTaskItem *OxmTaskItemAssist::createTaskItem(OxmTaskItem *)
{
    return nullptr;
}

ItemDefines::ITEM_TYPE OxmTaskItemAssist::guessType(const QVector<QMap<QString, QVariant>> &)
{
    return {};
}

ItemDefines::ITEM_TYPE OxmTaskItemAssist::guessType(const QString &, const QVector<QMap<QString, QVariant>> &,
                                                    const QVector<QMap<QString, QVariant>> &)
{
    return {};
}

bool OxmTaskItemAssist::isCUETrackSource(const QString &)
{
    return {};
}

bool OxmTaskItemAssist::isItemExist(const OxmTaskItemModel *, const OxmTaskItem *)
{
    return {};
}
