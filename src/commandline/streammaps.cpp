// Which streams of the source and which added files a non-DVD task's output carries, and the repeated copy of an
// added audio file that plays over the whole output.

#include "commandline/streammaps.h"

#include "commandline/argrules.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "media/recordkeys.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace StreamMaps {

// Matroska takes any codec, even an empty name. The Apple list is compared with case, so "srt"
// passes and "SRT" does not.
bool canStoreSubtitle(bool mkvProfile, bool appleProfile, const QString &codecName)
{
    static const QStringList textCodecs{"UTF-8", "ass", "srt", "Timed text"};
    return mkvProfile || (appleProfile && textCodecs.contains(codecName, Qt::CaseSensitive));
}

QString subtitleCodec(bool appleProfile, const QString &codecName)
{
    if (appleProfile)
        return QStringLiteral("Timed text");
    // Outside Apple profiles only "Timed text" is converted, to ass; any other subtitle is copied
    // as it is.
    return codecName == QLatin1StringView("Timed text") ? QStringLiteral("ass") : QStringLiteral("copy");
}

double clockSeconds(const QString &text)
{
    // "1:02:03.5" gives 3600 + 120 + 3.5 = 3723.5, while "2:03" has two fields and gives 0, which
    // repeatCount() takes as an unknown length.
    const QStringList fields = text.split(u':');
    if (fields.size() != 3)
        return 0.0;
    const double scales[] = {3600.0, 60.0, 1.0};
    double seconds = 0.0;
    for (int i = 0; i < 3; ++i)
        seconds += fields.at(i).toDouble() * scales[i]; // a field that does not read counts 0
    return seconds;
}

int repeatCount(const QString &outputLength, double fileSeconds)
{
    const double length = outputLength.toDouble();
    // The negated comparisons also turn away NaN, and text that is no number reads as 0, so both
    // end in a single play. A 95 s output of a 30 s file gives 3.17 + 1, cut to 4 plays; an exact
    // 90 s gives 4 as well, one more than needed.
    if (outputLength.isEmpty() || !(length > 0.0) || !(fileSeconds > 0.0))
        return 1;
    // Far more plays than any output needs are as good as these.
    return int(std::min(length / fileSeconds + 1.0, 1e6));
}

QString copySuffix(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QStringLiteral(".mka") : u'.' + suffix;
}

QStringList repeatArgs(int count, const QString &source, const QString &copy)
{
    return {"-@", "-y", "-repeat", QString::number(count), "-ifo", source, "-acodec", "copy", copy};
}

} // namespace StreamMaps

namespace {

// A repeated copy of up to 1000 s is made by copying packets; a run still going then is stuck.
constexpr int RepeatRunLimitMs = 1'000'000;

int profileKindOf(const OxmTaskItem *item)
{
    return OxProfileManager::instance(nullptr, false)->profileType(item->templateUrl());
}

// The first name in the temporary folder, counted from 0, that no file has.
QString freeTemporaryName(const QString &suffix)
{
    // The suffix is part of the name that is looked up: with 0.mp3 and 1.mp3 present, ".mp3" gives
    // 2.mp3, while ".wav" still gives 0.wav.
    const QString folder = Ox::tempPath() + u'/';
    for (int counter = 0;; ++counter) {
        const QString path = folder + QString::number(counter) + suffix;
        if (!QFileInfo::exists(path))
            return path;
    }
}

} // namespace

bool OxmTaskItem::subStreamCanSaveAsStream(const QString *codecName) const
{
    // A null pointer is treated as an empty codec name, which only a Matroska profile accepts.
    return StreamMaps::canStoreSubtitle(isMkvProfile(), isAppleProfile(), codecName ? *codecName : QString());
}

bool OxmTaskItem::isSaveSubToStream(const OxEffectItemData *subtitle) const
{
    // Two conditions must hold: the entry asks to be saved as a stream, and the output can store
    // its codec.
    if (!subtitle || !subtitle->data(EffectKey::SubSaveAsStream).toBool())
        return false;
    const QString codec = subtitle->data(EffectKey::SubCodecName).toString();
    return subStreamCanSaveAsStream(&codec);
}

