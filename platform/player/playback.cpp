/*
 * Plays a timeline as a loop of queued requests and answers between Playback and DecodeWorker. A
 * successful open leads to requestMore, and once play starts the tick, each tick shows the due
 * picture, writes sound and asks for more until the position reaches the duration. Both sides
 * share one atomic generation: Playback increments it, the worker compares its request with it,
 * and Playback compares the answers again on arrival. Position is counted from m_baseMs, by the
 * audio sink while there is one and by an elapsed timer otherwise, so a change of sink must also
 * renew that base.
 */
#include "player/playback_p.h"

#include "player/previewtimeline_p.h"

#include "scripts/sourceindex.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>

#include <cmath>
#include <limits>

namespace Player {

namespace {

constexpr int PicturesAhead = 10; // about 0.4 s at 25 pictures a second
// Counted per channel: at 48000 samples a second a block lasts about 43 ms.
constexpr int SoundBlockSamples = 2048;
constexpr int TickMs = 10;
constexpr int UnchangedVolume = 256;

// Rounds to the nearest millisecond: 0.0416 s becomes 42, where plain truncation would give 41.
qint64 msOfSeconds(double seconds)
{
    return std::llround(seconds * 1000.0);
}

// The picture copied once out of the server's buffer, which the server reuses.
QImage imageOf(const Media::VideoFrame &frame)
{
    // This QImage only refers to the server's memory, so it must not leave the function; copy()
    // makes the one that may cross to the other thread. The stride is passed because rows may be
    // longer than their visible pixels.
    const QImage shared(frame.planes[0], frame.width, frame.height, frame.strides[0], QImage::Format_RGB32);
    return shared.copy();
}

bool hasSoundDevice()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

} // namespace

void scaleSamples(QByteArray &samples, int factor)
{
    // Returning before data() is called also spares the deep copy that a shared QByteArray would
    // make there.
    if (factor == UnchangedVolume)
        return;
    auto *values = reinterpret_cast<qint16 *>(samples.data());
    const qsizetype count = samples.size() / qsizetype(sizeof(qint16));
    for (qsizetype at = 0; at < count; ++at) {
        // The product is formed in 64 bits and clipped afterwards: 20000 at factor 512 gives
        // 40000, stored as 32767. A negative factor counts as 0 and gives silence.
        const qint64 scaled = qint64(values[at]) * std::max(0, factor) / UnchangedVolume;
        values[at] =
            qint16(std::clamp<qint64>(scaled, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    }
}

// ---- The worker

DecodeWorker::DecodeWorker(const QString &indexFolder, bool withSound, const std::atomic<int> &latest)
    : m_indexFolder(indexFolder), m_withSound(withSound), m_latest(latest)
{}

DecodeWorker::~DecodeWorker() = default;

// Tests for inequality, so a request counts as overtaken as soon as the shared number has moved at
// all.
bool DecodeWorker::isOvertaken(int generation) const
{
    return generation != m_latest.load();
}

void DecodeWorker::open(int generation, const Media::Timeline &timeline, qint64 atMs)
{
    m_generation = generation;
    // The former server goes before the first check, so even an open that is skipped closes what
    // was playing. With m_ended set, a fill does nothing until showAt clears it.
    m_server.reset();
    m_ended = true;
    if (isOvertaken(generation))
        return;
    Media::FrameServer::Options options;
    options.pixels = Media::PixelFormat::Rgb32;
    options.samples = Media::SampleFormat::S16;
    // The sound is served even without a device to hear it: a source of sound alone would have nothing to play.
    options.audio = true;
    options.indexFolder = m_indexFolder;
    Media::Timeline toPlay = timeline;
    markSoundOnlySegments(toPlay);
    // Reading the headers of a slow source can take long enough for the user to have chosen another.
    if (isOvertaken(generation))
        return;
    Media::ServerError error;
    m_server = Media::FrameServer::open(toPlay, options, &error);
    OpenResult result;
    if (!m_server) {
        result.error = error.text();
        emit opened(generation, result);
        return;
    }
    const Media::OutputFormat &format = m_server->format();
    result.ok = true;
    result.durationMs = msOfSeconds(m_server->duration());
    result.hasVideo = m_server->hasVideo();
    result.hasAudio = m_server->hasAudio();
    result.sampleRate = format.sampleRate;
    result.channels = format.channels;
    result.displayAspect = format.displayAspect;
    // Sent ahead of the first picture and its sound, because Playback::onSound drops sound until
    // onOpened has stored a result with hasAudio.
    emit opened(generation, result);
    if (!isOvertaken(generation))
        showAt(atMs, atMs > 0);
}

void DecodeWorker::seek(int generation, qint64 ms)
{
    m_generation = generation;
    if (m_server && !isOvertaken(generation))
        showAt(ms, true);
}

void DecodeWorker::showAt(qint64 ms, bool seeks)
{
    // Lets decoding go on after the end had been reached, as when the user seeks back.
    m_ended = false;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    const double seconds = std::clamp(ms / 1000.0, 0.0, std::max(0.0, m_server->duration()));
    if ((seeks && !m_server->seek(seconds)) || (m_server->hasVideo() && !sendPicture(true))) {
        m_ended = true;
        emit ended(m_generation);
        return;
    }
    m_soundEnd = std::llround(seconds * m_server->format().sampleRate);
}

void DecodeWorker::fill(int generation, int count)
{
    if (!m_server || generation != m_generation || m_ended)
        return;
    // The generation is tested before each picture, so a newer request waits for at most the one
    // being decoded, not for the whole batch.
    for (int sent = 0; sent < count && !m_ended && !isOvertaken(generation); ++sent) {
        if (m_server->hasVideo())
            m_ended = !sendPicture(false);
        else
            m_ended = !m_withSound || !sendSoundUntil(m_soundEnd + SoundBlockSamples);
    }
    if (m_ended)
        emit ended(generation);
}

void DecodeWorker::close()
{
    m_server.reset();
    m_ended = true;
}

// Carries no generation, so an open, seek or close does not cancel it; the path tells the receiver
// which file the answer belongs to.
void DecodeWorker::readPicture(const QString &path)
{
    emit pictureRead(path, pictureFactsOf(path));
}

bool DecodeWorker::sendPicture(bool afterSeek)
{
    Media::VideoFrame frame;
    if (!m_server->readVideo(frame))
        return false;
    emit picture(m_generation, imageOf(frame), msOfSeconds(frame.seconds), afterSeek);
    // The sound that plays until the next picture.
    const double rate = m_server->format().frameRate;
    // The target is the end of this picture: index 24 at 25 pictures and 48000 samples a second
    // gives 25 / 25 * 48000 = 48000. The result is ignored, so sound that runs out early does not
    // end the pictures.
    if (m_server->hasAudio() && rate > 0.0)
        sendSoundUntil(std::llround((frame.index + 1) / rate * m_server->format().sampleRate));
    return true;
}

bool DecodeWorker::sendSoundUntil(qint64 sample)
{
    while (m_soundEnd < sample) {
        Media::AudioBlock block;
        if (!m_server->readAudio(block, SoundBlockSamples))
            return false;
        // Moves on even when the block is not sent, so that without a device the sound is still
        // read in step with the pictures.
        m_soundEnd = block.firstSample + block.samples;
        if (m_withSound)
            emit sound(m_generation, block.data);
    }
    return true;
}

// ---- The GUI side

Playback::Playback(QObject *parent) : QObject(parent)
{
    m_tick.setInterval(TickMs);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, &Playback::onTick);
}

Playback::~Playback()
{
    // Must come before the members are destroyed, since the worker holds a reference to
    // m_generation.
    stopWorker();
}

// Runs on the first open or readPicture and returns at once on later calls. Whether there is a
// sound device is asked only here, for the life of the worker.
void Playback::startWorker()
{
    if (m_thread)
        return;
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("preview decoding"));
    // Created without a parent, because Qt does not move an object that has one to another thread.
    m_worker = new DecodeWorker(OxmASFfmSIndex::indexFileDir(), hasSoundDevice(), m_generation);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &DecodeWorker::opened, this, &Playback::onOpened);
    connect(m_worker, &DecodeWorker::picture, this, &Playback::onPicture);
    connect(m_worker, &DecodeWorker::sound, this, &Playback::onSound);
    connect(m_worker, &DecodeWorker::pictureRead, this, &Playback::onPictureRead);
    // With this as context the lambda runs on the GUI thread, where m_ended may be written without
    // a lock.
    connect(m_worker, &DecodeWorker::ended, this, [this](int generation) {
        if (generation == m_generation)
            m_ended = true;
    });
    m_thread->start();
}

