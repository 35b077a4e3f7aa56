/*
 * Holds the table of transitions and the default transition settings that all tasks share. A row
 * ties a display name to a preview picture and a pattern file, and a row of nulls ends the table.
 * getRandTransition() picks a row by number and puts its display name into a copy of the default
 * settings; the pattern file is found later from that name by TransitionNameConversion, which
 * walks the same table up to g_transCount(). A display name therefore has to stay exactly as it is
 * once tasks have stored it.
 */
#include "itemdata/oxmtaskitemdata.h"

#include "itemdata/propkeys.h"

// Between two parts of a joined item. The order is fixed: a random choice of row n picks the same transition on
// every run, and stored tasks name their transition by its display name.
const TransitionRow g_transAll[] = {
    {"Fade", "/GIFs/fade.gif", "Dissolve.pat"},
    {"Push, Left", "/GIFs/push_left.gif", "Right to Left(Double Slide).pat"},
    {"Push, Up", "/GIFs/push_up.gif", "Bottom to Top(Double Slide).pat"},
    {"Push, Right", "/GIFs/push_right.gif", "Left to Right(Double Slide).pat"},
    {"Push, Down", "/GIFs/push_down.gif", "Top to Bottom(Double Slide).pat"},
    {"Slide In, Left", "/GIFs/slide_in_left.gif", "Right to Left(Slide In).pat"},
    {"Slide In, Up", "/GIFs/slide_in_up.gif", "Bottom to Top(Slide In).pat"},
    {"Slide In, Right", "/GIFs/slide_in_right.gif", "Left to Right(Slide In).pat"},
    {"Slide In, Down", "/GIFs/slide_in_down.gif", "Top to Bottom(Slide In).pat"},
    {"Slide In, Up Left", "/GIFs/slide_in_up_left.gif", "BottomRight to TopLeft(Slide In).pat"},
    {"Slide In, Up Right", "/GIFs/slide_in_up_right.gif", "BottomLeft to TopRight(Slide In).pat"},
    {"Slide In, Down Left", "/GIFs/slide_in_down_left.gif", "TopRight to BottomLeft(Slide In).pat"},
    {"Slide In, Down Right", "/GIFs/slide_in_down_right.gif", "TopLeft to BottomRight(Slide In).pat"},
    {"Slide Out, Left", "/GIFs/slide_out_left.gif", "Right to Left(Slide Out).pat"},
    {"Slide Out, Up", "/GIFs/slide_out_up.gif", "Bottom to Top(Slide Out).pat"},
    {"Slide Out, Right", "/GIFs/slide_out_right.gif", "Left to Right(Slide Out).pat"},
    {"Slide Out, Down", "/GIFs/slide_out_down.gif", "Top to Bottom(Slide Out).pat"},
    {"Slide Out, Up Left", "/GIFs/slide_out_up_left.gif", "BottomRight to TopLeft(Slide Out).pat"},
    {"Slide Out, Up Right", "/GIFs/slide_out_up_right.gif", "BottomLeft to TopRight(Slide Out).pat"},
    {"Slide Out, Down Left", "/GIFs/slide_out_down_left.gif", "TopRight to BottomLeft(Slide Out).pat"},
    {"Slide Out, Down Right", "/GIFs/slide_out_down_right.gif", "TopLeft to BottomRight(Slide Out).pat"},
    {"Reveal, Left", "/GIFs/reveal_left.gif", "Right to Left(Wipe).pat"},
    {"Reveal, Up", "/GIFs/reveal_up.gif", "Bottom to Top(Wipe).pat"},
    {"Reveal, Right", "/GIFs/reveal_right.gif", "Left to Right(Wipe).pat"},
    {"Reveal, Down", "/GIFs/reveal_down.gif", "Top to Bottom(Wipe).pat"},
    {"Split, Vertical", "/GIFs/split_vertical.gif", "Center to LeftRight(Wipe).pat"},
    {"Split, Horizontal", "/GIFs/split_horizontal.gif", "Center to TopBottom(Wipe).pat"},
    {"Inset, Up Left", "/GIFs/inset_up_left.gif", "BottomRight to TopLeft(Wipe In).pat"},
    {"Inset, Up Right", "/GIFs/inset_up_right.gif", "BottomLeft to TopRight(Wipe In).pat"},
    {"Inset, Down Left", "/GIFs/inset_down_left.gif", "TopRight to BottomLeft(Wipe In).pat"},
    {"Inset, Down Right", "/GIFs/inset_down_right.gif", "TopLeft to BottomRight(Wipe In).pat"},
    {"Close, Vertical", "/GIFs/close_horizontal.gif", "LeftRight to Center(Wipe).pat"},
    {"Close, Horizontal", "/GIFs/close_vertical.gif", "TopBottom to Center(Wipe).pat"},
    {"Extract, Up Left", "/GIFs/extract_up_left.gif", "BottomRight to TopLeft(Wipe Out).pat"},
    {"Extract, Up Right", "/GIFs/extract_up_right.gif", "BottomLeft to TopRight(Wipe Out).pat"},
    {"Extract, Down Left", "/GIFs/extract_down_left.gif", "TopRight to BottomLeft(Wipe Out).pat"},
    {"Extract, Down Right", "/GIFs/extract_down_right.gif", "TopLeft to BottomRight(Wipe Out).pat"},
    {"Expand, Center", "/GIFs/expand_center.gif", "Expand to AllSide(Expand In).pat"},
    {"Expand, Horizontal", "/GIFs/expand_horizontal.gif", "Expand Horizontal(Expand In).pat"},
    {"Expand, Vertical", "/GIFs/expand_vertical.gif", "Expand Vertical(Expand In).pat"},
    {"Expand, Left", "/GIFs/expand_left.gif", "Expand to Left(Expand In).pat"},
    {"Expand, Up", "/GIFs/expand_up.gif", "Expand to Top(Expand In).pat"},
    {"Expand, Right", "/GIFs/expand_right.gif", "Expand to Right(Expand In).pat"},
    {"Expand, Down", "/GIFs/expand_down.gif", "Expand to Bottom(Expand In).pat"},
    {"Expand, Up Left", "/GIFs/expand_up_left.gif", "Expand to TopLeft(Expand In).pat"},
    {"Expand, Up Right", "/GIFs/expand_up_right.gif", "Expand to TopRight(Expand In).pat"},
    {"Expand, Down Left", "/GIFs/expand_down_left.gif", "Expand to BottomLeft(Expand In).pat"},
    {"Expand, Down Right", "/GIFs/expand_down_right.gif", "Expand to BottomRight(Expand In).pat"},
    {"Shrink, In", "/GIFs/shrink_in.gif", "Shrink Center(Shrink Out).pat"},
    {"Shrink, Horizontal", "/GIFs/shrink_horizontal.gif", "Shrink Horizontal(Shrink Out).pat"},
    {"Shrink, Vertical", "/GIFs/shrink_vertical.gif", "Shrink Vertical(Shrink Out).pat"},
    {"Shrink, Left", "/GIFs/shrink_left.gif", "Shrink to Left(Shrink Out).pat"},
    {"Shrink, Up", "/GIFs/shrink_up.gif", "Shrink to Top(Shrink Out).pat"},
    {"Shrink, Right", "/GIFs/shrink_right.gif", "Shrink to Right(Shrink Out).pat"},
    {"Shrink, Down", "/GIFs/shrink_down.gif", "Shrink to Bottom(Shrink Out).pat"},
    {"Shrink, Up Left", "/GIFs/shrink_up_left.gif", "Shrink to TopLeft(Shrink Out).pat"},
    {"Shrink, Up Right", "/GIFs/shrink_up_right.gif", "Shrink to TopRight(Shrink Out).pat"},
    {"Shrink, Down Left", "/GIFs/shrink_down_left.gif", "Shrink to BottomLeft(Shrink Out).pat"},
    {"Shrink, Down Right", "/GIFs/shrink_down_right.gif", "Shrink to BottomRight(Shrink Out).pat"},
    {"Squeeze(1), Left", "/GIFs/squeeze_1_left.gif", "Right to Left(Expand vs Shrink).pat"},
    {"Squeeze(1), Up", "/GIFs/squeeze_1_up.gif", "Bottom to Top(Expand vs Shrink).pat"},
    {"Squeeze(1), Right", "/GIFs/squeeze_1_right.gif", "Left to Right(Expand vs Shrink).pat"},
    {"Squeeze(1), Down", "/GIFs/squeeze_1_down.gif", "Top to Bottom(Expand vs Shrink).pat"},
    {"Squeeze(2), Left", "/GIFs/squeeze_2_left.gif", "Right to Left(Expand vs Slide).pat"},
    {"Squeeze(2), Up", "/GIFs/squeeze_2_up.gif", "Bottom to Top(Expand vs Slide).pat"},
    {"Squeeze(2), Right", "/GIFs/squeeze_2_right.gif", "Left to Right(Expand vs Slide).pat"},
    {"Squeeze(2), Down", "/GIFs/squeeze_2_down.gif", "Top to Bottom(Expand vs Slide).pat"},
    {"Squeeze(3), Left", "/GIFs/squeeze_3_left.gif", "Right to Left(Slide vs Shrink).pat"},
    {"Squeeze(3), Up", "/GIFs/squeeze_3_up.gif", "Bottom to Top(Slide vs Shrink).pat"},
    {"Squeeze(3), Right", "/GIFs/squeeze_3_right.gif", "Left to Right(Slide vs Shrink).pat"},
    {"Squeeze(3), Down", "/GIFs/squeeze_3_down.gif", "Top to Bottom(Slide vs Shrink).pat"},
    {nullptr, nullptr, nullptr},
};

