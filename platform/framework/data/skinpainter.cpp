// Draws the pictures of the default skin and of the default vendor configuration. Run at build time:
//   oxmskinpainter <skin folder> <vendor folder> <stamp file>

#include "gifwriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace {

// Picks outline and size together: a Badge is an ellipse, a Tile or Card a rounded rectangle, and
// sizeOf() gives a Card 120 x 90 pixels while the other two get 24 x 24.
enum class Shape { Tile, Badge, Card };

// A glyph is drawn white in a box of 100 x 100 units; background is the colour it stands on.
using Glyph = void (*)(QPainter &p, QColor background);

// One row of work for draw(). The glyph is a plain function pointer, so the same drawing can serve
// several files that differ only in shape or colour.
struct Picture
{
    // Relative to the skin folder. Only main() reads it; draw() does not, so a picture that is
    // never saved under its own name may leave it empty.
    const char *file;
    Shape shape;
    QRgb colour;
    Glyph glyph;
};

// The values are 0xAARRGGBB and are read with QColor::fromRgba(), which keeps the alpha. A colour
// written without the leading ff would come out fully transparent.
constexpr QRgb Video = 0xff2f6fd6, Audio = 0xff8a4fd8, Dvd = 0xffe0702a, Cd = 0xff16a0a0, Photo = 0xff2e9d55,
               Joined = 0xff4a56c8, Cut = 0xffd5457a, Profile = 0xff5b6b80, FolderColour = 0xffd9a227,
               Unknown = 0xff8a8f98, Effect = 0xffe8a317, Done = 0xff2e9d55, Failed = 0xffd33a3a, Aborted = 0xffe0702a,
               Idle = 0xff8a8f98, InfoColour = 0xff2f6fd6;

constexpr int IconSize = 24;
constexpr QSize LargeSize{120, 90};

const QColor Ink(Qt::white);

// The round cap matters beyond looks: it reaches half the width past each end of a line, and it
// turns a single point into a round dot, which list() relies on.
QPen stroke(qreal width)
{
    return QPen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Paints the hole over the white disc instead of cutting it out, so the caller has to pass the
// colour the disc stands on. All sizes follow from the width of the box: at 72 units the hole has
// a radius of about 10.
void drawDisc(QPainter &p, QRectF box, QColor hole)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(box);
    p.setBrush(hole);
    const qreal r = box.width() * 0.14;
    p.drawEllipse(box.center(), r, r);
    p.setPen(QPen(hole, box.width() * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF shine = box.adjusted(box.width() * 0.2, box.width() * 0.2, -box.width() * 0.2, -box.width() * 0.2);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. This
    // arc starts at 100 degrees and spans 60, so the shine lies at the upper left.
    p.drawArc(shine, 100 * 16, 60 * 16);
}

// Builds the note from the centre of its head, with every offset multiplied by scale. With the
// head at (40, 74) and scale 1, the stem runs from (50, 71) up to (50, 19) and the flag ends at
// (72, 53).
void drawNote(QPainter &p, QPointF head, qreal scale)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // The tilt is meant for the head alone. Without save() and restore() the stem and flag below
    // would be moved and turned as well.
    p.save();
    p.translate(head);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 13 * scale, 10 * scale);
    p.restore();
    p.setPen(stroke(7 * scale));
    const QPointF stemFoot = head + QPointF(10 * scale, -3 * scale);
    const QPointF stemTop = stemFoot - QPointF(0, 52 * scale);
    p.drawLine(stemFoot, stemTop);
    QPainterPath flag(stemTop);
    flag.cubicTo(stemTop + QPointF(4, 14) * scale, stemTop + QPointF(26, 14) * scale,
                 stemTop + QPointF(22, 34) * scale);
    p.setBrush(Qt::NoBrush);
    p.drawPath(flag);
}

// The pen is centred on the edge of r, so the frame reaches half its width beyond the rectangle on
// each side. Callers have to leave that room inside the 100-unit box.
void drawFrame(QPainter &p, QRectF r, qreal width)
{
    p.setPen(stroke(width));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, width, width);
}

