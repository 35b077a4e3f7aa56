#pragma once

#include "player/previewcellinfo.h"

#include "media/timeline.h"
#include "scripts/scriptgenerator.h"

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

#include <optional>

class OxEffectModel;

// How the preview widget turns what it is given (a record, the DVD options, the subtitle style) into a timeline for
// its frame server. Free functions over values: nothing here plays or reads the task list.
namespace Player {

// The record's kind: a script ("avs" or empty), a still picture, a disc title.
bool isScript(const PreviewCellInfo &cell);
bool isPicture(const PreviewCellInfo &cell);
bool isDisc(const PreviewCellInfo &cell);

// The DVD options text, "dvd info,enable,1", an optional empty field, then name,value pairs, as reader options by
// name. Anything before the pairs, and a name without a value, is left out.
QMap<QString, QString> discOptionsOf(const QString &params);

// The steps that show a picture of that EXIF orientation (1 to 8) upright; none for 1 or an unknown value.
QList<Media::PictureStep> orientationSteps(int orientation);

// The burnt-in subtitle of a styled record: none unless the record names an embedded subtitle of a source that is
// not a disc. With keepSourceStyle the subtitle keeps the style the source gives it.
std::optional<Media::BurntSubtitle>
burntSubtitleOf(const PreviewCellInfo &cell, const std::optional<PreviewCellSubtitleInfo> &style, bool keepSourceStyle);

// One segment of a record that is not a script: where, from when and for how long, which sound track, which
// display ratio; a disc title takes the options, a picture its orientation.
Media::Segment segmentOf(const PreviewCellInfo &cell, const QMap<QString, QString> &discOptions);

// The record as a timeline: a script is read, anything else is one segment in its own format. Null with the reason
// when the script cannot be read.
std::optional<Media::Timeline> timelineOf(const PreviewCellInfo &cell, const QMap<QString, QString> &discOptions,
                                          QString *error);

// What a file's headers say of its picture.
struct PictureFacts
{
    bool read = false;      // the headers could be read
    bool soundOnly = false; // read, and no stream of pictures among them
    QSize stored;           // the first picture stream's stored size; empty when unknown
};

// Reads the file's headers, which can take seconds on a slow or sleeping disk: it runs where decoding runs.
PictureFacts pictureFactsOf(const QString &path);

// Makes a segment of sound alone of each video segment whose source has no picture: CD and CUE tracks, and files
// whose streams are all sound. Reads the files' headers, so it runs where decoding runs.
void markSoundOnlySegments(Media::Timeline &timeline);

// The records one after another, cut to cut, in the first one's format.
Media::Timeline sequenceOf(const QList<PreviewCellInfo> &cells);

// The output's frame: a destination size other than 0 by 0 sizes the output, and every segment fits it by the zoom.
void fitToOutput(Media::Timeline &timeline, QSize destSize, int zoom);

// The source record of the one-source script that applies a model to a record in output preview. The turns and
// mirrors are the model's, as the script generator reads them from the record; display is the source's picture
// size as a person sees it (empty when unknown, which leaves the crop out); soundOnly: the source has no picture.
MediaInfo outputSourceOf(const PreviewCellInfo &cell, const QMap<QString, QString> &discOptions,
                         const OxEffectModel &model, QSize display, bool soundOnly);

} // namespace Player
