/*
 * Replaces the x264 profile option of an engine argument list with the single settings that stand
 * for that profile. applyX264Profile() takes the option out and hands the list to the helper for
 * its value; the helpers edit the same list in place. The task data methods at the end pass their
 * list straight on to these functions.
 */
#include "commandline/argrules.h"
#include "itemdata/oxmtaskitemdata.h"
#include "profiles/profilekeys.h"

namespace {

const QString X264ProfileOption = QString(u'-') + Param::X264Profile;
constexpr QStringView Coder = u"-coder";
constexpr QStringView BFrames = u"-bf";
constexpr QStringView Flags2 = u"-flags2";

} // namespace

namespace ArgRules {

void applyX264Profile(QStringList &args)
{
    const std::optional<QString> profile = valueOf(args, X264ProfileOption);
    if (!profile)
        return;
    // The option goes whatever its value, so a name that matches none of the three leaves nothing
    // behind. The comparison is case-sensitive: "High" is such a name.
    removeOption(args, X264ProfileOption);
    if (*profile == u"baseline")
        applyX264Baseline(args);
    else if (*profile == u"main")
        applyX264Main(args);
    else if (*profile == u"high")
        applyX264High(args);
}

// Baseline has neither CABAC nor B-frames.
void applyX264Baseline(QStringList &args)
{
    // Only the coder option is dropped, while "-bf" is written out as 0 to rule B-frames out.
    removeOption(args, Coder);
    setOption(args, BFrames, QString::number(0));
}

// Main takes CABAC and leaves the B-frames to the encoder.
void applyX264Main(QStringList &args)
{
    removeOption(args, BFrames);
    setOption(args, Coder, QString::number(1));
}

// High adds the 8x8 transform, whatever flags the list already sets.
void applyX264High(QStringList &args)
{
    args << Flags2.toString() << QStringLiteral("dct8x8");
}

} // namespace ArgRules

void OxmTaskItemData::processX264ProfileParams(QStringList &args) const
{
    ArgRules::applyX264Profile(args);
}

void OxmTaskItemData::processX264BaseLineProfileParams(QStringList &args) const
{
    ArgRules::applyX264Baseline(args);
}

void OxmTaskItemData::processX264MainProfileParams(QStringList &args) const
{
    ArgRules::applyX264Main(args);
}

void OxmTaskItemData::processX264HighProfileParams(QStringList &args) const
{
    ArgRules::applyX264High(args);
}