// The holes are cut from the strip alone, so that the tile shows through them rather than what lies behind the
// picture: at list size an empty middle would read as a check box.
void drawFilm(QPainter &p, QRectF r)
{
    QPainterPath strip;
    strip.addRoundedRect(r, 6, 6);
    QPainterPath holes;
    // The strip is nine holes high, which makes the column come out even. The step below is 7 /
    // 3.5 = 2 holes, so holes and gaps are equally tall, and the fourth ends 8 holes down, level
    // with the lower edge of the window.
    const qreal hole = r.height() / 9;
    for (int i = 0; i < 4; ++i) {
        const qreal y = r.top() + hole + i * (r.height() - 2 * hole) / 3.5;
        holes.addRect(QRectF(r.left() + hole * 0.6, y, hole, hole));
        holes.addRect(QRectF(r.right() - hole * 1.6, y, hole, hole));
    }
    // The side holes span 0.6 to 1.6 hole widths from the edge and the window starts at 2.4, which
    // leaves a bar between them. In a strip 72 x 64 a hole is 7.1 units and the window about 38
    // wide; a strip much narrower than it is high would have no window left.
    const QRectF window(r.left() + hole * 2.4, r.top() + hole, r.width() - hole * 4.8, r.height() - 2 * hole);
    holes.addRect(window);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawPath(strip.subtracted(holes));
    // A play mark in the window says what the strip holds.
    const qreal side = window.width() * 0.45;
    const QPointF c = window.center();
    p.drawPolygon(QPolygonF{c + QPointF(-side * 0.4, -side * 0.5), c + QPointF(-side * 0.4, side * 0.5),
                            c + QPointF(side * 0.5, 0)});
}

void drawLandscape(QPainter &p, QRectF r)
{
    drawFrame(p, r, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(r.left() + r.width() * 0.7, r.top() + r.height() * 0.32), r.width() * 0.09, r.width() * 0.09);
    // The foot of the hills is inset by 4 units, just past the inner edge of the frame, whose
    // stroke of 7 reaches 3.5 units inwards.
    QPainterPath hills(QPointF(r.left() + 4, r.bottom() - 4));
    hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.45);
    hills.lineTo(r.left() + r.width() * 0.6, r.bottom() - r.height() * 0.3);
    hills.lineTo(r.left() + r.width() * 0.75, r.bottom() - r.height() * 0.45);
    hills.lineTo(r.right() - 4, r.bottom() - 4);
    hills.closeSubpath();
    p.drawPath(hills);
}

// Spaces three tracks at 0.2, 0.5 and 0.8 of the height. Stroke and knob size are fixed and do not
// shrink with r, so in a smaller box only the differing knob positions keep neighbouring knobs
// apart.
void drawSliders(QPainter &p, QRectF r)
{
    p.setPen(stroke(7));
    const qreal knobs[] = {0.3, 0.7, 0.45};
    for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + r.height() * (0.2 + 0.3 * i);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setBrush(Ink);
        p.drawEllipse(QPointF(r.left() + r.width() * knobs[i], y), 8, 8);
    }
}

void drawStar(QPainter &p, QPointF centre, qreal radius, bool filled)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart. Subtracting a quarter turn puts the first one straight
        // up, because y grows downwards; even corners lie on the full radius, odd ones at 45
        // percent of it.
        const qreal angle = M_PI / 5 * i - M_PI / 2;
        const qreal reach = i % 2 ? radius * 0.45 : radius;
        star << centre + QPointF(std::cos(angle), std::sin(angle)) * reach;
    }
    p.setPen(stroke(filled ? 2 : 7));
    // A default QBrush paints nothing, so the outlined star shows the tile inside it.
    p.setBrush(filled ? QBrush(Ink) : QBrush());
    p.drawPolygon(star);
}