void Playback::stopWorker()
{
    if (!m_thread)
        return;
    // Moved on first so that a running fill stops after its current picture. quit() takes effect
    // only when the worker returns to its event loop, and wait() blocks until then.
    ++m_generation;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
}

void Playback::open(const Media::Timeline &timeline, qint64 atMs)
{
    close();
    startWorker();
    // Read after close() has moved the number on, so this request carries the newest one.
    const int generation = m_generation.load();
    m_baseMs = std::max<qint64>(0, atMs);
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, generation, timeline, atMs] { worker->open(generation, timeline, atMs); },
        Qt::QueuedConnection);
}

void Playback::readPicture(const QString &path)
{
    startWorker();
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, path] { worker->readPicture(path); }, Qt::QueuedConnection);
}

// The pointer leads to the member itself, whose contents change with the next onPictureRead.
const PictureFacts *Playback::knownPicture(const QString &path) const
{
    return !m_pictureFile.isEmpty() && path == m_pictureFile ? &m_picture : nullptr;
}

void Playback::onPictureRead(const QString &path, const PictureFacts &facts)
{
    // Both are stored before the signal, so that a slot can call knownPicture() for this path.
    m_pictureFile = path;
    m_picture = facts;
    emit pictureRead(path);
}

void Playback::close()
{
    ++m_generation;
    m_tick.stop();
    // Comes before m_running and m_result are cleared, because stopSound calls position(), which
    // reads both.
    stopSound();
    m_running = false;
    m_open = false;
    m_ended = false;
    m_inFlight = 0;
    m_waiting.clear();
    m_soundWaiting.clear();
    m_result = {};
    // The worker may still be reading a slow source, a disc perhaps: it closes the server once it is free, and
    // the moved generation keeps whatever it sends until then from showing.
    if (m_worker)
        QMetaObject::invokeMethod(m_worker, &DecodeWorker::close, Qt::QueuedConnection);
}

