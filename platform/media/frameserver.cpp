/*
 * Settles a timeline into an output format, segment places and counts of frames and samples, then
 * serves pictures and sound as two streams that are read independently. FrameServer passes its
 * calls to a ServerEngine, whose resolve() must succeed before anything is read. Each stream has
 * its own counter, and both draw on the same segment chains, opened when first needed and closed
 * once the slower stream has passed them. In an overlap two neighbouring chains are read and
 * blended or mixed. A recorded error stops both streams until a seek, which also drops the open
 * chains and filters so that they start anew at the new position.
 */
#include "media/frameserver.h"

#include "media/discoptions.h"
#include "media/location.h"
#include "media/segmentchain_p.h"
#include "media/sourceindex.h"
#include "media/transitionrender_p.h"

#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace Media {
namespace {

// The defaults apply when neither the timeline nor its first fitting part gives a value; this rate
// also serves still pictures.
constexpr double DefaultFrameRate = 25.0;
constexpr int DefaultSampleRate = 48000;
constexpr int DefaultChannels = 2;
constexpr int MaxChannels = 8;
// A stream that claims more frames a second than this has a time base, not a frame rate: a still picture.
constexpr double MaxFrameRate = 240.0;

// Where a segment lies on the timeline once lengths and overlaps are known.
struct Placement
{
    double start = 0.0;
    double length = 0.0;
    double overlap = 0.0; // with the next segment
    // The samples run from firstSample up to but not including endSample, so a segment without an
    // overlap ends on the very number where the next one begins.
    qint64 firstSample = 0;
    qint64 endSample = 0;
    double end() const { return start + length; }
};

// How long transition i overlaps: never more than what the last segment has left after its own start was overlapped,
// nor more than the next one lasts.
double overlapOf(const Transition &transition, double lastLeft, double nextLength)
{
    // Zero means that the next segment starts exactly where this one ends.
    if (transition.family == TransitionFamily::Cut || !transition.overlaps || transition.length <= 0.0)
        return 0.0;
    // A transition of 3 s after a 4 s segment whose first 2 s were already overlapped gets 2 s. So
    // a segment never starts before the one two places earlier has ended, and no more than two
    // play at once; the reading code looks no further than the next segment.
    return std::max(0.0, std::min({transition.length, lastLeft, nextLength}));
}

// The rate that a rate operation on the way to the graph's output sets; 0 when the output keeps its first source's.
double graphRate(const Graph &graph)
{
    // Walks from the output back along first inputs, so the rate operation nearest the output
    // wins. A node without inputs, or an index outside the list, ends the walk.
    for (int at = graph.output; at >= 0 && at < graph.nodes.size();) {
        const GraphNode &node = graph.nodes.at(at);
        if (node.op == GraphNode::Op::Rate)
            return node.rate;
        at = node.inputs.isEmpty() ? -1 : node.inputs.first();
    }
    return 0.0;
}

} // namespace

QString ServerError::text() const
{
    QString place = script;
    if (line > 0)
        place = QStringLiteral("%1:%2").arg(place).arg(line);
    QStringList parts;
    for (const QString &part : {place, file == script ? QString() : file, message}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(": "));
}

// Holds the state behind a FrameServer. Its timeline is a copy of its own because resolving
// changes it: open lengths are filled in, transition fades are added, and a graph's segments are
// cut down to one.
class ServerEngine
{
public:
    ServerEngine(const Timeline &timeline, const FrameServer::Options &options)
        : m_timeline(timeline), m_options(options)
    {}

    bool resolve();
    bool readVideo(VideoFrame &frame);
    bool readAudio(AudioBlock &block, int maxSamples);
    bool seek(double seconds);

    Timeline m_timeline;
    FrameServer::Options m_options;
    // What callers are told. m_chainFormat carries the same size, rates and channels to the
    // chains, so a change to one after fillChainFormat() must be made to the other as well.
    OutputFormat m_format;
    ChainFormat m_chainFormat;
    QList<Placement> m_places;
    double m_duration = 0.0;
    qint64 m_frameCount = 0;
    qint64 m_sampleCount = 0;
    // The next frame and the next sample to give out. They move independently, so one stream may
    // be far ahead of the other.
    qint64 m_nextFrame = 0;
    qint64 m_nextSample = 0;
    ServerCounters m_counters;
    // While this is set both reads return false; seek() clears it.
    ServerError m_error;

private:
    bool fail(int segment, const QString &message);
    bool resolveLengths();
    bool resolveFormat();
    void takePictureFormat(const Segment &first, const AVStream &stream, bool takesFirstShape);
    void takeSoundFormat();
    void fillChainFormat();
    void place();
    int segmentAt(double seconds) const;
    int segmentAtSample(qint64 sample) const;
    SegmentChain *chain(int segment);
    void releasePassed();
    SharedFrame blend(int transition, const SharedFrame &last, const SharedFrame &next, double progress,
                      QString *error);
    bool mix(int transition, uchar *last, const uchar *next, int count, qint64 offset, QString *error);
    SharedFrame wholeOutput(const SharedFrame &shown, QString *error);
    int produceAudio(qint64 at, int maxSamples, uchar *out, QString *error);
    bool segmentSound(qint64 at, int count, uchar *out, QString *error);
    void addTransitionFades();

