// The wall time of a plain conversion by enc against the same conversion by FFmpeg alone.

#include "benchreport.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int rounds = 3;

// Runs the program once per round and gives the shortest wall time in milliseconds. A nonzero exit
// code ends the bench, since a conversion that broke off early would otherwise count as the
// fastest.
qint64 fastest(const QString &program, const QStringList &arguments)
{
    return Bench::fastest(rounds, [&] {
        return Bench::timed([&] {
            if (Test::runProgram(program, arguments, 600'000).exitCode != 0)
                qFatal("%s failed", qPrintable(program));
        });
    });
}

} // namespace

int main(int argc, char *argv[])
{
    const Test::Sandbox sandbox;
    const QCoreApplication application(argc, argv);
    const QString folder = Test::makeFolder();
    const QString source = Test::makeClip(folder + "/source.mkv", Bench::longClipRecipe());
    const QString out = folder + "/out.mp4";

    // Both sides read the same source and write the same target, so each needs -y to replace what
    // the run before left there.
    const qint64 engine = fastest(QCoreApplication::applicationDirPath() + "/enc",
                                  {"-@", "-threads", "1", "-i", source, "-vcodec", "h264", "-b", "2000k", "-acodec",
                                   "libfaac", "-ab", "128k", "-threads", "0", "-y", out});
    // The first -threads, before -i, holds the decoder to one thread; the second, 0, lets the
    // encoder choose its count. The file: prefix keeps a colon in a path from being read as a
    // protocol.
    const qint64 direct =
        fastest("ffmpeg", {"-hide_banner", "-nostdin", "-y",   "-threads", "1",        "-i",         "file:" + source,
                           "-c:v",         "libx264",  "-b:v", "2000k",    "-pix_fmt", "yuv420p",    "-c:a",
                           "aac",          "-b:a",     "128k", "-threads", "0",        "file:" + out});
    // Above 1 enc is the slower side: 10,500 ms against 10,000 ms gives 1.050.
    std::printf("30 s of 1280x720, best of %d: enc %lld ms, ffmpeg %lld ms, ratio %.3f\n", rounds, qlonglong(engine),
                qlonglong(direct), double(engine) / double(direct));
    return 0;
}
