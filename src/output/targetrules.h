#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The names of a task's output files, by value: whether a profile splits, the pattern of a picture sequence, the
// files the engine and the thumbnail stage write beside an output, and which names belong to a numbered output.
namespace OutputName {

// A split setting asks for parts when it is present and none of "default", "auto" and "ignore_me" (any case); a
// present empty setting splits without a limit.
bool splits(const QVariant &setting);

// The number of decimal digits of a count; 0 for 0.
int digitCount(qint64 count);

// The pictures the engine makes at that rate over that length, whole; a rate that no sequence can have (too large
// to count) gives 0, as an unreadable one does.
qint64 pictureCount(double framesPerSecond, qint64 lengthMs);

// The base name of a sequence of that many pictures: "%" made "_", then "_%0Nd" for N digits.
QString picturePattern(const QString &baseName, qint64 pictures);

// The suffixes (with their dot) of the files written beside an output of this suffix: the page of ".swf", the sound
// and picture streams of ".dpg" and, with thumbnails, the ".THM" picture.
QStringList companionSuffixes(const QString &suffix, bool thumbnails);

// The companion files of one output path.
QStringList companionFiles(const QString &path, bool thumbnails);

// The names of the numbered files of an output: a prefix, at least minDigits digits of a number not below first,
// then one of the suffixes.
struct NumberedFiles
{
    QString prefix;
    QStringList suffixes;
    int minDigits = 0;
    int first = 0;
    bool isEmpty() const { return suffixes.isEmpty(); }
};

// The parts of a split output file name (clip.mp4: clip-00.mp4, clip-01.mp4, ...), their companions included.
NumberedFiles splitParts(const QString &fileName, bool thumbnails);
// The pictures of a sequence file name (clip_%03d.jpg: clip_001.jpg, ...); empty without a pattern.
NumberedFiles pictureFiles(const QString &fileName);
// Whether a file name, compared without regard to case, is one of those files.
bool isNumbered(const NumberedFiles &files, const QString &fileName);

} // namespace OutputName
