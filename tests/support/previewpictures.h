#pragma once

#include "media/frameserver.h"
#include "support/pageshots.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include <cmath>
#include <cstdlib>

// What the preview's tests compare a grabbed player with: the source's own frames, colours, and a difference measure.
// Header only, so that a test links the frame server only when it includes this.
namespace Test {

// How far two pictures are apart: the mean difference of their channels at a small common size, 0 to 255; 255 when
// either is missing.
inline double pictureDifference(const QImage &seen, const QImage &expected)
{
    if (seen.isNull() || expected.isNull())
        return 255.0;
    const QSize common(80, 60);
    const auto small = [&](const QImage &image) {
        return image.convertToFormat(QImage::Format_RGB32)
            .scaled(common, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage a = small(seen);
    const QImage b = small(expected);
    double sum = 0.0;
    for (int y = 0; y < common.height(); ++y) {
        for (int x = 0; x < common.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * common.width() * common.height());
}

// The picture of a disc image's first title at a second of it, read by a frame server of the test's own; null when
// none can be read.
inline QImage discTitleFrameAt(const QString &image, double seconds)
{
    Media::Timeline title;
    title.segments = {Media::Segment{}};
    title.segments[0].location = QStringLiteral("dvdiso://") + image;
    title.segments[0].seek = Media::Segment::Seek::Timestamp;
    Media::FrameServer::Options options;
    options.pixels = Media::PixelFormat::Rgb32;
    options.audio = false;
    Media::ServerError error;
    const auto server = Media::FrameServer::open(title, options, &error);
    Media::VideoFrame frame;
    if (!server || !server->seek(seconds) || !server->readVideo(frame))
        return {};
    return QImage(frame.planes[0], frame.width, frame.height, frame.strides[0], QImage::Format_RGB32).copy();
}

inline bool isNearColour(QColor seen, QColor expected, int tolerance = 40)
{
    return std::abs(seen.red() - expected.red()) <= tolerance && std::abs(seen.green() - expected.green()) <= tolerance
           && std::abs(seen.blue() - expected.blue()) <= tolerance;
}

// Keeps a grabbed player for a person to look at.
inline void keepPreviewShot(const QImage &shot, const QString &name)
{
    PageShots::keep(shot, QStringLiteral("preview-") + name);
}

} // namespace Test
