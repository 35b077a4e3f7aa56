#pragma once

#include <QString>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QWidget>

#include <algorithm>

// The rules by which the task list's header sizes its columns, as plain arithmetic over widths in pixels.
namespace HeaderLayout {

// Room beside a title when the view sizes a column itself, and the least it leaves after the user sized one.
inline constexpr int FittedTitleRoom = 12;
inline constexpr int TitleRoom = 10;

// What a title needs beyond its text and the room that the rules below leave beside it: the styles here draw the
// sort arrow next to the title, with margins of their own.
inline int styleRoom(const QWidget *header, const QString &title, int textWidth)
{
    QStyleOptionHeader drawn;
    drawn.initFrom(header);
    drawn.text = title;
    drawn.sortIndicator = QStyleOptionHeader::SortUp;
    const int needed = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &drawn, {}, header).width();
    return std::max(0, needed - textWidth - TitleRoom);
}

// The width of a titled column. On a refit, and always for a column whose width follows the header, the hint or
// the title with room, whichever is wider; a hint of -1 means none. Otherwise the present width, widened to show
// the whole title.
constexpr int titledWidth(bool refit, bool followsHeader, int hint, int titleWidth, int current)
{
    if (refit || followsHeader)
        return std::max(hint, titleWidth + FittedTitleRoom);
    return std::max(current, titleWidth + TitleRoom);
}

// The name column takes the width that the other visible columns leave, and never less than its hint.
constexpr int nameWidth(int available, int others, int hint)
{
    return std::max(available - others, hint);
}

// Remembers the interface language that the columns were last fitted for.
class LanguageRecord
{
public:
    // True when the language differs from the one recorded, which it then becomes. The first language that it is
    // told of is only recorded: the columns were fitted for it when the view got its model.
    bool changedTo(const QString &language)
    {
        if (m_language.isEmpty()) {
            m_language = language;
            return false;
        }
        if (language == m_language)
            return false;
        m_language = language;
        return true;
    }

private:
    QString m_language;
};

} // namespace HeaderLayout
