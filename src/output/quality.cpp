// The video bit rate a task derives from its source, with the three quality levels of its profile, and the mark on
// the run's engine process that the stage encodes on the graphics card.

#include "items/oxmtaskitem.h"

#include "conversion/oxconsoleprocess.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "output/raterules.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include <algorithm>
#include <climits>
#include <limits>

using namespace ItemDefines;

namespace {

// Derives a video bit rate in bits per second and stores it as text in the profile.
// calcBitrateFromSource passes the source's reading through up to three steps: sourceVideoRate
// picks between the stream's and the overall rate, fittedVideoRate fits it to the picture's area,
// and scaledVideoRate adapts it when a target size is named. setVideoBitrates then writes the
// result as the current rate and as the three levels. setGpuParams stands apart and only sets a
// property on the run's process.
constexpr QSize UnknownSourceSize{320, 240};
constexpr int UnknownWidth = 720;
constexpr int UnknownHeight = 480;
constexpr qint64 FullHdArea = 1920 * 1080;
constexpr qint64 FlashRatePerFullHd = 6'000'000;
constexpr qint64 RatePerFullHd = 12'000'000;
constexpr qint64 LeastFlashRate = 96'000;
constexpr qint64 LeastRate = 200'000;
// How far the source's overall rate may exceed its video stream's before the stream's reading is distrusted.
constexpr qint64 OverallRateMargin = 200'000;
constexpr qint64 OverallRateShare = 100'000;
const QLatin1StringView DirectShowDecoder("DS");
const QLatin1StringView VideoCodecOption("-vcodec");

enum QualityLevel { High = 0, Normal = 1, Low = 2 };

// The item whose source streams a task's rate comes from: the first real part of a clip or joined root.
const OxmTaskItem *rateSource(const OxmTaskItem &item)
{
    // The result is never null: an item without an original is used itself, and a root without a
    // real part is returned as it is.
    const OxmTaskItem *source = item.itemType() == OutputProfile ? item.ori_item() : &item;
    if (!source)
        return &item;
    switch (source->itemType()) {
    case Clip:
    case JointVideo:
    case JointPictures:
    case JointAudio:
        for (int row = 0; row < source->childCount(); ++row) {
            const OxmTaskItem *part = source->child(row);
            if (part->itemType() != ProfileFolder && part->itemType() != UnknownFile)
                return part;
        }
        return source;
    default:
        return source;
    }
}

bool isSourceSize(const QString &size)
{
    return size == Param::IgnoreMe || size.compare(QLatin1StringView("auto"), Qt::CaseInsensitive) == 0;
}

} // namespace

void OxmTaskItem::setVideoBitrates(int bitsPerSecond)
{
    const qint64 rate = bitsPerSecond;
    // High and Low lie 30 percent either side of Normal: 2,000,000 gives 2,600,000 and 1,400,000.
    // The 64-bit type matters because three times a rate near INT_MAX would overflow an int.
    const qint64 step = 3 * rate / 10;
    OxmProfileData &profile = m_data->profile();
    profile.setParam(Param::VideoBitrate, OutputRate::kilobitText(rate));
    profile.setQualityData(Param::VideoQuality, Normal, OutputRate::kilobitText(rate));
    profile.setQualityData(Param::VideoQuality, High, OutputRate::kilobitText(rate + step));
    profile.setQualityData(Param::VideoQuality, Low, OutputRate::kilobitText(rate - step));
}

int OxmTaskItem::calcBitrateFromSource(const QString &size)
{
    const OxmTaskItem *source = rateSource(*this);
    const OxmTaskItemData *data = source->itemData();
    const int video = data->streamIndex(QStringLiteral("video"));
    ItemDefines::ITEM_TYPE kind = UnknownFile;
    qint64 rate = 0;
    // A DVD source or one without video keeps rate 0, which fittedVideoRate replaces by a rate
    // from the area.
    if (video >= 0 && !source->isDVDSource(kind))
        rate = OutputRate::sourceVideoRate(data->bitrate(video), data->propValue(Key::Bitrate).toLongLong());

    QSize sourceSize = UnknownSourceSize;
    if (video >= 0) {
        // Each side is replaced on its own, so a width of 1280 with an unknown height gives
        // 1280x480.
        sourceSize = {data->width(video) > 0 ? data->width(video) : UnknownWidth,
                      data->height(video) > 0 ? data->height(video) : UnknownHeight};
    }
    const QString ext = m_data->extName();
    rate = OutputRate::fittedVideoRate(rate, sourceSize,
                                       ext == QLatin1StringView("swf") || ext == QLatin1StringView("flv"));
    if (!isSourceSize(size))
        rate = OutputRate::scaledVideoRate(rate, sourceSize, OxmConvertTaskUtils::sizeFromString(size));
    return int(std::clamp<qint64>(rate, INT_MIN, INT_MAX));
}