    bool resolveGraph();
    GraphChain *graphChain();

    // Keyed by the segment's index. The maps of renderers and mixers use the index of the
    // transition, which is that of the segment it leads out of.
    std::map<int, std::unique_ptr<SegmentChain>> m_chains;
    // The drawings and mixes of the transitions under way, by transition.
    std::map<int, std::unique_ptr<TransitionRenderer>> m_renderers;
    std::map<int, std::unique_ptr<SoundTransition>> m_mixers;
    // The whole output's steps, made when first needed and anew after a seek.
    std::unique_ptr<FilterGraph> m_outputPicture;
    std::unique_ptr<OutputSound> m_outputSound;
    std::unique_ptr<AddedSound> m_outputAdded;
    QList<SoundStep> m_outputSpeed; // the whole output's speed, spread over the segments, for its added sound
    qint64 m_producedSample = 0;    // how far the sound before the whole output's steps has come
    Timeline m_graphTimeline;
    std::unique_ptr<GraphChain> m_graph; // of a stereoscopic timeline, which has no segment chains
};

// Returns false so that a caller can fail and return in one statement. A valid segment index names
// that segment's file and line; any other, such as -1, blames the timeline as a whole and clears
// the script, so that the origin is not taken for a place within itself.
bool ServerEngine::fail(int segment, const QString &message)
{
    m_error = {message, {}, 0, m_timeline.origin};
    if (segment >= 0 && segment < m_timeline.segments.size()) {
        const Segment &failed = m_timeline.segments.at(segment);
        m_error.file = Location::parse(failed.location).path;
        m_error.line = failed.line;
    } else {
        m_error.file = m_timeline.origin;
        m_error.script.clear();
    }
    return false;
}

bool ServerEngine::resolveLengths()
{
    for (qsizetype at = 0; at < m_timeline.segments.size(); ++at) {
        Segment &segment = m_timeline.segments[at];
        // Checked for segments with a known length too, so a missing file is reported when the
        // server opens and not in the middle of playing.
        if (!QFileInfo::exists(Location::parse(segment.location).path))
            return fail(int(at), QStringLiteral("cannot be found"));
        if (segment.kind == Segment::Kind::Picture && segment.length <= 0.0)
            return fail(int(at), QStringLiteral("a picture needs a length"));
        if (segment.length > 0.0)
            continue;
        // Played to its end: the one case where opening needs the source's length, from its index if it has one.
        const Location location = Location::parse(segment.location);
        if (location.kind == Location::Kind::File && !m_options.indexFolder.isEmpty()) {
            if (const auto indexed = SourceIndex::read(m_options.indexFolder, location.path)) {
                // An indexed length of 60000 ms and a start of 15 s leave 45 s. When nothing is
                // left, the source itself is opened and has the last word.
                segment.length = double(SourceIndex::lengthMs(*indexed)) / 1000.0 - segment.start;
                if (segment.length > 0.0)
                    continue;
            }
        }
        QString reason;
        // Neither a picture nor a sound stream is asked for, as the duration is enough here.
        const auto source = ServerSource::open(segment, false, false, m_counters, &reason);
        if (!source)
            return fail(int(at), reason);
        segment.length = source->duration() - segment.start;
        if (segment.length <= 0.0)
            return fail(int(at), QStringLiteral("has nothing to play after its start"));
    }
    return true;
}