// The number of real transitions, 71 with the present table, without the closing row of nulls.
// Valid row numbers run from 0 to g_transCount() - 1, and both the name lookup and
// getRandTransition() rely on this as their bound.
int g_transCount()
{
    // Counted on the first call and then kept, so the lookup can ask for it on every turn of its
    // loop at little cost. The table is constant, so the number cannot go stale.
    static const int count = [] {
        int rows = 0;
        // Only the display name is tested. The closing row must stay last: without it the loop
        // would read past the table, and a null name placed earlier would hide the rows after it.
        while (g_transAll[rows].displayName)
            ++rows;
        return rows;
    }();
    return count;
}

// The host's defaults; the component itself only reads them.
QMap<QString, QVariant> OxmTaskItemData::m_defaultTransition;
// Both maps are static, so one setting holds for every task in the process. They start empty, and
// this second one is kept apart from the first: setting either leaves the other as it was.
QMap<QString, QVariant> OxmTaskItemData::m_defaultTransitionForVideoAudio;

// Hands out a copy of the map. A caller may change what it receives without touching the shared
// default; a change takes effect only through setDefaultTransition().
QMap<QString, QVariant> OxmTaskItemData::getDefaultTransition()
{
    return m_defaultTransition;
}

// Replaces the whole map and does not merge: a key missing from the new map is gone from the
// default too. Transitions handed out earlier are copies and keep their old settings.
void OxmTaskItemData::setDefaultTransition(const QMap<QString, QVariant> &transition)
{
    m_defaultTransition = transition;
}

