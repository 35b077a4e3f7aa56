#include "enc/encsource.h"

#include "enc/encpaths.h"

#include <QProcess>
#include <QRegularExpression>

namespace Enc {

bool SourceFacts::hasVideo() const
{
    return first(Stream::Type::Video) >= 0;
}

bool SourceFacts::hasAudio() const
{
    return first(Stream::Type::Audio) >= 0;
}

int SourceFacts::first(Stream::Type type) const
{
    for (const Stream &stream : streams) {
        if (stream.type == type && !stream.coverArt)
            return stream.index;
    }
    return -1;
}

const Stream *SourceFacts::stream(int index) const
{
    for (const Stream &stream : streams) {
        if (stream.index == index)
            return &stream;
    }
    return nullptr;
}

double clockSeconds(const QString &text)
{
    static const QRegularExpression clock(QStringLiteral("^(-?)(\\d+):(\\d\\d):(\\d\\d(?:\\.\\d+)?)$"));
    const auto match = clock.match(text.trimmed());
    if (!match.hasMatch())
        return -1.0;
    const double seconds =
        match.captured(2).toDouble() * 3600 + match.captured(3).toDouble() * 60 + match.captured(4).toDouble();
    return match.captured(1).isEmpty() ? seconds : -seconds;
}

SourceFacts readInputReport(const QString &report)
{
    static const QRegularExpression duration(QStringLiteral("^\\s*Duration: ([^,]+),"));
    static const QRegularExpression stream(
        QStringLiteral("^\\s*Stream #\\d+:(\\d+)[^:]*: (Video|Audio|Subtitle|Data|Attachment): (.*)$"));
    static const QRegularExpression size(QStringLiteral(", (\\d+)x(\\d+)[, ]"));
    static const QRegularExpression rate(QStringLiteral(", ([\\d.]+)(k?) (?:fps|tbr)"));
    static const QRegularExpression hertz(QStringLiteral(", (\\d+) Hz"));

    SourceFacts facts;
    for (const QString &line : report.split(u'\n')) {
        if (const auto match = duration.match(line); match.hasMatch()) {
            facts.duration = std::max(0.0, clockSeconds(match.captured(1)));
        } else if (line.contains(QLatin1String("Estimating duration from bitrate"))) {
            facts.durationEstimated = true;
        } else if (const auto match = stream.match(line); match.hasMatch()) {
            Stream found;
            found.index = match.captured(1).toInt();
            const QString kind = match.captured(2);
            const QString details = match.captured(3);
            found.type = kind == QLatin1String("Video")      ? Stream::Type::Video
                         : kind == QLatin1String("Audio")    ? Stream::Type::Audio
                         : kind == QLatin1String("Subtitle") ? Stream::Type::Subtitle
                                                             : Stream::Type::Other;
            found.coverArt = line.contains(QLatin1String("(attached pic)"));
            if (found.type == Stream::Type::Video && !found.coverArt && facts.width == 0) {
                if (const auto pixels = size.match(details); pixels.hasMatch()) {
                    facts.width = pixels.captured(1).toInt();
                    facts.height = pixels.captured(2).toInt();
                }
                if (const auto frames = rate.match(details); frames.hasMatch())
                    facts.frameRate = frames.captured(1).toDouble() * (frames.captured(2).isEmpty() ? 1 : 1000);
            }
            if (found.type == Stream::Type::Audio && facts.sampleRate == 0) {
                if (const auto samples = hertz.match(details); samples.hasMatch())
                    facts.sampleRate = samples.captured(1).toInt();
            }
            facts.streams.append(found);
        }
    }
    return facts;
}

std::optional<SourceFacts> probe(const QString &path, const QString &format, QString *error)
{
    QStringList arguments = {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin")};
    if (!format.isEmpty())
        arguments << QStringLiteral("-f") << format;
    arguments << QStringLiteral("-i") << ffmpegPath(path);

    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(ffmpegProgram(), arguments, QIODevice::ReadOnly);
    if (!ffmpeg.waitForFinished(30'000)) {
        ffmpeg.kill();
        ffmpeg.waitForFinished();
        if (error)
            *error = QStringLiteral("FFmpeg did not read %1 in time").arg(path);
        return std::nullopt;
    }
    const QString report = QString::fromUtf8(ffmpeg.readAll());
    // Without an output FFmpeg always fails; the source was read when it printed its input section.
    if (!report.contains(QLatin1String("Input #0"))) {
        if (error) {
            const QStringList lines = report.trimmed().split(u'\n');
            QString reason = lines.isEmpty() ? QString() : lines.last().trimmed();
            reason.remove(QRegularExpression(QStringLiteral("^.*: (?=[^:]+$)")));
            *error = reason.isEmpty() ? QStringLiteral("unknown reason") : reason;
        }
        return std::nullopt;
    }
    return readInputReport(report);
}

} // namespace Enc
