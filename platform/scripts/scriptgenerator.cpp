/*
 * Turns source records and effect models into a script and writes it to disk, with each clip built
 * as one expression. A source starts as a Source call, and a Chain wraps it in one method call
 * after another, so the order of the add functions is the order in which effects apply. Joins then
 * fold the parts into one running show, and the same effect code runs again over that show for the
 * whole output. Most add functions leave the chain alone when a value is neutral, missing or out
 * of use, so the script names only what changes the clip. The finished program is written in one
 * go at the end.
 */
#include "scripts/scriptgenerator.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "effects/specialeffects.h"
#include "framework/oxfolders.h"
#include "media/recordkeys.h"
#include "profiles/profilekeys.h"
#include "scripts/mediainfokeys.h"
#include "scripts/scriptnames.h"
#include "scripts/scriptsyntax.h"
#include "scripts/transitiontable.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPixmap>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

// The generator writes what the records and models say, in the script language;
// the order of the methods on a clip is the order in which the frame server
// applies them.

namespace {

using Script::Argument;
using Script::Expression;
namespace Name = ScriptName;

// The system decoder's prefix of a one-source record: our sources open by time
// instead.
constexpr QLatin1StringView DirectShowPrefix{"DS:\\\\"};
// Unlike the system decoder's prefix, this one stays in the location that is written; here it only
// marks the source as a disc.
constexpr QLatin1StringView DiscImagePrefix{"DVDISO://"};
constexpr QLatin1StringView ScriptTempFolder{"scripttemp"};
constexpr QLatin1StringView WatermarkSuffix{".png"};
// Every join assigns this same name again, so after the last join it stands for the whole
// sequence.
constexpr QLatin1StringView ShowName{"show"};
constexpr int FullTurn = 360;
constexpr int MirroredAngle = 180; // a "Crop" mirror value that mirrors the picture
// A display ratio at or below this counts as not given: the stored size is then used as it is and
// no ratio argument is written.
constexpr double MinimumRatio = 0.1;
constexpr int TransitionEnabled = 2; // the check state of a part's transition

// An empty name is what marks an argument as positional; its place in the list then carries the
// meaning.
Argument positional(Expression value)
{
    return {QString(), std::move(value)};
}

Argument named(QLatin1StringView name, Expression value)
{
    return {QString(name), std::move(value)};
}

Argument namedNumber(QLatin1StringView name, double value)
{
    return named(name, Expression::ofNumber(value));
}

// Names of DVD reader options become argument names; anything else could not be
// read back, so it is left out.
bool isArgumentName(const QString &name)
{
    // Static, so the pattern is compiled once. It is anchored at both ends, so one odd character
    // rejects the whole name: "audio_1" passes, "audio-1" and "1audio" do not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

// Either sign is enough: reader options, or the disc image prefix on the location. The answer
// steers four things that must agree: seeking, the sound track, the reader options and whether a
// subtitle method is written.
bool isDisc(const MediaInfo &source)
{
    return !source.dvdOptions.isEmpty() || source.keys.value(ScriptKey::Url).toString().startsWith(DiscImagePrefix);
}

QString location(const MediaInfo &source)
{
    QString url = source.keys.value(ScriptKey::Url).toString();
    // Only a leading prefix is cut, so the same characters further inside a location survive.
    // seekMode() tests the uncut key, because the prefix also decides how the source seeks.
    if (url.startsWith(DirectShowPrefix))
        url.remove(0, DirectShowPrefix.size());
    return url;
}

int seekMode(const MediaInfo &source)
{
    const QString url = source.keys.value(ScriptKey::Url).toString();
    // The prefix and the disc test win over the stored mode, so a record that asks for frame
    // seeking still gets time seeking here.
    if (url.startsWith(DirectShowPrefix) || isDisc(source))
        return SeekMode::Timestamp;
    // Any other stored value, a missing key included, falls back to frame seeking, so no unknown
    // mode reaches the script.
    return source.keys.value(ScriptKey::SeekMode).toInt() == SeekMode::Timestamp ? SeekMode::Timestamp
                                                                                 : SeekMode::Frames;
}

// Of the source's own sound tracks, the position (from 1) of the model's first
// checked one; the first without one.
int soundTrack(const MediaInfo &source)
{
    // A missing key means sound is wanted; only a key that is present and false switches it off.
    // This comes before the disc test, so a disc can be silenced too.
    if (source.keys.contains(ScriptKey::UseAudio) && !source.keys.value(ScriptKey::UseAudio).toBool())
        return -2;
    // A disc's track is chosen by its reader options.
    if (isDisc(source))
        return -1;
    // Without a model the loop below does not run and the result is track 1.
    const OxEffectItemData *audio = source.effects ? source.effects->getDataItem(EffectCategory::Audio) : nullptr;
    int track = 0;
    for (int i = 0; audio && i < audio->childCount(); ++i) {
        const OxEffectItemData *entry = audio->child(i);
        // Added files take no number, because the count has to match the source's own tracks. With
        // the entries own, file, own and the last one checked, the result is 2. A checked file is
        // passed over here and handled by addAudioFile().
        if (entry->data(EffectKey::AudioIsFile).toBool())
            continue;
        ++track;
        if (entry->isChecked())
            return track;
    }
    return 1;
}

// The source's picture as a person sees it: the stored size stretched to the
// display ratio, as the crop was placed.
QSize displaySize(const MediaInfo &source)
{
    // Missing sizes read as 0, as for a source with sound only. The result is then an empty size,
    // which makes addCrop() and addWatermark() do nothing.
    int width = source.keys.value(ScriptKey::StoredWidth).toInt();
    int height = source.keys.value(ScriptKey::StoredHeight).toInt();
    const double ratio = source.keys.value(ScriptKey::DisplayRatio).toDouble();
    // A ratio within 0.001 of the stored shape counts as equal, so rounding in the record does not
    // shift the size by a few pixels.
    if (width <= 0 || height <= 0 || ratio <= MinimumRatio || std::abs(ratio - double(width) / height) < 0.001)
        return {std::max(width, 0), std::max(height, 0)};
    // Only the side that is too short grows, so no stored pixels are lost, and the result is
    // rounded down to an even number. A 720x576 picture has the shape 1.25: at ratio 1.7778 it
    // becomes 1024x576, at ratio 1.0 it becomes 720x720.
    if (ratio > double(width) / height)
        width = int(height * ratio) / 2 * 2;
    else
        height = int(width / ratio) / 2 * 2;
    return {width, height};
}

// One clockwise turn: the user's counter-clockwise turn of the picture and the
// file's own clockwise one.
int clockwiseTurn(const MediaInfo &source)
{
    const int userTurn = source.keys.value(ScriptKey::RotationAngle).toInt();
    const int fileTurn = qRound(source.keys.value(ScriptKey::AutoRotationAngle).toDouble());
    // The remainder of a negative number is negative in C++, so a full turn is added before the
    // second remainder to land in 0 to 359. A user turn of 90 with no file turn gives -90, then
    // 270; a user turn of 90 on a file turn of 90 gives 0.
    return (((fileTurn - userTurn) % FullTurn) + FullTurn) % FullTurn;
}

// Seconds of the source to play; 0 plays a film or a sound to its end. A picture has no end of its own, so one
// without a display time is shown as long as a slide show shows a picture by default.
double sourceLength(const MediaInfo &source)
{
    // A negative length is treated like a missing one, as 0.
    const double seconds = std::max(0.0, source.keys.value(ScriptKey::Length).toDouble());
    if (seconds == 0.0 && source.keys.value(ScriptKey::Type).toString() == Name::TypeImage)
        return Param::DefaultTimeDelayMs / 1000.0;
    return seconds;
}

// Builds the call at the root of each part. The location is positional and comes first; the rest
// are named. With withOutput set the type is written in every case, otherwise only when the record
// has one.
Expression sourceCall(const MediaInfo &source, bool withOutput)
{
    std::vector<Argument> arguments{positional(Expression::ofString(location(source)))};
    const QVariantMap &keys = source.keys;
    if (withOutput || keys.contains(ScriptKey::Type)) {
        const QString type = keys.value(ScriptKey::Type).toString();
        // Anything that is neither audio nor image is written as video, an empty or unknown type
        // included, so the script holds only these three words.
        const QLatin1StringView word = type == Name::TypeAudio   ? Name::TypeAudio
                                       : type == Name::TypeImage ? Name::TypeImage
                                                                 : Name::TypeVideo;
        arguments.push_back(named(Name::Type, Expression::ofString(word)));
    }
    // A negative start is raised to 0, the beginning of the source.
    arguments.push_back(namedNumber(Name::Start, std::max(0.0, keys.value(ScriptKey::Start).toDouble())));
    arguments.push_back(namedNumber(Name::Length, sourceLength(source)));
    arguments.push_back(namedNumber(Name::SeekMode, seekMode(source)));
    arguments.push_back(namedNumber(Name::AudioTrack, soundTrack(source)));
    if (const double ratio = keys.value(ScriptKey::DisplayRatio).toDouble(); ratio > MinimumRatio)
        arguments.push_back(namedNumber(Name::Ratio, ratio));
    // Zoom is written only when the record has the key, and then held to 0 to 3; a stored 7
    // becomes 3.
    if (keys.contains(ScriptKey::Zoom))
        arguments.push_back(namedNumber(Name::Zoom, std::clamp(keys.value(ScriptKey::Zoom).toInt(), 0, 3)));
    return Expression::call(Name::Source, std::move(arguments));
}

// Methods are appended to a clip one after another, in the frame server's
// order.
class Chain
{
public:
    explicit Chain(Expression clip) : m_clip(std::move(clip)) {}
    // The clip so far becomes the object of the new call, so the expression grows outwards:
    // part.Crop(...) turns into part.Crop(...).Turn(...). A method added later works on the result
    // of the earlier ones.
    void add(QLatin1StringView method, std::vector<Argument> arguments = {})
    {
        m_clip = Expression::methodCall(std::move(m_clip), method, std::move(arguments));
        m_changed = true;
    }
    // Lets the caller leave out a statement that would only give a clip its own value again.
    bool changed() const { return m_changed; }
    // Moves the expression out, so the chain is spent afterwards: call it once, after the last
    // add().
    Expression take() { return std::move(m_clip); }

private:
    Expression m_clip;
    bool m_changed = false;
};

// Options come out in the order of their names, because a QMap iterates by key, and each value is
// written as a string. A disc without usable options gets no method at all.
void addDiscOptions(Chain &chain, const MediaInfo &source)
{
    std::vector<Argument> options;
    for (auto option = source.dvdOptions.cbegin(); option != source.dvdOptions.cend(); ++option) {
        if (isArgumentName(option.key()))
            options.push_back({option.key(), Expression::ofString(option.value().toString())});
    }
    if (!options.empty())
        chain.add(Name::DiscOptions, std::move(options));
}

// Only an invalid value, one that was never set, gives way to the default. A stored 0, false or
// empty string is a real choice and is kept.
QVariant valueOrDefault(const OxEffectItemData &entry, QLatin1StringView key, QLatin1StringView category)
{
    const QVariant value = entry.data(key);
    return value.isValid() ? value : OxEffectModel::defaultValue(key, category);
}

// The crop, in display pixels of the unturned picture; none when it keeps the
// whole picture.
void addCrop(Chain &chain, const OxEffectModel &effects, QSize display)
{
    const OxCropData crop = effects.cropData();
    if (!crop.applied || crop.area.isEmpty() || display.isEmpty())
        return;
    QRect area = crop.area;
    // The crop was placed on the model's base picture, so it is scaled to the display size, each
    // axis by its own factor. With a base of 640x360 and a display of 1280x720, an area of 320x180
    // at (100, 50) becomes 640x360 at (200, 100).
    if (const QSize base = effects.baseSize(); !base.isEmpty() && base != display) {
        const double fx = double(display.width()) / base.width();
        const double fy = double(display.height()) / base.height();
        area =
            QRect(qRound(area.x() * fx), qRound(area.y() * fy), qRound(area.width() * fx), qRound(area.height() * fy));
    }
    // Rounding or an old crop can reach past the picture, so the area is cut to it. If nothing or
    // the whole picture is left, no method is written.
    area &= QRect(QPoint(0, 0), display);
    if (area.isEmpty() || area == QRect(QPoint(0, 0), display))
        return;
    chain.add(Name::Crop,
              {positional(Expression::ofNumber(area.x())), positional(Expression::ofNumber(area.y())),
               positional(Expression::ofNumber(area.width())), positional(Expression::ofNumber(area.height()))});
}

// The mirrors follow the turn, so left and right are those of the turned picture. After a turn of
// 90, swapping the two steps would mirror along the other axis.
void addTurnAndMirror(Chain &chain, const MediaInfo &source)
{
    if (const int turn = clockwiseTurn(source); turn != 0)
        chain.add(Name::Turn, {positional(Expression::ofNumber(turn))});
    const bool leftRight = source.keys.value(ScriptKey::FlipHorizontal).toBool();
    const bool topBottom = source.keys.value(ScriptKey::FlipVertical).toBool();
    // Only the mirrors that are on become arguments, and both share one call; with neither on
    // there is no call.
    std::vector<Argument> mirrors;
    if (leftRight)
        mirrors.push_back(named(Name::LeftRight, Expression::ofBoolean(true)));
    if (topBottom)
        mirrors.push_back(named(Name::TopBottom, Expression::ofBoolean(true)));
    if (!mirrors.empty())
        chain.add(Name::Mirror, std::move(mirrors));
}

// The head entry's check mark switches the whole adjustment. Three zeros are neutral and write
// nothing; as soon as one value differs, all three are written, each held to -50 to 50.
void addColour(Chain &chain, const OxEffectModel &effects)
{
    const OxEffectItemData *colour = effects.getDataItem(EffectCategory::Color);
    if (!colour || !colour->isChecked())
        return;
    const int brightness = colour->data(EffectKey::BcsBrightness).toInt();
    const int contrast = colour->data(EffectKey::BcsContrast).toInt();
    const int saturation = colour->data(EffectKey::BcsSaturation).toInt();
    if (brightness == 0 && contrast == 0 && saturation == 0)
        return;
    chain.add(Name::Colour, {namedNumber(Name::Brightness, std::clamp(brightness, -50, 50)),
                             namedNumber(Name::Contrast, std::clamp(contrast, -50, 50)),
                             namedNumber(Name::Saturation, std::clamp(saturation, -50, 50))});
}

// The head's check mark switches all effects at once, and each child needs its own as well. Each
// one gets its own call in the model's order, so two effects act one on the other's result.
void addSpecialEffects(Chain &chain, const OxEffectModel &effects)
{
    const OxEffectItemData *head = effects.getDataItem(EffectCategory::Effect);
    for (int i = 0; head && head->isChecked() && i < head->childCount(); ++i) {
        const OxEffectItemData *effect = head->child(i);
        const int id = effect->data(EffectKey::EffectId).toInt();
        // An id that the effect table does not know is skipped, so the script names only effects
        // that exist there.
        if (effect->isChecked() && SpecialEffect::find(id))
            chain.add(Name::Effect, {positional(Expression::ofNumber(id))});
    }
}

// The alpha byte is masked off, leaving 0xRRGGBB: opaque red, 0xFFFF0000, is written as 0xFF0000.
// The subtitle's transparency travels as an argument of its own.
unsigned rgbOf(const QVariant &colour)
{
    return unsigned(colour.value<QColor>().rgb()) & 0xFFFFFFu;
}

// Where the lowest line stands, as a share of the picture height: where the
// user placed it in the model's base picture, else the default place.
double subtitlePosition(const OxEffectItemData &entry, QSize base)
{
    const QVariant placed = entry.data(EffectKey::SubVPosition);
    // The placed value is in pixels of the base picture, so it means nothing without that height.
    // At 324 of 360 the share is 0.9; a place outside the picture is pulled to its edge.
    if (entry.data(EffectKey::SubPosEditedByUser).toBool() && placed.isValid() && !base.isEmpty())
        return std::clamp(placed.toDouble() / base.height(), 0.0, 1.0);
    return valueOrDefault(entry, EffectKey::SubVPosFactor, EffectCategory::Subtitle).toDouble();
}

// The style arguments of a subtitle drawn in our style, from the chosen entry
// and the defaults.
std::vector<Argument> subtitleStyle(const OxEffectItemData &entry, QSize base)
{
    constexpr QLatin1StringView Sub = EffectCategory::Subtitle;
    const QString fontStyle = valueOrDefault(entry, EffectKey::SubFontStyle, Sub).toString();
    const QVariant font = valueOrDefault(entry, EffectKey::SubFontName, Sub);
    // The font may be stored as a QFont or as plain text. Converting a QFont to a string would
    // give its full description, so the family is taken from the object itself.
    const QString family =
        font.canConvert<QFont>() && font.typeId() == QMetaType::QFont ? font.value<QFont>().family() : font.toString();
    std::vector<Argument> style;
    // Without a family the argument is left out rather than written as an empty name.
    if (!family.isEmpty())
        style.push_back(named(Name::Font, Expression::ofString(family)));
    style.push_back(namedNumber(Name::Size, valueOrDefault(entry, EffectKey::SubFontSize, Sub).toInt()));
    style.push_back(namedNumber(Name::FontColour, rgbOf(valueOrDefault(entry, EffectKey::SubFontColor, Sub))));
    style.push_back(namedNumber(Name::FrameColour, rgbOf(valueOrDefault(entry, EffectKey::SubFrameColor, Sub))));
    style.push_back(namedNumber(Name::FrameSize, valueOrDefault(entry, EffectKey::SubFrameSize, Sub).toInt()));
    style.push_back(namedNumber(Name::Transparency,
                                std::clamp(valueOrDefault(entry, EffectKey::SubTransparency, Sub).toInt(), 0, 100)));
    style.push_back(namedNumber(Name::LineMargin, valueOrDefault(entry, EffectKey::SubLineMargin, Sub).toInt()));
    // Bold and italic are read from the style's name, with case respected, so "Bold Italic" sets
    // both and "Regular" neither.
    style.push_back(named(Name::Bold, Expression::ofBoolean(fontStyle.contains(QLatin1StringView("Bold")))));
    style.push_back(named(Name::Italic, Expression::ofBoolean(fontStyle.contains(QLatin1StringView("Italic")))));
    style.push_back(namedNumber(Name::Position, subtitlePosition(entry, base)));
    return style;
}

// Decides whether the style arguments are left out. An empty file means a stream of the source,
// which keeps its look as an ass or ssa file does. Other files, such as srt, always get our style,
// and a custom style flag of 1 forces it on the rest too.
bool keepsOwnStyle(const OxEffectItemData &entry, const QString &file)
{
    if (entry.data(EffectKey::SubUseCustomStyle).toInt() == 1)
        return false;
    const QString suffix = QFileInfo(file).suffix().toLower();
    return file.isEmpty() || suffix == QLatin1StringView("ass") || suffix == QLatin1StringView("ssa");
}

// The chosen subtitle, burnt in: a file, or a stream of the source counted
// among its own subtitles.
void addSubtitle(Chain &chain, const OxEffectModel &effects)
{
    const OxEffectItemData *head = effects.getDataItem(EffectCategory::Subtitle);
    if (!head)
        return;
    const OxEffectItemData *chosen = nullptr;
    int stream = -1;
    // The first checked entry wins and ends the loop. Unchecked entries of the source before it
    // are counted, files are not, which gives a position from 0: with stream, file, stream and the
    // last one checked, the stream is 1.
    for (int i = 0, ownStreams = 0; i < head->childCount() && !chosen; ++i) {
        const OxEffectItemData *entry = head->child(i);
        const bool file = entry->data(EffectKey::SubFromFile).toBool();
        if (entry->isChecked())
            chosen = entry;
        else if (!file)
            ++ownStreams;
        // Stays -1 when the chosen entry is a file, which the test below relies on.
        if (chosen && !file)
            stream = ownStreams;
    }
    if (!chosen)
        return;
    const QString file =
        chosen->data(EffectKey::SubFromFile).toBool() ? chosen->data(EffectKey::SubUrl).toString() : QString();
    // Stops a file entry without a path, since its stream is still -1, and a stream entry when the
    // model reports no embedded stream.
    if (file.isEmpty() && (stream < 0 || effects.getEmbededSutitleStreamID() < 0))
        return;
    std::vector<Argument> arguments;
    if (!file.isEmpty())
        arguments.push_back(positional(Expression::ofString(file)));
    else
        arguments.push_back(namedNumber(Name::Stream, stream));
    // Style arguments follow the file or stream in the same call.
    if (!keepsOwnStyle(*chosen, file)) {
        for (Argument &argument : subtitleStyle(*chosen, effects.baseSize()))
            arguments.push_back(std::move(argument));
    }
    chain.add(Name::Subtitle, std::move(arguments));
}

void addWatermark(Chain &chain, const OxEffectModel &effects, QSize frame, const QString &indexFolder)
{
    // There is nothing to draw on for an output or source without a picture size.
    if (frame.isEmpty())
        return;
    const QPixmap watermark = effects.getWatermark(frame.width(), frame.height(), true);
    if (watermark.isNull())
        return;
    // The folder is created here, before the name is made, because the picture is saved into it
    // straight away.
    const QString folder = OxmAVSScriptGenerator::getAVSScriptGeneratorTempPath(indexFolder, true);
    const QString path = makeUniqueFileName(folder, WatermarkSuffix);
    // The method is added only after the picture was saved, so a failed save costs the watermark
    // but not the script. The script refers to the file by path, so the file has to stay for as
    // long as the script is used.
    if (watermark.save(path, "PNG"))
        chain.add(Name::Watermark, {positional(Expression::ofString(path))});
}

// An added audio file of the model plays in place of the sound it is given to.
void addAudioFile(Chain &chain, const OxEffectModel &effects)
{
    const OxEffectItemData *audio = effects.getDataItem(EffectCategory::Audio);
    for (int i = 0; audio && i < audio->childCount(); ++i) {
        const OxEffectItemData *entry = audio->child(i);
        const QString file = entry->data(EffectKey::AudioUrl).toString();
        // Three things must hold: checked, marked as a file, and with a path. The first such entry
        // is used and the rest are ignored.
        if (entry->isChecked() && entry->data(EffectKey::AudioIsFile).toBool() && !file.isEmpty()) {
            chain.add(Name::AddAudio,
                      {positional(Expression::ofString(file)),
                       named(Name::Loop, Expression::ofBoolean(entry->data(EffectKey::PlayLoop).toBool()))});
            return;
        }
    }
}

// One audio effect: its category, its method, and its values as the method's
// arguments.
struct AudioEffect
{
    QLatin1StringView category;
    QLatin1StringView method;
    // The order is kept in the call. An empty argument name makes the value positional, as for
    // Speed.
    std::vector<std::pair<QLatin1StringView, QLatin1StringView>> arguments; // argument, effect key
};

const std::vector<AudioEffect> &audioEffects()
{
    using namespace EffectKey;
    // Built once and shared. The order of the rows is the order in which the methods are written,
    // so moving a row changes the sound when several effects are on.
    static const std::vector<AudioEffect> effects{
        {EffectCategory::AudioNormalize, Name::Normalize, {{Name::Level, AudioNormalizeMaxLevel}}},
        {EffectCategory::AudioBandpass,
         Name::Bandpass,
         {{Name::Type, AudioBandpassType},
          {Name::Frequency, AudioBandpassFrequency},
          {Name::Steepness, AudioBandpassSteepness}}},
        {EffectCategory::AudioChorus,
         Name::Chorus,
         {{Name::GainIn, AudioChorusGainIn},
          {Name::GainOut, AudioChorusGainOut},
          {Name::Delay, AudioChorusDelay},
          {Name::Decay, AudioChorusDecay}}},
        {EffectCategory::AudioFlanger,
         Name::Flanger,
         {{Name::GainIn, AudioFlangerGainIn},
          {Name::GainOut, AudioFlangerGainOut},
          {Name::Delay, AudioFlangerDelay},
          {Name::Decay, AudioFlangerDecay},
          {Name::SweepSpeed, AudioFlangerSpeed}}},
        {EffectCategory::AudioEcho,
         Name::Echo,
         {{Name::GainIn, AudioEchoGainIn},
          {Name::GainOut, AudioEchoGainOut},
          {Name::Delay, AudioEchoDelay},
          {Name::Decay, AudioEchoDecay}}},
        {EffectCategory::AudioSpeed, Name::Speed, {{QLatin1StringView(), AudioSpeedFactor}}},
    };
    return effects;
}

// Gives null both for a category the model lacks and for one whose flag is off or missing, so
// callers need a single test.
const OxEffectItemData *switchedOn(const OxEffectModel &effects, QLatin1StringView category)
{
    const OxEffectItemData *head = effects.getDataItem(category);
    return head && head->data(EffectKey::AudioEffectFlag).toBool() ? head : nullptr;
}

void addAudioEffects(Chain &chain, const OxEffectModel &effects)
{
    if (const OxEffectItemData *fade = switchedOn(effects, EffectCategory::AudioFadeInOut)) {
        constexpr QLatin1StringView Fade = EffectCategory::AudioFadeInOut;
        // A fade that is switched off counts as 0 seconds, and so does a negative length.
        const auto seconds = [&](QLatin1StringView enable, QLatin1StringView length) {
            return valueOrDefault(*fade, enable, Fade).toBool()
                       ? std::max(0, valueOrDefault(*fade, length, Fade).toInt())
                       : 0;
        };
        const int in = seconds(EffectKey::AudioFadeInEnable, EffectKey::AudioFadeIn);
        const int out = seconds(EffectKey::AudioFadeOutEnable, EffectKey::AudioFadeOut);
        // One active fade is enough for the call, and both values are then written, the other as
        // 0.
        if (in > 0 || out > 0)
            chain.add(Name::FadeAudio, {namedNumber(Name::In, in), namedNumber(Name::Out, out)});
    }
    for (const AudioEffect &effect : audioEffects()) {
        const OxEffectItemData *head = switchedOn(effects, effect.category);
        if (!head)
            continue;
        std::vector<Argument> arguments;
        for (const auto &[argument, key] : effect.arguments) {
            // Defaults are looked up per value under the effect's own category, so an effect that
            // is on but was only partly set still gets all its arguments.
            const double value = valueOrDefault(*head, key, effect.category).toDouble();
            arguments.push_back(argument.isEmpty() ? positional(Expression::ofNumber(value))
                                                   : namedNumber(argument, value));
        }
        // A speed of 0 would never end, and the reader refuses it: the sound keeps its pace.
        if (effect.method == Name::Speed && int(arguments.front().value.number) <= 0)
            continue;
        // A speed reaches this line only when its whole part is at least 1.
        chain.add(effect.method, std::move(arguments));
    }
}

// The whole output's turn and mirrors, from its model's "Crop" values as a source's record carries its own.
MediaInfo wholeOutputTurns(const OxEffectModel *effects)
{
    // The record stays without a location and disc options, so isDisc() is false for it and the
    // whole output's subtitle is not held back. Without a model it is empty, which means no turn
    // and no mirror.
    MediaInfo turns;
    if (!effects)
        return turns;
    constexpr QLatin1StringView Crop = EffectCategory::Crop;
    turns.keys.insert(ScriptKey::RotationAngle, effects->data(EffectKey::CropRotationNow, Crop).toInt());
    // The key is inserted only at exactly 180; any other value leaves the mirror off.
    if (effects->data(EffectKey::CropRotationNowX, Crop).toInt() == MirroredAngle)
        turns.keys.insert(ScriptKey::FlipHorizontal, true);
    if (effects->data(EffectKey::CropRotationNowY, Crop).toInt() == MirroredAngle)
        turns.keys.insert(ScriptKey::FlipVertical, true);
    return turns;
}

// The picture a watermark is drawn for: the display size after the turn.
QSize turnedSize(QSize display, int turn)
{
    // A quarter turn swaps the sides, so 1280x720 becomes 720x1280; at any other angle the size is
    // kept.
    return turn == 90 || turn == 270 ? display.transposed() : display;
}

// Every effect on a clip, in the frame server's order: crop, turn, mirrors,
// colour, special effects, subtitle, watermark, added audio, audio effects. The
// turns and mirrors come from the record, which repeats the model's.
void addEffects(Chain &chain, const OxEffectModel *effects, const MediaInfo &source, QSize display,
                const QString &indexFolder)
{
    // The crop comes before the turn because its area is measured on the unturned picture.
    if (effects)
        addCrop(chain, *effects, display);
    // Runs even without a model, since the record alone holds the turn and the mirrors.
    addTurnAndMirror(chain, source);
    if (!effects)
        return;
    addColour(chain, *effects);
    addSpecialEffects(chain, *effects);
    // A disc's subtitle is chosen by its reader options.
    if (!isDisc(source))
        addSubtitle(chain, *effects);
    addWatermark(chain, *effects, turnedSize(display, clockwiseTurn(source)), indexFolder);
    // The added file has to come before the audio effects, so that they work on the sound that is
    // heard and not on the one it replaces.
    addAudioFile(chain, *effects);
    addAudioEffects(chain, *effects);
}

Script::Statement sourceStatement(const MediaInfo &source, const QString &name, bool withOutput,
                                  const QString &indexFolder)
{
    Chain chain(sourceCall(source, withOutput));
    // The reader options directly follow the Source call, ahead of every effect.
    if (isDisc(source))
        addDiscOptions(chain, source);
    addEffects(chain, source.effects, source, displaySize(source), indexFolder);
    return {name, chain.take(), 0};
}

// The drawing of a part's transition, or none for a cut.
std::optional<Media::Transition> transitionOf(OxEffectModel *model, OxmTransParser *parser)
{
    if (!model || !parser)
        return std::nullopt;
    constexpr QLatin1StringView Category = EffectCategory::Transition;
    const QVariant enabled = model->data(EffectKey::TransEnable, Category);
    // A model that never set the value counts as enabled; a value that is set must be exactly the
    // enabled state.
    if (enabled.isValid() && enabled.toInt() != TransitionEnabled)
        return std::nullopt;
    const QString pattern =
        parser->getPatFileNameFromDisplayName(model->data(EffectKey::TransPattern, Category).toString());
    std::optional<Media::Transition> transition = Transitions::forPattern(pattern);
    // The model holds milliseconds and the script takes seconds: 1500 becomes 1.5. A missing
    // length reads as 0 and gives a cut.
    const double length = model->data(EffectKey::TransLength, Category).toDouble() / 1000.0;
    if (!transition || length <= 0.0)
        return std::nullopt;
    // The pattern decides the drawing and the model decides the duration, so the length is
    // overwritten here.
    transition->length = length;
    return transition;
}

Expression joinCall(const QString &show, const QString &next, const std::optional<Media::Transition> &transition,
                    bool overlaps)
{
    // The two clip names alone already make a join with a plain cut; everything after them
    // describes a transition.
    std::vector<Argument> arguments{positional(Expression::ofName(show)), positional(Expression::ofName(next))};
    if (transition) {
        // Each word list follows its enum; a value past the list (none today) reads as its first word.
        const auto word = [](const auto &words, auto value) {
            const auto index = std::size_t(value);
            return Expression::ofString(index < std::size(words) ? words[index] : words[0]);
        };
        arguments.push_back(named(Name::TransitionArg, word(Name::FamilyWords, transition->family)));
        arguments.push_back(named(Name::DirectionArg, word(Name::DirectionWords, transition->direction)));
        arguments.push_back(named(Name::WipeArg, word(Name::WipeWords, transition->wipe)));
        arguments.push_back(named(Name::IncomingArg, word(Name::MotionWords, transition->incoming)));
        arguments.push_back(named(Name::OutgoingArg, word(Name::MotionWords, transition->outgoing)));
        arguments.push_back(namedNumber(Name::Length, transition->length));
        // Written only when the parts do not overlap; without the argument they do.
        if (!overlaps)
            arguments.push_back(named(Name::Overlap, Expression::ofBoolean(false)));
    }
    return Expression::call(Name::Join, std::move(arguments));
}

Script::Statement outputStatement(const VideoAudioInfo &output)
{
    // Negative numbers are raised to 0, and a sample depth that is not positive becomes 16.
    std::vector<Argument> arguments{
        namedNumber(Name::Width, std::max(0, output.width)),
        namedNumber(Name::Height, std::max(0, output.height)),
        namedNumber(Name::Rate, std::max(0.0, output.frameRate)),
        namedNumber(Name::Channels, std::max(0, output.channels)),
        namedNumber(Name::SampleRate, std::max(0, output.sampleRate)),
        namedNumber(Name::Bits, output.bitsPerSample > 0 ? output.bitsPerSample : 16),
    };
    if (output.audioOnly)
        arguments.push_back(named(Name::AudioOnly, Expression::ofBoolean(true)));
    // The name is empty because no later statement refers to this record.
    return {QString(), Expression::call(Name::Output, std::move(arguments)), 0};
}

QString partName(qsizetype index)
{
    // Counts from 1, so index 0 is part1. The source statements and the joins both take their
    // names from here, which keeps them matching.
    return QStringLiteral("part%1").arg(index + 1);
}

bool writeProgram(const Script::Program &program, const QString &path)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place only on commit(). If a step fails,
    // the later ones are skipped and a script already at that path stays as it was. The folder of
    // the path must exist.
    return file.open(QIODevice::WriteOnly) && file.write(Script::write(program).toUtf8()) >= 0 && file.commit();
}

} // namespace

