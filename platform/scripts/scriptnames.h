#pragma once

#include <QString>

// The vocabulary of our scripts: every function, method and argument name that the generator writes and the
// interpreter understands, each spelled once. Names compare without regard to case; the spelling here is the one
// written. Positional arguments are listed in their order; "name=" marks a named argument, "[...]" one that may be
// left out (its default follows).
//
// A generated script, for orientation:
//
//   # joined video, 2 sources
//   Output(width=1280, height=720, rate=25, channels=2, samplerate=48000, bits=16)
//   part1 = Source("/films/a.mkv", type="video", start=1.5, length=90, seekmode=1, atrack=1, ratio=1.7778, zoom=0)
//   part1 = part1.Crop(0, 60, 1920, 960).Turn(90).Mirror(leftright=true)
//   part2 = Source("/photos/b.jpg", type="image", length=2, zoom=0)
//   show = Join(part1, part2, transition="move", direction="left", incoming="slide", outgoing="slide", length=1)
//   show = show.Colour(brightness=10, contrast=0, saturation=0)
//
// The clip assigned last is the output; a script without Output plays that clip in its source's own format.
namespace ScriptName {

// ---- The output record: Output(width=, height=, rate=, channels=, samplerate=, bits=, [audioonly=false]). A
// samplerate of 0 keeps the first sounding source's rate.
inline constexpr QLatin1StringView Output{"Output"};
inline constexpr QLatin1StringView Width{"width"};
inline constexpr QLatin1StringView Height{"height"};
inline constexpr QLatin1StringView Rate{"rate"}; // frames per second
inline constexpr QLatin1StringView Channels{"channels"};
inline constexpr QLatin1StringView SampleRate{"samplerate"};
inline constexpr QLatin1StringView Bits{"bits"};
inline constexpr QLatin1StringView AudioOnly{"audioonly"};

// ---- A source: Source(location, [type="video"], [start=0], [length=0], [seekmode=1], [atrack=-1], [ratio=0],
// [zoom=0]). The location is a file path, "DVDISO://" + image or a DVD folder (a DVD's title is among its
// DiscOptions). A length of 0 plays a video or sound to its end; a picture needs one. atrack counts the source's
// sound tracks from 1; -1 is the default track, -2 none.
inline constexpr QLatin1StringView Source{"Source"};
inline constexpr QLatin1StringView Type{"type"};
inline constexpr QLatin1StringView TypeVideo{"video"};
inline constexpr QLatin1StringView TypeAudio{"audio"};
inline constexpr QLatin1StringView TypeImage{"image"};
inline constexpr QLatin1StringView Start{"start"};   // seconds into the source
inline constexpr QLatin1StringView Length{"length"}; // seconds
inline constexpr QLatin1StringView SeekMode{"seekmode"};
inline constexpr QLatin1StringView AudioTrack{"atrack"};
inline constexpr QLatin1StringView Ratio{"ratio"}; // display width over height
inline constexpr QLatin1StringView Zoom{"zoom"};   // 0 to 3, Media::Zoom

// clip.DiscOptions(name="value", ...): a DVD's reader options, each named as the engine names it without its dash
// ("pgc", "angle", "audio_track", "subtitle", "sub_pos"...), every value a string.
inline constexpr QLatin1StringView DiscOptions{"DiscOptions"};

// ---- Picture methods, on a source or on the joined whole; applied in the order written.
// clip.Crop(left, top, width, height): display pixels of the unturned picture.
inline constexpr QLatin1StringView Crop{"Crop"};
// clip.Turn(degrees): clockwise.
inline constexpr QLatin1StringView Turn{"Turn"};
// clip.Mirror([leftright=false], [topbottom=false]).
inline constexpr QLatin1StringView Mirror{"Mirror"};
inline constexpr QLatin1StringView LeftRight{"leftright"};
inline constexpr QLatin1StringView TopBottom{"topbottom"};
// clip.Colour([brightness=0], [contrast=0], [saturation=0]): each -50 to 50.
inline constexpr QLatin1StringView Colour{"Colour"};
inline constexpr QLatin1StringView Brightness{"brightness"};
inline constexpr QLatin1StringView Contrast{"contrast"};
inline constexpr QLatin1StringView Saturation{"saturation"};
// clip.Effect(id): one special effect by its SpecialEffect::Id.
inline constexpr QLatin1StringView Effect{"Effect"};
// clip.Watermark(picture): a picture with transparency, scaled to the frame and laid over it.
inline constexpr QLatin1StringView Watermark{"Watermark"};
// clip.Subtitle([file], [stream=-1], [font=], [size=], [colour=], [framecolour=], [framesize=], [transparency=],
// [linemargin=], [bold=false], [italic=false], [position=]): burnt in. Without style arguments the file keeps its
// own style; any style argument draws it in Media::SubtitleStyle, the missing ones at their defaults. Colours are
// 0xRRGGBB numbers; position is the lowest line's place as a share of the picture height.
inline constexpr QLatin1StringView Subtitle{"Subtitle"};
inline constexpr QLatin1StringView File{"file"};
inline constexpr QLatin1StringView Stream{"stream"};
inline constexpr QLatin1StringView Font{"font"};
inline constexpr QLatin1StringView Size{"size"};
inline constexpr QLatin1StringView FontColour{"colour"};
inline constexpr QLatin1StringView FrameColour{"framecolour"};
inline constexpr QLatin1StringView FrameSize{"framesize"};
inline constexpr QLatin1StringView Transparency{"transparency"};
inline constexpr QLatin1StringView LineMargin{"linemargin"};
inline constexpr QLatin1StringView Bold{"bold"};
inline constexpr QLatin1StringView Italic{"italic"};
inline constexpr QLatin1StringView Position{"position"};

// ---- Sound methods, on a source or on the joined whole.
// clip.AddAudio(file, [loop=false]): plays the file in place of the clip's own sound.
inline constexpr QLatin1StringView AddAudio{"AddAudio"};
inline constexpr QLatin1StringView Loop{"loop"};
// clip.FadeAudio([in=0], [out=0]): seconds.
inline constexpr QLatin1StringView FadeAudio{"FadeAudio"};
inline constexpr QLatin1StringView In{"in"};
inline constexpr QLatin1StringView Out{"out"};
// clip.Normalize([level=98]): percent of full scale.
inline constexpr QLatin1StringView Normalize{"Normalize"};
inline constexpr QLatin1StringView Level{"level"};
// clip.Bandpass([type=2], [frequency=1000], [steepness=50]): Media::Bandpass.
inline constexpr QLatin1StringView Bandpass{"Bandpass"};
inline constexpr QLatin1StringView Frequency{"frequency"};
inline constexpr QLatin1StringView Steepness{"steepness"};
// clip.Chorus([gainin=50], [gainout=50], [delay=50], [decay=50]).
inline constexpr QLatin1StringView Chorus{"Chorus"};
inline constexpr QLatin1StringView GainIn{"gainin"};
inline constexpr QLatin1StringView GainOut{"gainout"};
inline constexpr QLatin1StringView Delay{"delay"};
inline constexpr QLatin1StringView Decay{"decay"};
// clip.Flanger([gainin=50], [gainout=50], [delay=3], [decay=50], [speed=50]).
inline constexpr QLatin1StringView Flanger{"Flanger"};
inline constexpr QLatin1StringView SweepSpeed{"speed"};
// clip.Echo([gainin=50], [gainout=50], [delay=50], [decay=500]).
inline constexpr QLatin1StringView Echo{"Echo"};
// clip.Speed(factor): percent, 100 unchanged.
inline constexpr QLatin1StringView Speed{"Speed"};

// ---- Joining: Join(show, next, [transition="cut"], [direction=], [wipe=], [incoming=], [outgoing=], [length=0],
// [overlap=true]). show is a source or an earlier Join; next a source. The words of each argument name the values
// of Media::TransitionFamily, Direction, WipeShape and Motion.
inline constexpr QLatin1StringView Join{"Join"};
inline constexpr QLatin1StringView TransitionArg{"transition"};
inline constexpr QLatin1StringView DirectionArg{"direction"};
inline constexpr QLatin1StringView WipeArg{"wipe"};
inline constexpr QLatin1StringView IncomingArg{"incoming"};
inline constexpr QLatin1StringView OutgoingArg{"outgoing"};
inline constexpr QLatin1StringView Overlap{"overlap"}; // false: sound only, half faded out, half in, one after other

// The words, in the order of each enum's values.
inline constexpr QLatin1StringView FamilyWords[] = {QLatin1StringView("cut"), QLatin1StringView("dissolve"),
                                                    QLatin1StringView("wipe"), QLatin1StringView("move")};
inline constexpr QLatin1StringView DirectionWords[] = {
    QLatin1StringView("none"),    QLatin1StringView("left"),       QLatin1StringView("up"),
    QLatin1StringView("right"),   QLatin1StringView("down"),       QLatin1StringView("upleft"),
    QLatin1StringView("upright"), QLatin1StringView("downleft"),   QLatin1StringView("downright"),
    QLatin1StringView("centre"),  QLatin1StringView("horizontal"), QLatin1StringView("vertical")};
inline constexpr QLatin1StringView WipeWords[] = {QLatin1StringView("sweep"), QLatin1StringView("open"),
                                                  QLatin1StringView("close"), QLatin1StringView("grow"),
                                                  QLatin1StringView("shrink")};
inline constexpr QLatin1StringView MotionWords[] = {QLatin1StringView("stay"), QLatin1StringView("slide"),
                                                    QLatin1StringView("scale")};

// ---- The stereoscopic shape, as a task's 3D script holds it; none of it is generated here.
//   OutputWidth=1280                              number variables; the rewrites edit these lines
//   video2d=Source("...",atrack=1,seekmode=1)     the source, as above
//   video2d=ConvertFPS(video2d,25)                ConvertFPS(clip, rate)
//   left=video2d.lanczosresize(OutputWidth,OutputHeight)     one view; likewise right, top, bottom
//   Vpad=111                                      a marker that letterbox lines replace; a leftover is a number
//   left = left.letterbox(0, 0, 160, 160)         letterbox(top, bottom, [left=0], [right=0]): bars inside the frame
//   VideoStacked=StackHorizontal(left,right)      StackHorizontal(a, b), StackVertical(a, b)
//   VideoStacked = VideoStacked.lanczosresize(2560,720)      lanczosresize(width, height)
//   VideoStacked=VideoStacked.swscale(width=1280,height=720) swscale(width=, height=)
// Crop(left, top, width, height) serves a view as well, in stored pixels of the clip it is given.
inline constexpr QLatin1StringView ConvertFps{"ConvertFPS"};
inline constexpr QLatin1StringView StackHorizontal{"StackHorizontal"};
inline constexpr QLatin1StringView StackVertical{"StackVertical"};
inline constexpr QLatin1StringView LanczosResize{"lanczosresize"};
inline constexpr QLatin1StringView SwScale{"swscale"};
inline constexpr QLatin1StringView Letterbox{"letterbox"};
inline constexpr QLatin1StringView OutputWidth{"OutputWidth"};
inline constexpr QLatin1StringView OutputHeight{"OutputHeight"};
inline constexpr QLatin1StringView Vpad{"Vpad"};

} // namespace ScriptName
