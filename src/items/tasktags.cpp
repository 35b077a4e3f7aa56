// The tags and cover a task writes into its output, and the picture that stands for it in the large view.

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

#include <QFile>

#include <algorithm>
#include <array>

using namespace ItemDefines;

namespace {

// What a clip root takes from its first segment.
constexpr std::array ClipTagKeys{Tag::Title, Tag::Author,    Tag::Artist,   Tag::Copyright,      Tag::Comment,
                                 Tag::Album, Tag::Genre,     Tag::Composer, Tag::OriginalArtist, Tag::EncodedBy,
                                 Tag::Year,  Tag::Timestamp, Tag::Track,    Tag::Lyrics};

// What a joined root takes from the first part that has any of them.
constexpr std::array JointTagKeys{Tag::Title,   Tag::Author, Tag::Artist, Tag::Copyright,
                                  Tag::Comment, Tag::Album,  Tag::Year,   Tag::Track};

// Decides whether a cover is looked for in the children instead of the item itself; JointVideo is
// not among these kinds, so it answers with its own cover.
bool collectsPartCovers(int kind)
{
    return kind == JointAudio || kind == Clip;
}

// Gives empty text for a null item or one without data, so callers may pass a first child that
// does not exist.
QString textOf(const OxmTaskItem *item, QLatin1StringView key)
{
    return item && item->itemData() ? item->itemData()->propValue(key).toString() : QString();
}

// The first of two properties that is not empty.
QString firstOf(const OxmTaskItem *item, QLatin1StringView key, QLatin1StringView fallback)
{
    const QString text = textOf(item, key);
    return text.isEmpty() ? textOf(item, fallback) : text;
}

// Dereferences the item, unlike textOf, so callers check for null first.
bool isDvdPart(const OxmTaskItem *item)
{
    return item->itemDVDType() == Title || item->itemDVDType() == Chapter;
}

// A video's picture: the stock picture of a DVD title or chapter it came from, else a frame of its own.
QString videoPicture(const OxmTaskItem *item)
{
    if (isDvdPart(item))
        return OxmTaskItemModel::getItemStaticLargeImage(item->itemDVDType());
    return firstOf(item, Prop::FirstImage, Prop::ThumbPath);
}

// Asks for text, not mere presence: a part whose tags are all there but empty does not count.
bool hasAnyJointTag(const OxmTaskItemData &part)
{
    return std::any_of(JointTagKeys.cbegin(), JointTagKeys.cend(),
                       [&](QLatin1StringView key) { return !part.propValue(key).toString().isEmpty(); });
}

} // namespace

QString OxmTaskItem::getID3CoverFromProfile() const
{
    return m_data ? m_data->profile().paramText(Tag::Cover) : QString();
}

// Parts are asked through this same method, so a nested clip or joined part answers with the first
// usable cover below it. With part covers "", a path whose file is gone and a path that exists,
// the third is returned.
QString OxmTaskItem::getID3CoverFromSource() const
{
    if (collectsPartCovers(itemType())) {
        for (const OxmTaskItem *part : m_childItems) {
            const QString cover = part->getID3CoverFromSource();
            if (!cover.isEmpty() && QFile::exists(cover))
                return cover;
        }
        // The item's own cover property is not a fallback here.
        return {};
    }
    // This path is returned without a check that the file exists; only the search through parts
    // makes that check.
    return m_data ? m_data->propValue(Tag::Cover).toString() : QString();
}

// Looks one level down only: each part answers from its own profile, and the root's profile is not
// consulted for the collecting kinds.
QString OxmTaskItem::getID3CoverFromProfileForJoint() const
{
    if (!collectsPartCovers(itemType()))
        return getID3CoverFromProfile();
    for (const OxmTaskItem *part : m_childItems) {
        const QString cover = part->getID3CoverFromProfile();
        if (!cover.isEmpty() && QFile::exists(cover))
            return cover;
    }
    return {};
}

bool OxmTaskItem::setClipMetadata()
{
    if (itemType() != Clip || !m_data || m_childItems.isEmpty() || !m_childItems.constFirst()->itemData())
        return false;
    const OxmTaskItemData &first = *m_childItems.constFirst()->itemData();
    for (QLatin1StringView key : ClipTagKeys) {
        // A key the segment lacks leaves the profile's value alone, while one present with empty
        // text overwrites it.
        if (first.props().contains(key))
            m_data->profile().setParam(key, first.propValue(key).toString());
    }
    return true;
}

