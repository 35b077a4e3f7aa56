#pragma once

#include "items/oxmtaskitem.h"

#include <QSize>

// One still picture: a part of the video that its joined-pictures parent makes, shown for its display time.
class ItemImage : public OxmTaskItem
{
    Q_OBJECT

public:
    ItemImage(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent);

    ItemDefines::ITEM_TYPE itemType() const override;
    bool isConvertable() const override;
    bool isValid() const override;
    // The picture page, the same for every page kind; the picture path is left alone.
    QString infoEx(QString &cover, int pageKind) override;
    QString paramDescription(bool detailed) override;
    QSize getItemSize() const override;
    QString name() const override;
    bool isImageNode() const override;

    // Fills the item from what the loader reported of the picture. Call it once the item is under its parent and
    // has its location.
    void setPicture(const QString &format, qint64 fileSize, const QSize &size, int orientation);
    // File rows, then the camera rows of the picture file, read afresh on every call.
    QString imageInfo();
};