// A small second sign at the lower right of a disc: a circle cut out of it, on which the sign stands.
void drawCornerBadge(QPainter &p, QColor background)
{
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawEllipse(QPointF(74, 74), 24, 24);
    // Leaves no pen and a white brush behind, so that discTitle() and discChapter() can draw their
    // polygon straight away. The sign has to stay within 24 units of (74, 74).
    p.setBrush(Ink);
}

// A bar with a dot, standing on the dot (info) or hanging above it (exclamation).
void drawBarAndDot(QPainter &p, qreal barTop, qreal barBottom, qreal dotY)
{
    // The round caps add 6.5 units to both ends of the bar. For info() the bar from 46 to 74
    // covers 39.5 to 80.5 and the dot at 28 ends at 36, which leaves a gap of 3.5; exclamation()
    // has the same gap.
    p.setPen(stroke(13));
    p.drawLine(QPointF(50, barTop), QPointF(50, barBottom));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(50, dotY), 8, 8);
}

// The glyphs of the skin, one each.
namespace Glyphs {

void film(QPainter &p, QColor)
{
    drawFilm(p, QRectF(14, 18, 72, 64));
}

void note(QPainter &p, QColor)
{
    drawNote(p, QPointF(40, 74), 1.0);
}

void disc(QPainter &p, QColor background)
{
    drawDisc(p, QRectF(14, 14, 72, 72), background);
}

void discTitle(QPainter &p, QColor background)
{
    drawDisc(p, QRectF(8, 8, 66, 66), background);
    drawCornerBadge(p, background);
    p.drawPolygon(QPolygonF{QPointF(66, 62), QPointF(66, 86), QPointF(87, 74)});
}

void discChapter(QPainter &p, QColor background)
{
    drawDisc(p, QRectF(8, 8, 66, 66), background);
    drawCornerBadge(p, background);
    // A ribbon: the fourth point, at (74, 81), lies above the two lower corners and cuts the
    // notch.
    p.drawPolygon(QPolygonF{QPointF(64, 60), QPointF(84, 60), QPointF(84, 90), QPointF(74, 81), QPointF(64, 90)});
}

void cdTrack(QPainter &p, QColor background)
{
    drawDisc(p, QRectF(8, 8, 66, 66), background);
    drawCornerBadge(p, background);
    // drawNote() sets its own pen and brush, so nothing left over from the badge matters here. At
    // scale 0.45 the stem ends near y = 59, still inside the badge, which starts at 50.
    drawNote(p, QPointF(70, 84), 0.45);
}

void picture(QPainter &p, QColor)
{
    drawLandscape(p, QRectF(14, 20, 72, 60));
}

void pictures(QPainter &p, QColor)
{
    drawFrame(p, QRectF(30, 12, 58, 46), 6);
    drawLandscape(p, QRectF(12, 38, 62, 50));
}

void join(QPainter &p, QColor)
{
    // Two strips of 40 units with a gap of 4 between them, together centred in the box.
    drawFilm(p, QRectF(8, 28, 40, 44));
    drawFilm(p, QRectF(52, 28, 40, 44));
}

void clip(QPainter &p, QColor)
{
    p.setPen(stroke(8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(30, 72), 12, 12);
    p.drawEllipse(QPointF(70, 72), 12, 12);
    p.drawLine(QPointF(38, 62), QPointF(72, 16));
    p.drawLine(QPointF(62, 62), QPointF(28, 16));
}

void segment(QPainter &p, QColor)
{
    p.setPen(stroke(7));
    p.drawLine(QPointF(10, 50), QPointF(90, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(30, 34, 40, 32), 6, 6);
}

void sliders(QPainter &p, QColor)
{
    drawSliders(p, QRectF(18, 18, 64, 64));
}

void slidersStack(QPainter &p, QColor)
{
    drawFrame(p, QRectF(10, 10, 80, 80), 6);
    drawSliders(p, QRectF(24, 24, 52, 52));
}

void folder(QPainter &p, QColor)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawPolygon(QPolygonF{QPointF(12, 26), QPointF(40, 26), QPointF(48, 34), QPointF(88, 34), QPointF(88, 80),
                            QPointF(12, 80)});
}

void question(QPainter &p, QColor)
{
    p.setPen(stroke(13));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook(QPointF(32, 36));
    hook.cubicTo(32, 12, 70, 10, 70, 34);
    hook.cubicTo(70, 50, 50, 50, 50, 64);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(50, 84), 8, 8);
}

void star(QPainter &p, QColor)
{
    // The centre lies at 53 rather than 50 because a star reaches less far down than up: with
    // radius 40 it spans from 13 to about 85, nearly the middle of the box.
    drawStar(p, QPointF(50, 53), 40, true);
}

void starOutline(QPainter &p, QColor)
{
    drawStar(p, QPointF(50, 53), 36, false);
}

void list(QPainter &p, QColor)
{
    p.setPen(stroke(8));
    for (int y : {28, 50, 72}) {
        // With the round cap of stroke(8) the point becomes a bullet 8 units across.
        p.drawPoint(QPointF(22, y));
        p.drawLine(QPointF(36, y), QPointF(80, y));
    }
}

// Two-coloured glasses.
void threeD(QPainter &p, QColor)
{
    p.setPen(stroke(6));
    // This QColor constructor ignores the alpha byte and makes the colour opaque, so six digits
    // are enough here, unlike with fromRgba().
    p.setBrush(QColor(0xff5a5a));
    p.drawRoundedRect(QRectF(10, 36, 36, 28), 8, 8);
    p.setBrush(QColor(0x4fc3f7));
    p.drawRoundedRect(QRectF(54, 36, 36, 28), 8, 8);
    p.drawLine(QPointF(46, 44), QPointF(54, 44));
}

void check(QPainter &p, QColor)
{
    p.setPen(stroke(13));
    p.drawPolyline(QPolygonF{QPointF(27, 52), QPointF(44, 68), QPointF(73, 35)});
}

void cross(QPainter &p, QColor)
{
    p.setPen(stroke(13));
    p.drawLine(QPointF(33, 33), QPointF(67, 67));
    p.drawLine(QPointF(67, 33), QPointF(33, 67));
}

void stop(QPainter &p, QColor)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(33, 33, 34, 34), 5, 5);
}

