#pragma once

#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// A DVD title's reader options, by name without "-", and what each does to the title's picture and sound. The
// engine's direct way and the frame server both read them from here, so that an option means the same on either.
//
//   pgc, angle                 which title and angle the reader plays
//   audio_track, subtitle      the sound track and the burnt-in subtitle, counted from 0 in the loader's order;
//                              -1 for none
//   subTrans, sub_pos, sub_font_color, sub_border_color   how that subtitle is drawn, below
//   deinterlace_ifo, detect_24hz, force_24hz              picture filters, below
//   av_synch, dolby, volume    sound filters, below
//   downsampling               the sound's rate where the output keeps the source's
// Accepted without effect on both ways: audio_format, demacro, dvd_buffer_enable, save_buffer, save_buffer_loc and
// use_aspi, which steered a reader's buffering and decoding that FFmpeg does by itself.
namespace Media::DiscOption {

inline constexpr char Title[] = "pgc";
inline constexpr char Angle[] = "angle";
inline constexpr char AudioTrack[] = "audio_track";
inline constexpr char Subtitle[] = "subtitle";
inline constexpr char SubtitleTransparency[] = "subTrans";
inline constexpr char SubtitlePosition[] = "sub_pos";
inline constexpr char Deinterlace[] = "deinterlace_ifo";
inline constexpr char Downsampling[] = "downsampling";
inline constexpr char Volume[] = "volume";
inline constexpr char SubtitleFontColour[] = "sub_font_color";
inline constexpr char SubtitleBorderColour[] = "sub_border_color";
inline constexpr char Detect24Hz[] = "detect_24hz";
inline constexpr char Force24Hz[] = "force_24hz";
inline constexpr char AudioVideoSync[] = "av_synch";
inline constexpr char Dolby[] = "dolby";
inline constexpr double unchangedVolume = 3.0;
inline constexpr int discColour = -1;   // a subtitle colour that stays as the disc has it
inline constexpr int discPosition = -1; // a subtitle that stands where the disc has it
inline constexpr int downsampledRate = 44100;

using Options = QMap<QString, QString>;

// The title and angle that the options choose, from 1.
int title(const Options &options);
int angle(const Options &options);
// Names compare without regard to case: a script gives them in lower case.

// The track or subtitle chosen, counted from 0; nullopt when the options leave the choice to the disc's default,
// -1 (or below) for none.
std::optional<int> audioTrack(const Options &options);
std::optional<int> subtitle(const Options &options);

// How the chosen subtitle is drawn: its letters' and its border's colours (0xBBGGRR, or discColour) and how far it
// lets the picture through, in percent.
struct SubtitleStyle
{
    int fontColour = discColour;
    int borderColour = discColour;
    int transparency = 0;
};
SubtitleStyle subtitleStyle(const Options &options);

// FFmpeg filters, in their order, that the options put before any edit of the title's picture: the film filter of
// an NTSC title (which changes its rate), then deinterlacing, which keeps the frame size. Empty for none.
QStringList pictureFilters(const Options &options, double frameRate);
// Whether a film filter applies, so that the picture's rate is no longer the source's.
bool restoresFilm(const Options &options, double frameRate);
// FFmpeg filters that the options put on the title's sound: the sync, the Dolby fold-down of a surround track into
// two channels, the volume. Empty for none.
QStringList soundFilters(const Options &options, int sourceChannels, int outputChannels);
// The sound's rate that "downsampling" asks for where the output keeps the source's; nullopt to keep it.
std::optional<int> sampleRate(const Options &options);

// Whether "sub_pos" asks for a line of its own, so that the place of the subtitle's pictures must be read.
bool movesSubtitle(const Options &options);
// The lines that "sub_pos" moves the subtitle down (up, when negative) so that the lowest line of its pictures, which
// cover area, stands at the line asked for, the whole subtitle kept in a picture of the given height; nullopt leaves
// it where the disc has it.
std::optional<int> subtitleShift(const Options &options, const std::optional<QRect> &area, int height);
// FFmpeg filters that lay the subtitle, a picture of the frame's size read from the graph's label subtitleInput,
// over the picture labelled "base" before them, in the colours and transparency that the options ask for, moved by
// shift lines. The text begins with the label "[base]" that closes the picture's chain.
QString subtitleOverlay(const Options &options, const QString &subtitleInput, std::optional<int> shift);

} // namespace Media::DiscOption
