/*
 * Runs ffprobe and ffmpeg on a media file and turns what they print into plain values that a test
 * can compare. Stream and packet facts come from ffprobe's JSON, while colours, frames and pitch
 * are worked out from raw data that ffmpeg decodes to its standard output. Nothing is kept between
 * calls, so each one starts a process of its own and they may come in any order. Output that can't
 * be read ends in empty or zero results here.
 */
#include "mediaprobe.h"

#include "toolrun.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Test {
namespace {

// Decodes the start of a file from the given time to raw data with ffmpeg.
QByteArray decodeAt(const QString &path, double seconds, const QStringList &outputArguments)
{
    // The seek stands before the input, so ffmpeg jumps there rather than decoding all that comes
    // earlier. The "file:" prefix keeps a colon in the path from being read as a protocol. As "-"
    // has no suffix to tell the format, the caller's arguments must name one with -f.
    const QStringList arguments =
        QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                    QStringLiteral("-ss"),          QString::number(seconds),    QStringLiteral("-i"),
                    QStringLiteral("file:") + path}
        + outputArguments + QStringList{QStringLiteral("-")};
    return runProgram(QStringLiteral("ffmpeg"), arguments).output;
}

} // namespace

QJsonObject probeReport(const QString &path)
{
    const ToolRun run = runProgram(QStringLiteral("ffprobe"),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"),
                                    QStringLiteral("json"), QStringLiteral("-show_format"),
                                    QStringLiteral("-show_streams"), QStringLiteral("file:") + path});
    // Text that isn't JSON gives an empty object, so look-ups in it fall back to their defaults.
    return QJsonDocument::fromJson(run.output).object();
}

MediaFacts mediaFacts(const QString &path)
{
    const QJsonObject root = probeReport(path);
    MediaFacts facts;
    for (const QJsonValue &value : root.value(QLatin1String("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QLatin1String("codec_type")).toString();
        facts.streams << type;
        facts.codecs << stream.value(QLatin1String("codec_name")).toString();
        // Only the first video stream sets the size, aspect and rotation mark; a cover picture,
        // which ffprobe also lists as video, doesn't overwrite them when it comes later.
        if (type == QLatin1String("video") && !facts.size.isValid()) {
            facts.size =
                QSize(stream.value(QLatin1String("width")).toInt(), stream.value(QLatin1String("height")).toInt());
            facts.displayAspect = stream.value(QLatin1String("display_aspect_ratio")).toString();
            const QJsonArray sideData = stream.value(QLatin1String("side_data_list")).toArray();
            // Rotation is reported either as a "rotate" tag or as display matrix side data. The
            // mark tells that one is present, not its angle.
            facts.rotationMark = stream.value(QLatin1String("tags")).toObject().contains(QLatin1String("rotate"))
                                 || std::any_of(sideData.begin(), sideData.end(), [](const QJsonValue &entry) {
                                        return entry.toObject().value(QLatin1String("side_data_type"))
                                               == QLatin1String("Display Matrix");
                                    });
        }
    }
    facts.seconds =
        root.value(QLatin1String("format")).toObject().value(QLatin1String("duration")).toString().toDouble();
    return facts;
}

QList<PacketFacts> packetFacts(const QString &path, const QString &stream)
{
    const ToolRun run =
        runProgram(QStringLiteral("ffprobe"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), stream,
                    QStringLiteral("-show_entries"), QStringLiteral("packet=pts_time,pos,flags"),
                    QStringLiteral("-print_format"), QStringLiteral("json"), QStringLiteral("file:") + path});
    QList<PacketFacts> packets;
    for (const QJsonValue &value :
         QJsonDocument::fromJson(run.output).object().value(QLatin1String("packets")).toArray()) {
        const QJsonObject packet = value.toObject();
        bool known = false;
        // The position is a string too, and is left out where ffprobe doesn't know it. The failed
        // conversion then gives -1, which can't be mistaken for offset 0.
        const qint64 position = packet.value(QLatin1String("pos")).toString().toLongLong(&known);
        packets.append({packet.value(QLatin1String("pts_time")).toString().toDouble(), known ? position : -1,
                        packet.value(QLatin1String("flags")).toString().startsWith(u'K')});
    }
    return packets;
}

QColor pixelAt(const QString &path, double seconds, QPoint pixel)
{
    // The change to RGB comes before the crop, since in a format with subsampled chroma the crop
    // would round odd coordinates.
    const QByteArray frame = decodeAt(path, seconds,
                                      {QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-vf"),
                                       QStringLiteral("format=rgb24,crop=1:1:%1:%2").arg(pixel.x()).arg(pixel.y()),
                                       QStringLiteral("-f"), QStringLiteral("rawvideo")});
    // A pixel is three bytes; fewer mean that no frame was decoded, and the colour returned is
    // invalid.
    if (frame.size() < 3)
        return {};
    return QColor(quint8(frame[0]), quint8(frame[1]), quint8(frame[2]));
}

QImage frameAt(const QString &path, double seconds)
{
    const QByteArray png = decodeAt(path, seconds,
                                    {QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-c:v"),
                                     QStringLiteral("png"), QStringLiteral("-f"), QStringLiteral("image2pipe")});
    // PNG is lossless, so the pixels are those ffmpeg decoded. Without a frame the image is null.
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

double meanLuma(const QImage &picture)
{
    double sum = 0.0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            sum += qGray(picture.pixel(x, y));
    }
    // A null picture skips the loops and would divide 0 by 0 here.
    return picture.isNull() ? 0.0 : sum / (double(picture.width()) * picture.height());
}

// Counts the sign changes of the samples, two for each period of a tone. At 440 Hz, half a second
// holds 24000 samples and about 440 changes: 440 / 2 / 0.5 s = 440 Hz. This suits a single clean
// tone; silence gives 0.
double pitchAt(const QString &path, double seconds, int audioStream)
{
    constexpr int rate = 48000;
    constexpr double window = 0.5;
    // Mixed down to one channel, so that neighbouring samples are neighbours in time and not left
    // and right.
    const QByteArray samples =
        decodeAt(path, seconds,
                 {QStringLiteral("-map"), QStringLiteral("0:a:%1").arg(audioStream), QStringLiteral("-t"),
                  QString::number(window), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"),
                  QString::number(rate), QStringLiteral("-f"), QStringLiteral("s16le")});
    const auto *data = reinterpret_cast<const qint16 *>(samples.constData());
    const qsizetype count = samples.size() / 2;
    int crossings = 0;
    for (qsizetype at = 1; at < count; ++at) {
        // Zero counts as positive, so a run of -5, 0, 5 is one crossing and not two.
        if ((data[at - 1] < 0) != (data[at] < 0))
            ++crossings;
    }
    // The time is taken from the samples received, not from the window, so a track that ends early
    // still gives the right pitch.
    return count > 0 ? crossings / 2.0 / (double(count) / rate) : 0.0;
}

} // namespace Test
