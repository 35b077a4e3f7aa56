// The session's progress: the session map with its running sums, the session clock, the time left and the status
// text for the host.

#include "conversion/convertcontroller.h"

#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Below this the sum of durations counts as no work at all.
constexpr double NoDuration = 0.00001;
// The text shows from this percent on while tasks take part, and from the next one even when none does.
constexpr double ShownFromPercent = 0.01;
constexpr double FinishedPercent = 99.99;

} // namespace

// --- The session map ---

ConvertController::TpTimeInfo &ConvertController::sessionRecord(OxmTaskItem *item)
{
    return m_tpTimeInfos[item];
}

void ConvertController::setSessionRecord(OxmTaskItem *item, const TpTimeInfo &record)
{
    TpTimeInfo &stored = m_tpTimeInfos[item];
    m_sumPosition += record.position - stored.position;
    m_sumDuration += record.duration - stored.duration;
    stored = record;
}

bool ConvertController::removeSessionRecord(OxmTaskItem *item)
{
    const auto found = m_tpTimeInfos.constFind(item);
    if (found == m_tpTimeInfos.cend())
        return false;
    m_sumPosition -= found->position;
    m_sumDuration -= found->duration;
    m_tpTimeInfos.erase(found);
    return true;
}

void ConvertController::clearSessionRecords()
{
    m_tpTimeInfos.clear();
    m_sumPosition = 0;
    m_sumDuration = 0;
}

// --- The session clock ---

qint64 ConvertController::elapsedSessionTime() const
{
    return m_bankedElapsed + (m_sessionTime.isValid() ? m_sessionTime.elapsed() : 0);
}

void ConvertController::bankSessionClock()
{
    if (!m_sessionTime.isValid())
        return;
    m_bankedElapsed += m_sessionTime.elapsed();
    m_sessionTime.invalidate();
}

void ConvertController::restartSessionClockIfStopped()
{
    if (!m_sessionTime.isValid())
        m_sessionTime.start();
}

// --- What the host reads ---

double ConvertController::tpProgress() const
{
    if (double(m_sumDuration) <= NoDuration)
        return 0.0;
    return double(m_sumPosition) * 100.0 / double(m_sumDuration);
}

qint64 ConvertController::tpRemainTime() const
{
    qint64 largestLeft = 0;
    for (const TpTimeInfo &record : m_tpTimeInfos)
        largestLeft = qMax(largestLeft, record.timeLeft);

    const double percent = tpProgress();
    if (percent == 0.0)
        return largestLeft;
    const qint64 elapsed = elapsedSessionTime();
    const double estimate = double(elapsed * 100) / percent - double(elapsed);
    // The limits as doubles: the upper one rounds up to 2^63, which no qint64 reaches.
    constexpr double lowest = double(std::numeric_limits<qint64>::min());
    constexpr double beyond = double(std::numeric_limits<qint64>::max());
    if (!std::isfinite(estimate) || estimate < lowest || estimate >= beyond)
        return largestLeft;
    return qMax(largestLeft, qint64(estimate));
}

QString ConvertController::tpProgressText(bool firstLineOnly) const
{
    const double percent = tpProgress();
    const int inSession = sessionItemCount();
    if (!m_model || m_model->rowCount(QModelIndex()) == 0)
        return {};
    if (!((percent >= ShownFromPercent && inSession > 0) || percent >= FinishedPercent))
        return {};

    const qint64 elapsed = elapsedSessionTime();
    qint64 left = tpRemainTime();
    double shown = percent;
    if (percent > FinishedPercent) {
        shown = FinishedPercent;
        left = 0;
    }
    const QString first =
        (tr("Completed:") + QStringLiteral(" <b>%1%</b> | ") + tr("Time Remaining:") + QStringLiteral(" <b>%2</b>\n"))
            .arg(shown, 0, 'f', 1)
            .arg(OxmConvertTaskUtils::timeString(left, true));
    if (firstLineOnly)
        return first;

    const QString second =
        (tr("Elapsed time:") + QStringLiteral(" %1 \n")).arg(OxmConvertTaskUtils::timeString(elapsed, true));
    // A transferring task is counted as completed already; failed tasks have left the session statuses.
    // Counted as the session's tasks are: those of the bound model.
    const auto transferring = std::count_if(m_transferringItems.cbegin(), m_transferringItems.cend(),
                                            [this](const OxmTaskItem *item) { return item->model() == m_model; });
    const int remaining = inSession - int(transferring);
    const int total = remaining + m_completedTpCount + m_failedTpCount;
    const QString third =
        (tr("Total tasks:") + QStringLiteral(" %1 ,") + tr("Completed:") + QStringLiteral(" <b>%2</b>, ")
         + tr("Failed:") + QStringLiteral(" %3, ") + tr("Remaining:") + QStringLiteral(" %4"))
            .arg(QString::number(total), QString::number(m_completedTpCount), QString::number(m_failedTpCount),
                 QString::number(remaining));
    return first + second + third;
}

void ConvertController::on_tpInfoChanged(OxmTaskItem *ti)
{
    const qint64 position = ti->taskPos();
    TpTimeInfo record = sessionRecord(ti);
    if (position <= record.position)
        return;
    record.position = position;
    record.duration = ti->taskDuration(true);
    record.timeLeft = OxmConvertTaskUtils::timeValue(ti->leftTime());
    setSessionRecord(ti, record);
    emit tpInfoChanged(tpProgress());
}
