/*
 * Builds the property maps that describe a subtitle or audio file added by the user, and the
 * filter texts of the file dialogs. A subtitle entry is made in two steps: subtitle() writes what
 * follows from the paths and the picture, then placeDrawnSubtitle() adds what depends on the
 * defaults. Those come from OxEffectModel through library() unless the caller passes its own. An
 * audio entry combines fixed flags with properties copied from the caller's information map. No
 * state is kept between calls.
 */
#include "itemdata/fileentries.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"

#include <QFileInfo>

namespace {

// Used when the library has neither a font size factor nor a font size of its own.
constexpr int FallbackFontSize = 22;

// The properties of an added audio file that come from its audio information, in this order.
constexpr QLatin1StringView AudioInfoKeys[] = {EffectKey::CodecName, EffectKey::Channels, EffectKey::SampleRate,
                                               EffectKey::BitRate, EffectKey::Duration};

// What an audio file's entry shows for a property its information lacks.
constexpr QLatin1StringView MissingValue{"-"};

// An added file is an input of its own, not a stream of the source.
constexpr QLatin1StringView FileTrackId{"-1"};

// The factor wins over the fixed size, but only with a known height, since a height of 0 would
// give size 0. The product is cut, not rounded: a height of 480 with a factor of 0.045 is 21.6 and
// gives 21.
int fontSize(int height, const FileEntry::SubtitleDefaults &defaults)
{
    if (height > 0 && defaults.fontSizeFactor.isValid())
        return int(height * defaults.fontSizeFactor.toDouble());
    if (defaults.fontSize.isValid())
        return defaults.fontSize.toInt();
    return FallbackFontSize;
}

} // namespace

QString FileEntry::subtitleFilter()
{
    return QStringLiteral("Supported Files (*.srt *.ssa *.ass);;SRT Files (*.srt);;SSA Files (*.ssa);;"
                          "ASS Files(*.ass)");
}

QString FileEntry::audioFilter()
{
    return QStringLiteral(
        "Supported Files (*.aac *.aif *.aiff *.ac3 *.ape *.au *.flac *.mpa *.mp2 *.mp3 *.ogg *.ra *.wav *.wma *.m4a);;"
        "Advanced Audio Coding Files (*.aac);;Audio Interchange File Format (*.aiff *.aif);;"
        "Audio Codec 3 Files (*.ac3);;Monkey's Audio Files (*.ape);;Sun AU Format (*.au);;"
        "Free Lossless Audio Codec (*.flac);;MPEG Audio Files (*.mpa);;MPEG Layer II Compressed Audio Files (*.mp2);;"
        "MP3 Files (*.mp3);;Ogg Vorbis Audio Files (*.ogg);;Real Audio Files (*.ra);;WAVE Audio Files (*.wav);;"
        "Windows Media Audio Files (*.wma);;MPEG-4 Audio Files (*.m4a);;All Files (*)");
}

// Goes by the ending alone, without opening the file, so "a.ssa" is reported as "ass" too.
QString FileEntry::subtitleCodec(const QString &path)
{
    return path.endsWith(QLatin1StringView(".srt"), Qt::CaseInsensitive) ? QStringLiteral("srt")
                                                                         : QStringLiteral("ass");
}

// The empty string for a null pointer matters to subtitle(), which takes it as "use the chosen
// file".
QString FileEntry::substitutePath(const char *readerText)
{
    return readerText ? QString::fromUtf8(readerText) : QString();
}

FileEntry::SubtitleDefaults FileEntry::SubtitleDefaults::library()
{
    const QString category = EffectCategory::Subtitle;
    return {OxEffectModel::defaultValue(EffectKey::SubFontSizeFactor, category),
            OxEffectModel::defaultValue(EffectKey::SubVPosFactor, category),
            OxEffectModel::defaultValue(EffectKey::SubFontSize, category),
            OxEffectModel::defaultValue(EffectKey::SubSaveAsStream, category)};
}

// Factors are doubles: 0.95f would put line 683 of 720, not 684.
void FileEntry::placeDrawnSubtitle(QMap<QString, QVariant> &entry, int height, const SubtitleDefaults &defaults)
{
    // The font size always has a value thanks to its fallback, while the two settings below are
    // written only if the library defines them. Inserting replaces an existing value, so an entry
    // can be placed again for another height.
    entry.insert(EffectKey::SubFontSize, fontSize(height, defaults));
    if (defaults.vposFactor.isValid())
        entry.insert(EffectKey::SubVPosition, int(height * defaults.vposFactor.toDouble()));
    if (defaults.saveAsStream.isValid())
        entry.insert(EffectKey::SubSaveAsStream, defaults.saveAsStream.toBool());
}

QMap<QString, QVariant> FileEntry::subtitle(const QString &chosenPath, const QString &substitute, QSize picture,
                                            const SubtitleDefaults &defaults)
{
    const int width = picture.width();
    const int height = picture.height();
    // Only the url follows the substitute; display name and codec stay with the file the user
    // chose. Choosing "a.srt" with the substitute "/tmp/b.ass" gives that url, but the name
    // "a.srt" and the codec "srt".
    QMap<QString, QVariant> entry{
        {EffectKey::SubUrl, substitute.isEmpty() ? chosenPath : substitute},
        {EffectKey::SubTempFile, !substitute.isEmpty()},
        {EffectKey::SubDisplayName, QFileInfo(chosenPath).fileName()},
        {EffectKey::SubFromFile, true},
        {EffectKey::SubHPosition, width / 2},
        {EffectKey::SubWidth, width},
        {EffectKey::SubHeight, height},
        {EffectKey::CheckState, false},
        {EffectKey::SubCodecName, subtitleCodec(chosenPath)},
    };
    placeDrawnSubtitle(entry, height, defaults);
    return entry;
}

QMap<QString, QVariant> FileEntry::audio(const QString &chosenPath, const QMap<QString, QString> &info)
{
    QMap<QString, QVariant> entry{
        {EffectKey::AudioUrl, chosenPath}, {EffectKey::AudioDisplayName, QFileInfo(chosenPath).fileName()},
        {EffectKey::AudioIsFile, true},    {EffectKey::PlayLoop, false},
        {EffectKey::ForDub, true},         {EffectKey::TrackId, QString(FileTrackId)},
    };
    // The mark is used for a key that is absent from the map; a key present with an empty text
    // stays empty. Values are stored as text, so the channel count is "2" and not the number 2.
    for (QLatin1StringView key : AudioInfoKeys)
        entry.insert(key, info.value(key, MissingValue));
    return entry;
}
