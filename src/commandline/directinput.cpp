// The input part of a conversion stage that the engine reads from the sources themselves: one input with its
// picture options, or the parts of a joined task in sequence.

#include "commandline/stageargs.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxfolders.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "profiles/oxprofilemanager.h"

#include <QDir>
#include <QFileInfo>

using namespace StageArgs;

namespace {

constexpr QLatin1StringView DvdIsoScheme{"dvdiso://"};
constexpr QLatin1StringView DvdIsoPrefix{"DVDISO://"};
constexpr QLatin1StringView ProgramChainMark{"?pgc="};
constexpr QLatin1StringView RotationHookFormat{"%1?-degree?%2?"};
// The turn switched on in a part's transition settings.
constexpr int TransitionOn = 2;
// A fade is half the transition, in seconds.
constexpr double FadeDivisor = 2000.0;
constexpr double FullTurn = 360.0;

// The video-hook plug-in that turns the picture.
constexpr QLatin1StringView RotationPlugin{"libvhook_mopencv.dylib"};

// The fade that a part's transition leaves at the part's end, in seconds; 0 without a transition that plays.
double transitionFade(const OxmTaskItem *part)
{
    const QMap<QString, QVariant> transition = part->itemData()->transitionData();
    const qint64 length = transition.value(Prop::TransLength).toLongLong();
    if (transition.value(Prop::TransPattern).toString().isEmpty()
        || transition.value(Prop::TransEnable).toInt() != TransitionOn || length <= 0)
        return 0.0;
    return double(length) / FadeDivisor;
}

// Appends the path of one input; the list ends with its input option.
void appendInputFile(QStringList &params, const OxmTaskItem *input, bool dvd, const QString &decoder)
{
    QString path = QDir::toNativeSeparators(QFileInfo(OxmConvertTaskUtils::decodeUrl(input->url())).absoluteFilePath());
    if (dvd) {
        if (input->url().startsWith(DvdIsoScheme))
            path.prepend(DvdIsoPrefix);
        if (const qsizetype at = path.indexOf(ProgramChainMark); at >= 0)
            path.truncate(at);
        params << path;
    } else if (decoder == DirectShowDecoder) {
        params << DirectShowPrefix + path;
    } else if (decoder == QuickTimeDecoder && !params.isEmpty()) {
        const QString inputOption = params.takeLast();
        params << Format << QuickTimeFormat << inputOption << path;
    } else {
        params << path;
    }
}

// Whether the stream maps read the chosen subtitle file as an input of its own.
bool readsSubtitleFile(const QStringList &maps, OxEffectModel *model)
{
    const OxEffectItemData *subtitle = model ? model->getSelectItem(EffectCategory::Subtitle) : nullptr;
    if (!subtitle || !subtitle->data(EffectKey::SubFromFile).toBool())
        return false;
    const qsizetype at = maps.indexOf(subtitle->data(EffectKey::SubUrl).toString());
    return at > 0 && maps.at(at - 1) == Input;
}

} // namespace

QStringList OxmTaskItem::zoomParamsFor(const OxmTaskItem *input) const
{
    const QString aspectText = m_data->profile().paramText(Param::Aspect);
    const double aspect = aspectText.isEmpty() ? 0.0 : OxmConvertTaskUtils::aspectFromString(aspectText);
    const QSize size = videoOutputSize(nullptr);
    if (size.width() == 0 || size.height() == 0)
        return {};
    // The zoom of a 3-D task rewrites the input's 3-D script, also for a probe.
    return zoomParams(m_data->profile().param(Param::Zoom).toInt(), size.width(), size.height(),
                      const_cast<OxmTaskItem *>(input), aspectText, aspect);
}

QStringList OxmTaskItem::getInputParamsForUnuseAVSSCript()
{
    if (mustUseAVS(false)) {
        OXM_LOG_POINT();
        return {};
    }
    const bool outputItem = itemType() == ItemDefines::OutputProfile;
    OxmTaskItem *source = outputItem ? ori_item() : this;
    if (source && joinsParts(source->itemType()))
        return joinedInputParams(source);
    return singleInputParams();
}

