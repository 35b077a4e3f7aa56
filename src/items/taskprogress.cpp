// Progress of a run from the engine's progress lines, the run's length and time left, and the one way to read and
// write a task's status, result and progress.

#include "items/oxmtaskitem.h"

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/columnmanager.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// At most one progress line is taken in this time, so that the cells and the session totals refresh calmly.
constexpr qint64 ProgressIntervalMs = 400;

// Share of the transfer to a device, and of each pass, in percent of one conversion length.
constexpr int DeviceFactor = 20;
constexpr int PassFactor = 100;

// The seconds after "time=" up to the next blank; 0 when they are no finite number.
double progressSeconds(const QString &line)
{
    static const QLatin1StringView timeMark("time=");
    const qsizetype from = line.indexOf(timeMark) + timeMark.size();
    const qsizetype blank = line.indexOf(u' ', from);
    bool ok = false;
    const double seconds = line.mid(from, blank < 0 ? -1 : blank - from).toDouble(&ok);
    return ok && std::isfinite(seconds) ? seconds : 0.0;
}

// The last line of the chunk that reports progress, or a null text.
QString lastProgressLine(QByteArray chunk)
{
    if (const qsizetype zero = chunk.indexOf('\0'); zero >= 0)
        chunk.truncate(zero);
    static const QRegularExpression lineEnd(QStringLiteral("(\n|\r|\r\n)"));
    const QStringList lines = QString::fromUtf8(chunk).split(lineEnd);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->contains(QLatin1StringView("time=")) && line->contains(QLatin1StringView("bitrate=")))
            return *line;
    }
    return {};
}

} // namespace

qint64 OxmTaskItem::runClockElapsed() const
{
    return m_runClock.isValid() ? m_runClock.elapsed() : 0;
}

void OxmTaskItem::processStdoutTpLog(QByteArray chunk)
{
    const QString line = lastProgressLine(std::move(chunk));
    if (line.isNull())
        return;
    if (m_progressClock.isValid() && m_progressClock.elapsed() <= ProgressIntervalMs)
        return;
    m_progressClock.restart();

    const double seconds = progressSeconds(line);
    const qint64 length = taskDuration(true);
    const double percent = progressPercent(progressBase(), seconds, length);
    // A zero length gives no number at all, which is no progress either.
    if (percent < Oxm::FullProgress) {
        m_pos = double(length) * percent / 100000.0;
        setStatus(percent, Oxm::StatusProgressRole);
        emit tpProgressChanged(this, percent);
    }
    emit tpInfoChanged(this);
    m_statusText = line;
    emit statusTextReady(line, this);
}

int OxmTaskItem::progressBaseOf(int stage, bool twoPass, int extAudioCount, int extAudioIndex)
{
    if (stage == QueuedRuns && extAudioCount > 0)
        return extAudioIndex * 100 / (extAudioCount + 1);
    // The second pass starts halfway.
    return twoPass && stage != FirstPass ? 50 : 0;
}

int OxmTaskItem::progressBase()
{
    return progressBaseOf(m_stage, m_data->is2PassMode(), m_extAudioCount, m_extAudioIndex);
}

double OxmTaskItem::progressPercent(int base, double seconds, qint64 runLengthMs)
{
    return base + seconds * 1000.0 * 100.0 / double(runLengthMs);
}

qint64 OxmTaskItem::runLength(qint64 lengthMs, bool scaled, bool twoPass, bool toDevice, int extAudioCount)
{
    qint64 factor = 100;
    if (scaled) {
        factor = twoPass ? 2 * PassFactor : PassFactor;
        if (toDevice)
            factor += DeviceFactor;
    }
    // Each queued extra-audio run counts as one more conversion length.
    if (extAudioCount > 0)
        factor += qint64(100) * extAudioCount;
    return lengthMs * factor / 100;
}

qint64 OxmTaskItem::taskDuration(bool scaled) const
{
    qint64 start = 0;
    qint64 length = 0;
    durationParams(start, length);
    return runLength(length, scaled, m_data->is2PassMode(), isOutputToDevice(m_targetUrl), m_extAudioCount);
}

qint64 OxmTaskItem::timeLeftMs(double progress, qint64 workedMs)
{
    return qint64((100.0 / progress - 1.0) * double(workedMs));
}

