#include "support/mediaprobe.h"
#include "support/sandbox.h"

#include "media/avhandles.h"
#include "media/servedstream_p.h"

#include <QFile>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Yuv
{
    uchar y, u, v;
};

// A timeline of flat pictures and 16-bit stereo sound, seeking as the frame server does: pictures go on from the
// first one at or after the time, sound from the sample at it.
class FlatTimeline : public Media::ServedSource
{
public:
    static constexpr int width = 64;
    static constexpr int height = 48;

    FlatTimeline(double seconds, double rate, bool video) : m_seconds(seconds), m_video(video)
    {
        m_format.width = width;
        m_format.height = height;
        m_format.frameRate = rate;
        m_format.channels = 2;
        m_format.sampleRate = 48000;
        m_format.audioOnly = !video;
    }

    int failAtFrame = -1; // a picture at which the source fails

    const Media::OutputFormat &format() const override { return m_format; }
    bool hasVideo() const override { return m_video; }
    bool hasAudio() const override { return true; }
    Media::ServerError error() const override { return m_error; }

    bool seek(double seconds) override
    {
        m_nextFrame = qint64(std::ceil(seconds * m_format.frameRate - 1e-6));
        m_nextSample = std::llround(seconds * m_format.sampleRate);
        return true;
    }

    bool readVideo(Media::VideoFrame &frame) override
    {
        if (m_nextFrame == failAtFrame) {
            m_error.message = QStringLiteral("cannot decode");
            m_error.file = QStringLiteral("/films/broken.mkv");
            m_error.line = 7;
            return false;
        }
        frame.index = m_nextFrame++;
        frame.seconds = frame.index / m_format.frameRate;
        if (frame.seconds >= m_seconds - 1e-9)
            return false;
        const Yuv colour = pictureAt(frame.index);
        auto planes = std::make_shared<QByteArray>();
        planes->append(QByteArray(width * height, char(colour.y)));
        planes->append(QByteArray(width * height / 4, char(colour.u)));
        planes->append(QByteArray(width * height / 4, char(colour.v)));
        const auto *data = reinterpret_cast<const uchar *>(planes->constData());
        frame.width = width;
        frame.height = height;
        frame.planes = {data, data + width * height, data + width * height * 5 / 4, nullptr};
        frame.strides = {width, width / 2, width / 2, 0};
        frame.buffer = planes;
        return true;
    }

    bool readAudio(Media::AudioBlock &block, int maxSamples) override
    {
        const qint64 total = std::llround(m_seconds * m_format.sampleRate);
        if (m_nextSample >= total)
            return false;
        block.firstSample = m_nextSample;
        block.samples = int(std::min<qint64>(maxSamples, total - m_nextSample));
        block.channels = 2;
        block.data.resize(block.samples * 2 * qsizetype(sizeof(qint16)));
        auto *values = reinterpret_cast<qint16 *>(block.data.data());
        for (int at = 0; at < block.samples; ++at)
            values[2 * at] = values[2 * at + 1] = sampleAt(m_nextSample + at);
        m_nextSample += block.samples;
        return true;
    }

protected:
    virtual Yuv pictureAt(qint64 index) const = 0;
    virtual qint16 sampleAt(qint64 sample) const = 0;

    Media::OutputFormat m_format;

private:
    double m_seconds;
    bool m_video;
    qint64 m_nextFrame = 0;
    qint64 m_nextSample = 0;
    Media::ServerError m_error;
};

// Pictures whose colour changes each second (red, green, blue, white), with a tone of 300 Hz in the first second,
// 400 in the second and so on: where a stream starts and what it holds can be read back from the file.
class ColourSeconds : public FlatTimeline
{
public:
    static constexpr Yuv colours[] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {235, 128, 128}};

    ColourSeconds(double seconds, double rate, bool video = true) : FlatTimeline(seconds, rate, video) {}

protected:
    Yuv pictureAt(qint64 index) const override { return colours[int(index / m_format.frameRate) % 4]; }
    qint16 sampleAt(qint64 sample) const override
    {
        const double time = double(sample) / m_format.sampleRate;
        const double pitch = 300.0 + 100.0 * int(time);
        return qint16(8000 * std::sin(2 * M_PI * pitch * time));
    }
};

// Black and silent but for one white picture and a click that starts with it.
class FlashAndClick : public FlatTimeline
{
public:
    static constexpr int clickSamples = 480;

    FlashAndClick(double seconds, double rate, qint64 flashPicture)
        : FlatTimeline(seconds, rate, true), m_flash(flashPicture),
          m_click(std::llround(flashPicture / rate * m_format.sampleRate))
    {}