// Values given by the timeline win, then those of the first part with a picture or with sound,
// then the defaults. The defaults must come last, since the steps before them fill just what is
// still zero.
bool ServerEngine::resolveFormat()
{
    m_format = m_timeline.format;
    const auto &segments = m_timeline.segments;
    const auto first = std::find_if(segments.begin(), segments.end(),
                                    [](const Segment &each) { return each.kind != Segment::Kind::Audio; });
    const bool anyPicture = first != segments.end();
    // An output of a given size shows black where no part has a picture; without a size there is nothing to show.
    const bool sized = m_format.width > 0 && m_format.height > 0;
    // A timeline of nothing but sound still gives pictures when it names a size such as 1280x720
    // and video is wanted; without a size it becomes audio only.
    m_format.audioOnly = m_format.audioOnly || !m_options.video || (!anyPicture && !sized);
    // A frame that the first picture fills without an aspect of its own takes that picture's shape.
    const bool takesFirstShape =
        !m_format.audioOnly && anyPicture && m_format.displayAspect <= 0.0 && first->zoom == Zoom::FillFrame;
    // The source is opened just when something is missing: a timeline with size and rate, and no
    // shape to take over, skips this.
    if (!m_format.audioOnly && anyPicture
        && (m_format.width <= 0 || m_format.height <= 0 || m_format.frameRate <= 0.0 || takesFirstShape)) {
        QString reason;
        const auto source = ServerSource::open(*first, true, false, m_counters, &reason);
        const AVStream *stream = source ? source->stream(ServerSource::Stream::Video) : nullptr;
        if (!stream)
            return fail(int(first - segments.begin()), source ? QStringLiteral("holds no picture") : reason);
        takePictureFormat(*first, *stream, takesFirstShape);
    }
    takeSoundFormat();
    if (m_format.sampleRate <= 0)
        m_format.sampleRate = DefaultSampleRate;
    if (m_format.channels <= 0)
        m_format.channels = DefaultChannels;
    if (m_format.frameRate <= 0.0)
        m_format.frameRate = DefaultFrameRate;
    // Comes after the defaults because it copies the finished values.
    fillChainFormat();
    return true;
}

// The size, aspect and rate that the timeline leaves open, from the first part with a picture.
void ServerEngine::takePictureFormat(const Segment &first, const AVStream &stream, bool takesFirstShape)
{
    const AVCodecParameters &picture = *stream.codecpar;
    const AVRational sar = picture.sample_aspect_ratio;
    if (m_format.width <= 0 || m_format.height <= 0) {
        // Clears the lowest bit, so 853 becomes 852: the halved colour planes of YUV 4:2:0 need
        // even sizes.
        m_format.width = picture.width & ~1;
        m_format.height = picture.height & ~1;
        // For pixels that are not square: 720x576 at 64:45 is shown 1024 wide, an aspect of 1.778.
        // Square pixels leave the aspect open, at 0.
        if (m_format.displayAspect <= 0.0 && sar.num > 0 && sar.den > 0 && sar.num != sar.den)
            m_format.displayAspect = double(picture.width) * av_q2d(sar) / picture.height;
    }
    if (takesFirstShape) {
        const double pixelAspect = sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1.0;
        // The segment's own display ratio goes before the stream's. This may replace the aspect
        // set just above, when the size was open too.
        m_format.displayAspect =
            first.displayRatio > 0.0 ? first.displayRatio : picture.width * pixelAspect / std::max(1, picture.height);
    }
    if (m_format.frameRate <= 0.0) {
        const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
        // A stream that claims 90000 frames a second counts as a still and gets 25, while
        // 30000/1001 passes as 29.97. The numerator is tested before the division.
        const bool still = first.kind == Segment::Kind::Picture || rate.num <= 0 || av_q2d(rate) > MaxFrameRate;
        m_format.frameRate = still ? DefaultFrameRate : av_q2d(rate);
    }
}

// The sample rate and channels that the timeline leaves open, from the first part that sounds; unchanged without one.
void ServerEngine::takeSoundFormat()
{
    // A source that does not open is no error here: the values stay open, and resolveFormat() puts
    // in 48000 Hz and 2 channels.
    if (m_format.sampleRate > 0 && m_format.channels > 0)
        return;
    const auto &segments = m_timeline.segments;
    const auto sounding = std::find_if(segments.begin(), segments.end(), [](const Segment &each) {
        return each.kind != Segment::Kind::Picture && each.audioTrack != Segment::NoTrack;
    });
    if (sounding == segments.end())
        return;
    QString reason;
    const auto source = ServerSource::open(*sounding, false, true, m_counters, &reason);
    const AVCodecContext *decoder = source ? source->decoder(ServerSource::Stream::Audio) : nullptr;
    if (!decoder)
        return;
    // A sample rate among the segment's disc options goes before the one the decoder reports.
    if (m_format.sampleRate <= 0)
        m_format.sampleRate = DiscOption::sampleRate(sounding->discOptions).value_or(decoder->sample_rate);
    if (m_format.channels <= 0)
        m_format.channels = std::min(decoder->ch_layout.nb_channels, MaxChannels);
}

void ServerEngine::fillChainFormat()
{
    m_chainFormat.width = m_format.width;
    m_chainFormat.height = m_format.height;
    m_chainFormat.frameRate = m_format.frameRate;
    m_chainFormat.displayAspect = m_format.displayAspect;
    m_chainFormat.pixels = m_options.pixels == PixelFormat::Rgb32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_YUV420P;
    m_chainFormat.sampleRate = m_format.sampleRate;
    m_chainFormat.channels = m_format.channels;
    // Both are interleaved formats, with the whole sound in the first plane. soundFrame() and
    // mix() copy data[0] alone and rely on this.
    m_chainFormat.samples = m_options.samples == SampleFormat::Float ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16;
    m_chainFormat.video = !m_format.audioOnly;
    // Parts without sound play silence, also when no part has any: a consumer that wants sound always gets it.
    m_chainFormat.audio = m_options.audio;
}

