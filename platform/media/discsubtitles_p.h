#pragma once

// Inside the frame server only: this header sees FFmpeg's types.

#include "media/avhandles.h"
#include "media/discoptions.h"

#include <QRect>

#include <memory>
#include <vector>

namespace Media {

// One subtitle picture stream of a DVD title, drawn into the title's decoded pictures as a player shows it. The
// source hands it every packet it reads and each picture before it leaves; times are seconds on the source's clock.
class DiscSubtitles
{
public:
    using Style = DiscOption::SubtitleStyle;

    // streamId: the stream's number in the title's data, 0x20 to 0x3f; shift: the lines its pictures are moved down
    // (up, when negative), as "sub_pos" asks.
    DiscSubtitles(int streamId, Style style, int shift = 0) : m_streamId(streamId), m_style(style), m_shift(shift) {}

    // Decodes the packet when it belongs to the stream; seconds is the packet's time.
    void take(const AVStream *stream, const AVPacket *packet, double seconds);
    // Draws the subtitle showing at that time into the frame (planar 4:2:0 pictures; others are left alone).
    void draw(AVFrame *frame, double seconds) const;
    // Forgets what was decoded: the data is read again from another place.
    void reset();

private:
    // A rectangle of the picture with each pixel's colour already looked up: Y, U, V and opacity (0 to 255).
    struct Area
    {
        QRect rect;
        std::vector<quint8> y, u, v, alpha;
    };
    struct Shown
    {
        double start = 0.0;
        double end = 0.0; // equal to start: until the next one
        std::vector<Area> areas;
    };

    const Shown *shownAt(double seconds) const;

    int m_streamId;
    Style m_style;
    int m_shift;
    Av::Codec m_decoder;
    std::vector<Shown> m_shown; // in the order of their start
};

} // namespace Media
