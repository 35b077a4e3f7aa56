// The wall time of loading 1,000 small media files through MediaLoader, against a plain serial loop that opens each
// file with libavformat and reads its stream information.

#include "loader/medialoader.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>

#include <cstdio>

namespace {

constexpr int fileCount = 1000;
constexpr int rounds = 3;

QStringList makeFiles(const QString &folder)
{
    Test::ClipRecipe recipe;
    recipe.seconds = 1;
    recipe.size = {160, 120};
    const QString first = Test::makeClip(folder + "/clip-0000.mp4", recipe);
    QStringList files{first};
    for (int i = 1; i < fileCount; ++i) {
        files << folder + QStringLiteral("/clip-%1.mp4").arg(i, 4, 10, QLatin1Char('0'));
        QFile::copy(first, files.constLast());
    }
    return files;
}

qint64 serialLoop(const QStringList &files)
{
    av_log_set_level(AV_LOG_QUIET);
    QElapsedTimer clock;
    clock.start();
    for (const QString &file : files) {
        AVFormatContext *context = nullptr;
        if (avformat_open_input(&context, QFile::encodeName(file).constData(), nullptr, nullptr) < 0)
            qFatal("Cannot open %s", qPrintable(file));
        avformat_find_stream_info(context, nullptr);
        avformat_close_input(&context);
    }
    return clock.elapsed();
}

qint64 loader(const QStringList &files)
{
    int records = 0;
    QEventLoop events;
    QElapsedTimer clock;
    clock.start();
    auto *loader = new MediaLoader;
    QObject receiver;
    QObject::connect(
        loader, &MediaLoader::addAVItem, &receiver, [&] { ++records; }, Qt::BlockingQueuedConnection);
    QObject::connect(loader, &MediaLoader::importEnd, &events, &QEventLoop::quit);
    QList<MediaLoader::Media> media;
    for (const QString &file : files)
        media.append({file, MediaLoader::MediaType});
    loader->startLoadFiles(media);
    events.exec();
    if (records != files.size())
        qFatal("The loader gave %d records of %lld", records, qlonglong(files.size()));
    return clock.elapsed();
}

qint64 fastest(const std::function<qint64()> &measure)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int round = 0; round < rounds; ++round)
        best = std::min(best, measure());
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    const Test::Sandbox sandbox;
    const QCoreApplication application(argc, argv);
    const QStringList files = makeFiles(Test::makeFolder());

    const qint64 serial = fastest([&] { return serialLoop(files); });
    const qint64 loaded = fastest([&] { return loader(files); });
    std::printf("%d files, fastest of %d rounds\n", fileCount, rounds);
    std::printf("serial avformat_open_input + avformat_find_stream_info: %lld ms\n", qlonglong(serial));
    std::printf("MediaLoader, records delivered:                         %lld ms (%.2f x)\n", qlonglong(loaded),
                double(loaded) / double(serial));
    return 0;
}
