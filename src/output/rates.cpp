// A task's output frame rate and its audio and video bit rates: what the profile asks, else what the source has.

#include "items/oxmtaskitem.h"

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/writelog.h"
#include "output/raterules.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include <climits>
#include <limits>

using namespace ItemDefines;

namespace {

// Stands in wherever no usable rate is found: an output profile without a source, a source without
// a video stream, and a reading below 1.
constexpr double NtscFrameRate = 29.97;
constexpr int LosslessWmaBitrate = 768'000;
constexpr int DvAudioBitrate = 1'500'000;
constexpr qint64 DvVideoBitrate = 26'500'000;
constexpr int PartAudioFallback = 4'000;
constexpr qint64 PartVideoFallback = 200'000;
// Joined pictures state no bit rate, so theirs grows with the picture area, counted in units of
// this one.
constexpr qint64 VgaArea = 640 * 480;
const QLatin1StringView DvVideo("dvvideo");

const QString &videoType()
{
    static const QString type = QStringLiteral("video");
    return type;
}

const QString &audioType()
{
    static const QString type = QStringLiteral("audio");
    return type;
}

int profileKind(const OxmTaskItem &item)
{
    return OxProfileManager::instance(nullptr, false)->profileType(item.templateUrl());
}

// Any other text, even an unreadable one, counts as a rate the profile sets, so the source is not
// asked.
bool takesSourceRate(const QString &text)
{
    return text.compare(Param::Auto, Qt::CaseInsensitive) == 0
           || text.compare(Param::IgnoreMe, Qt::CaseInsensitive) == 0;
}

// Reads through text, so a stored number and a stored string give the same result. The whole text
// must be a whole number: "48000" gives 48000, while "48k", "3.5" and a missing value give 0,
// which callers treat as not stated.
qint64 numberOf(const QVariant &value)
{
    return value.toString().toLongLong(nullptr, 10);
}

// The part of a clip or joined root whose streams stand for the whole.
const OxmTaskItem *representativePart(const OxmTaskItem &item, bool forVideo)
{
    switch (item.itemType()) {
    case Clip:
        return item.firstChild(Segment);
    case JointVideo:
        return item.firstChild(VideoComponent);
    case JointAudio:
        // Joined sound has no picture to stand for it, so a video question gets no part and ends
        // as a rate of 0.
        return forVideo ? nullptr : item.firstChild(AudioComponent);
    default:
        return nullptr;
    }
}

// The bit rate of a part's first stream of that type, or the fallback when it has none.
qint64 partRate(const OxmTaskItem &part, const QString &type, qint64 fallback)
{
    const OxmTaskItemData *data = part.itemData();
    const int stream = data->streamIndex(type);
    // A missing stream and an unreadable rate both become 0 here, so both end in the fallback.
    const qint64 rate = stream >= 0 ? numberOf(data->streamProp(stream, Key::Bitrate)) : 0;
    return rate != 0 ? rate : fallback;
}

// An output profile without a source stands for itself, so callers get a valid reference in either
// case.
const OxmTaskItem &sourceOf(const OxmTaskItem &item)
{
    const OxmTaskItem *source = item.itemType() == OutputProfile ? item.ori_item() : &item;
    return source ? *source : item;
}

} // namespace

// The profile's own rate wins, and the source is read only when the text leaves the choice open. A
// given profile item supplies that text alone; the streams still come from this item or, for an
// output profile, from its source. So "25" gives 25.0 whatever the source has.
double OxmTaskItem::videoOutputFramerate(const OxmTaskItem *profileItem) const
{
    const OxmTaskItem &asking = profileItem ? *profileItem : *this;
    const QString text = asking.itemData()->profile().paramText(Param::FrameRate);
    if (!takesSourceRate(text))
        return OutputRate::usableFrameRate(OxmConvertTaskUtils::framerateFromString(text));

    const OxmTaskItem *source = this;
    if (itemType() == OutputProfile) {
        source = isConvertable() ? ori_item() : nullptr;
        if (!source) {
            OXM_LOG_POINT();
            OXM_LOG_POINT();
            return NtscFrameRate;
        }
    }
    const OxmTaskItemData *data = source->itemData();
    if (data->streamCount(videoType()) < 1)
        return NtscFrameRate;
    const QString rate = data->srcPropValue(Key::FrameRate, true).toString();
    return OutputRate::usableFrameRate(OxmConvertTaskUtils::framerateFromString(rate));
}

// An output profile has its source answer with this profile's settings. Without a source it asks
// itself, which still honours a rate set in the profile and otherwise ends at 29.97.
double OxmTaskItem::getCurFrameRate()
{
    if (itemType() == OutputProfile) {
        const OxmTaskItem *source = ori_item();
        return source ? source->videoOutputFramerate(this) : videoOutputFramerate(nullptr);
    }
    return videoOutputFramerate(nullptr);
}