// The parser is only pointed at and not deleted here, so it must outlive the generator. With null,
// every transition becomes a cut.
OxmAVSScriptGenerator::OxmAVSScriptGenerator(OxmTransParser *transitions) : m_transitions(transitions) {}

bool OxmAVSScriptGenerator::generateScript(QVector<MediaInfo> &sources, QVector<OxEffectModel *> &transitions,
                                           OxEffectModel *effects, VideoAudioInfo &output, GEN_TYPE,
                                           const QString &scriptPath, const QString &indexFolder)
{
    if (sources.isEmpty())
        return false;
    Script::Program program;
    program.comment = QStringLiteral("%1 sources").arg(sources.size());
    // The output record is the first statement, ahead of all sources.
    program.statements.append(outputStatement(output));
    for (qsizetype i = 0; i < sources.size(); ++i)
        program.statements.append(sourceStatement(sources.at(i), partName(i), true, indexFolder));

    // Sound-only shows fade one part out and the next in, one after the other.
    const bool overlaps = !std::ranges::all_of(
        sources, [](const MediaInfo &source) { return source.keys.value(ScriptKey::Type) == Name::TypeAudio; });
    // The show starts as the first part and grows by one part per round. Three sources give show =
    // Join(part1, part2) and then show = Join(show, part3); a single source needs no join and
    // keeps the name part1.
    QString show = partName(0);
    for (qsizetype i = 1; i < sources.size(); ++i) {
        // Model i - 1 leads into part i. value() gives null past the end of the list, so a list
        // that is too short yields cuts.
        const std::optional<Media::Transition> transition =
            transitionOf(transitions.value(i - 1, nullptr), m_transitions);
        program.statements.append({QString(ShowName), joinCall(show, partName(i), transition, overlaps), 0});
        show = ShowName;
    }

    Chain whole((Expression::ofName(show)));
    // The output size serves as the display size. For sound only it is empty, which leaves out the
    // crop and the watermark.
    addEffects(whole, effects, wholeOutputTurns(effects),
               output.audioOnly ? QSize() : QSize(output.width, output.height), indexFolder);
    // Without this test a show with no overall effects would end in a statement that assigns it to
    // itself.
    if (whole.changed())
        program.statements.append({QString(ShowName), whole.take(), 0});
    return writeProgram(program, scriptPath);
}

bool OxmAVSScriptGenerator::generateScript(MediaInfo &source, OxEffectModel *effects, const QString &scriptPath,
                                           const QString &indexFolder)
{
    // A copy, so the caller's record keeps its own model pointer; the model itself is shared. A
    // model passed in replaces the record's, and null leaves the record's in use.
    MediaInfo withEffects = source;
    if (effects)
        withEffects.effects = effects;
    Script::Program program;
    program.comment = QStringLiteral("1 source");
    // The false leaves the type out when the record has none.
    program.statements.append(sourceStatement(withEffects, partName(0), false, indexFolder));
    return writeProgram(program, scriptPath);
}

QString OxmAVSScriptGenerator::getAVSScriptGeneratorTempPath(const QString &indexFolder, bool create)
{
    const QString folder = indexFolder.isEmpty() ? Ox::tempPath() : QDir(indexFolder).filePath(ScriptTempFolder);
    // mkpath() also makes missing parent folders and accepts one that already exists. Without
    // create, the path is only worked out and the disk is left alone.
    if (create)
        QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder);
}
