/*
 * Computes how a source picture fits an output frame, along with the size choices and crop turns
 * around that. The centre is zoom(): it settles the frame, the source area and the two aspects,
 * lets modeAmounts() turn the aspect difference into pads and crops, and has setCrops() bring the
 * crops back to stored pixels. takeLetterboxLines() runs on a finished zoom() result and changes
 * it, moving the pads into script text. The H.263 functions share one table ordered by size, and
 * their tie rules depend on that order. Nothing is kept between calls.
 */
#include "output/geometry.h"

#include "items/writelog.h"
#include "profiles/profilekeys.h"

#include <algorithm>
#include <array>
#include <cmath>

bool sizeLessThan(const QSize &a, const QSize &b)
{
    // Widened before multiplying, since 65536 x 65536 would overflow an int. The strict comparison
    // is what std::stable_sort needs.
    return qint64(a.width()) * a.height() < qint64(b.width()) * b.height();
}

namespace Geometry {

namespace {

// The five standard H.263 frames, smallest first.
constexpr std::array<QSize, 5> H263_Limit{{{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}}};

constexpr int JoinedPicturesWidth = 1024;

// 3D layouts of the two views in one frame, as the "3deffect_src_model" and "3deffect_dest_model" values name them.
namespace Layout3D {
constexpr int HalfSideBySide = 3; // each view squeezed to half the width
constexpr int SideBySide = 5;
constexpr int HalfStacked = 8; // each view squeezed to half the height
constexpr int Stacked = 10;
constexpr int WholeFrame = 13;
} // namespace Layout3D
// Target and source aspects closer than this are the same.
constexpr double SameAspect = 0.01;

int roundUpTo4(int side)
{
    // The remainder keeps the sign of the side, so -1 becomes 4, while -4 stays as it is.
    const int rest = side % 4;
    return rest == 0 ? side : side - rest + 4;
}

bool isQuarterTurn(int rotation)
{
    // 360 counts as a full turn; negative angles and those above 360 are refused.
    return rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270 || rotation == 360;
}

// Crop amounts of the output, by mode, in display pixels of the source; pads in output pixels.
struct ModeAmounts
{
    // Each amount is for one edge, so the picture loses twice the value.
    int padH = 0;
    int padV = 0;
    int cropH = 0;
    int cropV = 0;
};

// The pads are written for square output pixels; q, the target aspect over the frame's own shape, turns them into
// pixels of a frame shown at the target aspect.
ModeAmounts modeAmounts(ZoomMode mode, double t, double s, QSize out, QSizeF area)
{
    const double ow = out.width();
    const double oh = out.height();
    // A 720 x 576 frame shown at 16:9 has q = 1.778 / 1.25 = 1.422. For a 4:3 source, the
    // letterbox pad of 128 square pixels becomes 90 on each side, leaving 540 of 720, which is the
    // ratio s / t.
    const double q = t / (ow / oh);
    ModeAmounts a;
    switch (mode) {
    case ZoomMode::Letterbox:
        if (t > s)
            a.padH = even(oh * (t - s) * 0.5 / q);
        else
            a.padV = even(ow * (1 / t - 1 / s) * 0.5 * q);
        break;
    case ZoomMode::HalfCrop:
        if (t > s) {
            // The factor 0.25 is half of the 0.5 in the full modes: one half of the difference
            // goes to the crop, the other to the pad on the other axis.
            a.cropV = even(area.width() * (1 / s - 1 / t) * 0.25);
            a.padH = even(oh * (t - s) * 0.25 / q);
        } else {
            a.padV = even(ow * (1 / t - 1 / s) * 0.25 * q);
            a.cropH = even(area.height() * (s - t) * 0.25);
        }
        break;
    case ZoomMode::CropFill:
        // A 640 x 480 area for a 16:9 target loses 640 * (0.75 - 0.5625) * 0.5 = 60 rows at the
        // top and at the bottom, leaving 640 x 360.
        if (t > s)
            a.cropV = even(area.width() * (1 / s - 1 / t) * 0.5);
        else
            a.cropH = even(area.height() * (s - t) * 0.5);
        break;
    case ZoomMode::SourceAspect:
        break;
    }
    return a;
}

bool isKnownMode(int mode)
{
    // Relies on the modes being numbered without gaps; zoom() casts to ZoomMode only after this
    // check.
    return mode >= int(ZoomMode::Letterbox) && mode <= int(ZoomMode::SourceAspect);
}

// The final crops of the source: the area's margins and the mode's crops, in display pixels, brought back to the
// stored pixels of the side that the display aspect stretched.
void setCrops(ZoomResult &r, const ZoomInput &in, QRect area, const ModeAmounts &a)
{
    const QSize d = in.display;
    const QSize s = in.stored;
    qint64 left = a.cropH + area.x();
    // An area reaching past the display edge gives a margin of 0 here, not a negative one.
    qint64 right = std::max(0, d.width() - area.x() - area.width()) + a.cropH;
    qint64 top = a.cropV + area.y();
    qint64 bottom = std::max(0, d.height() - area.y() - area.height()) + a.cropV;
    // Only one axis is scaled back. With 720 stored and 1024 displayed columns, a left crop of 64
    // becomes 45, which even() raises to 46.
    if (d.width() != s.width()) {
        left = left * s.width() / d.width();
        right = right * s.width() / d.width();
    } else {
        top = top * s.height() / d.height();
        bottom = bottom * s.height() / d.height();
    }
    r.cropLeft = even(int(left));
    r.cropRight = even(int(right));
    r.cropTop = even(int(top));
    r.cropBottom = even(int(bottom));
}

} // namespace

bool leavesToSource(const QString &text)
{
    return text.isEmpty() || text.compare(Param::Auto, Qt::CaseInsensitive) == 0
           || text.compare(Param::IgnoreMe, Qt::CaseInsensitive) == 0;
}

int even(double value)
{
    return even(int(value));
}

int even(int value)
{
    return (value + 1) & ~1;
}

QSize even(QSize size)
{
    return {even(size.width()), even(size.height())};
}

QSize roundUpTo4(QSize size)
{
    return {roundUpTo4(size.width()), roundUpTo4(size.height())};
}

int h263Row(QSize size)
{
    const int sum = size.width() + size.height();
    const auto distance = [sum](QSize row) { return std::abs(row.width() + row.height() - sum); };
    // min_element keeps the first of equal distances, the smaller frame.
    return int(std::min_element(H263_Limit.cbegin(), H263_Limit.cend(),
                                [&](QSize a, QSize b) { return distance(a) < distance(b); })
               - H263_Limit.cbegin());
}

QSize h263Frame(int row)
{
    // at() throws for a row outside 0 to 4.
    return H263_Limit.at(std::size_t(row));
}

QSize h263Snap(QSize size)
{
    return h263Frame(h263Row(size));
}

QSize h263Vote(const QList<QSize> &parts)
{
    std::array<int, H263_Limit.size()> votes{};
    for (const QSize part : parts)
        ++votes.at(std::size_t(h263Row(part)));
    int winner = 0;
    for (int row = 1; row < int(votes.size()); ++row) {
        // The >= lets a later, larger frame take over on equal votes.
        if (votes.at(std::size_t(row)) >= votes.at(std::size_t(winner)))
            winner = row;
    }
    return parts.isEmpty() ? H263_Limit.back() : h263Frame(winner);
}

QSize middleByArea(QList<QSize> parts)
{
    if (parts.isEmpty())
        return {0, 0};
    // Sorts the function's own copy, so the caller's list keeps its order.
    std::stable_sort(parts.begin(), parts.end(), sizeLessThan);
    return parts.at(parts.size() / 2);
}

QSize limitJoinedPictures(QSize size)
{
    // The height test also guards the division below. 2048 x 1024 has shape 2 and becomes 1024 x
    // 512.
    if (size.width() <= JoinedPicturesWidth || size.height() <= 0)
        return size;
    const double shape = double(size.width()) / double(size.height());
    return {JoinedPicturesWidth, int(double(JoinedPicturesWidth) / shape)};
}

std::optional<QSize> viewSizeOf3D(QSize frame, int sourceModel)
{
    switch (sourceModel) {
    case Layout3D::HalfSideBySide:
        return QSize(frame.width() / 2, frame.height());
    case Layout3D::HalfStacked:
        return QSize(frame.width(), frame.height() / 2);
    case Layout3D::SideBySide:
    case Layout3D::Stacked:
    case Layout3D::WholeFrame:
        return frame;
    default:
        return std::nullopt;
    }
}

QRect turnCropArea(QRect crop, int rotation, int referenceRotation, QSize frame)
{
    if (!isQuarterTurn(rotation))
        return {0, 0, 0, 0};
    const int w = frame.width();
    const int h = frame.height();
    const int l = crop.x();
    const int t = crop.y();
    const int cw = crop.width() == 0 ? w : crop.width();
    const int ch = crop.height() == 0 ? h : crop.height();
    // Brings a negative difference into 0 to 359: rotation 0 against reference 90 gives 270.
    const int turn = ((rotation - referenceRotation) % 360 + 360) % 360;
    if (turn == 0)
        return {l, t, cw, ch};
    if (turn == 180)
        return {std::max(0, w - l - cw), std::max(0, h - t - ch), cw, ch};
    if (w == 0)
        return {0, 0, 0, 0};
    // In a 1280 x 720 frame r is 0.5625, so the turned picture is 405 wide and starts at column
    // 437. An uncropped picture at turn 90 gives 437, 0, 405, 720.
    const double r = double(h) / double(w);
    const int off = (w - int(h * r)) / 2;
    const int width = int(ch * r);
    const int height = int(cw * r);
    // At 90 the crop's top edge becomes its left and its left edge the bottom; at 270 the top
    // becomes the right and the left the top.
    if (turn == 90)
        return {std::max(0, int(off + t * r)), std::max(0, int(h - (cw + l) * r)), width, height};
    return {std::max(0, int(off + (h - t - ch) * r)), std::max(0, int(l * r)), width, height};
}

int halfTurnOffset(int at, int length, int frameSide)
{
    return frameSide - at - (length == 0 ? frameSide : length);
}

ZoomResult zoom(const ZoomInput &in)
{
    ZoomResult r;
    r.hasPicture = !in.stored.isEmpty() && !in.display.isEmpty();
    if (!r.hasPicture) {
        // Crops and pads stay 0 here, and the aspect is divided out only when both output sides
        // are positive.
        r.frame = r.size = even(in.output);
        if (in.output.width() <= 0 || in.output.height() <= 0) {
            OXM_LOG_POINT();
            r.targetAspect = in.aspect;
        } else {
            r.targetAspect = double(r.size.width()) / double(r.size.height());
        }
        return r;
    }

    // One missing output side is enough to take both sides from the stored frame.
    r.frame = even(in.output.isEmpty() ? in.stored : in.output);
    // Without a usable area of the user's, the whole picture is the area, so that one rule gives the crops.
    const bool usable = in.cropApplied && in.crop.width() > 0 && in.crop.height() > 0;
    const QRect area = usable ? in.crop : QRect(QPoint(0, 0), in.display);
    double s = double(area.width()) / double(area.height());
    double t = double(r.frame.width()) / double(r.frame.height());
    if (in.mode == int(ZoomMode::SourceAspect))
        t = s;
    else if (in.aspect > 1.0)
        t = in.aspect;
    // Equal aspects make every pad and crop 0: an aspect value of 1.78 against a 1280 x 720 area
    // adds no thin bars.
    if (std::abs(t - s) < SameAspect)
        s = t;

    ModeAmounts amounts;
    // An unknown mode leaves the amounts at 0, so the picture fills the whole frame.
    if (isKnownMode(in.mode))
        amounts = modeAmounts(ZoomMode(in.mode), t, s, r.frame, QSizeF(area.size()));
    else
        OXM_LOG_POINT();
    r.padH = amounts.padH;
    r.padV = amounts.padV;
    r.size = {r.frame.width() - 2 * r.padH, r.frame.height() - 2 * r.padV};
    r.targetAspect = t;
    setCrops(r, in, area, amounts);
    return r;
}

QString takeLetterboxLines(ZoomResult &result, int destinationModel)
{
    const bool sideBySide = destinationModel == Layout3D::HalfSideBySide || destinationModel == Layout3D::SideBySide;
    const bool stacked = destinationModel == Layout3D::HalfStacked || destinationModel == Layout3D::Stacked;
    if (!sideBySide && !stacked)
        return {};
    QString lines;
    int pad = 0;
    // zoom() sets at most one of the two pads, so a single branch takes all there is.
    if (result.padH > 0) {
        pad = result.padH;
        lines = sideBySide
                    ? QStringLiteral("\nleft = left.letterbox(0, 0, %1, %2)\n right= right.letterbox(0, 0, %1, %2)")
                    : QStringLiteral("\ntop = top.letterbox(0, 0, %1, %2)\n bottom= bottom.letterbox(0, 0, %1, %2)");
        result.padH = 0;
    } else if (result.padV > 0) {
        pad = result.padV;
        lines = sideBySide ? QStringLiteral("\nleft = left.letterbox( %1, %2)\n right= right.letterbox( %1, %2)")
                           : QStringLiteral("\ntop = top.letterbox(%1, %2)\n bottom= bottom.letterbox( %1, %2)");
        result.padV = 0;
    } else {
        return {};
    }
    // With the pad now drawn by the script lines, the picture must count as the full frame, or the
    // bars would be applied twice.
    result.size = result.frame;
    return lines.arg(QString::number(pad), QString::number(pad));
}

} // namespace Geometry
