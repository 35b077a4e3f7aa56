#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// The arithmetic of a task's picture: sizes, the standard H.263 frames, crop, pad and the turn of a crop area. Plain
// functions over values; the task item gathers the values and calls them.

// Sorts part sizes by area, smallest first; sizes of equal area are equivalent.
bool sizeLessThan(const QSize &a, const QSize &b);

namespace Geometry {

// A profile's size or aspect text that leaves the value to the source: "auto" or "ignore_me" in any case, or nothing.
bool leavesToSource(const QString &text);

// Truncates toward zero, adds 1 and clears the lowest bit: 1.9 and 2.5 give 2, 3.2 gives 4, 0.6 gives 0.
int even(double value);
int even(int value);
QSize even(QSize size);

// Each side goes up to the next multiple of 4: 642 x 362 gives 644 x 364.
QSize roundUpTo4(QSize size);

// The H.263 standard frame whose width + height lies nearest to that of the size; the smaller on a tie.
int h263Row(QSize size);
QSize h263Frame(int row);
QSize h263Snap(QSize size);
// The frame most parts snap to; the larger on a tie, the largest without parts.
QSize h263Vote(const QList<QSize> &parts);

// The part of middle area, the upper one of an even count; (0, 0) without parts.
QSize middleByArea(QList<QSize> parts);
// Joined pictures are at most 1024 wide; the height keeps the shape.
QSize limitJoinedPictures(QSize size);

// A 3D source whose views lie side by side (3) or stacked (8) gives each view half the frame; 5, 10 and 13 keep it.
// Nothing for any other layout.
std::optional<QSize> viewSizeOf3D(QSize frame, int sourceModel);

// The crop area of the "Crop" values (left, top, width, height; a side of 0 is the whole side) in a frame of the size,
// once the picture has turned by the quarter turns between the reference and the rotation. The engine fits a turned
// landscape picture into the same frame on black, centred: turned areas shrink by height / width. 0, 0, 0, 0 for a
// rotation that is no quarter turn and for a turn of a frame without width.
QRect turnCropArea(QRect crop, int rotation, int referenceRotation, QSize frame);
// The distance of an area (at, length) from the far edge of a frame side, which is its offset once the frame is
// turned by a half turn or mirrored; a length of 0 is the whole side. Not clamped.
int halfTurnOffset(int at, int length, int frameSide);

// How the source fits the output frame.
enum class ZoomMode : int {
    Letterbox = 0,    // the whole source is kept; the output is padded to the target aspect
    HalfCrop = 1,     // half of the aspect difference is padded, half cropped from the source
    CropFill = 2,     // the source is cropped to the target aspect; nothing is padded
    SourceAspect = 3, // neither crop nor pad; the target aspect is the source's
};

struct ZoomInput
{
    int mode = 0;
    QSize output;        // asked for by the profile; a side of 0 takes the stored side
    double aspect = 0.0; // the profile's aspect value; above 1.0 it is the target aspect
    QSize stored;        // the source's stored frame; empty when it has no picture
    QSize display;       // the same frame stretched to its display aspect
    QRect crop;          // the user's area, in display pixels
    bool cropApplied = false;
};

struct ZoomResult
{
    // Of the source, in stored pixels.
    int cropLeft = 0;
    int cropRight = 0;
    int cropTop = 0;
    int cropBottom = 0;
    QSize frame;  // the output frame, pads included
    QSize size;   // the picture within it
    int padH = 0; // black output pixels on the left and on the right
    int padV = 0; // on the top and on the bottom
    double targetAspect = 0.0;
    bool hasPicture = false;
};

ZoomResult zoom(const ZoomInput &input);

// For a 3D output whose views are stacked or side by side in a script (models 3, 5, 8, 10), the pads as letterbox
// lines of each view, taken out of the result; empty when there are none or the model has no such views.
QString takeLetterboxLines(ZoomResult &result, int destinationModel);

} // namespace Geometry