// All tags come from a single part and are never mixed. If part 1 has none, part 2 only a title
// and part 3 an album, the title is taken and the album is not.
bool OxmTaskItem::setJointMetadata()
{
    const int kind = itemType();
    if ((kind != JointAudio && kind != JointVideo) || !m_data || m_childItems.isEmpty())
        return false;
    const auto source = std::find_if(m_childItems.cbegin(), m_childItems.cend(), [](const OxmTaskItem *part) {
        return part->itemData() && hasAnyJointTag(*part->itemData());
    });
    if (source == m_childItems.cend())
        return false;
    const OxmTaskItemData &tags = *(*source)->itemData();
    for (QLatin1StringView key : JointTagKeys) {
        if (tags.props().contains(key))
            m_data->profile().setParam(key, tags.propValue(key).toString());
    }
    return true;
}

// Each part is compared only with the one just before it: lyrics A, A, B, A give A, B, A,
// separated by blank lines.
bool OxmTaskItem::computeJointLyrics()
{
    if (itemType() != JointAudio || !m_data)
        return false;
    QString previousLyrics;
    QString joinedLyrics;
    for (const OxmTaskItem *part : m_childItems) {
        const QString partLyrics = textOf(part, Tag::Lyrics);
        // A song split into parts carries the same lyrics in each; they are written once.
        if (partLyrics == previousLyrics)
            continue;
        // Remembered before the empty check, so a part without lyrics breaks a repetition: A,
        // empty, A writes A twice.
        previousLyrics = partLyrics;
        if (partLyrics.isEmpty())
            continue;
        if (!joinedLyrics.isEmpty())
            joinedLyrics += QLatin1StringView("\n\n");
        joinedLyrics += partLyrics;
    }
    // Reached with empty text too, when no part has lyrics, and the result is still true.
    m_data->profile().setParam(Tag::Lyrics, joinedLyrics);
    return true;
}

// The argument is ignored; the item's profile type alone decides, whatever kind the caller worked
// out.
QString OxmTaskItem::getJointTypeValue(ItemDefines::ITEM_TYPE)
{
    const ItemDefines::ITEM_TYPE kind = itemProfileType();
    if (kind == JointAudio || kind == JointPictures)
        return OxmTaskItemModel::getItemStaticLargeImage(kind);
    if (kind == JointVideo)
        return firstOf(this, Prop::ThumbPath, Prop::FirstImage);
    return {};
}

// An output profile is judged by its profile type, other items by their own type. Kinds with a
// stock picture and clips return at once; the rest leave the switch with a picture that may be
// empty.
QString OxmTaskItem::getFirstImage()
{
    const ItemDefines::ITEM_TYPE pictureKind = itemType() == OutputProfile ? itemProfileType() : itemType();
    const OxmTaskItem *first = m_childItems.isEmpty() ? nullptr : m_childItems.constFirst();
    QString picture;
    switch (pictureKind) {
    case DvdDisc:
    case DvdFolder:
    case DvdImage:
    case DvdIfoFile:
    case Title:
    case Chapter:
    case AudioCdRoot:
    case CdTrack:
    case CueSheetRoot:
    case CueTrack:
    case Audio:
    case JointAudio:
    case AudioComponent:
        return OxmTaskItemModel::getItemStaticLargeImage(pictureKind);
    case Clip:
        // Returned directly, so a clip whose first segment has no thumbnail gets empty text and
        // skips the fallback at the end.
        return textOf(first, Prop::ThumbPath);
    case Video:
    case OutputProfile:
    case VideoComponent:
        picture = videoPicture(this);
        break;
    case Segment:
        picture = firstOf(this, Prop::ThumbPath, Prop::FirstImage);
        break;
    case ProfileFolder:
    case JointVideo:
        // The check is needed because videoPicture cannot take null; a folder without children
        // goes on to the fallback.
        picture = first ? videoPicture(first) : QString();
        break;
    case JointPictures:
        picture = first ? first->url() : QString();
        if (picture.isEmpty())
            picture = textOf(this, Prop::ThumbPath);
        break;
    case Picture:
        picture = url();
        break;
    default:
        OXM_LOG_POINT();
        return {};
    }
    // The fallback can be empty as well, for profile types that are not joined ones.
    return picture.isEmpty() ? getJointTypeValue(pictureKind) : picture;
}
