/*
 * Builds the scan tool's argument list and turns its output back into progress values.
 * LineSplitter::feed makes lines of the raw bytes, and takeNewestProgress reads such lines from
 * the back until parseProgress accepts one. The splitter's unfinished tail is the only state kept
 * between calls.
 */
#include "handler/normalizescan.h"

#include "items/writelog.h"

namespace NormalizeScan {

namespace {

// A progress line is the prefix's word and seven values, one blank apart.
constexpr qsizetype ProgressTokenCount = 8;

} // namespace

QStringList arguments(const QStringList &dvdInputParams, qint64 startMs, const QString &sourcePath)
{
    QStringList args;
    for (const QLatin1StringView option : ScanOptions) {
        const qsizetype at = dvdInputParams.indexOf(option);
        // An option that ends the list has no value after it and is left out.
        if (at >= 0 && at + 1 < dvdInputParams.size())
            args << option << dvdInputParams.at(at + 1);
    }
    // Six significant digits: 1500 ms gives "1.5", 1234567 ms gives "1234.57".
    args << QStringLiteral("-ss") << QString::number(startMs / 1000.0, 'g', 6);
    args << QStringLiteral("-ifo") << sourcePath;
    return args;
}

std::optional<Progress> parseProgress(const QString &line)
{
    if (!line.startsWith(ProgressPrefix))
        return std::nullopt;
    // Empty parts are kept so that a doubled blank changes the count and the line is refused,
    // instead of shifting the values.
    const QStringList tokens = line.split(u' ', Qt::KeepEmptyParts);
    if (tokens.size() != ProgressTokenCount) {
        OXM_LOG_POINT();
        return std::nullopt;
    }
    return Progress{tokens.at(1), tokens.at(3), tokens.at(5), tokens.at(7)};
}

std::optional<Progress> takeNewestProgress(QStringList &lines)
{
    while (!lines.isEmpty()) {
        if (std::optional<Progress> progress = parseProgress(lines.takeLast())) {
            lines.clear();
            return progress;
        }
    }
    return std::nullopt;
}

QStringList LineSplitter::feed(const QByteArray &bytes)
{
    // The tool writes text; whatever follows a NUL is not part of it.
    const qsizetype nul = bytes.indexOf('\0');
    // The split gives at least one piece even for no bytes, which first() and takeLast() below
    // rely on.
    QStringList pieces = QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul)).split(u'\n', Qt::KeepEmptyParts);

    if (!m_partialLine.isEmpty()) {
        if (bytes.startsWith('\n'))
            pieces.prepend(m_partialLine);
        else
            pieces.first().prepend(m_partialLine);
    }
    if (bytes.endsWith('\n'))
        m_partialLine.clear();
    else
        m_partialLine = pieces.takeLast();
    return pieces;
}

} // namespace NormalizeScan