// Also a copy, and empty until the host has set one. getRandTransition() does not look at this
// map.
QMap<QString, QVariant> OxmTaskItemData::getDefaultTransitionForVideoAudio()
{
    return m_defaultTransitionForVideoAudio;
}

// Replaces the whole map, as setDefaultTransition() does for the other default.
void OxmTaskItemData::setDefaultTransitionForVideoAudio(const QMap<QString, QVariant> &transition)
{
    m_defaultTransitionForVideoAudio = transition;
}

// The host's default settings with the transition of row n, counted round the table in either direction.
QMap<QString, QVariant> OxmTaskItemData::getRandTransition(int n)
{
    // Must not be 0, since the next line divides by it; the table's real rows see to that.
    const int count = g_transCount();
    // In C++ the remainder of a negative number is negative or zero, so the count is added and the
    // remainder taken again. With 71 rows, n = 75 gives 4, "Push, Down"; n = 71 gives 0, "Fade"; n
    // = -1 gives -1 + 71 = 70, the last row, "Squeeze(3), Down".
    const int row = (n % count + count) % count;
    // Starts from a copy, so the shared default keeps its own transition while its other settings
    // carry over. If the host has set no default, the result holds the transition alone.
    QMap<QString, QVariant> transition = m_defaultTransition;
    // Despite the key's name, the value is the display name and not the pattern file: row 0 stores
    // "Fade", and TransitionNameConversion later turns that into "Dissolve.pat". The insertion
    // replaces a transition that the default settings already name.
    transition.insert(Prop::TransPattern, QString::fromLatin1(g_transAll[row].displayName));
    return transition;
}
