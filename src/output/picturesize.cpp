// How large a task's picture is: the source's display aspect and stored frame, the frame of a joined item or a
// merged clip root, and the output frame of the profile and of a 3D conversion.

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "output/geometry.h"
#include "profiles/profilekeys.h"

using namespace ItemDefines;

namespace {

// Works out picture sizes in layers. videoSize gives the stored frame and hands joined and clip
// roots to videoSizeForDummy, which in turn asks the parts of a root without pictures for their
// videoSize, so nested roots resolve recursively. videoOutputSize takes a size fixed by the
// profile first and goes to the source only when the profile leaves it open; videoOutputSize3D
// adjusts that result. A size of 0x0 or an aspect of 0.0 stands for unknown.
constexpr QLatin1StringView ChapterMediaType{"chapter"};
constexpr QLatin1StringView H263Codec{"h263"};

bool isH263(const QString &codec)
{
    return codec.compare(H263Codec, Qt::CaseInsensitive) == 0;
}

// The profile parameter of the profile item when one is given, else of the item itself.
QString profileParam(const OxmTaskItem *item, const OxmTaskItem *profileItem, QLatin1StringView key)
{
    // Only one owner is read: a parameter missing from the given profile item is not looked up in
    // the item.
    const OxmTaskItem *owner = profileItem ? profileItem : item;
    return owner->itemData()->profile().paramText(key);
}

// A picture's own size, turned upright: an odd orientation code is a quarter turn.
QSize uprightPictureSize(const OxmTaskItemData &data)
{
    const QSize stored(data.propValue(Prop::Width).toInt(), data.propValue(Prop::Height).toInt());
    // Code 1 turns a stored 4000x3000 into 3000x4000, while an even code such as 4 keeps it.
    return data.imageOrientation() % 2 == 1 ? stored.transposed() : stored;
}

} // namespace

// A chapter answers with its parent, which may be null, so callers must check the result.
const OxmTaskItem *OxmTaskItem::pictureSourceItem() const
{
    return mediaType().contains(ChapterMediaType) ? parent() : this;
}

// Failures end in 0.0, a missing video stream as well as an aspect that is absent or not a number;
// getMediaInfo leaves such a ratio out of its record.
double OxmTaskItem::videoSourceAspect() const
{
    const OxmTaskItem *subject = pictureSourceItem();
    if (!subject)
        return 0.0;
    const OxmTaskItemData *data = subject->itemData();
    const int stream = data->streamIndex(StreamType::Video);
    if (stream < 0)
        return 0.0;
    const QVariant aspect = data->streamProp(stream, Key::AspectRatio);
    bool ok = false;
    const double value = aspect.toDouble(&ok);
    return aspect.isValid() && ok ? value : 0.0;
}

QSize OxmTaskItem::videoSize(const OxmTaskItem *profileItem) const
{
    const OxmTaskItem *source = this;
    if (itemType() == OutputProfile) {
        source = isConvertable() ? parent() : nullptr;
        // An output profile can sit in a profile folder, so the climb then goes one step further.
        if (source && source->itemType() == ProfileFolder)
            source = source->parent();
        if (!source) {
            OXM_LOG_POINT();
            return {0, 0};
        }
    }
    if (source->isJointRootNode() || source->isClipMegerNode() || source->isImageNode())
        return source->videoSizeForDummy(profileItem);
    return source->itemData()->videoSize();
}

QSize OxmTaskItem::videoSizeForDummy(const OxmTaskItem *profileItem) const
{
    if (!isJointRootNode() && itemType() != Clip)
        return {0, 0};
    const QString sizeText = profileParam(this, profileItem, Param::Size);
    if (!Geometry::leavesToSource(sizeText))
        return Geometry::roundUpTo4(OxmConvertTaskUtils::sizeFromString(sizeText));

    const bool pictures = itemType() == JointPictures;
    QList<QSize> parts;
    for (const OxmTaskItem *part : m_childItems) {
        if (part->itemType() == ProfileFolder || part->itemType() == UnknownFile)
            continue;
        if (pictures) {
            parts << uprightPictureSize(*part->itemData());
        } else {
            // A null profile item makes a nested root use its own profile, not the one governing
            // this root.
            const QSize stored = part->videoSize(nullptr);
            parts << OxmConvertTaskUtils::videoRealSize(stored.width(), stored.height(), part->videoSourceAspect());
        }
    }

    QSize size;
    // The codec is asked first, so joined pictures bound for H.263 go through the vote and skip
    // the picture limit.
    if (isH263(profileParam(this, profileItem, Param::VideoCodec)))
        size = Geometry::h263Vote(parts);
    else if (pictures)
        size = Geometry::limitJoinedPictures(Geometry::middleByArea(parts));
    else
        size = Geometry::middleByArea(parts);
    return Geometry::roundUpTo4(size);
}

QSize OxmTaskItem::videoOutputSize(const OxmTaskItem *profileItem) const
{
    const QString sizeText = profileParam(this, profileItem, Param::Size);
    const bool ownCodecIsH263 = isH263(m_data->profile().paramText(Param::VideoCodec));
    if (!Geometry::leavesToSource(sizeText)) {
        QSize size = OxmConvertTaskUtils::sizeFromString(sizeText);
        // A fixed size is snapped only when this item's own codec and the governing profile's are
        // both H.263; with no profile item the two are the same.
        if (ownCodecIsH263 && isH263(profileParam(this, profileItem, Param::VideoCodec)))
            size = Geometry::h263Snap(size);
        return Geometry::roundUpTo4(size);
    }

    const OxmTaskItem *source = this;
    if (itemType() == OutputProfile && parent() && parent()->itemType() == ProfileFolder) {
        if (parent()->parent())
            source = parent()->parent();
        else
            OXM_LOG_POINT();
    }
    // With a null profile item videoSizeForDummy reads the source's own profile, so a fixed size
    // there wins over the frames of its parts.
    if (source->itemType() == JointPictures || source->itemType() == JointVideo || source->isImageNode())
        return Geometry::roundUpTo4(source->videoSizeForDummy(profileItem));

    const QSize stored = source->itemData()->videoSize();
    QSize size = OxmConvertTaskUtils::videoRealSize(stored.width(), stored.height(), source->videoSourceAspect());
    if (isH263(source->itemData()->profile().paramText(Param::VideoCodec)))
        size = Geometry::h263Snap(size);
    return Geometry::roundUpTo4(size);
}

QSize OxmTaskItem::videoOutputSize3D(const OxmTaskItem *profileItem) const
{
    const QSize size = videoOutputSize(profileItem);
    // Only a size left to the source is reworked for 3D; one fixed by the profile is returned
    // unchanged.
    if (!m_data->propValue(Prop::Effect3DFlag).toBool()
        || !Geometry::leavesToSource(profileParam(this, profileItem, Param::Size)))
        return size;
    bool number = false;
    const int sourceModel = m_data->propValue(Prop::Effect3DSourceModel).toInt(&number);
    const std::optional<QSize> view = number ? Geometry::viewSizeOf3D(size, sourceModel) : std::nullopt;
    if (!view) {
        OXM_LOG_POINT("srcModel Invalid");
        return size;
    }
    return Geometry::roundUpTo4(*view);
}