void info(QPainter &p, QColor)
{
    drawBarAndDot(p, 46, 74, 28);
}

void exclamation(QPainter &p, QColor)
{
    drawBarAndDot(p, 26, 56, 74);
}

void clock(QPainter &p, QColor)
{
    p.setPen(stroke(9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 28, 28);
    p.drawPolyline(QPolygonF{QPointF(50, 32), QPointF(50, 52), QPointF(64, 60)});
}

} // namespace Glyphs

// main() draws and saves every row, so a new row is all that a further picture needs. Colour
// carries meaning along with the glyph: the same disc stands for a DVD on Dvd and for an audio CD
// on Cd.
constexpr Picture Pictures[] = {
    {"task_type_header.png", Shape::Tile, Profile, Glyphs::list},
    {"task_effect_header.png", Shape::Tile, Effect, Glyphs::starOutline},
    {"task_effect_on.png", Shape::Tile, Effect, Glyphs::star},
    {"media_video.png", Shape::Tile, Video, Glyphs::film},
    {"media_audio.png", Shape::Tile, Audio, Glyphs::note},
    {"media_dvd_video.png", Shape::Tile, Dvd, Glyphs::disc},
    {"media_dvd_video_title.png", Shape::Tile, Dvd, Glyphs::discTitle},
    {"media_dvd_video_chapter.png", Shape::Tile, Dvd, Glyphs::discChapter},
    {"media_audio_cd.png", Shape::Tile, Cd, Glyphs::disc},
    {"media_audio_cd_track.png", Shape::Tile, Cd, Glyphs::cdTrack},
    {"media_unkown.png", Shape::Tile, Unknown, Glyphs::question},
    {"media_segment.png", Shape::Tile, Cut, Glyphs::segment},
    {"media_joint.png", Shape::Tile, Joined, Glyphs::join},
    {"media_clip.png", Shape::Tile, Cut, Glyphs::clip},
    {"media_joint_image.png", Shape::Tile, Photo, Glyphs::pictures},
    {"media_image.png", Shape::Tile, Photo, Glyphs::picture},
    {"media_profile.png", Shape::Tile, Profile, Glyphs::sliders},
    {"media_profiles.png", Shape::Tile, Profile, Glyphs::slidersStack},
    {"media_folder.png", Shape::Tile, FolderColour, Glyphs::folder},
    {"media_3d.png", Shape::Tile, Effect, Glyphs::threeD},

    {"status_idle.png", Shape::Badge, Idle, Glyphs::clock},
    {"status_done.png", Shape::Badge, Done, Glyphs::check},
    {"status_failed.png", Shape::Badge, Failed, Glyphs::cross},
    {"status_abort.png", Shape::Badge, Aborted, Glyphs::stop},
    {"status_info.png", Shape::Badge, InfoColour, Glyphs::info},
    {"status_info_done.png", Shape::Badge, Done, Glyphs::info},
    {"status_info_failed.png", Shape::Badge, Failed, Glyphs::exclamation},

    {"large_mitdvddisc.png", Shape::Card, Dvd, Glyphs::disc},
    {"large_mitdvdifo.png", Shape::Card, Dvd, Glyphs::folder},
    {"large_mittitle.png", Shape::Card, Dvd, Glyphs::discTitle},
    {"large_mitchapter.png", Shape::Card, Dvd, Glyphs::discChapter},
    {"large_mitaudiocd.png", Shape::Card, Cd, Glyphs::disc},
    {"large_mitcdtrack.png", Shape::Card, Cd, Glyphs::cdTrack},
    {"large_mitaudiocue.png", Shape::Card, Cd, Glyphs::list},
    {"large_mitaudio.png", Shape::Card, Audio, Glyphs::note},
    {"large_media_joint_video.png", Shape::Card, Joined, Glyphs::join},
    {"large_media_joint_image.png", Shape::Card, Photo, Glyphs::pictures},
    {"large_unknown.png", Shape::Card, Unknown, Glyphs::question},
};

