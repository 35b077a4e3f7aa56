#pragma once

#include "media/frameserver.h"
#include "player/previewtimeline_p.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <deque>
#include <memory>

class QAudioSink;
class QIODevice;
class QThread;

// Decoding, the clock and the sound of the preview widget. A worker on a thread of its own owns the frame server
// and decodes a few pictures ahead on request; the GUI thread only receives pictures and sound blocks by queued
// signals, shows each picture when the clock reaches it and writes the sound to the audio device. Every request
// carries a generation, which each open, seek and close moves on, so that what was decoded before is dropped; the
// worker skips a request that a later one has overtaken, so the GUI never waits for it.
namespace Player {

// Scales interleaved 16-bit samples by factor / 256, clipping at full scale; 256 leaves them as they are.
void scaleSamples(QByteArray &samples, int factor);

// What an open found.
struct OpenResult
{
    bool ok = false;
    QString error;
    qint64 durationMs = 0;
    bool hasVideo = false;
    bool hasAudio = false;
    int sampleRate = 0;
    int channels = 0;
    double displayAspect = 0.0; // 0: the pictures' own shape
};

// Lives on the decoding thread; only Playback calls it, by queued calls.
class DecodeWorker : public QObject
{
    Q_OBJECT

public:
    // latest: the generation of the last request, which the GUI side moves on and outlives the worker.
    DecodeWorker(const QString &indexFolder, bool withSound, const std::atomic<int> &latest);
    ~DecodeWorker() override;

    // Opens the timeline and sends the picture at the position (or, without pictures, nothing).
    void open(int generation, const Media::Timeline &timeline, qint64 atMs);
    void seek(int generation, qint64 ms);
    // Decodes up to count more pictures, each with the sound that plays under it; sound alone comes in blocks.
    void fill(int generation, int count);
    void close();
    void readPicture(const QString &path);

signals:
    void opened(int generation, const Player::OpenResult &result);
    void pictureRead(const QString &path, const Player::PictureFacts &facts);
    // afterSeek: the picture to show at once, at the position just opened or sought.
    void picture(int generation, const QImage &image, qint64 ms, bool afterSeek);
    void sound(int generation, const QByteArray &samples);
    void ended(int generation);

private:
    bool isOvertaken(int generation) const;
    // Sends the picture at the position; a freshly opened server is already at the start and need not seek there.
    void showAt(qint64 ms, bool seeks);
    bool sendPicture(bool afterSeek);
    bool sendSoundUntil(qint64 sample);

    QString m_indexFolder;
    bool m_withSound = false;
    const std::atomic<int> &m_latest;
    int m_generation = 0; // of the request being served
    bool m_ended = false;
    qint64 m_soundEnd = 0; // the sample after the last one sent
    std::unique_ptr<Media::FrameServer> m_server;
};

// The GUI side: the clock, the pictures waiting for it, and the sound device.
class Playback : public QObject
{
    Q_OBJECT

public:
    explicit Playback(QObject *parent = nullptr);
    // Stops the worker and joins its thread.
    ~Playback() override;

    // Opens in the background; opened() follows. The first picture comes as pictureDue().
    void open(const Media::Timeline &timeline, qint64 atMs);
    // Drops what is open, at once: nothing sent for it arrives any more, and the worker closes the frame server when
    // it has finished what it is doing.
    void close();

    void play();
    void pause();
    void seek(qint64 ms);
    // Reads what the file's headers say of its picture, in the background, after whatever the worker is doing;
    // pictureRead() follows, also when they cannot be read. The last file read is kept.
    void readPicture(const QString &path);
    // What the file's headers said, when it is the last file read; else null.
    const PictureFacts *knownPicture(const QString &path) const;
    bool isRunning() const { return m_running; }
    qint64 position() const;
    qint64 duration() const { return m_result.durationMs; }
    const OpenResult &result() const { return m_result; }
    void setVolume(int factor) { m_volume = factor; }

signals:
    void opened(const Player::OpenResult &result);
    // The picture of that position is due on the screen.
    void pictureDue(const QImage &image, qint64 ms);
    // The clock has passed the end.
    void finished();
    void pictureRead(const QString &path);

private:
    struct Picture
    {
        QImage image;
        qint64 ms = 0;
    };

    void startWorker();
    void stopWorker();
    void onOpened(int generation, const Player::OpenResult &result);
    void onPicture(int generation, const QImage &image, qint64 ms, bool afterSeek);
    void onSound(int generation, const QByteArray &samples);
    void onPictureRead(const QString &path, const Player::PictureFacts &facts);
    void onTick();
    void requestMore();
    void startSound();
    void stopSound();
    void writeSound();
    void restartClock(qint64 fromMs);

    QThread *m_thread = nullptr;
    DecodeWorker *m_worker = nullptr; // lives on m_thread, deleted when it finishes
    std::atomic<int> m_generation = 0;
    OpenResult m_result;
    bool m_open = false;
    bool m_ended = false;
    bool m_running = false;
    int m_inFlight = 0; // pictures or sound blocks asked for and not yet received
    std::deque<Picture> m_waiting;
    QTimer m_tick;
    qint64 m_baseMs = 0;
    QElapsedTimer m_elapsed;
    int m_volume = 256;
    // The sound device; none without one, or after it failed.
    std::unique_ptr<QAudioSink> m_sink;
    QPointer<QIODevice> m_soundDevice;
    QByteArray m_soundWaiting;
    qint64 m_sinkStartUs = 0;
    QString m_pictureFile;
    PictureFacts m_picture; // of m_pictureFile
};

} // namespace Player
