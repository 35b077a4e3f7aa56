#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <span>

// The special effects a person can lay over the picture, each child of the "Effect" category naming one by its id.
// The engine, the scripts and the host's effect form all take them from this table.
namespace SpecialEffect {

// Stored numbers: they travel in effect entries and in the engine's arguments.
enum Id : int {
    Grey = 1,
    Negative = 2,
    Blur = 3,
    Sharpen = 4,
    Sepia = 5,
    Noise = 6,
    Edges = 7,
    MirrorLeftRight = 13,
    MirrorTopBottom = 14,
};

struct Info
{
    Id id;
    const char *name;   // shown to a person, translated in the context "SpecialEffect"
    const char *filter; // the FFmpeg video filter that applies it
};

inline constexpr std::array<Info, 9> All{{
    {Grey, QT_TRANSLATE_NOOP("SpecialEffect", "Grey"), "hue=s=0"},
    {Negative, QT_TRANSLATE_NOOP("SpecialEffect", "Negative"), "negate"},
    {Blur, QT_TRANSLATE_NOOP("SpecialEffect", "Blur"), "gblur=sigma=2"},
    {Sharpen, QT_TRANSLATE_NOOP("SpecialEffect", "Sharpen"), "unsharp=5:5:1.5"},
    {Sepia, QT_TRANSLATE_NOOP("SpecialEffect", "Sepia"),
     "colorchannelmixer=.393:.769:.189:0:.349:.686:.168:0:.272:.534:.131"},
    {Noise, QT_TRANSLATE_NOOP("SpecialEffect", "Old Film"), "noise=alls=24:allf=t"},
    {Edges, QT_TRANSLATE_NOOP("SpecialEffect", "Edges"), "edgedetect=mode=colormix"},
    {MirrorLeftRight, QT_TRANSLATE_NOOP("SpecialEffect", "Mirror Left to Right"), "hflip"},
    {MirrorTopBottom, QT_TRANSLATE_NOOP("SpecialEffect", "Mirror Top to Bottom"), "vflip"},
}};

// The effect of an id, or null for an id that is none of ours.
constexpr const Info *find(int id)
{
    const auto *found = std::ranges::find_if(All, [id](const Info &info) { return info.id == id; });
    return found == All.end() ? nullptr : found;
}

} // namespace SpecialEffect