void OxmTaskItem::initVideoQualityData()
{
    const QString profile = templateUrl();
    // Only a profile whose size follows the source gets its levels here;
    // refreshVideoQualityDataByVideoSize writes them without these checks.
    if (m_data->profile().paramText(Param::Size) != Param::IgnoreMe || profile.isEmpty()
        || OxProfileManager::instance(nullptr, false)->profileType(profile) == int(Ox::ProfileKind::Picture))
        return;
    setVideoBitrates(calcBitrateFromSource(Param::IgnoreMe));
}

void OxmTaskItem::refreshVideoQualityDataByVideoSize(const QString &size)
{
    setVideoBitrates(calcBitrateFromSource(size));
}

void OxmTaskItem::setGpuParams(QStringList &args)
{
    if (!m_tp)
        return;
    // Cleared before the early returns below, so a mark from an earlier call does not survive on
    // the process.
    m_tp->setProperty(RunProp::UseGpuAccelerator, false);
    if (m_data->decodeFormat() == DirectShowDecoder)
        return;
    const qsizetype codec = args.indexOf(VideoCodecOption);
    if (codec < 0 || codec + 1 >= args.size())
        return;
    const QString &encoder = args.at(codec + 1);
    if (encoder == QLatin1StringView("cuh264") || encoder == QLatin1StringView("atih264"))
        m_tp->setProperty(RunProp::UseGpuAccelerator, true);
}

namespace OutputRate {

qint64 sourceVideoRate(qint64 streamRate, qint64 overallRate)
{
    // An overall rate of 5,000,000 against a stream rate of 1,000,000 gives 4,900,000; against
    // 4,850,000 the stream's own reading stays.
    return overallRate - OverallRateMargin > streamRate ? overallRate - OverallRateShare : streamRate;
}

qint64 fittedVideoRate(qint64 rate, QSize sourceSize, bool flashOutput)
{
    const qint64 area = qint64(sourceSize.width()) * qint64(sourceSize.height());
    if (flashOutput) {
        // Multiplying first matters: integer division of the area alone would give 0 below full
        // HD. A 960x540 source is capped at 1,500,000.
        const qint64 cap = area * FlashRatePerFullHd / FullHdArea;
        // The floor is applied after the cap and wins for tiny pictures: at 160x120 the cap is
        // 55,555, so a rate of 300,000 becomes 96,000.
        return rate > 0 ? std::max(std::min(rate, cap), LeastFlashRate) : cap;
    }
    // A reading below 200,000, 0 included, gives way to one from the area: 960x540 gets 3,000,000.
    return rate < LeastRate ? std::max(LeastRate, area * RatePerFullHd / FullHdArea) : rate;
}

// The rate follows the area: 6,000,000 at 1920x1080 becomes 1,500,000 at 960x540.
qint64 scaledVideoRate(qint64 rate, QSize sourceSize, QSize wantedSize)
{
    const qint64 sourceArea = qint64(sourceSize.width()) * qint64(sourceSize.height());
    const qint64 wantedArea = qint64(wantedSize.width()) * qint64(wantedSize.height());
    if (sourceArea <= 0)
        return 0;
    // Wide enough for any size a text can name; the result is limited to what a rate can be.
    const __int128 scaled = __int128(rate) * wantedArea / sourceArea;
    return qint64(std::clamp<__int128>(scaled, 0, std::numeric_limits<qint64>::max()));
}

} // namespace OutputRate
