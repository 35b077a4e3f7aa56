// A slide show of large photos: the frame server alone, and enc reading our script against FFmpeg's chained command
// (each photo a looped input, an xfade chain) with the same x264 settings; and the peak memory of each whole process
// tree.

#include "media/frameserver.h"
#include "scripts/scriptinterpreter.h"
#include "scripts/scriptsyntax.h"

#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {

// Each photo after the first adds its time less the fade, 1.5 s, in the chained command: 60 photos
// make 2 + 59 * 1.5 = 90.5 s.
constexpr double photoSeconds = 2.0;
constexpr double fadeSeconds = 0.5;
constexpr int distinctPhotos = 60;                     // longer shows repeat them, which changes nothing for the server
const QString photoSize = QStringLiteral("3000x2000"); // 6 megapixels
// The encoder settings of both sides.
const QStringList x264 = {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-threads", "4"};

// Each photo is the same test picture with its hue turned by another 6 degrees: 0 for the first,
// 354 for the sixtieth. A sixty-first would be back at 360, the same as the first, so a larger
// distinctPhotos needs a smaller step.
QStringList makePhotos(const QString &folder)
{
    QStringList photos;
    for (int at = 0; at < distinctPhotos; ++at) {
        const QString path = QStringLiteral("%1/photo%2.jpg").arg(folder).arg(at, 3, 10, QLatin1Char('0'));
        Test::runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                 QStringLiteral("testsrc2=s=%1:d=1,hue=h=%2").arg(photoSize).arg(at * 6), "-frames:v",
                                 "1", "-q:v", "3", path});
        photos << path;
    }
    return photos;
}

// Writes a script that builds the show step by step: the first photo starts it, and each later one
// is joined to what is there with a dissolve. Past the last photo the list starts over, so with 60
// photos entry 60 is photo 0 again.
QString writeScript(const QString &path, const QStringList &photos, int count)
{
    QString text = QStringLiteral("Output(width=1280, height=720, rate=25, channels=2, samplerate=48000, bits=16)\n");
    for (int at = 0; at < count; ++at) {
        text += QStringLiteral("p = Source(%1, type=\"image\", length=%2)\n")
                    .arg(Script::quoted(photos.at(at % photos.size())))
                    .arg(photoSeconds);
        text += at == 0 ? QStringLiteral("show = p\n")
                        : QStringLiteral("show = Join(show, p, transition=\"dissolve\", length=%1)\n").arg(fadeSeconds);
    }
    return Test::writeFile(path, text.toUtf8());
}

QStringList chainedCommand(const QStringList &photos, const QString &out)
{
    QStringList arguments = {"-v", "error", "-y"};
    QStringList graph;
    for (qsizetype at = 0; at < photos.size(); ++at) {
        // These options stand before -i and so belong to that input: -loop repeats the still
        // picture without end, and -t cuts it off after the photo's time.
        arguments << "-loop"
                  << "1"
                  << "-t" << QString::number(photoSeconds) << "-i" << photos.at(at);
        // xfade needs both its inputs in the same size, frame rate and pixel format, so every
        // photo is brought to one form first. A 3000x2000 photo is scaled to 1080x720, and the
        // negative pad offsets centre it, with 100 pixels of border on either side.
        graph << QStringLiteral("[%1:v]scale=1280:720:force_original_aspect_ratio=decrease,pad=1280:720:-1:-1,"
                                "setsar=1,fps=25,format=yuv420p[p%1]")
                     .arg(at);
    }
    QString last = QStringLiteral("p0");
    for (qsizetype at = 1; at < photos.size(); ++at) {
        // The offset counts from the start of the chain so far and falls one fade before its end.
        // For photo 1 it is 1.5 s, with 2 s there; for photo 2 it is 3 s, with 3.5 s there.
        const double offset = at * (photoSeconds - fadeSeconds);
        graph << QStringLiteral("[%1][p%2]xfade=transition=fade:duration=%3:offset=%4[x%2]")
                     .arg(last)
                     .arg(at)
                     .arg(fadeSeconds)
                     .arg(offset);
        // Each result is the first input of the next fade: p0 and p1 give x1, then x1 and p2 give
        // x2. The last label is the one mapped to the output; with a single photo that is p0.
        last = QStringLiteral("x%1").arg(at);
    }
    arguments << "-filter_complex" << graph.join(u';') << "-map" << QStringLiteral("[%1]").arg(last) << x264 << out;
    return arguments;
}

// The resident memory of a process and all its descendants, in kilobytes.
qint64 treeKilobytes(qint64 root)
{
    QMap<qint64, qint64> parents;
    QMap<qint64, qint64> resident;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        // A process can end between the listing and this open; it is then left out of the sum.
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                parents.insert(pid, line.mid(5).trimmed().toLongLong());
            else if (line.startsWith("VmRSS:"))
                resident.insert(pid, line.mid(6).trimmed().split(' ').first().toLongLong());
        }
    }
    qint64 total = 0;
    for (auto it = resident.cbegin(); it != resident.cend(); ++it) {
        // Climbs from each process through its parents and counts its memory once if the climb
        // meets the root. The root itself is met at the first step. An unknown parent reads as 0,
        // which ends the climb.
        for (qint64 pid = it.key(); pid > 1; pid = parents.value(pid, 0)) {
            if (pid == root) {
                total += it.value();
                break;
            }
        }
    }
    return total;
}

