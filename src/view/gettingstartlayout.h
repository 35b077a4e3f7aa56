#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// The rules of the getting-started picture, apart from the object that shows it: where its picture and buttons come
// from, where it sits on the view and which button a position hits.
namespace GettingStart {

// What the product configuration and the current skin say about the picture.
struct Settings
{
    QString oemPicture;        // file name inside the vendor folder; empty: no vendor picture
    QString oemPositions;      // integers separated by commas or single spaces
    QString oemFolder;         // without a trailing "/"
    QString skinPicture;       // the skin's picture file, used without a vendor picture
    QString languageName;      // the interface language
    QString languagePositions; // the skin's positions for that language
    QString skinPositions;     // the skin's positions for every other language
};

struct Choice
{
    QString pictureFile;
    QString positions; // integers separated by commas
};

// The vendor's picture when one is configured, else the skin's: for a language with positions of its own, the
// picture named after that language (start.png becomes start_de.png).
Choice choose(const Settings &settings);

// The file with the suffix put before its extension; nothing when the file name has no extension.
std::optional<QString> withSuffix(const QString &file, const QString &suffix);

// Button rectangles read four integers at a time (x, y, width, height; a piece that is no number counts as 0);
// nothing when the pieces do not come in fours.
std::optional<QList<QRect>> buttonRects(const QString &positions);

// Centred across the view; 20 pixels below its top when the view is at least 42 pixels taller than the picture,
// else centred vertically too.
QPoint topLeft(QSize view, QSize picture);

// The number of the first button around pos, or -1. A button reaches one pixel past its right and bottom edges
// when its width or height is even.
int hitButton(const QList<QRect> &buttons, QPoint pos);

} // namespace GettingStart