    qint64 clickSample() const { return m_click; }

protected:
    Yuv pictureAt(qint64 index) const override { return index == m_flash ? Yuv{235, 128, 128} : Yuv{16, 128, 128}; }
    qint16 sampleAt(qint64 sample) const override
    {
        return sample >= m_click && sample < m_click + clickSamples ? 16000 : 0;
    }

private:
    qint64 m_flash;
    qint64 m_click;
};

// Serves into a file, which ffprobe and ffmpeg then read.
bool serveToFile(Media::ServedSource &source, const QString &path, const Media::ServedRange &range,
                 Media::ServerError *error)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    const std::atomic_bool stop = false;
    const bool served = Media::serveNutFrom(source, descriptor, range, stop, error);
    ::close(descriptor);
    return served;
}

bool near(const QColor &colour, const QColor &expected)
{
    constexpr int tolerance = 40;
    return std::abs(colour.red() - expected.red()) < tolerance
           && std::abs(colour.green() - expected.green()) < tolerance
           && std::abs(colour.blue() - expected.blue()) < tolerance;
}

// Where the last packet of the stream ends, from its start and the length of one packet.
double streamEnd(const QString &path, const QString &stream, double packetSeconds)
{
    const auto packets = Test::packetFacts(path, stream);
    return packets.isEmpty() ? 0.0 : packets.last().seconds + packetSeconds;
}

// Where a flash and a click land in a served file, and where each stream ends, in samples of its sound from the
// stream's start: read from the packets' own stamps, so that nothing is resampled or retimed on the way.
struct Marks
{
    qint64 flash = -1; // the first picture whose luma is bright
    qint64 click = -1; // the first loud sample
    qint64 picturesEnd = 0;
    qint64 soundEnd = 0;
};

Marks readMarks(const QString &path, int sampleRate)
{
    Marks marks;
    QString error;
    const Media::Av::Format file = Media::Av::openLocal(path, nullptr, &error);
    if (!file)
        qFatal("%s", qPrintable(error));
    const AVRational samples{1, sampleRate};
    const Media::Av::Packet packet(av_packet_alloc());
    while (av_read_frame(file.get(), packet.get()) >= 0) {
        const AVStream *stream = file->streams[packet->stream_index];
        const qint64 at = av_rescale_q(packet->pts, stream->time_base, samples);
        const qint64 end = av_rescale_q(packet->pts + packet->duration, stream->time_base, samples);
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            if (marks.flash < 0 && packet->data[0] > 128)
                marks.flash = at;
            marks.picturesEnd = std::max(marks.picturesEnd, end);
        } else {
            const auto *values = reinterpret_cast<const qint16 *>(packet->data);
            const int channels = stream->codecpar->ch_layout.nb_channels;
            for (int value = 0; marks.click < 0 && value < packet->size / 2; ++value) {
                if (std::abs(values[value]) > 1000)
                    marks.click = at + value / channels;
            }
            marks.soundEnd = std::max(marks.soundEnd, end);
        }
        av_packet_unref(packet.get());
    }
    return marks;
}

} // namespace

// The NUT stream that the engine reads a script through: stamps from the range's start, both streams cut to its
// length, a reader that goes away as no failure.
class TestServedStream : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }
    void servesRange_data();
    void servesRange();
    void keepsSoundInStep_data();
    void keepsSoundInStep();
    void servesSoundOnly();
    void readerGoneIsNoFailure();
    void failureOfSourceIsNamed();
};

void TestServedStream::servesRange_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("served");
    QTest::addColumn<QColor>("firstColour");
    QTest::addColumn<double>("firstPitch");
    QTest::addColumn<QColor>("colourAfterOneSecond"); // invalid: the stream is shorter
    QTest::newRow("whole") << 25.0 << 0.0 << 0.0 << 4.0 << QColor(Qt::red) << 300.0 << QColor(Qt::green);
    QTest::newRow("from the third second for one")
        << 25.0 << 2.0 << 1.0 << 1.0 << QColor(Qt::blue) << 500.0 << QColor();
    QTest::newRow("longer than what is left")
        << 25.0 << 1.5 << 10.0 << 2.5 << QColor(Qt::green) << 400.0 << QColor(Qt::blue);
    QTest::newRow("NTSC rate from a second")
        << 30000.0 / 1001.0 << 1.0 << 2.0 << 2.0 << QColor(Qt::green) << 400.0 << QColor(Qt::blue);
}

