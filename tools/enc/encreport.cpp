/*
 * Turns the raw bytes of FFmpeg's standard error into the few lines worth logging, and notes facts
 * about the run on the way. Chunks are buffered until a line is whole, then each line has its
 * level split off, is checked for known failures and is placed in a section before the choice to
 * show it. The flags, the last error and the input's duration are therefore kept up to date even
 * for lines that are not shown.
 */
#include "enc/encreport.h"

#include "enc/encsource.h"

#include <QRegularExpression>

namespace Enc {

namespace {

// The task log keeps 50 lines, the command line among them; the reason of a failure comes after these.
constexpr int shownLines = 40;

bool isHeading(const QString &text)
{
    return text.startsWith(QLatin1String("Input #")) || text.startsWith(QLatin1String("Output #"))
           || text.startsWith(QLatin1String("Stream mapping"));
}

// Within a section, the lines that say what is read and written; the tags and side data are left out.
bool isSectionLine(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.startsWith(QLatin1String("Duration:")) || trimmed.startsWith(QLatin1String("Stream #"));
}

} // namespace

QStringList Report::take(const QByteArray &chunk)
{
    // Bytes are decoded only once a line is whole, so a UTF-8 character cut between two chunks
    // survives.
    m_partial += chunk;
    QStringList shown;
    qsizetype end = 0;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        QByteArray line = m_partial.left(end);
        m_partial.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Progress is reported on standard output; a carriage return here only ends a statistics line.
        const qsizetype cr = line.lastIndexOf('\r');
        shown += takeLine(QString::fromUtf8(line.mid(cr + 1)));
    }
    return shown;
}

QStringList Report::finish()
{
    const QByteArray rest = std::exchange(m_partial, {});
    return rest.isEmpty() ? QStringList() : takeLine(QString::fromUtf8(rest));
}

Report Report::next() const
{
    // Only the line budget carries over; flags, last error and duration start afresh, so one
    // step's failure is not blamed on the next.
    Report report;
    report.m_shown = m_shown;
    report.m_cutNoted = m_cutNoted;
    return report;
}

QStringList Report::takeLine(const QString &line)
{
    // "[a @ 0x5] [error] bad" gives level "error" and text "[a @ 0x5] bad"; a line without a level
    // counts as info.
    static const QRegularExpression levelled(QStringLiteral("^((?:\\[[^\\]]*\\] )*)\\[(\\w+)\\] (.*)$"));
    static const QRegularExpression duration(QStringLiteral("Duration: ([^,]+),"));
    QString text = line;
    QString level = QStringLiteral("info");
    if (const auto match = levelled.match(line); match.hasMatch()) {
        level = match.captured(2);
        text = match.captured(1) + match.captured(3);
    }
    if (text.trimmed().isEmpty())
        return {};

    const bool problem = level == QLatin1String("warning") || level == QLatin1String("error")
                         || level == QLatin1String("fatal") || level == QLatin1String("panic");
    if (text.contains(QLatin1String("No space left on device")))
        m_diskFull = true;
    if (text.contains(QLatin1String("Output file is empty, nothing was encoded")))
        m_nothingEncoded = true;
    // These names can also turn up in ordinary info lines, so only a warning or worse sets the
    // flag.
    if (text.contains(QLatin1String("libcuda")) || text.contains(QLatin1String("nvenc"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("vaapi"), Qt::CaseInsensitive))
        m_gpuMissing = m_gpuMissing || problem;
    if (level == QLatin1String("error") || level == QLatin1String("fatal"))
        m_lastError = text.trimmed();

    if (isHeading(text)) {
        m_section = text;
    } else if (!text.startsWith(u' ')) {
        // An unindented line that is no heading closes the section; indented ones belong to it.
        m_section.clear();
    }
    if (m_section.startsWith(QLatin1String("Input #0"))) {
        if (const auto match = duration.match(text); match.hasMatch())
            m_inputDuration = std::max(0.0, clockSeconds(match.captured(1)));
    }

    const bool wanted = problem || isHeading(text) || (!m_section.isEmpty() && isSectionLine(text));
    if (!wanted)
        return {};
    // After 40 shown lines, the next wanted one is replaced by the note, and later ones give
    // nothing.
    if (m_shown >= shownLines) {
        if (std::exchange(m_cutNoted, true))
            return {};
        return {QStringLiteral("(further messages left out)")};
    }
    ++m_shown;
    return {text};
}

} // namespace Enc
