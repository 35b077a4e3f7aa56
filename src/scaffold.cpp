// Temporary definitions while the task tree and the property store are being built. Whoever builds a function
// deletes its definition here; this file must be empty and gone before the work reaches main.

#include "conversion/convertcontroller.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"

#include <QIcon>

void OxmTaskItem::setAVInfo(const QString &, QMap<QString, QVariant> &, QVector<QMap<QString, QVariant>> &,
                            QVector<QMap<QString, QVariant>> &)
{}

void OxmTaskItem::restoreDVDInfo(bool) {}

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