// The first rule that applies wins, so the order matters: no sound, lossless codec, the profile's
// text, DV, PCM, the task's own stream, and last the first part of a clip or joined root.
int OxmTaskItem::audioOutputBitrate() const
{
    const OxmProfileData &profile = m_data->profile();
    if (profile.param(Param::NoAudio).toBool())
        return 0;
    const QString codec = profile.paramText(Param::AudioCodec);
    const bool audioProfile = profileKind(*this) == int(Ox::ProfileKind::Audio);
    // Comes before the bit-rate text, so an audio profile with this codec reports 768000 even when
    // its text says "128k".
    if (audioProfile && codec.contains(QLatin1StringView("wmalsl")))
        return LosslessWmaBitrate;
    // An empty optional and a 0 differ here: "128000" has no suffix and goes on to the next rules,
    // while an unreadable number before a "k" ends the search with 0.
    if (const std::optional<int> rate = OutputRate::audioBitrateOfText(profile.paramText(Param::AudioBitrate)))
        return *rate;
    if (profile.paramText(Param::VideoCodec) == DvVideo)
        return DvAudioBitrate;
    if (audioProfile && codec.contains(QLatin1StringView("pcm_"))) {
        const bool sixteenBits = codec.compare(QLatin1StringView("pcm_s16le"), Qt::CaseInsensitive) == 0
                                 || codec.compare(QLatin1StringView("pcm_s16be"), Qt::CaseInsensitive) == 0;
        return profile.param(Param::SampleRate).toInt() * profile.param(Param::Channels).toInt()
               * (sixteenBits ? 16 : 8);
    }
    if (const int stream = m_data->streamIndex(audioType()); stream >= 0) {
        if (const qint64 rate = numberOf(m_data->streamProp(stream, Key::Bitrate)); rate > 0)
            return int(rate);
        // A disc's sound tracks state no bit rate: what their samples take, at the profile's rate and channels
        // where it sets them.
        const auto setting = [&](QLatin1StringView param, QLatin1StringView key) {
            // The profile's value wins only when positive; a word or a missing setting reads as 0
            // and yields to the stream's. A profile rate of 48000 with a stream of 2 channels
            // gives 48000 * 2 * 16 = 1536000.
            const qint64 own = numberOf(profile.param(param));
            return own > 0 ? own : numberOf(m_data->streamProp(stream, key));
        };
        return int(OutputRate::sampleBitrate(setting(Param::SampleRate, Key::SampleRate),
                                             setting(Param::Channels, Key::Channels)));
    }
    // Reached only by a task without an audio stream of its own. A part that states no rate counts
    // as 4000; a task that is no such root, or has no fitting part, gives 0.
    const OxmTaskItem *part = representativePart(sourceOf(*this), false);
    return part ? int(partRate(*part, audioType(), PartAudioFallback)) : 0;
}

// Works like audioOutputBitrate(), from the profile's text down to the source's parts, but gives 0
// at once for a profile that is not a video one.
qint64 OxmTaskItem::videoOutputBitrate() const
{
    if (profileKind(*this) != int(Ox::ProfileKind::Video))
        return 0;
    const OxmProfileData &profile = m_data->profile();
    if (const std::optional<qint64> rate = OutputRate::videoBitrateOfText(profile.paramText(Param::VideoBitrate)))
        return *rate;
    if (profile.paramText(Param::VideoCodec) == DvVideo)
        return DvVideoBitrate;
    // The stream's figure is returned as it is, 0 included; the fallback of 200000 is for parts
    // and joined pictures only.
    if (const int stream = m_data->streamIndex(videoType()); stream >= 0)
        return numberOf(m_data->streamProp(stream, Key::Bitrate));
    const OxmTaskItem &source = sourceOf(*this);
    // Must come before the part lookup, which knows no part for joined pictures and would give 0.
    // A 1280x720 output gets 200000 * 921600 / 307200 = 600000. Multiplying before dividing keeps
    // sizes below VGA from ending at 0.
    if (source.itemType() == JointPictures) {
        const QSize size = source.videoOutputSize(nullptr);
        return PartVideoFallback * qint64(size.width()) * qint64(size.height()) / VgaArea;
    }
    const OxmTaskItem *part = representativePart(source, true);
    return part ? partRate(*part, videoType(), PartVideoFallback) : 0;
}

namespace OutputRate {

qint64 sampleBitrate(qint64 sampleRate, qint64 channels)
{
    constexpr qint64 BitsPerSample = 16;
    // Each factor is held at 0 or above by itself, since two negative ones would otherwise
    // multiply to a positive rate.
    return std::max<qint64>(sampleRate, 0) * std::max<qint64>(channels, 0) * BitsPerSample;
}

double usableFrameRate(double framesPerSecond)
{
    return framesPerSecond < 1.0 ? NtscFrameRate : framesPerSecond;
}

// A number too large for a rate reads as unreadable, rather than wrapping round.
std::optional<int> audioBitrateOfText(const QString &text)
{
    // The letter is looked for only at the end, and a text that matches neither falls out of the
    // loop to the empty result.
    for (const QChar suffix : {u'k', u'K'}) {
        if (!text.endsWith(suffix))
            continue;
        // Works on a copy, because remove() changes the string in place. "1.5k" becomes 1.5 * 1000
        // = 1500.
        const double rate = QString(text).remove(suffix).toDouble() * 1000.0;
        // The range is tested before the cast, as converting a double that does not fit into int
        // is undefined. Infinity and not-a-number fail the comparisons too and give 0.
        return rate > -double(INT_MAX) && rate < double(INT_MAX) ? int(rate) : 0;
    }
    return std::nullopt;
}

std::optional<qint64> videoBitrateOfText(const QString &text)
{
    if (!text.endsWith(u'k'))
        return std::nullopt;
    const qint64 kilobits = QString(text).remove(u'k').toLongLong(nullptr, 10);
    // Testing the kilobits against a thousandth of the largest value ensures that the
    // multiplication below cannot overflow.
    constexpr qint64 Largest = std::numeric_limits<qint64>::max() / 1000;
    return kilobits >= -Largest && kilobits <= Largest ? kilobits * 1000 : 0;
}

QString kilobitText(qint64 bitsPerSecond)
{
    // The division drops the remainder: 128999 gives "128k" and anything from 0 to 999 gives "0k".
    return QString::number(bitsPerSecond / 1000) + u'k';
}

} // namespace OutputRate
