// Temporary definitions while the task tree and the property store are being built. Whoever builds a function
// deletes its definition here; this file must be empty and gone before the work reaches main.

#include "conversion/convertcontroller.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"

#include <QIcon>

bool OxmTaskItem::isConvertable() const
{
    return {};
}

QString OxmTaskItem::paramDescription(bool)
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

void OxmTaskItem::setAVInfo(const QString &, QMap<QString, QVariant> &, QVector<QMap<QString, QVariant>> &,
                            QVector<QMap<QString, QVariant>> &)
{}

void OxmTaskItem::restoreDVDInfo(bool) {}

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

qint64 OxmTaskItem::taskPos()
{
    return {};
}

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

void OxmTaskItemModel::fillProfileData(OxmTaskItem *, bool, int) {}

void OxmTaskItemModel::copyProfileDataFrom(const OxmTaskItem *, OxmTaskItem *) {}

void OxmTaskItemModel::getCurrentProfile(QString &, QString &) const {}

void OxmTaskItemModel::setCurrentProfile(const QString &, const QString &) {}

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

void OxmTaskItemModel::on_ipFinished(OxmTaskItem *) {}

QString OxmTaskItemData::infoEx(OxmTaskItem *, QString &, int)
{
    return {};
}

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

QString OxmTaskItemAssist::getDefaultFormtFromFamilyID(const QString &)
{
    return {};
}

bool OxmTaskItemAssist::isProfileCompatibleWithTarget(const QString &, const QString &, const QString &)
{
    return {};
}

bool OxmTaskItemAssist::isProfileValid(const QString &, const QStringList &, bool, QStringList)
{
    return {};
}

bool OxmTaskItemAssist::isDestUrlValid(const QString &, const QStringList &, const QString &)
{
    return {};
}
