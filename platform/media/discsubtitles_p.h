#pragma once

// Inside the frame server only: this header sees FFmpeg's types.

#include "media/avhandles.h"
#include "media/location.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace Media {

namespace Av {
class DiscInput;
}

// The pictures of one subtitle stream of a DVD title, drawn where the disc places them. They come from a reading of
// the title of their own, kept ahead of the pictures asked for: a disc may store a subtitle well after the pictures
// it goes on.
class DiscSubtitles
{
public:
    // Reads the stream that carries the disc's number from the given time of the title on. Null, with the reason,
    // when the title cannot be read.
    static std::unique_ptr<DiscSubtitles> open(const Location &title, int angle, int streamId, double fromSeconds,
                                               QString *error);
    ~DiscSubtitles();
    DiscSubtitles(const DiscSubtitles &) = delete;
    DiscSubtitles &operator=(const DiscSubtitles &) = delete;

    // What shows at that time of the title, a picture of the given size that is transparent where no subtitle
    // stands, stamped pts. Null on a failure of the reading, which error() then tells.
    Av::Frame canvasAt(double seconds, int width, int height, qint64 pts);
    const QString &error() const { return m_error; }

private:
    struct Shown
    {
        double start = 0.0;
        double end = 0.0; // the next one's start when the disc gives none
        int width = 0;    // of the title's picture
        int height = 0;
        std::vector<uint32_t> pixels; // ARGB in native order, row by row; empty for a clearing
    };

    DiscSubtitles() = default;
    // Reads and decodes until a subtitle starts after the time, or the data ends. False on a failure.
    bool readPast(double seconds);
    void decode(const AVPacket &packet, const AVStream &stream);
    static Av::Frame frameOf(const Shown *shown, int width, int height);

    std::unique_ptr<Av::DiscInput> m_input;
    int m_streamId = -1;
    Av::Codec m_decoder;
    double m_clockStart = 0.0; // stamp seconds of the reading's beginning
    double m_discStart = 0.0;  // seconds of the title where the reading begins
    bool m_ended = false;
    std::deque<Shown> m_shown;     // in their order, the earliest still showing first
    std::optional<double> m_drawn; // the start of the subtitle that m_canvas shows; none for the empty canvas
    Av::Frame m_canvas;
    QString m_error;
};

} // namespace Media
