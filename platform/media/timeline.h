#pragma once

#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

#include <optional>
#include <variant>

// What a frame server plays: the output format, the segments in play order with the transition between each pair,
// and the effects of the whole output; or, for a stereoscopic script, a small graph over one or two sources. A
// script's interpreter makes it, and so may any other caller: the frame server never sees the script language.
//
// Times are seconds on the source's own clock (a segment's start and length) or on the timeline's (everything
// else). Pictures are counted in display pixels wherever a user placed something; the server converts to stored
// pixels itself.
namespace Media {

// ---- Output

// What the timeline produces. A value of 0 means "the first source's own": the one-source form has no output
// record and plays its source in its own size, rate and sound format.
struct OutputFormat
{
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    int channels = 0;
    int sampleRate = 0; // 0 keeps the first sounding source's rate
    int bitsPerSample = 16;
    bool audioOnly = false; // no picture at all; a picture size and rate may still be given and are then unused
    // The display aspect of the output frame, which the engine gives from its "-aspect"; 0 means square pixels.
    // Not written by scripts: the record has no display aspect.
    double displayAspect = 0.0;
    friend bool operator==(const OutputFormat &, const OutputFormat &) = default;
};

// How a picture of another shape fits the output frame; the profile's "zoom". Fitting never distorts, except
// FillFrame, which stretches to the frame (the output then takes the first source's aspect when it has none).
enum class Zoom : int {
    Letterbox = 0, // the whole picture, padded with black to the frame's aspect
    HalfCrop = 1,  // half of the difference padded, half cropped
    CropFill = 2,  // cropped to the frame's aspect, nothing padded
    FillFrame = 3, // neither crop nor pad
};

// ---- Picture steps, applied in their order to a segment's picture (or to the whole output)

// Keeps a rectangle, given in display pixels of the unturned picture.
struct Crop
{
    QRect area;
    friend bool operator==(const Crop &, const Crop &) = default;
};

// Turns clockwise; a turn of a quarter exchanges width and height, any other fits the turned picture into the frame
// on black, as the engine's rotation does.
struct Turn
{
    double degrees = 0.0;
    friend bool operator==(const Turn &, const Turn &) = default;
};

struct Mirror
{
    bool leftRight = false;
    bool topBottom = false;
    friend bool operator==(const Mirror &, const Mirror &) = default;
};

// Each -50 to 50; 0 leaves the picture as it is.
struct Colour
{
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    friend bool operator==(const Colour &, const Colour &) = default;
};

// One of `SpecialEffect::Id`.
struct Special
{
    int id = 0;
    friend bool operator==(const Special &, const Special &) = default;
};

// A picture with transparency, scaled to the frame and laid over it. Text and picture watermarks both come as such
// a picture, drawn by the effect model.
struct Watermark
{
    QString picture;
    friend bool operator==(const Watermark &, const Watermark &) = default;
};

// How a burnt-in text subtitle is drawn when it does not keep its file's own style.
struct SubtitleStyle
{
    QString font = QStringLiteral("Tahoma");
    int size = 22;                  // points at the effect model's base picture height
    unsigned fontColour = 0xFFFFFF; // 0xRRGGBB
    unsigned frameColour = 0x000000;
    int frameSize = 2;    // outline in pixels
    int transparency = 0; // percent
    int lineMargin = 0;   // pixels between lines
    bool bold = false;
    bool italic = false;
    double verticalPosition = 0.95; // of the picture height, where the lowest line stands
    friend bool operator==(const SubtitleStyle &, const SubtitleStyle &) = default;
};

// A subtitle drawn into the picture: a file, or a subtitle stream of the source itself.
struct BurntSubtitle
{
    QString file;                       // empty: the source's own stream
    int stream = -1;                    // with no file: the source's subtitle, counted from 0 among its subtitles
    std::optional<SubtitleStyle> style; // none: the file's own style (an ASS file)
    friend bool operator==(const BurntSubtitle &, const BurntSubtitle &) = default;
};

using PictureStep = std::variant<Crop, Turn, Mirror, Colour, Special, Watermark, BurntSubtitle>;

// ---- Sound steps, applied in their order to a segment's sound (or to the whole output). Their values are those of
// the effect model, in its units.

struct FadeAudio
{
    double in = 0.0; // seconds; 0 for none
    double out = 0.0;
    friend bool operator==(const FadeAudio &, const FadeAudio &) = default;
};

// Brings the loudest peak to this percent of full scale by one fixed gain, so that quiet and loud passages keep
// their ratio.
struct Normalize
{
    int maxLevel = 98;
    // The loudest sample that reaches the step, of full scale 1. Scripts leave it open: the frame server measures it
    // before anything plays.
    std::optional<double> peak = std::nullopt;
    friend bool operator==(const Normalize &, const Normalize &) = default;
};

struct Bandpass
{
    enum Type : int { LowPass = 0, HighPass = 1, BandPass = 2, BandStop = 3 };
    int type = BandPass;
    int frequency = 1000; // Hz
    int steepness = 50;   // 0 to 100: how sharply the band's edges cut
    friend bool operator==(const Bandpass &, const Bandpass &) = default;
};

// Gains and decays in percent, delays in milliseconds.
struct Chorus
{
    int gainIn = 50;
    int gainOut = 50;
    int delay = 50;
    int decay = 50;
    friend bool operator==(const Chorus &, const Chorus &) = default;
};

struct Flanger
{
    int gainIn = 50;
    int gainOut = 50;
    int delay = 3;
    int decay = 50;
    int speed = 50; // tenths of a hertz of the sweep
    friend bool operator==(const Flanger &, const Flanger &) = default;
};

struct Echo
{
    int gainIn = 50;
    int gainOut = 50;
    int delay = 50;  // milliseconds
    int decay = 500; // per mille of each repeat
    friend bool operator==(const Echo &, const Echo &) = default;
};

// Plays faster or slower at the same pitch, in percent (100 unchanged). The picture keeps step, so the segment's
// length on the timeline is its length times 100 / factor.
struct Speed
{
    int factor = 100;
    friend bool operator==(const Speed &, const Speed &) = default;
};

using SoundStep = std::variant<FadeAudio, Normalize, Bandpass, Chorus, Flanger, Echo, Speed>;

// A sound file played in place of the sound it is given to, from its start; looped to the end when loop is set,
// else followed by silence.
struct AddedAudio
{
    QString file;
    bool loop = false;
    friend bool operator==(const AddedAudio &, const AddedAudio &) = default;
};

// ---- Segments

struct Segment
{
    enum class Kind { Video, Audio, Picture };
    // The sound track of the source: counted from 1 among its sound streams; these two are special.
    static constexpr int DefaultTrack = -1;
    static constexpr int NoTrack = -2;
    // How the source is sought: through its index, frame by frame, or by time (DVDs, ASF, the system decoder).
    enum class Seek : int { Frames = 1, Timestamp = 3 };

