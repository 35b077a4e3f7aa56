#pragma once

#include "items/oxmtaskitem.h"

// An audio CD in the task list (kind 7): a container that is never converted itself. It carries the disc's
// properties and its tracks as chapter records, makes one CD track (kind 8) per record and hands them the disc
// database information when it arrives.
// Defined in itemdata/itemcdroot.cpp; the information page in itemdata/cdpage.cpp.
class ItemCDRoot : public OxmTaskItem
{
    Q_OBJECT

public:
    ItemCDRoot(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent);

    bool isConvertable() const override { return false; }
    bool isValid() const override { return true; }
    bool isAudioCD() const override { return true; }
    bool dbInfoRetrieved() override { return m_dbInfoRetrieved; }
    QString name() const override;
    QString paramDescription(bool detailed) override;
    // The page of the disc; the path of its cover picture goes to cover.
    QString infoEx(QString &cover, int pageKind) override;

    // Fills a new root from what the loader reports for the disc and makes its tracks.
    void setCDInfo(const QString &url, QMap<QString, QVariant> &props, QVector<QMap<QString, QVariant>> &streams,
                   QVector<QMap<QString, QVariant>> &chapters);
    // Appends one track item per chapter record, after the children the root has already.
    void addCDChapters();
    void setDiscName(const QString &name);
    // Applies disc database information: the disc's record, and track records selected by their "index".
    void setCDDB(QMap<QString, QVariant> &disc, QVector<QMap<QString, QVariant>> &tracks);
    QString AudioCDInfo(QString &cover);

private:
    bool m_dbInfoRetrieved = false;
};
