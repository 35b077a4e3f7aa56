#pragma once

#include "enc/encmedia.h"
#include "enc/encplan.h"

#include "media/discreader.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

namespace Enc {

// Reads a disc title or track on a thread of its own and writes its data into a pipe that FFmpeg reads.
class Feeder final : public QThread, public DiscFeedThread
{
public:
    // Null, with the reason in error, when the title or track cannot be opened.
    static std::unique_ptr<Feeder> open(const Feed &feed, QString *error);
    ~Feeder() override;

    int readEnd() const override { return m_readEnd; }
    void handOver() override;
    double startSeconds() const override;
    std::optional<double> startStamp() const override;
    QString finish() override;

protected:
    void run() override;

private:
    void releaseReadEnd();
    Feeder(std::unique_ptr<Media::DiscReader> reader, QString name, int readEnd, int writeEnd);
    bool writeAll(const char *data, qint64 size);

    std::unique_ptr<Media::DiscReader> m_reader;
    QString m_name;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::atomic_bool m_stop = false;
    QString m_error;
};

} // namespace Enc
