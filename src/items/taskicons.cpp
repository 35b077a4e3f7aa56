// The task icons of the name and effect cells, and the large pictures of the large view.

#include "framework/oxskin.h"
#include "itemdata/oxmtaskitemassist.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>
#include <memory>

namespace {

using IconTable = std::array<QIcon, OxmTaskItemModel::TaskIconCount>;

// The skin file of each icon, by TASK_ICON_TYPE.
constexpr std::array<const char *, OxmTaskItemModel::TaskIconCount> iconFiles = {
    "task_type_header.png",
    "task_effect_header.png",
    "media_video.png",
    "media_audio.png",
    "media_dvd_video.png",
    "media_dvd_video_title.png",
    "media_dvd_video_chapter.png",
    "media_audio_cd.png",
    "media_audio_cd_track.png",
    "task_effect_on.png",
    "media_unkown.png",
    "media_segment.png",
    "media_joint.png",
    "media_clip.png",
    "media_joint_image.png",
    "media_image.png",
    "media_profile.png",
    "media_profiles.png",
    "media_folder.png",
    "media_3d.png",
};

// The icon of each kind's name cell, by ItemDefines::ITEM_TYPE.
constexpr std::array<OxmTaskItemModel::TASK_ICON_TYPE, 23> kindIcons = {
    OxmTaskItemModel::UnknownIcon,    // unknown file
    OxmTaskItemModel::DvdIcon,        // DVD disc
    OxmTaskItemModel::DvdIcon,        // DVD folder
    OxmTaskItemModel::DvdIcon,        // DVD image
    OxmTaskItemModel::DvdIcon,        // DVD IFO file
    OxmTaskItemModel::TitleIcon,      // title
    OxmTaskItemModel::ChapterIcon,    // chapter
    OxmTaskItemModel::AudioCdIcon,    // audio CD root
    OxmTaskItemModel::CdTrackIcon,    // CD track
    OxmTaskItemModel::AudioCdIcon,    // CUE sheet root
    OxmTaskItemModel::CdTrackIcon,    // CUE track
    OxmTaskItemModel::AudioIcon,      // audio
    OxmTaskItemModel::VideoIcon,      // video
    OxmTaskItemModel::ClipIcon,       // clip root
    OxmTaskItemModel::SegmentIcon,    // segment
    OxmTaskItemModel::ProfilesIcon,   // profile folder
    OxmTaskItemModel::ProfileIcon,    // output profile
    OxmTaskItemModel::JointIcon,      // joined video
    OxmTaskItemModel::SegmentIcon,    // video component
    OxmTaskItemModel::JointImageIcon, // joined pictures
    OxmTaskItemModel::ImageIcon,      // picture
    OxmTaskItemModel::AudioIcon,      // joined audio
    OxmTaskItemModel::AudioIcon,      // audio component
};

// The large picture of each kind, by ItemDefines::ITEM_TYPE; null for the default picture.
constexpr std::array<const char *, 23> kindLargeImages = {
    nullptr,
    "large_mitdvddisc.png",
    "large_mitdvdifo.png",
    "large_mitdvdifo.png",
    "large_mitdvdifo.png",
    "large_mittitle.png",
    "large_mitchapter.png",
    "large_mitaudiocd.png",
    "large_mitcdtrack.png",
    "large_mitaudiocue.png",
    "large_mitaudiocue.png",
    "large_mitaudio.png",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "large_media_joint_video.png",
    nullptr,
    "large_media_joint_image.png",
    nullptr,
    "large_mitaudio.png",
    "large_mitaudio.png",
};

constexpr const char *DefaultLargeImage = "large_unknown.png";

// The size of the large view's picture in the name cell.
constexpr QSize LargeImageSize{60, 45};

// Icons hold pixmaps, which must go before the application object does.
std::unique_ptr<IconTable> &iconTable()
{
    static std::unique_ptr<IconTable> table;
    return table;
}

bool knownKind(int kind)
{
    return kind >= 0 && kind < int(kindIcons.size());
}

// An unknown file has no first picture, and asking for one is logged: painting does not ask.
bool mayHaveFirstPicture(const OxmTaskItem *item)
{
    const bool output = item->itemType() == ItemDefines::OutputProfile;
    return (output ? item->itemProfileType() : item->itemType()) != ItemDefines::UnknownFile;
}

} // namespace

void OxmTaskItemModel::loadIcons()
{
    std::unique_ptr<IconTable> &table = iconTable();
    if (!table) {
        table = std::make_unique<IconTable>();
        qAddPostRoutine([] { iconTable().reset(); });
    }
    const OxSkin *skin = OxSkinManager::instance()->currentSkin();
    for (size_t i = 0; i < iconFiles.size(); ++i) {
        const QFileInfo file = skin->fileInfo(QLatin1StringView(iconFiles[i]));
        (*table)[i] = file.exists() ? QIcon(file.absoluteFilePath()) : QIcon();
    }
}

const QIcon &OxmTaskItemModel::taskIcon(TASK_ICON_TYPE type)
{
    static const QIcon none;
    const std::unique_ptr<IconTable> &table = iconTable();
    if (!table || type < 0 || type >= TaskIconCount)
        return none;
    return (*table)[type];
}

QString OxmTaskItemModel::getItemStaticLargeImage(ItemDefines::ITEM_TYPE kind)
{
    const char *name = knownKind(kind) && kindLargeImages[kind] ? kindLargeImages[kind] : DefaultLargeImage;
    const QFileInfo file = OxSkinManager::instance()->currentSkin()->fileInfo(QLatin1StringView(name));
    return file.exists() ? file.absoluteFilePath() : QString::fromLatin1(name);
}

void OxmTaskItemModel::setLargeImage(bool large)
{
    if (large == m_largeImage)
        return;
    m_largeImage = large;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant OxmTaskItemModel::decoration(OxmTaskItem *item, const QString &key) const
{
    if (key == ColumnKey::Name) {
        if (m_largeImage) {
            const QString picture = mayHaveFirstPicture(item) ? item->getFirstImage() : QString();
            return OxmTaskItemAssist::getResizedIcon(LargeImageSize, picture);
        }
        const int kind = item->itemType();
        return taskIcon(knownKind(kind) ? kindIcons[kind] : UnknownIcon);
    }
    if (key == ColumnKey::Effect) {
        if (item->effectEditByUser() && !item->firstChild(ItemDefines::OutputProfile))
            return taskIcon(EffectOnIcon);
        if (item->has3D())
            return taskIcon(Effect3DIcon);
    }
    return {};
}