// Builds the map options in a fixed order: video, audio, subtitle. The item, or this task when it
// is null, only decides the profile kind; the streams come from this task. With probe set, no
// repeated audio copy is made and the profile, not args, says whether sound is off. Although
// const, it stores the next input number in the audio entry.
QStringList OxmTaskItem::getStreamMap(const QStringList &args, const OxmTaskItem *item, bool probe) const
{
    const int profileKind = profileKindOf(item ? item : this);
    OxEffectModel *effects = m_data->effectData();
    QStringList result;
    // A sound profile needs the audio map alone, so it returns before the video, subtitle and
    // input numbering steps.
    if (profileKind == int(Ox::ProfileKind::Audio)) {
        if (OxEffectItemData *audio = effects ? effects->getSelectItem(EffectCategory::Audio) : nullptr)
            appendSourceAudioMap(result, audio->child(0));
        return result;
    }
    if (!probe && !args.contains(QLatin1StringView("-vcodec")))
        return result;
    if (!effects) {
        OXM_LOG_POINT();
        return result;
    }

    if (!args.contains(QLatin1StringView("-vn"))) {
        // A missing video stream is logged, and the audio and subtitle maps are still added. The
        // index is stored with a dot and written with a colon, so "0.1" becomes "0:1".
        const int video = m_data->streamIndex(StreamType::Video);
        if (video < 0)
            OXM_LOG_POINT();
        else
            result << QStringLiteral("-map") << m_data->streamProp(video, Key::Index).toString().replace(u'.', u':');
    }

    OxEffectItemData *audio = effects->getSelectItem(EffectCategory::Audio);
    OxEffectItemData *first = audio ? audio->child(0) : nullptr;
    const bool audioOff =
        probe ? m_data->profile().param(Param::NoAudio).toInt() != 0 : args.contains(QLatin1StringView("-an"));
    // The number the next added file gets as an engine input. The source is input 0, so this
    // starts at 1 and must grow with each "-i" appended here.
    int nextInput = 1;
    if (!audioOff && profileKind != int(Ox::ProfileKind::Picture)) {
        if (!first) {
            result << QStringLiteral("-an");
        } else if (first->data(EffectKey::AudioIsFile).toBool()) {
            // A probe takes the file itself, since repeating it would run the engine and wait for
            // it.
            appendAudioFileInput(result, *first, first->data(EffectKey::PlayLoop).toBool() && !probe);
            nextInput = 2;
        } else {
            appendSourceAudioMap(result, first);
        }
    }

    const OxEffectItemData *subtitle = effects->getSelectItem(EffectCategory::Subtitle);
    const QString subtitleIndex = subtitle ? subtitle->data(EffectKey::SubIndex).toString() : QString();
    // An index of "-1" adds no subtitle, even when the entry is marked to be saved.
    if (isSaveSubToStream(subtitle) && subtitleIndex != QLatin1StringView("-1")) {
        if (subtitle->data(EffectKey::SubFromFile).toBool()) {
            // With an added audio file in use the subtitle file is input 2 and mapped as "2:0";
            // without one it is "1:0".
            result << QStringLiteral("-i") << subtitle->data(EffectKey::SubUrl).toString() << QStringLiteral("-map")
                   << QString::number(nextInput) + QStringLiteral(":0");
            ++nextInput;
        } else {
            result << QStringLiteral("-map") << QStringLiteral("0:") + subtitleIndex;
        }
        result << QStringLiteral("-scodec")
               << StreamMaps::subtitleCodec(isAppleProfile(), subtitle->data(EffectKey::SubCodecName).toString());
    }

    // The added tracks are numbered after the inputs used here.
    if (first)
        first->setData(EffectKey::AudioSubFileCount, nextInput);
    return result;
}

void OxmTaskItem::appendSourceAudioMap(QStringList &args, const OxEffectItemData *entry) const
{
    // An entry that is missing, or has an empty track or "-1", falls back to the first audio
    // stream of the source. Without such a stream nothing is appended.
    const QString track = entry ? entry->data(EffectKey::TrackId).toString() : QString();
    if (!track.isEmpty() && track != QLatin1StringView("-1")) {
        args << QStringLiteral("-map") << QStringLiteral("0:") + track;
        return;
    }
    const int firstAudio = m_data->streamIndex(StreamType::Audio);
    if (firstAudio >= 0)
        args << QStringLiteral("-map") << QStringLiteral("0:") + QString::number(firstAudio);
}

// The map is fixed to input 1, so this file must be the first one added after the source.
// getStreamMap() keeps to that by handling audio before subtitles.
void OxmTaskItem::appendAudioFileInput(QStringList &args, const OxEffectItemData &entry, bool repeat) const
{
    const QString path = entry.data(EffectKey::AudioUrl).toString();
    const QString input = repeat ? makeRepeatedAudioCopy(path, entry.data(EffectKey::Duration).toString()) : path;
    args << QStringLiteral("-i") << input << QStringLiteral("-map") << QStringLiteral("1:0");
}

QString OxmTaskItem::makeRepeatedAudioCopy(const QString &audioPath, const QString &durationText) const
{
    // When the options carry no "-t", the length is an empty text and repeatCount() settles for
    // one play.
    const QString outputLength = ArgRules::valueOf(durationParams(), u"-t").value_or(QString());
    const QString copy = freeTemporaryName(StreamMaps::copySuffix(audioPath));

    QProcess engine;
    engine.start(OxmConvertTaskUtils::s_encCmd(),
                 StreamMaps::repeatArgs(StreamMaps::repeatCount(outputLength, StreamMaps::clockSeconds(durationText)),
                                        QDir::toNativeSeparators(audioPath), QDir::toNativeSeparators(copy)),
                 QIODevice::ReadWrite);
    // A failed start, a run over the limit, a crash and a non-zero exit code all count as failure.
    // The wait blocks the calling thread until the engine ends or the limit passes.
    const bool made = engine.waitForFinished(RepeatRunLimitMs) && engine.exitStatus() == QProcess::NormalExit
                      && engine.exitCode() == 0;
    if (!made) {
        OXM_LOG_POINT();
        // The engine may still be running after a timeout. It is ended and waited for first, so
        // that it no longer writes when the file is emptied below.
        engine.kill();
        engine.waitForFinished();
        // A partial copy is replaced by an empty file under the same name, and the path is
        // registered and returned just as after a good run.
        QFile empty(copy);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::Truncate))
            OXM_LOG_POINT();
    }
    // The copy belongs to the run under way, which removes it when it ends; that is no change to the task itself.
    const_cast<OxmTaskItem *>(this)->addRunTemporaryFile(copy);
    return copy;
}