// The gradient runs from the top to the bottom of r in the painter's coordinates, so the shape has
// to be painted under the same transform in which r was measured. Callers therefore fill their
// background before they translate and scale for the glyph.
QLinearGradient fill(QColor colour, QRectF r)
{
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, colour.lighter(118));
    gradient.setColorAt(1, colour.darker(112));
    return gradient;
}

// A new QImage has undefined pixels. Without the fill, whatever the drawing leaves uncovered, such
// as the corners round a badge, would show random content.
QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QSize sizeOf(Shape shape)
{
    return shape == Shape::Card ? LargeSize : QSize(IconSize, IconSize);
}

// Paints the background in pixels first, then switches to the 100-unit box and lets the glyph draw
// on top. The size is a parameter of its own, not taken from the shape, so that gettingStarted()
// can ask for larger tiles.
QImage draw(const Picture &picture, QSize size)
{
    const QColor colour = QColor::fromRgba(picture.colour);
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel is taken off each side so that the 1-pixel outline, centred on the edge, falls
    // on whole pixels: at size 24 it runs from 0.5 to 23.5 and fills the outermost pixels without
    // being clipped.
    const QRectF area = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(fill(colour, area));
    if (picture.shape == Shape::Badge)
        p.drawEllipse(area);
    else
        p.drawRoundedRect(area, size.height() * 0.18, size.height() * 0.18);

    // The glyph fills the tile; on a card it stands in a square in the middle.
    const qreal side = picture.shape == Shape::Card ? size.height() * 0.7 : size.width();
    // The shift has to come before the scaling, as it is measured in pixels. A card of 120 x 90
    // gives a side of 63, a shift of (28.5, 13.5) and a scale of 0.63; a tile of 24 gives no shift
    // and 0.24.
    p.translate((size.width() - side) / 2, (size.height() - side) / 2);
    p.scale(side / 100, side / 100);
    // The glyph gets the flat colour, not the gradient, so painted holes differ slightly from the
    // tile near its top and bottom.
    picture.glyph(p, colour);
    return image;
}

