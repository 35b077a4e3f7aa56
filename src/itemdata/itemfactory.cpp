// The item factory, kind guessing and the base answers of the kind tests.

#include "itemdata/itemcdroot.h"
#include "itemdata/itemcueroot.h"
#include "itemdata/itemdvdroot.h"
#include "itemdata/itemimage.h"
#include "itemdata/itemjointimages.h"
#include "itemdata/itemunknown.h"
#include "itemdata/oxmtaskitemassist.h"
#include "media/recordkeys.h"

namespace {

// Gives the item classes one common function signature, so that makerFor can return any of them as
// a plain pointer. The item starts with an empty URL, which the caller has to fill in.
template <typename Item>
OxmTaskItem *make(OxmTaskItemModel *model, OxmTaskItem *parent)
{
    return new Item(QString(), model, parent);
}

using Maker = OxmTaskItem *(*)(OxmTaskItemModel *, OxmTaskItem *);

// Kinds with a class of their own; every other kind, also one outside the enumeration, is a plain item.
Maker makerFor(ItemDefines::ITEM_TYPE kind)
{
    switch (kind) {
    case ItemDefines::UnknownFile:
        return make<ItemUnknown>;
    case ItemDefines::DvdDisc:
    case ItemDefines::DvdFolder:
    case ItemDefines::DvdImage:
    case ItemDefines::DvdIfoFile:
        return make<ItemDVDRoot>;
    case ItemDefines::AudioCdRoot:
        return make<ItemCDRoot>;
    case ItemDefines::CueSheetRoot:
        return make<ItemCueRoot>;
    case ItemDefines::JointPictures:
        return make<ItemJointImages>;
    case ItemDefines::Picture:
        return make<ItemImage>;
    default:
        return make<OxmTaskItem>;
    }
}

// Video wins over audio; sound counts only when the source is no CUE sheet, whose tracks are its chapters.
ItemDefines::ITEM_TYPE kindOfStreams(const QVector<QMap<QString, QVariant>> &streams, bool audioCounts)
{
    // Streams of the types audio, video, audio lead to Audio, Video and Video: a later audio
    // stream cannot undo a video one. Without a matching stream the kind stays UnknownFile.
    ItemDefines::ITEM_TYPE kind = ItemDefines::UnknownFile;
    for (const auto &stream : streams) {
        const QString type = stream.value(Key::Type).toString();
        if (type.contains(QLatin1String("video"), Qt::CaseInsensitive))
            kind = ItemDefines::Video;
        else if (audioCounts && kind == ItemDefines::UnknownFile
                 && type.contains(QLatin1String("audio"), Qt::CaseInsensitive))
            kind = ItemDefines::Audio;
    }
    return kind;
}

const QLatin1String CueSuffix(".cue");

} // namespace

OxmTaskItem *OxmTaskItemAssist::createTaskItem(ItemDefines::ITEM_TYPE kind, OxmTaskItemModel *model,
                                               OxmTaskItem *parent)
{
    OxmTaskItem *item = makerFor(kind)(model, parent);
    // The class alone does not tell the kind, since the DVD kinds share one and many others are
    // plain items. ItemDVDRoot reads the kind when it names a disc or describes its type, so it is
    // set before the item is handed out.
    item->setItemType(kind);
    return item;
}

OxmTaskItem *OxmTaskItemAssist::createTaskItem(OxmTaskItem *item)
{
    // Only the kind is taken over; the new item has no URL, model or parent.
    return createTaskItem(item->itemType(), nullptr, nullptr);
}

ItemDefines::ITEM_TYPE OxmTaskItemAssist::guessType(const QVector<QMap<QString, QVariant>> &streams)
{
    return kindOfStreams(streams, true);
}

ItemDefines::ITEM_TYPE OxmTaskItemAssist::guessType(const QString &url, const QVector<QMap<QString, QVariant>> &streams,
                                                    const QVector<QMap<QString, QVariant>> &chapters)
{
    const bool cueSheet = url.endsWith(CueSuffix, Qt::CaseInsensitive);
    const ItemDefines::ITEM_TYPE kind = kindOfStreams(streams, !cueSheet);
    // A sheet with a video stream stays Video. One with sound alone comes here as UnknownFile and
    // becomes a CUE root only if it has chapters.
    if (kind == ItemDefines::UnknownFile && cueSheet && !chapters.isEmpty())
        return ItemDefines::CueSheetRoot;
    return kind;
}

bool OxmTaskItemAssist::isCUETrackSource(const QString &source)
{
    // The last bar is the separator, so a path may contain bars of its own. "album.cue|3" passes;
    // "|3", "album.cue|0" and "album.cue|x" do not, as a text that is no number reads as 0.
    const qsizetype bar = source.lastIndexOf(QLatin1Char('|'));
    if (bar <= 0)
        return false;
    if (source.mid(bar + 1).toInt() < 1)
        return false;
    return source.left(bar).endsWith(CueSuffix, Qt::CaseInsensitive);
}
