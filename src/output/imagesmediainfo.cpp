// The source records of a slide show. Records carry no orientation, so a picture that must be turned or mirrored is
// read through a turned copy in the temporary folder, made once per picture and orientation.

#include "output/oxmavsscriptmaker.h"

#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "profiles/profilekeys.h"
#include "scripts/mediainfokeys.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// Codes whose turn bits are 0 and which do not mirror either (8, say) leave the picture as it is.
bool needsTurn(int orientation)
{
    constexpr int TurnBits = 3;
    constexpr int MirrorBit = 4;
    return (orientation & (TurnBits | MirrorBit)) != 0;
}

struct PictureFile
{
    QString path;
    QSize size;
};

// The remembered copy for this orientation when it still exists.
std::optional<PictureFile> rememberedCopy(const OxmTaskItemData &data, int orientation)
{
    int remembered = 0;
    if (!data.imageTempOrientation(remembered) || remembered != orientation)
        return std::nullopt;
    const QString copy = data.imageTempUrl();
    if (copy.isEmpty() || !QFileInfo::exists(copy))
        return std::nullopt;
    return PictureFile{copy, data.imageTempSize()};
}

// Turns the picture into a new copy with its extension and remembers it; nothing when it cannot be read or saved.
std::optional<PictureFile> makeTurnedCopy(OxmTaskItemData &data, const QString &path, int orientation)
{
    QImageReader reader(path);
    reader.setAutoTransform(false); // the orientation code already says how to turn it
    const QImage turned = OxmConvertTaskUtils::rotate_flip(reader.read(), orientation);
    const QString copy = makeUniqueFileName(Ox::tempPath(), u'.' + QFileInfo(path).suffix());
    if (turned.isNull() || !turned.save(copy)) {
        OXM_LOG_POINT();
        return std::nullopt;
    }
    data.setPropValue(Prop::ImageTempUrl, copy);
    data.setPropValue(Prop::ImageTempSize, turned.size());
    data.setPropValue(Prop::ImageTempOrientation, orientation);
    return PictureFile{copy, turned.size()};
}

PictureFile pictureFile(const OxmTaskItem *source)
{
    OxmTaskItemData &data = *source->itemData();
    const PictureFile own{data.url(), source->getItemSize()};
    const int orientation = data.imageOrientation();
    if (!needsTurn(orientation))
        return own;
    if (auto copy = rememberedCopy(data, orientation))
        return *copy;
    return makeTurnedCopy(data, own.path, orientation).value_or(own);
}

} // namespace

void OxmAvsScriptMaker::getImagesMediaInfo(int zoom, const QVector<const OxmTaskItem *> &sources,
                                           QVector<MediaInfo> &records, QVector<OxEffectModel *> &transitions)
{
    constexpr int ShownFromStart = 0;
    for (const OxmTaskItem *source : sources) {
        MediaInfo record;
        const bool picture = source->itemType() == ItemDefines::Picture;
        record.keys.insert(ScriptKey::Type, picture                   ? SourceType::Image
                                            : source->isVideoSource() ? StreamType::Video
                                                                      : StreamType::Audio);
        const PictureFile file = pictureFile(source);
        const int shownMs = source->itemData()->profile().param(Param::TimeDelay).toInt();
        record.keys.insert(ScriptKey::StoredWidth, file.size.width());
        record.keys.insert(ScriptKey::StoredHeight, file.size.height());
        record.keys.insert(ScriptKey::Url, file.path);
        record.keys.insert(ScriptKey::SeekMode, SeekMode::Frames);
        record.keys.insert(ScriptKey::Start, ShownFromStart);
        record.keys.insert(ScriptKey::Length, shownMs / 1000.0);
        record.keys.insert(ScriptKey::Zoom, zoom);
        records.append(record);

        if (sources.size() > 1)
            transitions.append(newTransitionModel(source));
    }
}
