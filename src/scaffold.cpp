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

QString OxmTaskItemAssist::m_iTunesHashValueUrl;
int OxmTaskItemAssist::m_iTunesHashValueUrlPort = 0;
bool OxmTaskItemAssist::m_createAlbumFolder = true;
bool OxmTaskItemAssist::m_createChapterFolder = true;
bool OxmTaskItemAssist::m_createAlbumFolderForCD = true;

qint64 getSpace(const QString &, const QString &)
{
    return 0;
}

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

bool OxmTaskItem::isValid() const
{
    return {};
}

QString OxmTaskItem::infoEx(QString &, int)
{
    return {};
}

QSize OxmTaskItem::getItemSize() const
{
    return {};
}

void OxmTaskItem::setAVInfo(const QString &, QMap<QString, QVariant> &, QVector<QMap<QString, QVariant>> &,
                            QVector<QMap<QString, QVariant>> &)
{}

void OxmTaskItem::restoreDVDInfo(bool) {}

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

QString OxmTaskItem::templateUrl() const
{
    return {};
}

QString OxmTaskItem::templateGroupUrl() const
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

void OxmTaskItem::setProfileData(const OxmProfileData &, OxProfileManager *) {}

void OxmTaskItem::copyEffectDataTo(OxmTaskItem *) {}

void OxmTaskItem::assign(const OxmTaskItem *) {}

void OxmTaskItem::assignEx(const OxmTaskItem *) {}

bool OxmTaskItem::isOutputToDevice(const QString &)
{
    return {};
}

QSize OxmTaskItem::defaultImageOutputSize()
{
    return {};
}

void OxmTaskItem::on_applyEffect(OxEffectModel *) {}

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

QString OxmTaskItemData::infoEx(OxmTaskItem *, QString &, int)
{
    return {};
}

QString OxmTaskItemAssist::iTunesHashValueUrl()
{
    return {};
}

int OxmTaskItemAssist::iTunesHashValueUrlPort()
{
    return {};
}

void OxmTaskItemAssist::setItunesHashValueUrl(const QString &, int) {}

void OxmTaskItemAssist::setCreateAlbumFolder(bool) {}

void OxmTaskItemAssist::setCreateChapterFolder(bool) {}

void OxmTaskItemAssist::setCreateAlbumFolderForCD(bool) {}

bool OxmTaskItemAssist::needCreateAlbumFolderForCD()
{
    return {};
}

bool OxmTaskItemAssist::needCreateChapterFolder()
{
    return {};
}

bool OxmTaskItemAssist::needCreateAlbumFolder()
{
    return {};
}

QStringList OxmTaskItemAssist::supportMutiThreadCodecList()
{
    return {};
}

QString OxmTaskItemAssist::getFileNameForSplit(const QString &, int)
{
    return {};
}

QString OxmTaskItemAssist::getFileNameForImageProfile(const QString &, int)
{
    return {};
}

QIcon OxmTaskItemAssist::getResizedIcon(const QSize &, const QString &)
{
    return {};
}

QMap<QString, QVariant> OxmTaskItemAssist::getAudioInfo(const QString &)
{
    return {};
}

bool OxmTaskItemAssist::isItemExist(const OxmTaskItemModel *, const OxmTaskItem *)
{
    return {};
}

bool OxmTaskItemAssist::freeTotalSpace(const QString &, qint64 &, qint64 &)
{
    return {};
}

bool OxmTaskItemAssist::canConvert(const QString &, const QStringList &, const std::atomic<bool> &)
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