void TestServedStream::servesRange()
{
    QFETCH(double, rate);
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(double, served);
    QFETCH(QColor, firstColour);
    QFETCH(double, firstPitch);
    QFETCH(QColor, colourAfterOneSecond);
    ColourSeconds source(4.0, rate);
    const QString path = Test::makeFolder() + QStringLiteral("/served.nut");
    Media::ServerError error;
    QVERIFY2(serveToFile(source, path, {start, length}, &error), qPrintable(error.message));

    const auto facts = Test::mediaFacts(path);
    QCOMPARE(facts.streams, (QStringList{"video", "audio"}));
    QCOMPARE(facts.codecs, (QStringList{"rawvideo", "pcm_s16le"}));
    QCOMPARE(facts.size, QSize(ColourSeconds::width, ColourSeconds::height));
    const auto pictures = Test::packetFacts(path, QStringLiteral("v:0"));
    // The pictures of the timeline that stand in the range.
    const auto picturesBefore = [rate](double seconds) { return qsizetype(std::ceil(seconds * rate - 1e-6)); };
    QCOMPARE(pictures.size(), picturesBefore(start + served) - picturesBefore(start));
    QVERIFY2(std::abs(pictures.first().seconds) < 1e-3, qPrintable(QString::number(pictures.first().seconds)));
    // Sound covers the pictures' length, whatever the blocks' size.
    const double soundEnd = streamEnd(path, QStringLiteral("a:0"), 0.0);
    QVERIFY2(soundEnd <= served && soundEnd > served - 0.05, qPrintable(QString::number(soundEnd)));

    const QColor first = Test::pixelAt(path, 0.1, {10, 10});
    QVERIFY2(near(first, firstColour), qPrintable(first.name()));
    const double pitch = Test::pitchAt(path, 0.0); // over its first half second
    QVERIFY2(std::abs(pitch - firstPitch) < 15, qPrintable(QString::number(pitch)));
    if (colourAfterOneSecond.isValid()) {
        const QColor next = Test::pixelAt(path, 1.1, {10, 10});
        QVERIFY2(near(next, colourAfterOneSecond), qPrintable(next.name()));
    }
}

void TestServedStream::keepsSoundInStep_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("start");
    QTest::addColumn<qint64>("flashPicture");
    QTest::newRow("from a picture") << 25.0 << 1.0 << 50LL;
    QTest::newRow("from between two pictures") << 25.0 << 1.5 << 50LL;
    QTest::newRow("from just after a picture") << 25.0 << 1.41 << 50LL;
    QTest::newRow("NTSC rate from a whole second") << 30000.0 / 1001.0 << 1.0 << 60LL;
}

// A flash and a click of the same instant land on the same sample of the served stream, wherever it starts.
void TestServedStream::keepsSoundInStep()
{
    QFETCH(double, rate);
    QFETCH(double, start);
    QFETCH(qint64, flashPicture);
    FlashAndClick source(4.0, rate, flashPicture);
    const QString path = Test::makeFolder() + QStringLiteral("/step.nut");
    Media::ServerError error;
    QVERIFY2(serveToFile(source, path, {start, 0.0}, &error), qPrintable(error.message));

    const Marks marks = readMarks(path, source.format().sampleRate);
    QVERIFY(marks.flash > 0);
    QCOMPARE(marks.click, marks.flash);
    // The stream starts at the first picture at or after the time asked for.
    const qint64 firstPicture = qint64(std::ceil(start * rate - 1e-6));
    QCOMPARE(marks.flash, std::llround((flashPicture - firstPicture) / rate * source.format().sampleRate));
}

void TestServedStream::servesSoundOnly()
{
    ColourSeconds source(2.0, 25.0, false);
    const QString path = Test::makeFolder() + QStringLiteral("/sound.nut");
    Media::ServerError error;
    QVERIFY2(serveToFile(source, path, {0.5, 1.0}, &error), qPrintable(error.message));
    const auto facts = Test::mediaFacts(path);
    QCOMPARE(facts.streams, QStringList{"audio"});
    QVERIFY2(std::abs(facts.seconds - 1.0) < 0.05, qPrintable(QString::number(facts.seconds)));
}

void TestServedStream::readerGoneIsNoFailure()
{
    ColourSeconds source(60.0, 25.0);
    int ends[2] = {-1, -1};
    QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    const std::atomic_bool stop = false;
    Media::ServerError error;
    QVERIFY(Media::serveNutFrom(source, ends[1], {}, stop, &error));
    QVERIFY(error.isEmpty());
    ::close(ends[1]);

    // Asked to stop, it ends at once without a failure.
    const std::atomic_bool stopped = true;
    QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
    QVERIFY(Media::serveNutFrom(source, ends[1], {}, stopped, &error));
    QVERIFY(error.isEmpty());
    ::close(ends[0]);
    ::close(ends[1]);
}

void TestServedStream::failureOfSourceIsNamed()
{
    ColourSeconds source(4.0, 25.0);
    source.failAtFrame = 30;
    const QString path = Test::makeFolder() + QStringLiteral("/broken.nut");
    Media::ServerError error;
    QVERIFY(!serveToFile(source, path, {}, &error));
    QCOMPARE(error.file, QStringLiteral("/films/broken.mkv"));
    QCOMPARE(error.line, 7);
}

OXM_TEST_MAIN(TestServedStream)
#include "tst_servedstream.moc"
