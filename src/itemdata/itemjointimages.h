#pragma once

#include "items/oxmtaskitem.h"

// Still pictures joined into one video (kind 19): its children are pictures (kind 20), rendered one after another
// through a frame-serving script into a single output.
// Defined in itemdata/itemjointimages.cpp; the information page in itemdata/jointimagespage.cpp.
class ItemJointImages : public OxmTaskItem
{
    Q_OBJECT

public:
    ItemJointImages(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent);

    // The name of the number-th joined pictures of a list until the user renames it: "Picture Joint Items_3". Stored
    // untranslated; name() shows the words translated.
    static QString defaultName(int number);

    ItemDefines::ITEM_TYPE itemType() const override { return ItemDefines::JointPictures; }
    bool isConvertable() const override { return childCount() > 0; }
    bool isValid() const override { return true; }
    bool isImageNode() const override { return true; }
    bool isJointRootNode() const override { return true; }
    QString name() const override;
    QString paramDescription(bool detailed) override;
    QString infoEx(QString &cover, int pageKind) override;
    // The page; pageKind 2 gives two columns without headings, any other three columns under the two headings.
    QString jointImageInfo(int pageKind, const QString &outputHeading, const QString &sourceHeading);
};
