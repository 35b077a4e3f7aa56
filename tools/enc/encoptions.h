#pragma once

#include "media/discoptions.h"

#include <QString>

// The engine's options: how many values each takes and what it belongs to.
namespace Enc {

enum class Binding {
    Input,         // "-i", "-ifo": opens an input
    NextInput,     // the next input before the output file, else the output
    PreviousInput, // the input before it: its picture
    Source,        // input 0
    Threads,       // decoding before the inputs, encoding after them
    Output,        // the output, wherever it stands
    Accumulated,   // the output, every occurrence kept
    ExtraAudioEnd, // "-newaudio": closes one extra-audio block
    Ignored,       // accepted and without effect
};

struct OptionRule
{
    const char *name; // without "-"
    bool takesValue;
    Binding binding;
};

// The option of that name, or null when the engine knows none.
const OptionRule *findOption(const QString &name);

// A value that is a ratio ("16:9", "30000/1001") or a plain number, as a number; 0 when it is neither, or when
// either side is not positive.
double ratioValue(const QString &text);

// Option names, each spelled once.
namespace Opt {
inline constexpr char Input[] = "i";
inline constexpr char Part[] = "ifo";
inline constexpr char Start[] = "ss";
inline constexpr char Length[] = "t";
inline constexpr char Format[] = "f";
inline constexpr char Repeat[] = "repeat";
inline constexpr char FadeIn[] = "fadein";
inline constexpr char FadeOut[] = "fadeout";
inline constexpr char Threads[] = "threads";
inline constexpr char Map[] = "map";
inline constexpr char Metadata[] = "metadata";
inline constexpr char Flags[] = "flags";
inline constexpr char Flags2[] = "flags2";
inline constexpr char VideoCodec[] = "vcodec";
inline constexpr char AudioCodec[] = "acodec";
inline constexpr char SubtitleCodec[] = "scodec";
inline constexpr char VideoBitrate[] = "b";
inline constexpr char AudioBitrate[] = "ab";
inline constexpr char SampleRate[] = "ar";
inline constexpr char Channels[] = "ac";
inline constexpr char FrameRate[] = "r";
inline constexpr char Size[] = "s";
inline constexpr char Aspect[] = "aspect";
inline constexpr char Tolerance[] = "bt";
inline constexpr char MaxRate[] = "maxrate";
inline constexpr char MinRate[] = "minrate";
inline constexpr char BufferSize[] = "bufsize";
inline constexpr char AudioQuality[] = "aq";
inline constexpr char Volume[] = "vol";
inline constexpr char Target[] = "target";
inline constexpr char Level[] = "level";
inline constexpr char Pass[] = "pass";
inline constexpr char PassLogFile[] = "passlogfile";
inline constexpr char X264Preset[] = "x264_preset";
inline constexpr char Coder[] = "coder";
inline constexpr char BFrames[] = "bf";
inline constexpr char Frames[] = "vframes";
inline constexpr char Lyrics[] = "lyrics";
inline constexpr char Id3Image[] = "id3image";
inline constexpr char SplitSize[] = "vs";
inline constexpr char BdSubtitle[] = "bd_subtitle";
inline constexpr char NoAudio[] = "an";
inline constexpr char NoVideo[] = "vn";
inline constexpr char CropLeft[] = "cropleft";
inline constexpr char CropRight[] = "cropright";
inline constexpr char CropTop[] = "croptop";
inline constexpr char CropBottom[] = "cropbottom";
inline constexpr char PadLeft[] = "padleft";
inline constexpr char PadRight[] = "padright";
inline constexpr char PadTop[] = "padtop";
inline constexpr char PadBottom[] = "padbottom";
inline constexpr char Hook[] = "vhook";
} // namespace Opt

// The DVD reader options of an input, by name without "-".
namespace Dvd = Media::DiscOption;

} // namespace Enc