    QString location; // a Media::Location text: a file, "DVDISO://" + image, a DVD folder; a picture file
    Kind kind = Kind::Video;
    Seek seek = Seek::Frames;
    double start = 0.0;  // seconds into the source
    double length = 0.0; // seconds; 0 plays a video or audio source to its end (a picture always has a length)
    int audioTrack = DefaultTrack;
    QMap<QString, QString> discOptions; // a DVD's reader options by name without "-": "pgc", "angle", "audio_track"...
    double displayRatio = 0.0;          // display width over height; 0: from the stored size and its pixel aspect
    Zoom zoom = Zoom::Letterbox;
    QList<PictureStep> picture;
    QList<SoundStep> sound;
    std::optional<AddedAudio> addedAudio;
    int line = 0; // of the script statement that made it, so that a failure can name it; 0 when none
    friend bool operator==(const Segment &, const Segment &) = default;
};

// ---- Transitions

// How one picture gives way to the next. The 71 named transitions of the task list are points in this space.
enum class TransitionFamily : int {
    Cut = 0,      // no overlap
    Dissolve = 1, // the two pictures blend
    Wipe = 2,     // neither picture moves: a border sweeps across, opening the next picture (`WipeShape`)
    Move = 3,     // one or both pictures move or scale (`Motion`), the next one ending in the frame
};

// The way the motion or the border goes on the screen. Centre and the two axes are for shapes that open from or
// close to the middle: Horizontal goes out along the horizontal axis (from a vertical centre line to the left and
// right edges), Vertical along the vertical axis.
enum class Direction : int {
    None,
    Left,
    Up,
    Right,
    Down,
    UpLeft,
    UpRight,
    DownLeft,
    DownRight,
    Centre,
    Horizontal,
    Vertical
};

enum class WipeShape : int {
    Sweep = 0,  // one straight border crosses the frame in the direction
    Open = 1,   // from the centre (point or line) out to the edges
    Close = 2,  // from the edges in to the centre
    Grow = 3,   // the next picture's rectangle grows from the corner behind the direction
    Shrink = 4, // the last picture's rectangle shrinks into the corner ahead of the direction
};

// What one picture does during a Move.
enum class Motion : int {
    Stay = 0,  // stands still, under or over the other
    Slide = 1, // moves whole across the frame in the direction
    Scale = 2, // grows from (the next picture) or shrinks to (the last picture) the side or point the direction names
};

struct Transition
{
    TransitionFamily family = TransitionFamily::Cut;
    Direction direction = Direction::None;
    WipeShape wipe = WipeShape::Sweep;
    Motion incoming = Motion::Stay; // the next picture
    Motion outgoing = Motion::Stay; // the last picture
    double length = 0.0;            // seconds; the server shortens it to what both segments have left
    // False when every source is sound only: the last part fades out over half the length and the next fades in
    // over the other half, one after the other, and the timeline does not shorten.
    bool overlaps = true;
    friend bool operator==(const Transition &, const Transition &) = default;
};

// ---- The stereoscopic graph

// A clip of a graph script: a source, or an operation on earlier nodes (indices into Graph::nodes, always lower).
struct GraphNode
{
    enum class Op {
        Source,          // segment: an index into Timeline::segments
        Rate,            // rate: frames per second, by dropping or repeating pictures
        Resize,          // width, height; sharp is the high-quality scaler
        Letterbox,       // top, bottom, left, right: black bars inside the same frame size, the picture shrunk
        Crop,            // area, in stored pixels of the input
        StackHorizontal, // inputs side by side, left first
        StackVertical,   // inputs one above the other, top first
    };
    Op op = Op::Source;
    QList<int> inputs;
    int segment = -1;
    double rate = 0.0;
    int width = 0;
    int height = 0;
    bool sharp = false;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    QRect area;
    int line = 0; // of the statement that made it
    friend bool operator==(const GraphNode &, const GraphNode &) = default;
};

struct Graph
{
    QList<GraphNode> nodes;
    int output = -1; // the node assigned last
    friend bool operator==(const Graph &, const Graph &) = default;
};

// ---- The whole

struct Timeline
{
    OutputFormat format;
    QList<Segment> segments;
    // Transition i leads from segment i to i + 1; the list holds one fewer than the segments.
    QList<Transition> transitions;
    QList<PictureStep> picture; // of the whole output, after the transitions
    QList<SoundStep> sound;
    std::optional<AddedAudio> addedAudio; // replaces the sound of the whole output
    // Set for a stereoscopic script: the segments are the graph's sources, and transitions stay empty.
    std::optional<Graph> graph;
    QString origin; // the script file it was read from, for messages; empty when made otherwise

    bool isGraph() const { return graph.has_value(); }
    friend bool operator==(const Timeline &, const Timeline &) = default;
};

} // namespace Media
