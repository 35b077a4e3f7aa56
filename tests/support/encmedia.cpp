/*
 * Makes small media files with ffmpeg's generated sources and measures results by capturing what
 * ffprobe and ffmpeg print. Both directions run their tools through runProgram, which blocks until
 * the tool ends or its time is up. The makers stop the whole test program with qFatal when a file
 * can't be made. The readers ignore the exit code and return empty, invalid or zero values, so a
 * broken file shows up in the comparison of the calling test.
 */
#include "encmedia.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>

namespace Test {

// Gives -1 for a program that can't be started, crashes or runs out of time. After a failed wait
// output and errors keep what they held before.
int runProgram(const QString &program, const QStringList &arguments, QByteArray *output, QByteArray *errors,
               int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // While it waits, QProcess goes on reading both channels into its buffers, so a program with
    // much output doesn't stall on a full pipe.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone before the QProcess object is destroyed.
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

namespace {

void ffmpeg(const QStringList &arguments)
{
    QByteArray errors;
    // With -y ffmpeg overwrites an existing file instead of asking, and with the log level at
    // error the message below holds just the reason for the failure.
    const QStringList all = QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                        QStringLiteral("error"), QStringLiteral("-y")}
                            + arguments;
    if (runProgram(QStringLiteral("ffmpeg"), all, nullptr, &errors) != 0)
        qFatal("ffmpeg %s failed: %s", qPrintable(all.join(u' ')), errors.constData());
}

} // namespace

QString makeClip(const QString &path, const ClipRecipe &recipe)
{
    const QString size = QStringLiteral("%1x%2").arg(recipe.size.width()).arg(recipe.size.height());
    // The graph wins over the colour, and the colour over the test pattern. A default recipe gives
    // "testsrc2=size=320x240:rate=25".
    const QString picture =
        !recipe.picture.isEmpty() ? recipe.picture
        : recipe.colour.isValid()
            ? QStringLiteral("color=c=%1:size=%2:rate=%3").arg(recipe.colour.name(), size).arg(recipe.rate)
            : QStringLiteral("testsrc2=size=%1:rate=%2").arg(size).arg(recipe.rate);
    QStringList args;
    // An invalid size, such as QSize(), leaves the picture out, even when a graph is given.
    if (recipe.size.isValid())
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << picture;
    if (recipe.toneHz > 0)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=%1:sample_rate=%2").arg(recipe.toneHz).arg(recipe.sampleRate);
    // The colour, pattern and tone sources built here have no end of their own; this is what ends
    // the clip.
    args << QStringLiteral("-t") << QString::number(recipe.seconds);
    if (recipe.size.isValid())
        args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    // "file:" keeps ffmpeg from taking a colon in the path for the end of a protocol name.
    args << recipe.extraArgs.split(u' ', Qt::SkipEmptyParts) << QStringLiteral("file:") + path;
    ffmpeg(args);
    return path;
}

QString makePicture(const QString &path, QSize size, const QColor &colour)
{
    ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=%1@%2:size=%3x%4,format=rgba")
                .arg(colour.name())
                .arg(colour.alphaF())
                .arg(size.width())
                .arg(size.height()),
            QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("file:") + path});
    return path;
}

QString makeSubtitle(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s", qPrintable(path));
    file.write("1\n00:00:00,500 --> 00:00:02,000\n" + text.toUtf8() + "\n\n");
    return path;
}

MediaFacts mediaFacts(const QString &path)
{
    QByteArray output;
    runProgram(QStringLiteral("ffprobe"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                QStringLiteral("-show_format"), QStringLiteral("-of"), QStringLiteral("json"),
                QStringLiteral("file:") + path},
               &output);
    // If ffprobe printed nothing usable, the parsed document is null and its object empty, so the
    // facts keep their defaults.
    const QJsonObject root = QJsonDocument::fromJson(output).object();
    MediaFacts facts;
    for (const QJsonValue &value : root.value(QLatin1String("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QLatin1String("codec_type")).toString();
        facts.streams << type;
        facts.codecs << stream.value(QLatin1String("codec_name")).toString();
        // Only the first video stream counts, since a cover picture is listed as a video stream as
        // well.
        if (type == QLatin1String("video") && !facts.size.isValid()) {
            facts.size =
                QSize(stream.value(QLatin1String("width")).toInt(), stream.value(QLatin1String("height")).toInt());
            facts.displayAspect = stream.value(QLatin1String("display_aspect_ratio")).toString();
        }
    }
    // ffprobe writes the duration as a JSON string, unlike width and height, so it has to be
    // converted from text.
    facts.seconds =
        root.value(QLatin1String("format")).toObject().value(QLatin1String("duration")).toString().toDouble();
    return facts;
}

QColor pixelAt(const QString &path, double seconds, QPoint pixel)
{
    QByteArray frame;
    runProgram(QStringLiteral("ffmpeg"),
               {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                QStringLiteral("-ss"), QString::number(seconds), QStringLiteral("-i"), QStringLiteral("file:") + path,
                QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-vf"),
                QStringLiteral("crop=1:1:%1:%2,format=rgb24").arg(pixel.x()).arg(pixel.y()), QStringLiteral("-f"),
                QStringLiteral("rawvideo"), QStringLiteral("-")},
               &frame);
    // A time past the end yields no frame and so no bytes.
    if (frame.size() < 3)
        return {};
    // char may be signed: without the casts a byte of 0xff would arrive as -1 and make the colour
    // invalid.
    return QColor(quint8(frame[0]), quint8(frame[1]), quint8(frame[2]));
}

double pitchAt(const QString &path, double seconds, int audioStream)
{
    constexpr int rate = 48000;
    constexpr double window = 0.5;
    QByteArray samples;
    runProgram(QStringLiteral("ffmpeg"),
               {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                QStringLiteral("-ss"), QString::number(seconds), QStringLiteral("-i"), QStringLiteral("file:") + path,
                QStringLiteral("-map"), QStringLiteral("0:a:%1").arg(audioStream), QStringLiteral("-t"),
                QString::number(window), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"),
                QString::number(rate), QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")},
               &samples);
    // The samples are read in the byte order of the machine, which fits s16le on a little-endian
    // one.
    const auto *data = reinterpret_cast<const qint16 *>(samples.constData());
    const qsizetype count = samples.size() / 2;
    int crossings = 0;
    for (qsizetype at = 1; at < count; ++at) {
        // Zero counts as positive, so -5, 0, 5 is one crossing and not two.
        if ((data[at - 1] < 0) != (data[at] < 0))
            ++crossings;
    }
    // A wave crosses zero twice in each period. 440 Hz over 24000 samples, half a second, gives
    // about 440 crossings: 440 / 2 / 0.5 = 440. Using the real sample count keeps the result right
    // when the file ends inside the window.
    return count > 0 ? crossings / 2.0 / (double(count) / rate) : 0.0;
}

} // namespace Test
