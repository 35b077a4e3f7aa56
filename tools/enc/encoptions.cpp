/*
 * Holds the table of options that the engine knows, looks names up in it, and turns ratio texts
 * into numbers. Parser::run asks findOption for the rule of an element, uses takesValue to decide
 * whether the following element belongs to it, and lets the binding decide where the value is
 * stored. A name without a row is an unknown option and fails the run, so options without effect
 * need a row as well. ratioValue does not depend on the table.
 */
#include "enc/encoptions.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace Enc {

namespace {

using enum Binding;

// takesValue matters for ignored rows too: "-title Holiday" must use up two elements, or "Holiday"
// could be taken for the output file. A NextInput name that Parser::attachPending does not treat
// itself lands in Input::disc, and a PreviousInput name needs a field in Parser::setPicture. Mind
// the near twins: "vol" belongs to the output, "volume" to the next input.
constexpr OptionRule options[] = {
    // Run control and inputs.
    {"@", false, Ignored},
    {"y", false, Ignored},
    {"i", true, Input},
    {"ifo", true, Input},
    {"threads", true, Threads},
    {"zoom", true, Ignored},
    {"newaudio", false, ExtraAudioEnd},

    // Bound to the next input.
    {"ss", true, NextInput},
    {"t", true, NextInput},
    {"f", true, NextInput},
    {"repeat", true, NextInput},
    {"fadein", true, NextInput},
    {"fadeout", true, NextInput},

    // The DVD reader.
    {"pgc", true, NextInput},
    {"angle", true, NextInput},
    {"audio_track", true, NextInput},
    {"subtitle", true, NextInput},
    {"subTrans", true, NextInput},
    {"sub_pos", true, NextInput},
    {"sub_font_color", true, NextInput},
    {"sub_border_color", true, NextInput},
    {"deinterlace_ifo", true, NextInput},
    {"detect_24hz", true, NextInput},
    {"force_24hz", true, NextInput},
    {"av_synch", true, NextInput},
    {"dolby", true, NextInput},
    {"downsampling", true, NextInput},
    {"volume", true, NextInput},
    {"audio_format", true, Ignored},
    {"demacro", true, Ignored},
    {"save_buffer", true, Ignored},
    {"save_buffer_loc", true, Ignored},
    {"sub_offset", true, Ignored},
    {"sub_color", true, Ignored},
    {"out_frame_rate", true, Ignored},
    {"lum_filter", true, Ignored},
    {"lum_gain", true, Ignored},
    {"lum_offset", true, Ignored},
    {"dvd_idct", true, Ignored},
    {"ac3_filename", true, Ignored},
    {"ifo_thread", true, Ignored},

    // The picture of the input before them.
    {"cropleft", true, PreviousInput},
    {"cropright", true, PreviousInput},
    {"croptop", true, PreviousInput},
    {"cropbottom", true, PreviousInput},
    {"s", true, PreviousInput},
    {"padleft", true, PreviousInput},
    {"padright", true, PreviousInput},
    {"padtop", true, PreviousInput},
    {"padbottom", true, PreviousInput},
    {"vhook", true, PreviousInput},
    {"bd_subtitle", true, Source},

    // The output.
    {"an", false, Output},
    {"vn", false, Output},
    {"map", true, Accumulated},
    {"metadata", true, Accumulated},
    {"flags", true, Accumulated},
    {"flags2", true, Accumulated},
    {"vcodec", true, Output},
    {"acodec", true, Output},
    {"scodec", true, Output},
    {"b", true, Output},
    {"ab", true, Output},
    {"ar", true, Output},
    {"ac", true, Output},
    {"r", true, Output},
    {"aspect", true, Output},
    {"bt", true, Output},
    {"maxrate", true, Output},
    {"minrate", true, Output},
    {"bufsize", true, Output},
    {"aq", true, Output},
    {"vol", true, Output},
    {"target", true, Output},
    {"level", true, Output},
    {"pass", true, Output},
    {"passlogfile", true, Output},
    {"x264_preset", true, Output},
    {"coder", true, Output},
    {"bf", true, Output},
    {"g", true, Output},
    {"qmin", true, Output},
    {"qmax", true, Output},
    {"qscale", true, Output},
    {"refs", true, Output},
    {"subq", true, Output},
    {"trellis", true, Output},
    {"me_range", true, Output},
    {"keyint_min", true, Output},
    {"sc_threshold", true, Output},
    {"qcomp", true, Output},
    {"crf", true, Output},
    {"pix_fmt", true, Output},
    {"vframes", true, Output},
    {"lyrics", true, Output},
    {"id3image", true, Output},
    {"vs", true, Output},

    // Left in lists by profiles; they change nothing.
    {"pcodec", true, Ignored},
    {"timedelay", true, Ignored},
    {"vbrquality", true, Ignored},
    {"x264_profile", true, Ignored}, // a second one, left after the first was turned into other options
    {"title", true, Ignored},
    {"author", true, Ignored},
    {"artist", true, Ignored},
    {"copyright", true, Ignored},
    {"comment", true, Ignored},
    {"album", true, Ignored},
    {"genre", true, Ignored},
    {"composer", true, Ignored},
    {"origaritist", true, Ignored},
    {"encodedby", true, Ignored},
    {"year", true, Ignored},
    {"timstamp", true, Ignored},
    {"track", true, Ignored},
};

} // namespace

const OptionRule *findOption(const QString &name)
{
    // The comparison is case-sensitive: "subTrans" is found, "subtrans" is not. If a name stood
    // twice, its first row would win.
    const auto found = std::find_if(std::begin(options), std::end(options),
                                    [&](const OptionRule &rule) { return name == QLatin1String(rule.name); });
    // The pointer leads into the constant table, so it stays valid for the whole run and must not
    // be freed.
    return found == std::end(options) ? nullptr : found;
}

double ratioValue(const QString &text)
{
    // "16:9" gives two sides and "25" one; an empty text gives one empty side, which fails the
    // conversion below.
    const QStringList sides = text.trimmed().split(QRegularExpression(QStringLiteral("[:/]")));
    bool ok = false;
    const double first = sides.value(0).toDouble(&ok);
    // Tested before the second conversion writes ok again. More than two sides, as in "4:3:2", are
    // no ratio.
    if (!ok || sides.size() > 2)
        return 0.0;
    // A plain number is divided by 1, so "25" gives 25, while "30000/1001" gives about 29.97.
    const double second = sides.size() == 2 ? sides.at(1).toDouble(&ok) : 1.0;
    // Asking for a positive second side also rules out a division by zero: "16:0" gives 0.
    return ok && first > 0.0 && second > 0.0 ? first / second : 0.0;
}

} // namespace Enc