QStringList OxmTaskItem::singleInputParams()
{
    QStringList params;
    ItemDefines::ITEM_TYPE kind = ItemDefines::UnknownFile;
    const bool dvd = isDVDSource(kind);
    if (dvd)
        params << dvdInputParams(true, false, false);
    QStringList times = durationParams();
    emit paramsVerification(times);
    const qsizetype timesAt = params.size();
    const QString decoder = m_data->decodeFormat();
    if (decoder == DvrMsDecoder)
        params << Format << AsfFormat;
    params << Input;
    appendInputFile(params, this, dvd, decoder);

    OxEffectModel *model = m_data->effectData();
    if (!isAudioProfile()) {
        params << zoomParamsFor(this);
        const bool autoRotation = OxPref::value(PrefKey::CheckAutoRotation, QVariant()).toBool()
                                  || (model && model->data(EffectKey::AutoRotation, EffectCategory::Crop, -1).toBool());
        const double rotation = autoRotation ? m_data->streamVideoProp(Key::Rotation).toFloat() : 0.0;
        if (rotation > 0.0 && rotation < FullTurn)
            params << VideoHook << QString(RotationHookFormat).arg(RotationPlugin, QString::number(rotation, 'g', 6));
        params << getEffectENCString(model, Ox::tempPath());
    }

    const QStringList profileArgs = m_data->argsFromProfile(OxProfileManager::instance(nullptr, false), 1);
    QStringList maps;
    if (dvd)
        maps = getStreamMapForDVD(profileArgs, this);
    else if (decoder != DirectShowDecoder)
        maps = getStreamMap(profileArgs, this, false);
    params << maps;
    // A subtitle file cannot be sought exactly: the lines before the start would come along, at times before the
    // output's start, and the muxer would shift every stream to make room for them. Bound to the output, the start
    // and the length cut every stream alike, the subtitle's lines included.
    if (!dvd && readsSubtitleFile(maps, model))
        params << times;
    else
        params = params.mid(0, timesAt) + times + params.mid(timesAt);
    if (ConvertTaskProductInfo::instance()->isBDRipper())
        params << bdInputParams(true, false);
    return params;
}

QStringList OxmTaskItem::joinedInputParams(OxmTaskItem *root)
{
    // The model puts a profile folder first among its item's children.
    bool hasFolder = false;
    for (int row = 0; row < root->childCount(); ++row)
        hasFolder = hasFolder || root->child(row)->itemType() == ItemDefines::ProfileFolder;
    QList<OxmTaskItem *> parts;
    QList<Segment> segments;
    for (int row = hasFolder ? 1 : 0; row < root->childCount(); ++row) {
        OxmTaskItem *part = root->child(row);
        segments.append({int(parts.size()), part->getItemStartTime(), part->duration()});
        parts.append(part);
    }

    QStringList times = durationParams();
    emit paramsVerification(times);
    const qint64 offset = Ox::profileTimeMs(m_data->profile().paramText(Param::Start));
    const qsizetype lengthAt = times.indexOf(Length);
    const qint64 limit = lengthAt >= 0 && lengthAt + 1 < times.size() ? Ox::profileTimeMs(times.at(lengthAt + 1)) : 0;
    cutSegments(segments, offset, limit);

    QStringList params;
    const QString decoder = m_data->decodeFormat();
    const bool audioProfile = isAudioProfile();
    double fade = 0.0;
    for (const Segment &segment : std::as_const(segments)) {
        OxmTaskItem *part = parts.at(segment.part);
        ItemDefines::ITEM_TYPE kind = ItemDefines::UnknownFile;
        const bool dvd = part->isDVDSource(kind);
        if (dvd)
            params << part->dvdInputParams(true, false, false);
        params << Start << partSeconds(segment.start);
        if (segment.length != 0)
            params << Length << partSeconds(segment.length);
        if (part->itemType() == ItemDefines::AudioComponent) {
            if (fade > 0.0)
                params << FadeIn << QString::number(fade, 'g', 6);
            fade = transitionFade(part);
            if (fade > 0.0)
                params << FadeOut << QString::number(fade, 'g', 6);
        }
        if (segments.size() < 2) {
            if (decoder == DvrMsDecoder)
                params << Format << AsfFormat;
            params << Input;
        } else {
            params << SequenceInput;
        }
        appendInputFile(params, part, dvd, decoder);
        if (!audioProfile)
            params << zoomParamsFor(part);
    }
    if (audioProfile && !params.isEmpty())
        params << NoVideo;
    return params;
}
