#pragma once

#include <QMetaType>
#include <QSet>
#include <QString>
#include <QVariant>

// The two records with which a caller describes what the preview widget is to show: the clip, and the style of the
// subtitle drawn over it. Plain values, copied whole; every field starts at a definite value, so that a record copied
// before it is filled carries no garbage.

// One clip to play. fileName and scheme say what it is:
//   "file", "bdfile", "dvd", "dvdiso" (and any other scheme) a source; a DVD comes without its "?pgc=N", which the
//                                      widget's DVD options carry, and an image as "DVDISO://" + path
//   "picture"                          a still picture, extraData holding its orientation (an int)
//   "avs", or empty                    a frame-serving script; "avs" while some of its sources are still indexed
// Times are milliseconds; an end of -1 is the end of the source.
struct PreviewCellInfo
{
    QString fileName;
    QString scheme;
    qint64 startTime = 0;
    qint64 endTime = 0;
    qint64 duration = -1;
    bool modeFlag = false;
    double aspectRatio = 0.0; // display width over height; 0: the source's own
    QVariant extraData;
    QSet<QString> nameSet;
    int audioStreamId = -1;    // the embedded track, from 0; -1 the default track or an added file, -2 silent
    int subtitleStreamId = -1; // the embedded subtitle, from 0; -1 none
    int reserved1 = -1;
    int reserved2 = -1;
    int reserved3 = 0;
    int reserved4 = 0;
    int audioEditOff = 0; // 1: the task's audio edits are switched off

    friend bool operator==(const PreviewCellInfo &, const PreviewCellInfo &) = default;
};

// How the subtitle of the next clip is drawn. Colours are red + green * 256 + blue * 65536.
struct PreviewCellSubtitleInfo
{
    enum FontStyle : int { Regular = 0, Italic = 1, Bold = 2, BoldItalic = 3 };

    int streamId = 0;
    int fontColor = 0;
    int frameColor = 0;
    int frameSize = 0;
    int fontSize = 0;
    int vPosition = 0;
    int transparency = 0;
    int lineMargin = 0;
    int fontStyle = Regular;
    int useCustomStyle = 0;
    int sourcePreview = 0; // 1: the subtitle is shown as the source has it, not as the output will
    QString fontName = QStringLiteral("Arial");

    friend bool operator==(const PreviewCellSubtitleInfo &, const PreviewCellSubtitleInfo &) = default;
};

Q_DECLARE_METATYPE(PreviewCellInfo)
Q_DECLARE_METATYPE(PreviewCellSubtitleInfo)