// Lays the segments out one after the other, each next one starting where its transition's overlap begins. Sound
// boundaries are counted from timeline seconds, never summed from rounded lengths, so they cannot drift.
void ServerEngine::place()
{
    // Segments of 10 s and 6 s with a 2 s overlap, at 25 frames and 48000 samples a second: the
    // second starts at 8 s, sample 384000, while the first runs on to sample 480000. The whole
    // lasts 14 s, which makes 350 frames and 672000 samples.
    m_places.clear();
    double start = 0.0;
    double overlapped = 0.0; // of the segment's start, by the transition before it
    const auto &segments = m_timeline.segments;
    for (qsizetype at = 0; at < segments.size(); ++at) {
        Placement placement;
        placement.start = start;
        placement.length = timelineLength(segments.at(at));
        // The last segment has no next one, and a missing transition counts as a cut; both keep an
        // overlap of 0.
        if (at + 1 < segments.size() && at < m_timeline.transitions.size())
            placement.overlap = overlapOf(m_timeline.transitions.at(at), placement.length - overlapped,
                                          timelineLength(segments.at(at + 1)));
        placement.firstSample = std::llround(placement.start * m_format.sampleRate);
        placement.endSample = std::llround(placement.end() * m_format.sampleRate);
        m_places << placement;
        start = placement.end() - placement.overlap;
        overlapped = placement.overlap;
    }
    m_duration = m_places.isEmpty() ? 0.0 : m_places.last().end();
    // At least one frame: 0.01 s at 25 frames a second would round to none.
    m_frameCount = m_format.audioOnly ? 0 : std::max<qint64>(1, std::llround(m_duration * m_format.frameRate));
    m_sampleCount = m_chainFormat.audio ? std::llround(m_duration * m_format.sampleRate) : 0;
}

// The order matters. Lengths and format come first because the later steps read them, peaks are
// measured before the transition fades join the sound steps, and the places are laid out last,
// from segments that no longer change.
bool ServerEngine::resolve()
{
    if (m_timeline.segments.isEmpty())
        return fail(-1, QStringLiteral("plays nothing"));
    if (!resolveLengths() || !resolveFormat())
        return false;
    // A graph takes its own path, without peaks, transition fades or the spread speed.
    if (m_timeline.isGraph())
        return resolveGraph();
    m_outputSpeed = spreadOutputSpeed(m_timeline);
    QString reason;
    int failed = -1;
    if (m_chainFormat.audio && !measurePeaks(m_timeline, m_chainFormat, m_options.indexFolder, &reason, &failed))
        return fail(failed, reason);
    addTransitionFades();
    place();
    return true;
}

// A transition that does not overlap fades the last part's sound out over its first half and the next part's in
// over its second, one after the other.
void ServerEngine::addTransitionFades()
{
    auto &segments = m_timeline.segments;
    for (qsizetype at = 0; at + 1 < segments.size() && at < m_timeline.transitions.size(); ++at) {
        const Transition &transition = m_timeline.transitions.at(at);
        if (transition.overlaps || transition.family == TransitionFamily::Cut || transition.length <= 0.0)
            continue;
        // A transition of 2 s adds a fade out of 1 s here and a fade in of 1 s to the next
        // segment. Neither length changes. A segment between two such transitions gets two
        // separate steps.
        segments[at].sound << FadeAudio{0.0, transition.length / 2.0};
        segments[at + 1].sound << FadeAudio{transition.length / 2.0, 0.0};
    }
}

// A graph's sources play side by side, as long as the first of them; its last operation decides the frame size.
bool ServerEngine::resolveGraph()
{
    QString reason;
    int line = 0;
    const QSize size = GraphChain::outputSize(m_timeline, m_counters, &reason, &line);
    if (size.isEmpty()) {
        // fail() writes the whole error anew, so the line and script of the graph are put in after
        // it. File and script are then the same, and text() shows the origin once, with its line.
        fail(-1, reason);
        m_error.line = line;
        m_error.script = m_timeline.origin;
        return false;
    }
    m_format.width = m_chainFormat.width = size.width() & ~1;
    m_format.height = m_chainFormat.height = size.height() & ~1;
    // Asks the timeline's own format, because m_format already holds a rate by now, perhaps one
    // taken from the first source. A rate operation beats that one but not a rate the timeline
    // sets.
    if (const double rate = graphRate(*m_timeline.graph); rate > 0.0 && m_timeline.format.frameRate <= 0.0)
        m_format.frameRate = m_chainFormat.frameRate = rate;
    // The full copy is what the graph chain opens from; m_timeline is cut down next.
    m_graphTimeline = m_timeline;
    const auto &nodes = m_timeline.graph->nodes;
    const auto source = std::find_if(nodes.begin(), nodes.end(),
                                     [](const GraphNode &node) { return node.op == GraphNode::Op::Source; });
    // Copied out before the list that holds it is replaced. With this one segment place() yields
    // the duration and counts, and the reading code finds no neighbour and so no overlap.
    const Segment first = m_timeline.segments.at(source->segment);
    m_timeline.segments = {first};
    m_timeline.transitions.clear();
    place();
    return true;
}

