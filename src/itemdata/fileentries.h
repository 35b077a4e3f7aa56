#pragma once

#include <QMap>
#include <QSize>
#include <QString>
#include <QVariant>

// The effect entries of a subtitle or audio file that the user adds to the selected tasks, and the filters of the
// dialogs that choose them. Free of tasks and models, for table tests. Defined in handler/fileentries.cpp.
namespace FileEntry {

// Qt's dialog reads the patterns of a filter separated by blanks; "*" stands for any file.
QString subtitleFilter();
QString audioFilter();

// "srt" for a name ending in ".srt" in any letter case, "ass" for every other name.
QString subtitleCodec(const QString &path);

// The reader's substitute path, decoded as UTF-8; empty for none.
QString substitutePath(const char *readerText);

// The library's subtitle defaults that a new entry follows; an invalid value stands for a default it lacks.
struct SubtitleDefaults
{
    QVariant fontSizeFactor;
    QVariant vposFactor;
    QVariant fontSize;
    QVariant saveAsStream;

    static SubtitleDefaults library();
};

// Font size and line of a subtitle drawn into a picture of that height, and whether it is kept as a stream, as the
// defaults have them.
void placeDrawnSubtitle(QMap<QString, QVariant> &entry, int height,
                        const SubtitleDefaults &defaults = SubtitleDefaults::library());

// The entry of a subtitle file for a task whose picture is of that size: its url is the substitute path when there
// is one (then "sub_temp_file" is true), sizes and positions follow the picture and the subtitle defaults, and it
// is unchecked. No font name: readers fall back on the default font.
QMap<QString, QVariant> subtitle(const QString &chosenPath, const QString &substitute, QSize picture,
                                 const SubtitleDefaults &defaults = SubtitleDefaults::library());

// The entry of an audio file from its audio information: "trackid" is "-1" (the file is an input of its own, not a
// stream of the source); a property the information lacks reads "-". "_checkstate" is written per task.
QMap<QString, QVariant> audio(const QString &chosenPath, const QMap<QString, QString> &info);

} // namespace FileEntry
