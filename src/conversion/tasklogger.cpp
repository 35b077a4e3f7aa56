#include "conversion/tasklogger.h"

#include "framework/oxescape.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>

namespace {

// The engine's lines that head the sections of its report, logged in bold each time they come.
constexpr std::array HeadingPrefixes{QLatin1StringView("Input"), QLatin1StringView("Output"),
                                     QLatin1StringView("Stream mapping")};

// The engine's lines that say nothing about the task.
constexpr std::array ChatterPrefixes{QLatin1StringView("Press"), QLatin1StringView("copyFile:from"),
                                     QLatin1StringView("remove Library:")};

template <std::size_t N>
bool startsWithAny(const QString &text, const std::array<QLatin1StringView, N> &prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&text](QLatin1StringView prefix) { return text.startsWith(prefix); });
}

bool isLineEnd(char byte)
{
    return byte == '\n' || byte == '\r';
}

} // namespace

QString Oxm::elapsedTimeText(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds - hours * 3600) / 60;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000);
}

TaskLogger::TaskLogger(QObject *parent) : QObject(parent) {}

void TaskLogger::clear()
{
    m_lines.clear();
    m_partialLine.clear();
}

QStringList TaskLogger::log() const
{
    return m_lines;
}

void TaskLogger::appendLog(const QString &line)
{
    append(line);
}

void TaskLogger::processStderrTpLog(const QByteArray &chunk)
{
    // Text after a zero byte is no text, but a chunk that ends a line still ends the text before the zero.
    const qsizetype zero = chunk.indexOf('\0');
    m_partialLine += zero < 0 ? chunk : chunk.left(zero);

    const auto lastEnd = std::find_if(m_partialLine.crbegin(), m_partialLine.crend(), isLineEnd);
    const qsizetype complete =
        !chunk.isEmpty() && isLineEnd(chunk.back()) ? m_partialLine.size() : m_partialLine.crend() - lastEnd;
    if (complete == 0)
        return;
    const QString text = QString::fromUtf8(m_partialLine.first(complete));
    m_partialLine.remove(0, complete);

    // A carriage return alone ends a progress line, so every one of them ends a line.
    for (QStringView piece : QStringView(text).tokenize(u'\n', Qt::SkipEmptyParts)) {
        for (QStringView line : piece.tokenize(u'\r', Qt::SkipEmptyParts))
            appendEngineLine(line.trimmed().toString());
    }
}

void TaskLogger::appendEngineLine(const QString &text)
{
    if (text.isEmpty() || m_lines.size() >= LineLimit)
        return;
    if (startsWithAny(text, HeadingPrefixes)) {
        append(QStringLiteral("<b>%1</b><br>\n").arg(Ox::escapeHtml(text)));
        return;
    }
    if (startsWithAny(text, ChatterPrefixes))
        return;
    const QString line = Ox::escapeHtml(text) + QStringLiteral("<br>\n");
    if (!m_lines.contains(line))
        append(line);
}

void TaskLogger::appendTimeElapsed(qint64 ms)
{
    append(
        QStringLiteral("<br><b>Conversion finished, total time elapsed: %1</b><br>\n").arg(Oxm::elapsedTimeText(ms)));
}

void TaskLogger::append(const QString &line)
{
    m_lines << line;
    emit logTextReady();
}