GraphChain *ServerEngine::graphChain()
{
    if (!m_graph) {
        // Opens at the slower stream: frame 250 at 25 a second is 10 s, sample 432000 at 48000 is
        // 9 s, so the graph starts at 9 s. Without video the duration stands in, which the sound's
        // position then lowers.
        double from = m_chainFormat.video ? double(m_nextFrame) / m_format.frameRate : m_duration;
        if (m_chainFormat.audio)
            from = std::min(from, double(m_nextSample) / m_format.sampleRate);
        QString reason;
        m_graph = GraphChain::open(m_graphTimeline, m_chainFormat, from, m_counters, &reason);
        if (!m_graph)
            fail(-1, reason);
    }
    return m_graph.get();
}

// The segment playing at the second; in an overlap, the one that is ending.
int ServerEngine::segmentAt(double seconds) const
{
    // A second that falls exactly on an end belongs to the next segment. At or past the last end
    // the last segment is given.
    for (qsizetype at = 0; at < m_places.size(); ++at) {
        if (seconds < m_places.at(at).end())
            return int(at);
    }
    return int(m_places.size()) - 1;
}

int ServerEngine::segmentAtSample(qint64 sample) const
{
    // Compares the rounded sample bounds, not seconds, so the answer agrees to the sample with the
    // boundary that produceAudio() cuts its blocks at.
    for (qsizetype at = 0; at < m_places.size(); ++at) {
        if (sample < m_places.at(at).endSample)
            return int(at);
    }
    return int(m_places.size()) - 1;
}

// The segment's chain, opened where the slower of the two streams now stands in it.
SegmentChain *ServerEngine::chain(int segment)
{
    if (const auto found = m_chains.find(segment); found != m_chains.end())
        return found->second.get();
    const Placement &placement = m_places.at(segment);
    // Starts at the largest value so that a stream that is switched off has no say.
    double from = std::numeric_limits<double>::max();
    if (m_chainFormat.video)
        from = std::min(from, double(m_nextFrame) / m_format.frameRate - placement.start);
    if (m_chainFormat.audio)
        from = std::min(from, double(m_nextSample - placement.firstSample) / m_format.sampleRate);
    // For a segment that starts at 8 s, sound still at 7.5 s gives -0.5, which becomes 0: the
    // chain opens at its start, ready for the stream that comes later.
    from = std::clamp(from, 0.0, placement.length);
    QString reason;
    auto opened = SegmentChain::open(m_timeline.segments.at(segment), m_chainFormat, from, m_counters, &reason);
    if (!opened) {
        fail(segment, reason);
        return nullptr;
    }
    return m_chains.emplace(segment, std::move(opened)).first->second.get();
}

// Closes the chains of segments that both streams have passed.
void ServerEngine::releasePassed()
{
    double reached = std::numeric_limits<double>::max();
    if (m_chainFormat.video)
        reached = std::min(reached, double(m_nextFrame) / m_format.frameRate);
    if (m_chainFormat.audio)
        reached = std::min(reached, double(m_nextSample) / m_format.sampleRate);
    // An overlap ends where its earlier segment ends, and renderers and mixers carry that
    // segment's index, so one test fits all three maps.
    const auto passed = [&](const auto &open) { return m_places.at(open.first).end() <= reached; };
    std::erase_if(m_chains, passed);
    std::erase_if(m_renderers, passed);
    std::erase_if(m_mixers, passed);
}

SharedFrame ServerEngine::blend(int transition, const SharedFrame &last, const SharedFrame &next, double progress,
                                QString *error)
{
    // The renderer is made at the first frame of the overlap and kept for the rest of it.
    auto &renderer = m_renderers[transition];
    if (!renderer)
        renderer = TransitionRenderer::make(m_timeline.transitions.at(transition), m_chainFormat.width,
                                            m_chainFormat.height, m_chainFormat.pixels, error);
    Av::Frame drawn = renderer ? renderer->render(last.get(), next.get(), progress) : nullptr;
    if (renderer && !drawn)
        *error = QStringLiteral("the transition cannot be drawn");
    return drawn ? share(std::move(drawn)) : nullptr;
}