void Playback::onOpened(int generation, const OpenResult &result)
{
    if (generation != m_generation)
        return;
    m_result = result;
    m_open = result.ok;
    if (m_open)
        requestMore();
    emit opened(result);
}

void Playback::onPicture(int generation, const QImage &image, qint64 ms, bool afterSeek)
{
    if (generation != m_generation)
        return;
    // No fill asked for this picture, so it neither lowers m_inFlight nor waits for the clock.
    if (afterSeek) {
        emit pictureDue(image, ms);
        return;
    }
    m_inFlight = std::max(0, m_inFlight - 1);
    m_waiting.push_back({image, ms});
}

void Playback::onSound(int generation, const QByteArray &samples)
{
    // Sound comes only when a device is there; it waits for the sink until playing starts.
    if (generation != m_generation || !m_result.hasAudio || (m_running && !m_sink))
        return;
    if (!m_result.hasVideo)
        m_inFlight = std::max(0, m_inFlight - 1);
    QByteArray scaled = samples;
    // The volume is applied on arrival, so a change is heard only in blocks that come later; those
    // already waiting keep the old factor.
    scaleSamples(scaled, m_volume);
    m_soundWaiting += scaled;
    writeSound();
}

void Playback::requestMore()
{
    if (!m_open || m_ended || !m_worker)
        return;
    const bool paced = m_result.hasVideo || m_sink;
    // Refills in batches: with 3 waiting and none in flight, 7 are requested; with 5 waiting,
    // wanted is 5 and nothing is sent until another is shown.
    const int wanted = PicturesAhead - int(m_waiting.size()) - m_inFlight;
    if (!paced || wanted <= PicturesAhead / 2)
        return;
    m_inFlight += wanted;
    const int generation = m_generation;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, generation, wanted] { worker->fill(generation, wanted); }, Qt::QueuedConnection);
}

void Playback::play()
{
    if (!m_open || m_running)
        return;
    m_running = true;
    if (m_sink)
        m_sink->resume();
    else
        startSound();
    // Follows the sink's start or resume, so that its counter is read from the sink now in use.
    restartClock(m_baseMs);
    m_tick.start();
}

