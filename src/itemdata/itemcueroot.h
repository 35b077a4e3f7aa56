#pragma once

#include "items/oxmtaskitem.h"

// A CUE sheet in the task list (kind 9): a container that is never converted itself. It makes one CUE track
// (kind 10) per track of the sheet, whose URL is the sheet's followed by "|" and the track number.
// Defined in itemdata/itemcueroot.cpp.
class ItemCueRoot : public OxmTaskItem
{
    Q_OBJECT

public:
    ItemCueRoot(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent);

    bool isConvertable() const override { return false; }
    bool isValid() const override { return true; }
    bool isAudioCUE() const override { return true; }
    QString name() const override;
    QString paramDescription(bool detailed) override;
    void setAVInfo(const QString &url, QMap<QString, QVariant> &props, QVector<QMap<QString, QVariant>> &streams,
                   QVector<QMap<QString, QVariant>> &chapters) override;
    // Appends one track item per chapter record, after the children the root has already.
    void addCueChapters();
};