namespace {

Av::Frame soundFrame(const ChainFormat &format, const uchar *data, int count)
{
    Av::Frame frame(av_frame_alloc());
    frame->nb_samples = count;
    frame->format = format.samples;
    frame->sample_rate = format.sampleRate;
    av_channel_layout_default(&frame->ch_layout, format.channels);
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    // The samples are copied, which lets mix() write its result over the buffer it read from.
    std::memcpy(frame->data[0], data, size_t(count) * format.bytesPerSample());
    return frame;
}

} // namespace

// Mixes count samples of the overlap, from its sample offset on, into last.
bool ServerEngine::mix(int transition, uchar *last, const uchar *next, int count, qint64 offset, QString *error)
{
    auto &mixer = m_mixers[transition];
    if (!mixer) {
        Transition overlap = m_timeline.transitions.at(transition);
        // The overlap may have been cut shorter than the transition asks: of 3 s wanted and 2 s
        // possible, the mixer must run its whole course in 2 s, as the picture does.
        overlap.length = m_places.at(transition).overlap;
        mixer = SoundTransition::make(overlap, m_chainFormat.sampleRate, m_chainFormat.channels, m_chainFormat.samples,
                                      error);
        if (!mixer)
            return false;
    }
    const Av::Frame a = soundFrame(m_chainFormat, last, count);
    const Av::Frame b = soundFrame(m_chainFormat, next, count);
    const Av::Frame mixed = a && b ? mixer->mix(a.get(), b.get(), offset) : nullptr;
    // The caller's buffer has room for exactly count samples and the next block follows straight
    // on, so a mixer that gives more or fewer is a failure.
    if (!mixed || mixed->nb_samples != count) {
        *error = QStringLiteral("the sound of the transition cannot be mixed");
        return false;
    }
    std::memcpy(last, mixed->data[0], size_t(count) * m_chainFormat.bytesPerSample());
    return true;
}

// The whole output's picture steps over a picture of the timeline, fitted back into the frame.
SharedFrame ServerEngine::wholeOutput(const SharedFrame &shown, QString *error)
{
    if (m_timeline.picture.isEmpty())
        return shown;
    // Built from the first picture shown, and used for the following ones until a seek.
    if (!m_outputPicture) {
        m_outputPicture = pictureGraph(*shown, shown->sample_aspect_ratio, {}, m_timeline.picture, Zoom::Letterbox, {},
                                       m_chainFormat, error);
        if (!m_outputPicture)
            return nullptr;
    }
    // The clone shares the pixels but has a pts of its own, so the chain's frame keeps the time it
    // had.
    Av::Frame given(av_frame_clone(shown.get()));
    Av::Frame filtered(av_frame_alloc());
    // Timeline time in microseconds: frame 50 at 25 a second is 2000000. This reads m_nextFrame,
    // so readVideo() may count on only after the call.
    if (given)
        given->pts = std::llround(double(m_nextFrame) / m_format.frameRate * 1e6);
    if (!given || !m_outputPicture->push(0, given.get()) || m_outputPicture->pull(filtered.get()) < 0) {
        *error = QStringLiteral("the steps of the whole output cannot be applied");
        return nullptr;
    }
    return share(std::move(filtered));
}

bool ServerEngine::readVideo(VideoFrame &frame)
{
    // At the end of the pictures this is false with no error set, which is how a caller tells the
    // end from a failure.
    if (!m_chainFormat.video || m_nextFrame >= m_frameCount || !m_error.isEmpty())
        return false;
    // Worked out from the index each time, so rounding does not add up over a long timeline.
    const double seconds = double(m_nextFrame) / m_format.frameRate;
    const int segment = segmentAt(seconds);
    QString reason;
    SharedFrame shown;
    if (m_timeline.isGraph()) {
        GraphChain *graph = graphChain();
        shown = graph ? graph->picture(seconds, &reason) : nullptr;
    } else {
        SegmentChain *playing = chain(segment);
        shown = playing ? playing->picture(seconds - m_places.at(segment).start, &reason) : nullptr;
    }
    // segmentAt() gives the segment that is ending, so an overlap is under way as soon as the next
    // one has started.
    const bool overlapping = segment + 1 < m_places.size() && seconds >= m_places.at(segment + 1).start;
    if (shown && overlapping) {
        const Placement &next = m_places.at(segment + 1);
        SegmentChain *coming = chain(segment + 1);
        const SharedFrame nextShown = coming ? coming->picture(seconds - next.start, &reason) : nullptr;
        // Progress runs from 0 towards 1: with an overlap of 2 s that starts at 8 s, second 9
        // gives 0.5.
        shown = nextShown
                    ? blend(segment, shown, nextShown, (seconds - next.start) / m_places.at(segment).overlap, &reason)
                    : nullptr;
    }
    if (shown)
        shown = wholeOutput(shown, &reason);
    if (!shown) {
        // chain() and graphChain() record their own failures, with the right segment; that error
        // must not be overwritten by an empty reason.
        if (m_error.isEmpty())
            fail(segment, reason);
        return false;
    }
    frame.index = m_nextFrame;
    frame.seconds = seconds;
    frame.width = shown->width;
    frame.height = shown->height;
    frame.format = m_options.pixels;
    for (int plane = 0; plane < 4; ++plane) {
        frame.planes[plane] = shown->data[plane];
        frame.strides[plane] = shown->linesize[plane];
    }
    // The plane pointers lead into this frame. Holding a share of it keeps them valid after the
    // server has moved on or closed the chain.
    frame.buffer = shown;
    ++m_nextFrame;
    releasePassed();
    return true;
}

