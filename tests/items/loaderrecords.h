#pragma once

// The real loader's records of one import, as the import controller receives them: each arrives through a blocking
// queued call from the loader's thread. A DVD root is placed at row 0.

#include "loader/medialoader.h"

#include <QObject>
#include <QTest>

#include <functional>

class LoaderRecords : public QObject
{
public:
    QList<QPair<QString, IMediaInfoWithChapters>> media; // the path and its record
    QList<TitleInfo> titles;

    // Runs the import that start begins on a new loader, until it ends; false when it did not end in time.
    bool run(const std::function<void(MediaLoader &)> &start, int timeoutMs = 120'000)
    {
        auto *loader = new MediaLoader;
        bool ended = false;
        constexpr auto blocking = Qt::BlockingQueuedConnection;
        connect(
            loader, &MediaLoader::addAVItem, this,
            [this](const QString &path, IMediaInfoWithChapters *info) {
                media.append({path, *info});
            },
            blocking);
        connect(
            loader, &MediaLoader::addDVDRoot, this, [](const QString &, int *row) { *row = 0; }, blocking);
        connect(
            loader, &MediaLoader::addDVDTitle, this, [this](TitleInfo *title, int) { titles << *title; }, blocking);
        connect(loader, &MediaLoader::importEnd, this, [&ended] { ended = true; });
        start(*loader);
        return QTest::qWaitFor([&ended] { return ended; }, timeoutMs);
    }
};
