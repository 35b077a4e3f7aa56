#pragma once

#include "items/oxmtaskitem.h"

// A file that the loader could not read as media. It stays in the list, dimmed, under its full path, and is never
// converted.
class ItemUnknown : public OxmTaskItem
{
    Q_OBJECT

public:
    ItemUnknown(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent);

    ItemDefines::ITEM_TYPE itemType() const override;
    bool isConvertable() const override;
    bool isValid() const override;
    // The same page for every page kind; the picture path is left alone.
    QString infoEx(QString &cover, int pageKind) override;
    QString paramDescription(bool detailed) override;
    // The location exactly as given, undecoded.
    QString name() const override;
};
