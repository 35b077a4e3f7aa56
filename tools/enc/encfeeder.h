#pragma once

#include "enc/encplan.h"

#include "media/discreader.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

namespace Enc {

// Reads a disc title or track on a thread of its own and writes its data into a pipe that FFmpeg reads.
class Feeder : public QThread
{
public:
    // Null, with the reason in error, when the title or track cannot be opened.
    static std::unique_ptr<Feeder> open(const Feed &feed, QString *error);
    ~Feeder() override;

    // The descriptor that FFmpeg inherits and reads; this process lets go of it once FFmpeg has started.
    int readEnd() const { return m_readEnd; }
    void releaseReadEnd();
    // Where the data really begins, in seconds from the start of the title or track.
    double startSeconds() const;
    // The time stamp in seconds that the data gives that moment, when the data says.
    std::optional<double> startStamp() const;

    // Waits for the thread after FFmpeg has ended; the reason why the data could not be read whole, or empty.
    QString finish();

protected:
    void run() override;

private:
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
