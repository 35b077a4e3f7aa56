#include "media/transitionrender_p.h"

#include "media/filtergraph_p.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QRect>

#include <algorithm>
#include <cmath>

namespace Media {
namespace {

using Av::FilterGraph;

// ---- Where each picture stands at a progress

// A picture's part that shows, and where it shows, in frame pixels. A place of another size than the part scales it.
struct Layer
{
    QRect part;
    QRect place;
};

struct Layout
{
    Layer last;
    Layer next;
};

struct Axes
{
    int dx = 0;              // -1 left, 1 right, 0 neither
    int dy = 0;              // -1 up, 1 down
    bool horizontal = false; // sizes change across the width
    bool vertical = false;
};

Axes axesOf(Direction direction)
{
    switch (direction) {
    case Direction::Left:
        return {-1, 0, true, false};
    case Direction::Up:
        return {0, -1, false, true};
    case Direction::Right:
        return {1, 0, true, false};
    case Direction::Down:
        return {0, 1, false, true};
    case Direction::UpLeft:
        return {-1, -1, true, true};
    case Direction::UpRight:
        return {1, -1, true, true};
    case Direction::DownLeft:
        return {-1, 1, true, true};
    case Direction::DownRight:
        return {1, 1, true, true};
    case Direction::Centre:
        return {0, 0, true, true};
    case Direction::Horizontal:
        return {0, 0, true, false};
    case Direction::Vertical:
        return {0, 0, false, true};
    case Direction::None:
        break;
    }
    return {};
}

// A rectangle of the given share of the frame on the axes that change, standing at the side given by its anchor
// (-1 the start, 1 the end, 0 the middle).
QRect sharedRect(const QSize &frame, double share, const Axes &axes, int anchorX, int anchorY)
{
    const int width = axes.horizontal ? int(std::lround(frame.width() * share)) : frame.width();
    const int height = axes.vertical ? int(std::lround(frame.height() * share)) : frame.height();
    const auto at = [](int room, int size, int anchor) {
        return anchor < 0 ? 0 : anchor > 0 ? room - size : (room - size) / 2;
    };
    return {at(frame.width(), width, anchorX), at(frame.height(), height, anchorY), width, height};
}

QRect whole(const QSize &frame)
{
    return {QPoint(0, 0), frame};
}

// A picture that moves or scales in a Move; `share` is how much of the way it has come (next) or has left to go
// (last).
QRect moving(Motion motion, bool incoming, const QSize &frame, double progress, const Axes &axes)
{
    switch (motion) {
    case Motion::Stay:
        return whole(frame);
    case Motion::Slide: {
        const double travelled = incoming ? progress - 1.0 : progress;
        return whole(frame).translated(int(std::lround(axes.dx * frame.width() * travelled)),
                                       int(std::lround(axes.dy * frame.height() * travelled)));
    }
    case Motion::Scale:
        // The next picture grows from the side behind the motion; the last shrinks into the side ahead of it.
        return incoming ? sharedRect(frame, progress, axes, -axes.dx, -axes.dy)
                        : sharedRect(frame, 1.0 - progress, axes, axes.dx, axes.dy);
    }
    return whole(frame);
}

Layout moveLayout(const Transition &transition, const QSize &frame, double progress)
{
    const Axes axes = axesOf(transition.direction);
    const QRect next = moving(transition.incoming, true, frame, progress, axes);
    const QRect last = moving(transition.outgoing, false, frame, progress, axes);
    return {{whole(frame), last}, {whole(frame), next}};
}

// The last picture lies over the next where it is the one that moves, or the one that a wipe takes away.
bool lastOnTop(const Transition &transition)
{
    if (transition.family == TransitionFamily::Wipe)
        return transition.wipe == WipeShape::Close || transition.wipe == WipeShape::Shrink;
    return transition.incoming == Motion::Stay && transition.outgoing != Motion::Stay;
}

// Neither picture moves: the part of the one on top that shows is where it stands.
Layout wipeLayout(const Transition &transition, const QSize &frame, double progress)
{
    const Axes axes = axesOf(transition.direction);
    QRect shown;
    switch (transition.wipe) {
    case WipeShape::Sweep:
    case WipeShape::Grow:
        shown = sharedRect(frame, progress, axes, -axes.dx, -axes.dy);
        break;
    case WipeShape::Open:
        shown = sharedRect(frame, progress, axes, 0, 0);
        break;
    case WipeShape::Close:
        shown = sharedRect(frame, 1.0 - progress, axes, 0, 0);
        break;
    case WipeShape::Shrink:
        shown = sharedRect(frame, 1.0 - progress, axes, axes.dx, axes.dy);
        break;
    }
    if (lastOnTop(transition))
        return {{shown, shown}, {whole(frame), whole(frame)}};
    return {{whole(frame), whole(frame)}, {shown, shown}};
}

bool drawable(const Transition &transition, QString *error)
{
    const Axes axes = axesOf(transition.direction);
    const bool hasDirection = axes.horizontal || axes.vertical;
    bool fits = true;
    switch (transition.family) {
    case TransitionFamily::Cut:
        fits = false;
        break;
    case TransitionFamily::Dissolve:
        break;
    case TransitionFamily::Wipe:
        fits = hasDirection;
        break;
    case TransitionFamily::Move:
        // A slide needs a way to go; a scale may also open from the middle.
        fits = hasDirection
               && ((transition.incoming != Motion::Slide && transition.outgoing != Motion::Slide) || axes.dx != 0
                   || axes.dy != 0);
        break;
    }
    if (!fits && error)
        *error = QStringLiteral("The transition of family %1 has no drawing in the direction %2")
                     .arg(int(transition.family))
                     .arg(int(transition.direction));
    return fits;
}

// Sizes and places of 4:2:0 pictures are even.
int evenDown(int value)
{
    return value / 2 * 2;
}

QByteArray text(int value)
{
    return QByteArray::number(value);
}

// ---- The pictures

// Blends the next picture over the last by the progress.
class Dissolve final : public TransitionRenderer
{
public:
    explicit Dissolve(std::unique_ptr<FilterGraph> graph) : m_graph(std::move(graph)) {}

