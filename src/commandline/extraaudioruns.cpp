// The engine runs that prepare extra audio tracks before a conversion: repeated copies of added audio files and the
// audio tracks of a DVD source, each made into a temporary file that the conversion then reads as a further input.

#include "commandline/argrules.h"
#include "commandline/extraaudioargs.h"
#include "commandline/streammaps.h"
#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "media/recordkeys.h"
#include "profiles/oxmprofiledata.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <utility>

namespace {

// Matroska keeps the track's language, which the conversion then gives the output's track.
constexpr QLatin1StringView ExtractionSuffix{".mka"};
constexpr int NoDvdTrack = -1;

// A fresh name in the temporary folder, free on disk and none of those to avoid.
QString drawTemporaryName(const QString &suffix, const QStringList &avoid = {})
{
    QString name;
    do {
        name = Ox::tempPath() + u'/' + QUuid::createUuid().toString(QUuid::WithBraces) + suffix;
    } while (QFileInfo::exists(name) || avoid.contains(name));
    return name;
}

} // namespace

// --- Argument rules ---

QStringList ExtraAudio::extractionTemplate(const QStringList &stageArgs)
{
    static const QStringList droppedPairs{QStringLiteral("-map"), QStringLiteral("-scodec"), QStringLiteral("-vs"),
                                          QStringLiteral("-pass"), QStringLiteral("-passlogfile")};
    const QString audioOff = QStringLiteral("-an");
    const QString input = QStringLiteral("-i");
    const qsizetype output = stageArgs.size() - 1;
    QStringList kept;
    bool sourceSeen = false;
    for (qsizetype i = 0; i < stageArgs.size(); ++i) {
        const QString &element = stageArgs.at(i);
        if (i < output && element == audioOff)
            continue;
        const bool laterInput = element == input && std::exchange(sourceSeen, true);
        if (i < output && (laterInput || droppedPairs.contains(element))) {
            // The value goes with its option, but never the output file.
            if (i + 1 < output)
                ++i;
            continue;
        }
        kept.append(element);
    }
    return kept;
}

QString ExtraAudio::trackSetting(const QString &own, const QStringList &stageArgs, QLatin1StringView setting)
{
    if (!own.isEmpty())
        return own;
    const QString option = QLatin1Char('-') + QString(setting);
    return ArgRules::valueOf(stageArgs, option).value_or(QString());
}

void ExtraAudio::setOptionValue(QStringList &args, const QString &option, const QString &value)
{
    const qsizetype at = args.indexOf(option);
    if (at >= 0 && at + 1 < args.size())
        args[at + 1] = value;
}

void ExtraAudio::dropVideo(QStringList &args)
{
    const qsizetype at = args.indexOf(QStringLiteral("-vcodec"));
    if (at < 0)
        return;
    args[at] = QStringLiteral("-vn");
    if (at + 1 < args.size())
        args.removeAt(at + 1);
}

// --- The runs of a task ---

void OxmTaskItem::createAudioFileMulitaudioPara(QStringList &args, QString &path, QString &lengthText, double seconds)
{
    const QString copy = drawTemporaryName(StreamMaps::copySuffix(path));
    m_extAudioParams.append(StreamMaps::repeatArgs(StreamMaps::repeatCount(lengthText, seconds),
                                                   QDir::toNativeSeparators(path), QDir::toNativeSeparators(copy)));
    ++m_extAudioCount;
    addRunTemporaryFile(copy);
    args.append(copy);
}

void OxmTaskItem::createDrMulitaudioPara(QStringList &args, int &firstCall, QString &trackId,
                                         OxmExtAuProfileData &tracks, int &trackIndex, int &templateLength,
                                         QStringList &templateArgs, QStringList &usedNames)
{
    const QString extracted = drawTemporaryName(ExtractionSuffix, usedNames);
    usedNames.append(extracted);
    if (firstCall == 1) {
        // The caller hands over the stage's list from before the first block; taken here, it might hold some.
        if (templateArgs.isEmpty())
            templateArgs = ExtraAudio::extractionTemplate(args);
        ExtraAudio::dropVideo(templateArgs);
        templateLength = int(templateArgs.size());
    }

    int track = 0;
    int format = 0;
    getDVDAudioParamFromTrack(trackId, &track, &format);
    ExtraAudio::setOptionValue(templateArgs, QStringLiteral("-audio_track"), QString::number(track));
    ExtraAudio::setOptionValue(templateArgs, QStringLiteral("-audio_format"), QString::number(format));
    // The template still holds the main sound's settings, which a setting left open keeps.
    for (QLatin1StringView setting : ExtraAudio::TrackSettings)
        ExtraAudio::setOptionValue(
            templateArgs, u'-' + setting,
            ExtraAudio::trackSetting(tracks.getExtAuValue(setting, trackIndex).toString(), templateArgs, setting));
    if (templateLength >= 1 && templateLength <= templateArgs.size())
        templateArgs[templateLength - 1] = QDir::toNativeSeparators(extracted);

    m_extAudioParams.append(templateArgs);
    ++m_extAudioCount;
    addRunTemporaryFile(extracted);
    args << QStringLiteral("-i") << extracted;
    firstCall = 0;
}

bool OxmTaskItem::getDVDAudioParamFromTrack(const QString &trackId, int *track, int *format)
{
    const QList<QMap<QString, QVariant>> records = m_data->streams(StreamType::Audio);
    if (records.isEmpty())
        return false;
    bool numeric = false;
    // Wide enough for the lowest number the text may hold.
    qint64 position = qint64(trackId.toInt(&numeric)) - 1;
    if (!numeric)
        position = -1;
    if (position == -1)
        return false;
    if (position < -1 || position >= records.size()) {
        OXM_LOG_POINT();
        return false;
    }
    const QMap<QString, QVariant> &record = records.at(position);
    if (track)
        *track = record.value(Key::AudioTrack, NoDvdTrack).toInt();
    if (format)
        *format = record.value(Key::AudioFormat, NoDvdTrack).toInt();
    return true;
}
