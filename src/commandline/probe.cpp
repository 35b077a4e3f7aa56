// The probe: a short trial conversion of a task's source with one decoder, into a throw-away file.

#include "commandline/stageargs.h"

#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "profiles/oxprofilemanager.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

using namespace StageArgs;

namespace {

constexpr QLatin1StringView ProbeLength{"2.0"};
constexpr QLatin1StringView ProbePrefix{"df_"};

enum GpuAccelerator { Cuda = 0, Ati = 1 };

// Points the first "-vcodec" at the GPU encoder when it names the software H.264 encoder; false when it does not.
bool useGpuEncoder(QStringList &args, QLatin1StringView encoder)
{
    // Only the first "-vcodec" counts, and it needs a value behind it; otherwise the list stays as
    // it was.
    const qsizetype at = args.indexOf(VideoCodec);
    if (at < 0 || at + 1 >= args.size() || args.at(at + 1) != SoftwareH264)
        return false;
    args[at + 1] = encoder;
    return true;
}

QString rateText(double rate)
{
    return QString::number(atiFrameRate(rate), 'g', 6);
}

} // namespace

QStringList OxmTaskItem::paramsForTest(const QString &decodeFormat) const
{
    OxProfileManager *profiles = OxProfileManager::instance(nullptr, false);
    QStringList args{Quiet};
    QStringList times = durationParams();
    const QString profileName = templateUrl();
    const bool pictureProfile =
        !profileName.isEmpty() && profiles->profileType(profileName) == int(Ox::ProfileKind::Picture);
    // Relies on the length value being the last element of the times: "-ss 5 -t 60" becomes "-ss 5
    // -t 2.0". Without "-t" no limit is added, and a picture profile keeps its own times.
    if (!pictureProfile && times.contains(Length))
        times.last() = ProbeLength;
    args << times;
    if (decodeFormat == QuickTimeDecoder)
        args << Format << QuickTimeFormat;
    if (decodeFormat == DvrMsDecoder)
        args << Format << AsfFormat;
    args << Input;
    QString input = QDir::toNativeSeparators(QFileInfo(OxmConvertTaskUtils::decodeUrl(url())).absoluteFilePath());
    // The prefix goes on last, because with it the text is no longer a plain file path that
    // QFileInfo could make absolute.
    if (decodeFormat == DirectShowDecoder)
        input.prepend(DirectShowPrefix);
    args << input;

    args << zoomParamsFor(this);
    if (decodeFormat != DirectShowDecoder)
        args << getStreamMap(args, this, true);
    // A two-pass task is probed as its first pass. Pass 0 would make the profile walk log a point
    // and leave the pass options out.
    args << m_data->argsFromProfile(profiles, m_data->is2PassMode() ? 1 : 0);

    // The profile walk writes an empty value when the task has no pass log property yet. The fresh
    // name goes into this list only; the property stays unset.
    if (const qsizetype at = args.indexOf(PassLogFile); at >= 0 && at + 1 < args.size() && args.at(at + 1).isEmpty())
        args[at + 1] = QDir::tempPath() + u'/' + QUuid::createUuid().toString(QUuid::WithBraces);

    const ConvertTaskProductInfo *product = ConvertTaskProductInfo::instance();
    // Has to follow the profile's arguments, since the encoder to replace is found among them. The
    // frame rate is fitted only if the ATI encoder really took the place of the software one.
    if (product->useGPUAccelerator()) {
        switch (product->GPUAcceleratorType()) {
        case Cuda:
            useGpuEncoder(args, CudaH264);
            break;
        case Ati:
            if (useGpuEncoder(args, AtiH264))
                fitProbeFrameRate(args);
            break;
        default:
            OXM_LOG_POINT();
            break;
        }
    }

    args << Threads << QString::number(m_maxEncodeThreadCount) << Overwrite;
    args << QDir::toNativeSeparators(Ox::tempPath() + QDir::separator() + ProbePrefix
                                     + QUuid::createUuid().toString(QUuid::WithBraces) + u'.' + m_data->extName());
    // Runs on the complete list, because it looks for the codec, the input and the sound options.
    // A "-r" set by the ATI step keeps it from adding another.
    reorderParams(args);
    return args;
}

void OxmTaskItem::fitProbeFrameRate(QStringList &args) const
{
    // A rate already in the list is only rounded to one the encoder takes. It is not doubled for
    // Shutter 3D here, as the profile walk has done that.
    if (const qsizetype at = args.indexOf(FrameRate); at >= 0) {
        if (at + 1 >= args.size())
            return;
        bool ok = false;
        double rate = args.at(at + 1).toDouble(&ok);
        if (!ok)
            rate = args.at(at + 1).toInt();
        args[at + 1] = rateText(rate);
        return;
    }
    const OxmTaskItem *source = itemType() == ItemDefines::OutputProfile ? ori_item() : nullptr;
    double rate = source ? source->videoOutputFramerate(this) : videoOutputFramerate(nullptr);
    if (m_data->isShutter3D())
        rate *= 2;
    // The caller has just replaced the encoder, so "-vcodec" is present. Both inserts use the same
    // index, value first, which leaves "-r", the rate, "-vcodec" in that order.
    const qsizetype codecAt = args.indexOf(VideoCodec);
    args.insert(codecAt, rateText(rate));
    args.insert(codecAt, FrameRate);
}