// The sound of the timeline before the whole output's steps, from sample at: of the segments, mixed in an overlap,
// or of the file added to the whole output. A block never spans a boundary: the start of the next segment's
// overlap, or this segment's end. The number of samples written, or -1 on a failure.
int ServerEngine::produceAudio(qint64 at, int maxSamples, uchar *out, QString *error)
{
    const int segment = segmentAtSample(at);
    const Placement &placement = m_places.at(segment);
    // With the next overlap at sample 384000, a request for 8192 at 380000 gives 4000. The
    // following call starts inside the overlap and reads both segments for its whole block.
    qint64 boundary = std::min(placement.endSample, m_sampleCount);
    const bool hasNext = segment + 1 < m_places.size();
    const bool overlapping = hasNext && at >= m_places.at(segment + 1).firstSample;
    if (hasNext && !overlapping)
        boundary = std::min(boundary, std::max(m_places.at(segment + 1).firstSample, at + 1));
    const int count = int(std::min<qint64>(maxSamples, boundary - at));
    if (m_timeline.addedAudio && !m_timeline.isGraph()) {
        if (!m_outputAdded) {
            SoundPlan plan;
            plan.length = m_duration;
            plan.speed = speedOf(m_outputSpeed);
            plan.steps = m_outputSpeed;
            // The added file is opened at its own time, not the timeline's: at 10 s with a speed
            // of 2 it has reached 20 s. Its sound replaces that of the segments, which are not
            // read at all.
            const double from = double(at) / m_format.sampleRate * plan.speed;
            m_outputAdded = AddedSound::open(*m_timeline.addedAudio, plan, m_chainFormat, from, error);
        }
        return m_outputAdded && m_outputAdded->read(at, count, out, error) ? count : -1;
    }
    if (m_timeline.isGraph()) {
        GraphChain *graph = graphChain();
        return graph && graph->sound(at, count, out, error) ? count : -1;
    }
    SegmentChain *playing = chain(segment);
    if (!playing || !playing->sound(at - placement.firstSample, count, out, error))
        return -1;
    if (overlapping) {
        const Placement &next = m_places.at(segment + 1);
        SegmentChain *coming = chain(segment + 1);
        // Both chains give the same stretch of the timeline, each counted from its own first
        // sample. The coming one needs a buffer of its own, since out already holds the ending
        // one.
        QByteArray nextSound(qsizetype(count) * m_chainFormat.bytesPerSample(), '\0');
        auto *nextOut = reinterpret_cast<uchar *>(nextSound.data());
        if (!coming || !coming->sound(at - next.firstSample, count, nextOut, error)
            || !mix(segment, out, nextOut, count, at - next.firstSample, error))
            return -1;
    }
    return count;
}

