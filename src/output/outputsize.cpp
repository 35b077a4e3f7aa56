// How many bytes a task's output takes: the files of its last run while they match its settings, else an estimate
// from its rates and length or, for pictures, from their number, size and codec.

#include "items/oxmtaskitem.h"

#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/writelog.h"
#include "output/raterules.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// "realoutputsize" after a change of the settings: the files on the disk no longer stand for the output.
constexpr qint64 SettingsChanged = -1;
constexpr qint64 BytesPerPixel = 3;
constexpr qint64 LongestInterval = qint64(1) << 40;

bool isPictureProfile(const OxmTaskItem &item)
{
    return OxProfileManager::instance(nullptr, false)->profileType(item.templateUrl()) == int(Ox::ProfileKind::Picture);
}

qint64 ownLength(const OxmTaskItem &item)
{
    qint64 start = 0;
    qint64 length = 0;
    item.durationParams(start, length);
    return length;
}

// The files of a run's output: the parts of a split, the pictures of a sequence (a name without a number counts
// once), or the single file.
QStringList outputFiles(const OxmTaskItem &item, const QString &target)
{
    QStringList files;
    if (item.isSplitOut()) {
        for (int part = 0;; ++part) {
            const QString name = OxmTaskItemAssist::getFileNameForSplit(target, part);
            if (!QFileInfo::exists(name) || files.contains(name))
                break;
            files << name;
        }
    } else if (isPictureProfile(item)) {
        for (int picture = 1;; ++picture) {
            const QString name = OxmTaskItemAssist::getFileNameForImageProfile(target, picture);
            if (!QFileInfo::exists(name) || files.contains(name))
                break;
            files << name;
        }
    } else {
        files << target;
    }
    return files;
}

} // namespace

qint64 OxmTaskItem::outputSize(qint64 length) const
{
    const qint64 measured = property(Prop::RealOutputSize.data()).toLongLong();
    if (status(Oxm::StatusResultRole).toInt() == Oxm::Done && measured != SettingsChanged
        && QFileInfo::exists(getFirstOutPutFile())) {
        if (measured > 0)
            return measured;
        qint64 total = 0;
        for (const QString &file : outputFiles(*this, m_data->targetPath()))
            total += QFileInfo(file).size();
        // Kept until the next result or change of settings, so that painting the column looks at no file.
        const_cast<OxmTaskItem *>(this)->setProperty(Prop::RealOutputSize.data(), total);
        return total;
    }

    const qint64 duration = length != 0 ? length : ownLength(*this);
    if (duration == 0 || templateUrl().isEmpty())
        return 0;
    if (!isPictureProfile(*this))
        return OutputRate::estimatedBytes(videoOutputBitrate() + audioOutputBitrate(), duration);
    return OutputRate::pictureSequenceBytes(videoOutputSize(nullptr), ownLength(*this),
                                            m_data->profile().paramText(Param::FrameRate),
                                            m_data->profile().paramText(Param::PictureCodec));
}

namespace OutputRate {

qint64 estimatedBytes(qint64 bitsPerSecond, qint64 lengthMs)
{
    constexpr qint64 BitsPerByteTimesMsPerSecond = 8000;
    return bitsPerSecond * lengthMs / BitsPerByteTimesMsPerSecond;
}

qint64 pictureSequenceBytes(QSize pictureSize, qint64 lengthMs, const QString &rateText, const QString &pictureCodec)
{
    const QStringList parts = rateText.split(u'/', Qt::KeepEmptyParts);
    if (parts.size() != 2) {
        OXM_LOG_POINT();
        return 0;
    }
    // One picture every so many whole seconds; the numerator is never read.
    const double seconds = std::trunc(parts.at(1).toDouble());
    qint64 interval = std::isfinite(seconds) ? qint64(std::min(seconds, double(LongestInterval))) : 0;
    if (interval <= 0) {
        OXM_LOG_POINT();
        interval = 1;
    }
    const qint64 step = interval * 1000;
    const qint64 pictures = (std::max<qint64>(lengthMs, 0) + step - 1) / step;
    const qint64 raw = qint64(pictureSize.width()) * qint64(pictureSize.height()) * pictures * BytesPerPixel;
    if (pictureCodec.compare(QLatin1StringView("GIF"), Qt::CaseInsensitive) == 0
        || pictureCodec.compare(QLatin1StringView("JPG"), Qt::CaseInsensitive) == 0)
        return raw / 20;
    if (pictureCodec.compare(QLatin1StringView("PNG"), Qt::CaseInsensitive) == 0)
        return raw / 3;
    return raw;
}

} // namespace OutputRate