    Av::Frame render(const AVFrame *last, const AVFrame *next, double progress) override
    {
        m_graph->command("blend@mix", "all_opacity", QByteArray::number(std::clamp(progress, 0.0, 1.0), 'f', 4));
        return pushAndPull(*m_graph, m_pts, last, next);
    }

    static Av::Frame pushAndPull(FilterGraph &graph, qint64 &pts, const AVFrame *last, const AVFrame *next)
    {
        const Av::Frame a(av_frame_clone(last));
        const Av::Frame b(av_frame_clone(next));
        if (!a || !b)
            return nullptr;
        a->pts = b->pts = pts++;
        if (!graph.push(0, a.get()) || !graph.push(1, b.get()))
            return nullptr;
        return graph.pull();
    }

private:
    std::unique_ptr<FilterGraph> m_graph;
    qint64 m_pts = 0;
};

// Lays the two pictures, each cropped and scaled as the layout says, over black: the one below first.
class Composer final : public TransitionRenderer
{
public:
    Composer(std::unique_ptr<FilterGraph> graph, const Transition &transition, QSize frame)
        : m_graph(std::move(graph)), m_transition(transition), m_frame(frame)
    {}

    // The chain of one picture: "l" for the last, "n" for the next.
    static QString layerChain(const char *input, const char *name, QSize frame)
    {
        return QStringLiteral("[%1]crop@%2c=w=%3:h=%4:x=0:y=0:exact=1,scale@%2s=w=%3:h=%4[%2]")
            .arg(QLatin1String(input), QLatin1String(name))
            .arg(frame.width())
            .arg(frame.height());
    }

    static QByteArray description(const Transition &transition, QSize frame, AVPixelFormat format)
    {
        const bool lastTop = lastOnTop(transition);
        const QString below = lastTop ? QStringLiteral("n") : QStringLiteral("l");
        const QString above = lastTop ? QStringLiteral("l") : QStringLiteral("n");
        return (layerChain("last", "l", frame) + u';' + layerChain("next", "n", frame) + u';'
                + QStringLiteral("[%1]split[%1.base][%1.keep];[%1.base]drawbox=c=black:t=fill[base];"
                                 "[base][%1.keep]overlay@%1o=x=0:y=0:eval=frame[below];"
                                 "[below][%2]overlay@%2o=x=0:y=0:eval=frame,format=%3")
                      .arg(below, above, QLatin1String(av_get_pix_fmt_name(format))))
            .toLatin1();
    }

    Av::Frame render(const AVFrame *last, const AVFrame *next, double progress) override
    {
        progress = std::clamp(progress, 0.0, 1.0);
        const Layout layout = m_transition.family == TransitionFamily::Wipe
                                  ? wipeLayout(m_transition, m_frame, progress)
                                  : moveLayout(m_transition, m_frame, progress);
        place("l", layout.last);
        place("n", layout.next);
        return Dissolve::pushAndPull(*m_graph, m_pts, last, next);
    }

private:
    void place(const char *name, const Layer &layer)
    {
        QRect part = layer.part.intersected(whole(m_frame));
        QRect place = layer.place;
        // A layer too small to draw stands outside the frame.
        if (part.width() < 2 || part.height() < 2 || place.width() < 2 || place.height() < 2
            || !place.intersects(whole(m_frame))) {
            part = QRect(0, 0, 2, 2);
            place = QRect(m_frame.width(), m_frame.height(), 2, 2);
        }
        const QByteArray crop = QByteArray(name) + "c";
        const QByteArray scale = QByteArray(name) + "s";
        const QByteArray over = QByteArray(name) + "o";
        const QByteArray cropTarget = "crop@" + crop;
        const QByteArray scaleTarget = "scale@" + scale;
        const QByteArray overTarget = "overlay@" + over;
        // The corner first, so that the new size always fits the picture.
        m_graph->command(cropTarget.constData(), "x", "0");
        m_graph->command(cropTarget.constData(), "y", "0");
        m_graph->command(cropTarget.constData(), "w", text(evenDown(part.width())));
        m_graph->command(cropTarget.constData(), "h", text(evenDown(part.height())));
        m_graph->command(cropTarget.constData(), "x", text(evenDown(part.x())));
        m_graph->command(cropTarget.constData(), "y", text(evenDown(part.y())));
        m_graph->command(scaleTarget.constData(), "w", text(evenDown(place.width())));
        m_graph->command(scaleTarget.constData(), "h", text(evenDown(place.height())));
        m_graph->command(overTarget.constData(), "x", text(evenDown(place.x())));
        m_graph->command(overTarget.constData(), "y", text(evenDown(place.y())));
    }