QString OxmTaskItem::leftTime() const
{
    const int current = status(Oxm::StatusStatusRole).toInt();
    const double progress = status(Oxm::StatusProgressRole).toDouble();
    if ((current != Oxm::Working && current != Oxm::Paused) || !(progress > 0.01))
        return {};
    qint64 worked = m_workingTime;
    if (current == Oxm::Working)
        worked += runClockElapsed();
    return OxmConvertTaskUtils::timeString(timeLeftMs(progress, worked), true);
}

void OxmTaskItem::setStatus(const QVariant &value, Oxm::TaskItemRole role)
{
    Oxm::TaskItemStatus &state = m_data->status();
    const int oldStatus = state.m_status;
    bool changed = false;
    switch (role) {
    case Oxm::StatusRole:
        if (value != QVariant(state)) {
            const Oxm::TaskItemStatus given(value);
            state.m_status = given.m_status;
            state.m_result = given.m_result;
            state.m_progress = given.m_progress;
            state.m_text = given.m_text;
            changed = true;
        }
        break;
    case Oxm::StatusStatusRole:
        if (value.toInt() != state.m_status) {
            state.m_status = value.toInt();
            changed = true;
        }
        break;
    case Oxm::StatusResultRole:
        if (value.toInt() != state.m_result) {
            state.m_result = value.toInt();
            // The output on the disk is measured again.
            setProperty(Prop::RealOutputSize.data(), qint64(0));
            reportCell(ColumnKey::OutSize);
            changed = true;
        }
        break;
    case Oxm::StatusProgressRole:
        if (value.toDouble() > state.m_progress) {
            state.m_progress = value.toDouble();
            changed = true;
        }
        break;
    default:
        OXM_LOG_POINT("no status part of that role");
        return;
    }
    // A task that starts working begins at 0, however far an earlier run went.
    if (role == Oxm::StatusStatusRole && state.m_status == Oxm::Working && oldStatus == Oxm::Waiting)
        state.m_progress = 0.0;
    if (changed) {
        reportCell(ColumnKey::Status);
        reportCell(ColumnKey::LeftTime);
    }
    if (state.m_status != oldStatus)
        emit statusChanged(this, Oxm::TaskStatus(state.m_status), Oxm::TaskStatus(oldStatus));
}

void OxmTaskItem::reportCell(QLatin1StringView columnKey)
{
    if (!m_model || m_model->holdsChangeOf(this))
        return;
    const int column = ColumnManager::instance(m_model)->keyColumn(columnKey);
    if (column < 0)
        return;
    if (const QModelIndex index = modelIndex(column); index.isValid())
        m_model->emitDataChanged(index);
}

QVariant OxmTaskItem::status(Oxm::TaskItemRole role) const
{
    const Oxm::TaskItemStatus &state = m_data->status();
    switch (role) {
    case Oxm::StatusRole:
        return QVariant(state);
    case Oxm::StatusStatusRole:
        return state.m_status;
    case Oxm::StatusResultRole:
        return state.m_result;
    case Oxm::StatusProgressRole:
        return state.m_progress;
    case Oxm::StatusTextRole:
        return state.text();
    case Oxm::StatusIconRole:
        return QVariant(state.icon());
    default:
        OXM_LOG_POINT("no status part of that role");
        return {};
    }
}

bool OxmTaskItem::isConverting(bool withWaiting) const
{
    const int current = status(Oxm::StatusStatusRole).toInt();
    if (current == Oxm::Pending || current == Oxm::Working || current == Oxm::Paused)
        return true;
    const OxmTaskItem *judged = itemType() == ItemDefines::OutputProfile ? ori_item() : this;
    // A joined or clip root runs as a whole: waiting counts as converting.
    if (judged && (judged->isJointRootNode() || judged->itemType() == ItemDefines::Clip))
        return current == Oxm::Waiting;
    return withWaiting && current == Oxm::Waiting;
}

bool OxmTaskItem::hasConvertingItem(bool withWaiting) const
{
    return isConverting(withWaiting)
           || findDescendant([withWaiting](const OxmTaskItem *item) { return item->isConverting(withWaiting); });
}

bool OxmTaskItem::isTransferingToDevice() const
{
    return status(Oxm::StatusStatusRole).toInt() == Oxm::Transferring;
}