QImage progressBar(QColor colour)
{
    QImage image = blank(QSize(120, 12));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The same half-pixel inset as in draw(). The corner radius of 5.5 is half of the height of
    // 11, which makes the ends half circles.
    const QRectF bar(0.5, 0.5, 119, 11);
    p.setPen(QPen(colour.darker(125), 1));
    p.setBrush(fill(colour, bar));
    p.drawRoundedRect(bar, 5.5, 5.5);
    return image;
}

// An endless turn of eight dots, the lead one darkest.
QList<QImage> infoAnimation()
{
    QList<QImage> frames;
    constexpr int Dots = 8;
    for (int frame = 0; frame < Dots; ++frame) {
        QImage image = blank(QSize(IconSize, IconSize));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int dot = 0; dot < Dots; ++dot) {
            const qreal angle = 2 * M_PI * dot / Dots;
            // How many steps ago the lead passed this dot; 0 is the lead itself. Adding Dots keeps
            // the left side of % from going negative: in frame 0, dot 7 gets (0 - 7 + 8) % 8 = 1.
            const int age = (frame - dot + Dots) % Dots;
            // 100 leaves the colour as it is, and each step of age adds 18 percent, up to 226 for
            // the oldest dot.
            p.setBrush(QColor::fromRgba(InfoColour).lighter(100 + age * 18));
            // The centre at 12 is half of IconSize and has to change with it. The ring reaches 8 +
            // 2.4 = 10.4 units out, so the dots stay inside the image.
            p.drawEllipse(QPointF(12 + 8 * std::cos(angle), 12 + 8 * std::sin(angle)), 2.4, 2.4);
        }
        frames << image;
    }
    return frames;
}

// Like draw(), but the background covers the whole rectangle, with no outline or rounded corners.
// The glyph's square is 60 percent of the shorter side: 270 x 380 gives 162, shifted by (54, 109).
QImage cover(QSize size, QColor colour, Glyph glyph)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Sets every pixel, which is why this image does not start from blank().
    p.fillRect(image.rect(), fill(colour, image.rect()));
    const qreal side = std::min(size.width(), size.height()) * 0.6;
    p.translate((size.width() - side) / 2, (size.height() - side) / 2);
    p.scale(side / 100, side / 100);
    glyph(p, colour.darker(110));
    return image;
}

// Where the getting-started picture's one button lies, as the vendor configuration names it.
constexpr QRect StartButton{170, 230, 160, 44};
constexpr QLatin1StringView GettingStartedFile{"getting_started.png"};

QByteArray vendorConfiguration()
{
    // Each arg() replaces the lowest-numbered marker still left, so the order of the calls has to
    // match the numbers. The last line becomes "BUTTON_POS=170 230 160 44".
    return QStringLiteral("[General]\n"
                          "; The picture of an empty task list, beside this file, and its button: x y width height.\n"
                          "GETTING_START=%1\n"
                          "BUTTON_POS=%2 %3 %4 %5\n")
        .arg(GettingStartedFile)
        .arg(StartButton.x())
        .arg(StartButton.y())
        .arg(StartButton.width())
        .arg(StartButton.height())
        .toUtf8();
}

