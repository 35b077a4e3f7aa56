#pragma once

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// What ffprobe and ffmpeg find in media: the readings by which tests judge what the code under test wrote.
namespace Test {

// ffprobe's report of the format and streams of a file, or an empty object when it cannot read the file.
QJsonObject probeReport(const QString &path);

struct MediaFacts
{
    QStringList streams; // "video", "audio", "subtitle", in order
    QStringList codecs;
    QSize size;
    double seconds = 0.0;
    QString displayAspect;
    bool rotationMark = false; // the first video stream carries a display matrix or a "rotate" tag
};

MediaFacts mediaFacts(const QString &path);
// One packet of a stream as the demultiplexer finds it.
struct PacketFacts
{
    double seconds = 0.0; // its presentation time
    qint64 position = -1; // of its first byte in the file, or -1 when unknown
    bool key = false;
};

// The packets of the stream of the given kind and number ("v:0", "a:0"), in the order of the file.
QList<PacketFacts> packetFacts(const QString &path, const QString &stream = QStringLiteral("v:0"));
// The colour of one pixel of the frame at the given time, or invalid when none can be read.
QColor pixelAt(const QString &path, double seconds, QPoint pixel);
// The frame at the given time, or a null image when none can be read.
QImage frameAt(const QString &path, double seconds);
// The mean luma of a picture, 0 to 255; 0 for a null picture.
double meanLuma(const QImage &picture);
// The pitch of the sound of one audio stream around the given time, from its zero crossings.
double pitchAt(const QString &path, double seconds, int audioStream = 0);

} // namespace Test
