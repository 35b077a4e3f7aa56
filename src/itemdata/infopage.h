#pragma once

#include <QLatin1StringView>
#include <QSize>
#include <QString>

#include <initializer_list>

// The information pages of task items: HTML body fragments that the information window shows beside a picture.
//
// A page is built from a label table and fixed row templates. Labels are ours (translated, never escaped); every
// value that comes from outside (names, paths, stream, camera and disc database texts) is escaped exactly once, when
// it enters its row. The place-holders of a template are filled in one pass, so a "%1" inside a value stays text.
//
//     InfoPage page;
//     page.add(INFO_TABLE_BEGIN);
//     for (const InfoLabel &row : myLabels)          // a static table with QT_TRANSLATE_NOOP labels
//         page.add(INFO_ROW_TWO_WIDE, {InfoPage::label(row), InfoPage::orMissing(valueOf(row))});
//     page.add(INFO_TABLE_END);
//     return page.html();
//
// A plain QString argument is a value and is escaped; wrap our own markup or a translated label in `InfoPage::label`
// or `InfoPage::Markup` to have it inserted as it is.

// What a row of a label table stands for; each page gives the kinds it uses their place on the page.
enum class InfoRowKind {
    Value,          // a label and its values
    TableBreak,     // closes the table and opens the next
    Section,        // the heading of a section
    OpeningSection, // the heading that opens the first table
    TrackSection,   // the heading repeated for each track of a kind
};

// What the information window asks of a page: both columns, both with the host's output values, or the source alone.
// Any other value is read as OwnOutput by the pages.
enum InfoPageKind : int {
    OwnOutput = 0,
    HostOutput = 1,
    SourceOnly = 2,
};

// One row of a label table. The label is an English source text in the context of `InfoPage::LabelContext`.
struct InfoLabel
{
    InfoRowKind kind;
    const char *label;
};

// The rows of a media file's page: the file rows, a break, the video, audio and subtitle sections, then an empty end
// row. The joined pictures' page shows the same rows up to the audio section.
inline constexpr int FilePageRowCount = 19;
extern const InfoLabel arrProptyFILE[FilePageRowCount + 1];

// Templates shared by the pages; %1, %2, %3 are filled in one pass.
inline constexpr QLatin1StringView INFO_TABLE_BEGIN{"<table border=0 cellspacing=10 width=100%>"};
inline constexpr QLatin1StringView INFO_HEAD_ROW_BEGIN{"<tr><td width=40%><b></b></td>"};
inline constexpr QLatin1StringView INFO_HEAD_ROW_CELLS{"<td width=30%><b>%1</b></td><td width=30%><b>%2</b></td></tr>"};
inline constexpr QLatin1StringView INFO_TABLE_BREAK{"</table><br/><hr>"};
inline constexpr QLatin1StringView INFO_ROW_THREE{
    "<tr><td width=40%>%1</td><td width=30% style=word-break:break-all>%2</td>"
    "<td width=30% style=word-break:break-all>%3</td></tr>"};
inline constexpr QLatin1StringView INFO_ROW_TWO_WIDE{
    "<tr><td width=40%>%1</td><td width=60% style=word-break:break-all>%2</td></tr>"};
inline constexpr QLatin1StringView INFO_ROW_TWO{
    "<tr><td width=40%>%1</td><td width=30% style=word-break:break-all>%2</td></tr>"};
inline constexpr QLatin1StringView INFO_SECTION_ROW{
    "<tr><td width=40%><b>%1#%2</b></td><td width=30%><b></b></td><td width=30%><b></b></td></tr>"};
inline constexpr QLatin1StringView INFO_FIRST_SECTION_ROW{
    "<tr><td width=40%><b>%1#1</b></td><td width=30%><b>%2</b></td><td width=30%><b>%3</b></td></tr>"};
inline constexpr QLatin1StringView INFO_TABLE_END{"</table>"};

inline constexpr QLatin1StringView DVD_TABLE_BEGIN{"<table border=0 cellspacing=10 width=80%>"};
inline constexpr QLatin1StringView DVD_TABLE_BREAK{"</table><br/><hr/>"};
inline constexpr QLatin1StringView DVD_COLUMN_HEAD_ROW{"<tr><td><b></b></td><td><b>%1</b></td><td><b>%2</b></td></tr>"};
inline constexpr QLatin1StringView DVD_SECTION_ROW_TWO{"<tr><td><b>%1</b></td><td><b>%2</b></td></tr>"};
inline constexpr QLatin1StringView DVD_SECTION_ROW_THREE{
    "<tr><td><b>%1</b></td><td><b>%2</b></td><td><b>%3</b></td></tr>"};