QImage gettingStarted()
{
    QImage image = blank(QSize(500, 300));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgba(Video);
    // A drop zone with files falling into it.
    p.setPen(QPen(accent.lighter(150), 3, Qt::DashLine, Qt::RoundCap));
    p.setBrush(QColor(accent.red(), accent.green(), accent.blue(), 20));
    p.drawRoundedRect(QRectF(40, 20, 420, 190), 18, 18);
    // The names are empty because these tiles are painted into the picture and never saved.
    const Picture files[] = {{"", Shape::Tile, Video, Glyphs::film},
                             {"", Shape::Tile, Audio, Glyphs::note},
                             {"", Shape::Tile, Photo, Glyphs::picture},
                             {"", Shape::Tile, Dvd, Glyphs::disc}};
    for (int i = 0; i < 4; ++i) {
        const QImage tile = draw(files[i], QSize(56, 56));
        // Tiles of 56 pixels at a step of 76 leave gaps of 20. The x positions are 110, 186, 262
        // and 338, and every second tile hangs 14 lower.
        p.drawImage(QPointF(110 + i * 76, 50 + (i % 2) * 14), tile);
    }
    p.setPen(QPen(accent, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(250, 140), QPointF(250, 186));
    p.drawPolyline(QPolygonF{QPointF(232, 170), QPointF(250, 188), QPointF(268, 170)});
    // The button: a plus on a raised face.
    p.setPen(QPen(accent.darker(130), 1));
    p.setBrush(fill(accent, StartButton));
    p.drawRoundedRect(QRectF(StartButton).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    // QRectF gives the true centre, (250, 252). QRect::center() works in whole pixels with an
    // inclusive right and bottom edge and would give (249, 251).
    const QPointF c = QRectF(StartButton).center();
    p.drawLine(c - QPointF(12, 0), c + QPointF(12, 0));
    p.drawLine(c - QPointF(0, 12), c + QPointF(0, 12));
    return image;
}

bool save(const QImage &image, const QString &path)
{
    // Needed for names with a subfolder, such as the DVD cover's, since main() creates only the
    // two top folders. A folder that cannot be made shows up as a failed save below.
    QDir().mkpath(QFileInfo(path).path());
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "oxmskinpainter: cannot write %s\n", qPrintable(path));
    return false;
}

// Replaces the file's content and counts a short write as a failure. Empty content succeeds with 0
// == 0 and leaves an empty file. Unlike save(), it does not create the folder.
bool write(const QByteArray &content, const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size())
        return true;
    std::fprintf(stderr, "oxmskinpainter: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

// Returns 2 for a wrong number of arguments, 1 when anything could not be written and 0 when all
// is done.
int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: oxmskinpainter <skin folder> <vendor folder> <stamp file>\n");
        return 2;
    }
    const QString skin = QFile::decodeName(argv[1]);
    const QString vendor = QFile::decodeName(argv[2]);
    bool ok = QDir().mkpath(skin) && QDir().mkpath(vendor);
    // Here and below, the work stands to the left of && ok. The other way round, the first failure
    // would skip everything after it; this way each file is tried and each failure reported.
    for (const Picture &picture : Pictures)
        ok = save(draw(picture, sizeOf(picture.shape)), skin + u'/' + QLatin1StringView(picture.file)) && ok;
    ok = save(progressBar(QColor::fromRgba(Video)), skin + QStringLiteral("/status_progress.png")) && ok;
    ok = save(progressBar(QColor(0xd8dce2)), skin + QStringLiteral("/status_progress_bg.png")) && ok;
    // Eight frames of 100 ms make one turn take 0.8 seconds.
    ok = write(animatedGif(infoAnimation(), 100), skin + QStringLiteral("/status_info.gif")) && ok;
    ok = save(cover(QSize(300, 300), QColor::fromRgba(Cd), Glyphs::cdTrack), skin + QStringLiteral("/cover.png")) && ok;
    ok = save(cover(QSize(270, 380), QColor::fromRgba(Dvd), Glyphs::discTitle),
              skin + QStringLiteral("/com_skin/oxmconverttask/defaultdvdcover-big.png"))
         && ok;
    ok = save(gettingStarted(), vendor + u'/' + GettingStartedFile) && ok;
    ok = write(vendorConfiguration(), vendor + QStringLiteral("/oem.ini")) && ok;
    // The stamp comes last and only if everything before it succeeded, so a failed run does not
    // touch it.
    return ok && write("", QFile::decodeName(argv[3])) ? 0 : 1;
}