bool ServerEngine::readAudio(AudioBlock &block, int maxSamples)
{
    if (!m_chainFormat.audio || m_nextSample >= m_sampleCount || !m_error.isEmpty() || maxSamples <= 0)
        return false;
    QString reason;
    if (!m_timeline.sound.isEmpty() && !m_outputSound) {
        m_outputSound = OutputSound::make(m_timeline.sound, m_duration, m_chainFormat, &reason);
        // Production starts where the reader stands, at 0 or where a seek led. From here on it may
        // run ahead of m_nextSample, because the steps can hold samples back before they give any.
        m_producedSample = m_nextSample;
        if (!m_outputSound && !reason.isEmpty())
            return fail(-1, reason);
    }
    const int size = m_chainFormat.bytesPerSample();
    block.firstSample = m_nextSample;
    block.channels = m_format.channels;
    block.format = m_options.samples;
    block.data.resize(qsizetype(maxSamples) * size);
    auto *out = reinterpret_cast<uchar *>(block.data.data());
    int count = 0;
    if (m_outputSound) {
        const int wanted = int(std::min<qint64>(maxSamples, m_sampleCount - m_nextSample));
        QByteArray produced(qsizetype(maxSamples) * size, '\0');
        auto *given = reinterpret_cast<uchar *>(produced.data());
        // Feeds the steps until they can fill the request or the timeline has no more sound.
        // finish() is called right after the last sample goes in, and the condition then ends the
        // loop.
        while (m_outputSound->ready() < wanted && m_producedSample < m_sampleCount) {
            const int made = produceAudio(m_producedSample, maxSamples, given, &reason);
            if (made < 0 || !m_outputSound->push(given, made, m_producedSample, &reason))
                break;
            m_producedSample += made;
            if (m_producedSample >= m_sampleCount && !m_outputSound->finish(&reason))
                break;
        }
        if (reason.isEmpty()) {
            // What the steps hold back at the very end is silence.
            count = m_outputSound->take(out, wanted);
            // With 1024 wanted and 1000 given, the last 24 samples are zeroed, so the total still
            // matches m_sampleCount.
            std::memset(out + qsizetype(count) * size, 0, size_t(wanted - count) * size);
            count = wanted;
        }
    } else {
        // Without whole-output steps a block can be shorter than asked for, as it stops at segment
        // boundaries; the caller reads on until false.
        count = produceAudio(m_nextSample, maxSamples, out, &reason);
    }
    if (!reason.isEmpty() || count <= 0) {
        if (m_error.isEmpty())
            fail(segmentAtSample(m_nextSample), reason);
        return false;
    }
    block.samples = count;
    // The buffer was sized for the largest block; this cuts it to what was written.
    block.data.resize(qsizetype(count) * size);
    m_nextSample += count;
    releasePassed();
    return true;
}

bool ServerEngine::seek(double seconds)
{
    seconds = std::clamp(seconds, 0.0, m_duration);
    // Chains, renderers, mixers and filters all stand at the old position or hold its sound back,
    // so none is kept; the next read opens what it needs at the new counters.
    m_chains.clear();
    m_renderers.clear();
    m_mixers.clear();
    m_outputPicture.reset();
    m_outputSound.reset();
    m_outputAdded.reset();
    m_graph.reset();
    m_error = {};
    // The first frame at or after the second: 1.01 s at 25 a second is 25.25 and gives frame 26.
    // The small deduction absorbs rounding: 0.28 * 25 comes out a hair above 7 and would otherwise
    // skip to frame 8. Sound goes to the nearest sample instead, so it can start slightly before
    // the picture.
    m_nextFrame = std::min<qint64>(m_frameCount, qint64(std::ceil(seconds * m_format.frameRate - 1e-6)));
    m_nextSample = std::min<qint64>(m_sampleCount, std::llround(seconds * m_format.sampleRate));
    return true;
}

// ---- FrameServer

FrameServer::FrameServer(std::unique_ptr<ServerEngine> engine) : m_engine(std::move(engine)) {}

// Defined here because destroying the engine needs the full ServerEngine, which is declared in
// this file alone.
FrameServer::~FrameServer() = default;

// A timeline that cannot be resolved gives null, with the engine's error copied out before the
// engine goes; error may be null.
std::unique_ptr<FrameServer> FrameServer::open(const Timeline &timeline, const Options &options, ServerError *error)
{
    auto engine = std::make_unique<ServerEngine>(timeline, options);
    if (!engine->resolve()) {
        if (error)
            *error = engine->m_error;
        return nullptr;
    }
    return std::unique_ptr<FrameServer>(new FrameServer(std::move(engine)));
}

// The resolved format, with open values filled in, not the one the timeline asked for.
const OutputFormat &FrameServer::format() const
{
    return m_engine->m_format;
}

bool FrameServer::hasVideo() const
{
    return m_engine->m_chainFormat.video;
}

bool FrameServer::hasAudio() const
{
    return m_engine->m_chainFormat.audio;
}

double FrameServer::duration() const
{
    return m_engine->m_duration;
}

// With overlaps a start lies before the previous segment's end: 0 and 8 for segments of 10 s and 6
// s that share 2 s. A graph gives the single start 0.
QList<double> FrameServer::segmentStarts() const
{
    QList<double> starts;
    for (const auto &placement : m_engine->m_places)
        starts << placement.start;
    return starts;
}

bool FrameServer::readVideo(VideoFrame &frame)
{
    return m_engine->readVideo(frame);
}

bool FrameServer::readAudio(AudioBlock &block, int maxSamples)
{
    return m_engine->readAudio(block, maxSamples);
}

bool FrameServer::seek(double seconds)
{
    return m_engine->seek(seconds);
}

// A reference to the engine's live error: a later failing read fills it and a seek empties it, so
// copy it to keep it.
const ServerError &FrameServer::error() const
{
    return m_engine->m_error;
}

int FrameServer::openSourceCount() const
{
    return m_engine->m_counters.openSources;
}

int FrameServer::pictureDecodeCount() const
{
    return m_engine->m_counters.pictureDecodes;
}

} // namespace Media