inline constexpr QLatin1StringView DVD_ROW_TWO{"<tr><td>%1</td><td>%2</td></tr>"};
inline constexpr QLatin1StringView DVD_ROW_THREE{"<tr><td>%1</td><td>%2</td><td>%3</td></tr>"};
inline constexpr QLatin1StringView DVD_AUDIO_SECTION_ROW_TWO{
    "<tr><td width=50%><b>%1#%2</b></td><td width=50%><b></b></td></tr>"};

class InfoPage
{
public:
    // Translation contexts: row labels, and the column headings and texts of the pages themselves.
    static constexpr const char *LabelContext = "OxmTaskItem";
    static constexpr const char *HeadingContext = "QObject";
    // The mark of a cell without a value.
    static constexpr QLatin1StringView Missing{"-"};

    // Text inserted as it is: our own markup or a translated label.
    struct Markup
    {
        QString text;
    };

    // One argument of a template: a value, escaped when it is inserted, or markup.
    class Piece
    {
    public:
        Piece(const QString &value) : m_text(value.toHtmlEscaped()) {}
        Piece(const char *value) : Piece(QString::fromUtf8(value)) {}
        Piece(const Markup &markup) : m_text(markup.text) {}
        const QString &html() const { return m_text; }

    private:
        QString m_text;
    };

    // Appends a template without place-holders.
    InfoPage &add(QLatin1StringView markup);
    // Fills %1 ... %9 of the template from the pieces in one pass; a place-holder without a piece stays as it is.
    InfoPage &add(QLatin1StringView rowTemplate, std::initializer_list<Piece> pieces);
    // Appends a value, escaped.
    InfoPage &addText(const QString &value);

    const QString &html() const { return m_html; }

    // A label of a table, translated in the labels' context.
    static Markup label(const char *sourceText);
    static Markup label(const InfoLabel &row) { return label(row.label); }
    static Markup heading(const char *sourceText);
    // The value, or the missing-value mark when it is empty.
    static QString orMissing(const QString &value) { return value.isEmpty() ? QString(Missing) : value; }

private:
    QString m_html;
};

// Value formats of the pages.
namespace InfoFormat {
// A byte count with the unit "B" and two decimals; "0B" for none.
QString size(qint64 bytes);
// Bits per second as whole kilobits, "%1k".
QString bitRate(qint64 bitsPerSecond);
// The same, empty where it would read "0k".
QString knownBitRate(qint64 bitsPerSecond);
// A length as "hh:mm:ss", truncated to the whole second.
QString duration(qint64 ms);
// A ratio as "%1:1" with two decimals.
QString aspect(double ratio);
// Width over height as an aspect; empty unless both are above 0.
QString aspect(qint64 width, qint64 height);
// The sides of a source picture as they are stored, joined by "x"; empty when neither is known.
QString sourceDimensions(const QString &width, const QString &height);
// A picture size as "%1x%2"; empty unless both sides are above 0.
QString dimensions(const QSize &size);
// The profile's aspect as the output shows it: "ignore_me" follows the output picture's sides.
QString outputAspect(const QString &profileAspect, const QSize &outputSize);
// A stored aspect ratio as the pages show it: a number in the aspect format, a text such as "16:9" unchanged, and
// without one the ratio of the picture's sides.
QString sourceAspect(const QString &stored, qint64 width, qint64 height);
// Reads a finite number from text; false, leaving the number, for any other text (also "nan" and "inf").
bool readNumber(const QString &text, double &number);
} // namespace InfoFormat

class OxmTaskItem;

// The page of a media file: its source properties beside what the conversion will produce. The headings come output
// first; the page shows the source column first. Page kind 2 shows the source alone, 1 takes the output's name,
// length and size from the host's profile values.
QString normalInfo(OxmTaskItem *item, int pageKind, const QString &outputHeading, const QString &sourceHeading);
// The page of a DVD title or chapter and of what is made from one, with the same arguments.
QString DVDSubNodeInfo(OxmTaskItem *item, int pageKind, const QString &outputHeading, const QString &sourceHeading);