struct Measure
{
    qint64 ms = 0;
    qint64 peakMegabytes = 0;
};

// Runs the program to its end and samples the memory of its process tree about every 50 ms,
// whenever the wait times out. The peak is thus the highest sample, and a run that ends within the
// first wait reports 0. The time includes starting the process.
Measure measure(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted())
        qFatal("%s did not start", qPrintable(program));
    qint64 peak = 0;
    while (!process.waitForFinished(50))
        peak = std::max(peak, treeKilobytes(process.processId()));
    if (process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return {clock.elapsed(), peak / 1024};
}

// Reads the script's show through the frame server alone, as the engine's feeder does, and prints its time; the
// caller samples the memory.
int serveOnly(const QString &script)
{
    Script::ScriptError scriptError;
    const std::optional<Media::Timeline> timeline = Script::loadScript(script, &scriptError);
    if (!timeline)
        qFatal("The script does not read: %s", qPrintable(scriptError.message));
    Media::ServerError error;
    const auto server = Media::FrameServer::open(*timeline, {}, &error);
    if (!server)
        qFatal("The show does not open: %s", qPrintable(error.text()));
    Media::VideoFrame frame;
    Media::AudioBlock block;
    qint64 pictures = 0;
    qint64 samples = 0;
    bool more = true;
    while (more) {
        // False at the end of the show and on an error alike, which is why the server's error is
        // looked at after the loop. The false read adds 0 to the count of pictures.
        more = server->readVideo(frame);
        pictures += more;
        // Reads sound until it has caught up with the pictures. The cross products compare samples
        // / sampleRate with pictures / frameRate without dividing: at 25 pictures and 48000
        // samples a second, one picture asks for 1920 samples.
        while (server->hasAudio() && samples * server->format().frameRate < pictures * server->format().sampleRate
               && server->readAudio(block))
            samples += block.samples;
    }
    if (!server->error().isEmpty())
        qFatal("Serving failed: %s", qPrintable(server->error().text()));
    std::printf("%lld pictures\n", pictures);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const Test::Sandbox sandbox;
    const QCoreApplication application(argc, argv);
    // bench_slideshow serve <script>: the child that reads a show through the server alone.
    if (application.arguments().value(1) == QLatin1String("serve"))
        return serveOnly(application.arguments().value(2));
    const QString folder = Test::makeFolder();
    const QStringList photos = makePhotos(folder);
    const QString enc = QCoreApplication::applicationDirPath() + QStringLiteral("/enc");
    const auto encRun = [&](int count) {
        const QString script = writeScript(QStringLiteral("%1/show%2.avs").arg(folder).arg(count), photos, count);
        return measure(enc, {"-@", "-threads", "1", "-i", script, "-vcodec", "h264", "-x264_preset", "veryfast",
                             "-threads", "4", "-y", QStringLiteral("%1/show%2.mp4").arg(folder).arg(count)});
    };
    // Starts this same program as a child with "serve", so that the memory sampled is the server's
    // alone, without what this process holds.
    const auto serverRun = [&](int count) {
        const QString script = writeScript(QStringLiteral("%1/served%2.avs").arg(folder).arg(count), photos, count);
        return measure(QCoreApplication::applicationFilePath(), {"serve", script});
    };
    const Measure served = serverRun(distinctPhotos);
    const Measure served600 = serverRun(10 * distinctPhotos);
    std::printf("the server alone: 60 photos %lld ms, %lld MB peak; 600 photos %lld ms, %lld MB peak\n", served.ms,
                served.peakMegabytes, served600.ms, served600.peakMegabytes);
    // Brings the line out before the long encodes, also when the output goes to a pipe or a file;
    // a qFatal later would abort without writing buffered text.
    std::fflush(stdout);
    const Measure ours = encRun(distinctPhotos);
    const Measure chained = measure("ffmpeg", chainedCommand(photos, folder + "/chained.mp4"));
    const Measure long600 = encRun(10 * distinctPhotos);
    std::printf("x264: veryfast, 4 threads, 1280x720 at 25 fps; photos %s, %g s each, fades of %g s\n",
                qPrintable(photoSize), photoSeconds, fadeSeconds);
    // The ratio is FFmpeg's time over ours, so above 1 enc is the faster side: 30 s against 20 s
    // gives 1.50.
    std::printf("60 photos: enc %lld ms, %lld MB peak; chained ffmpeg %lld ms, %lld MB peak; ratio %.2f\n", ours.ms,
                ours.peakMegabytes, chained.ms, chained.peakMegabytes, double(chained.ms) / ours.ms);
    std::printf("600 photos: enc %lld ms, %lld MB peak\n", long600.ms, long600.peakMegabytes);
    return 0;
}