void Playback::pause()
{
    if (!m_running)
        return;
    // Taken while m_running is still true; afterwards position() would return the old base.
    m_baseMs = position();
    m_running = false;
    m_tick.stop();
    if (m_sink)
        m_sink->suspend();
}

void Playback::seek(qint64 ms)
{
    if (!m_open || !m_worker)
        return;
    const int generation = ++m_generation;
    m_ended = false;
    m_inFlight = 0;
    m_waiting.clear();
    m_soundWaiting.clear();
    m_baseMs = std::clamp<qint64>(ms, 0, m_result.durationMs);
    if (m_sink) {
        stopSound();
        if (m_running)
            startSound();
    }
    restartClock(m_baseMs);
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, generation, at = m_baseMs] { worker->seek(generation, at); },
        Qt::QueuedConnection);
    // Queued behind the seek, so the worker has already adopted the new generation when the fill
    // arrives and does not reject it.
    requestMore();
}

qint64 Playback::position() const
{
    if (!m_running)
        return m_baseMs;
    // processedUSecs counts from the sink's start, hence the offset: a base of 2000 ms, a counter
    // of 5250000 and a start of 4000000 give 2000 + 1250 = 3250 ms.
    const qint64 played = m_sink ? (m_sink->processedUSecs() - m_sinkStartUs) / 1000 : m_elapsed.elapsed();
    return std::min(m_baseMs + played, m_result.durationMs);
}

void Playback::restartClock(qint64 fromMs)
{
    m_baseMs = fromMs;
    m_elapsed.restart();
    if (m_sink)
        m_sinkStartUs = m_sink->processedUSecs();
}

void Playback::onTick()
{
    const qint64 now = position();
    std::optional<Picture> due;
    // Takes out everything overdue but keeps only the latest: at 130 ms, with 80, 120 and 160
    // waiting, 80 is skipped, 120 shown and 160 stays.
    while (!m_waiting.empty() && m_waiting.front().ms <= now) {
        due = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    if (due)
        emit pictureDue(due->image, due->ms);
    writeSound();
    requestMore();
    if (now >= m_result.durationMs) {
        // With the base at the end and m_running off, the position() call inside stopSound returns
        // exactly the duration. finished() goes last, so a slot may start something new.
        m_baseMs = m_result.durationMs;
        m_running = false;
        m_tick.stop();
        stopSound();
        emit finished();
    }
}

// Each way of failing leaves m_sink null, which is what makes position() use the timer.
void Playback::startSound()
{
    if (m_sink || !m_result.hasAudio || m_result.sampleRate <= 0 || !hasSoundDevice())
        return;
    QAudioFormat format;
    format.setSampleRate(m_result.sampleRate);
    format.setChannelCount(std::max(1, m_result.channels));
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!device.isFormatSupported(format))
        return;
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_soundDevice = m_sink->start();
    // A sink that cannot start leaves the clock to the timer.
    if (!m_soundDevice || m_sink->error() != QAudio::NoError) {
        m_sink.reset();
        return;
    }
    m_sinkStartUs = m_sink->processedUSecs();
}

void Playback::stopSound()
{
    if (!m_sink)
        return;
    // Read before the sink goes, since its counter is what the position is worked out from.
    const qint64 at = position();
    m_sink->stop();
    m_sink.reset();
    m_soundDevice.clear();
    // The timer goes on from where the sound was.
    m_baseMs = at;
    m_elapsed.restart();
}

void Playback::writeSound()
{
    if (!m_sink || !m_soundDevice || m_soundWaiting.isEmpty())
        return;
    if (m_sink->error() != QAudio::NoError) {
        stopSound();
        return;
    }
    // Offers no more than the device has room for; the rest waits for the next tick or block.
    const qsizetype room = std::min<qsizetype>(m_sink->bytesFree(), m_soundWaiting.size());
    if (room <= 0)
        return;
    const qint64 written = m_soundDevice->write(m_soundWaiting.constData(), room);
    // Only the bytes accepted are removed, so after a short or failed write the remainder is
    // offered again.
    if (written > 0)
        m_soundWaiting.remove(0, written);
}

} // namespace Player