    std::unique_ptr<FilterGraph> m_graph;
    Transition m_transition;
    QSize m_frame;
    qint64 m_pts = 0;
};

// ---- The sound

// The last segment's sound falls while the next one's rises, both along the overlap.
class Crossfade final : public SoundTransition
{
public:
    Crossfade(int sampleRate, int channels, AVSampleFormat format, qint64 overlap)
        : m_sampleRate(sampleRate), m_channels(channels), m_format(format), m_overlap(std::max<qint64>(1, overlap))
    {}

    bool start(qint64 offset, QString *error)
    {
        const double seconds = double(m_overlap) / m_sampleRate;
        const double at = double(offset) / m_sampleRate;
        // The fades count from the overlap's start, whatever block the graph begins at.
        const QByteArray description =
            QStringLiteral("[last]asetpts=PTS+%1/TB,afade=t=out:st=0:d=%2[a];"
                           "[next]asetpts=PTS+%1/TB,afade=t=in:st=0:d=%2[b];"
                           "[a][b]amix=inputs=2:duration=shortest:dropout_transition=0:normalize=0,"
                           "aformat=sample_fmts=%3")
                .arg(QString::number(at, 'f', 6), QString::number(seconds, 'f', 6),
                     QLatin1String(av_get_sample_fmt_name(m_format)))
                .toLatin1();
        const QByteArray input = FilterGraph::soundInput(m_sampleRate, m_channels, m_format);
        m_graph = FilterGraph::make(description, {{"last", input}, {"next", input}}, true, error);
        m_next = offset;
        m_pts = 0;
        return m_graph != nullptr;
    }

    Av::Frame mix(const AVFrame *last, const AVFrame *next, qint64 offset) override
    {
        if (!last || !next || last->nb_samples != next->nb_samples)
            return nullptr;
        // A block that does not follow the one before (after a seek) starts the mix anew at its place.
        if ((!m_graph || offset != m_next) && !start(offset, nullptr))
            return nullptr;
        const Av::Frame a(av_frame_clone(last));
        const Av::Frame b(av_frame_clone(next));
        if (!a || !b)
            return nullptr;
        a->pts = b->pts = m_pts;
        m_pts += last->nb_samples;
        m_next = offset + last->nb_samples;
        if (!m_graph->push(0, a.get()) || !m_graph->push(1, b.get()))
            return nullptr;
        return m_graph->pull();
    }

private:
    int m_sampleRate;
    int m_channels;
    AVSampleFormat m_format;
    qint64 m_overlap;
    std::unique_ptr<FilterGraph> m_graph;
    qint64 m_next = 0;
    qint64 m_pts = 0;
};

} // namespace

std::unique_ptr<TransitionRenderer> TransitionRenderer::make(const Transition &transition, int width, int height,
                                                             AVPixelFormat format, QString *error)
{
    if (!drawable(transition, error))
        return nullptr;
    const QSize frame(width, height);
    const QByteArray input = FilterGraph::pictureInput(width, height, format);
    const QList<FilterGraph::Input> inputs{{"last", input}, {"next", input}};
    if (transition.family == TransitionFamily::Dissolve) {
        const QByteArray description = QStringLiteral("[next][last]blend@mix=all_mode=normal:all_opacity=0,format=%1")
                                           .arg(QLatin1String(av_get_pix_fmt_name(format)))
                                           .toLatin1();
        auto graph = FilterGraph::make(description, inputs, false, error);
        return graph ? std::make_unique<Dissolve>(std::move(graph)) : nullptr;
    }
    auto graph = FilterGraph::make(Composer::description(transition, frame, format), inputs, false, error);
    return graph ? std::make_unique<Composer>(std::move(graph), transition, frame) : nullptr;
}

std::unique_ptr<SoundTransition> SoundTransition::make(const Transition &transition, int sampleRate, int channels,
                                                       AVSampleFormat format, QString *error)
{
    if (sampleRate <= 0 || channels <= 0 || transition.length <= 0.0) {
        if (error)
            *error = QStringLiteral("A sound overlap needs a sample rate, channels and a length");
        return nullptr;
    }
    auto mixer =
        std::make_unique<Crossfade>(sampleRate, channels, format, qint64(std::llround(transition.length * sampleRate)));
    return mixer->start(0, error) ? std::move(mixer) : nullptr;
}

} // namespace Media
