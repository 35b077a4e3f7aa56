/*
 * Picks the getting-started picture and its button rectangles from the vendor's settings or the
 * skin, draws the picture on a tree view and turns mouse positions into button numbers.
 * changeGettingStart() loads the picture and rectangles that painting and hit testing then share.
 * A mouse position is first mapped into the picture, then tested, and the result goes out as a
 * signal that this object's own slots receive too, to set the cursor. Without a loaded picture or
 * a living view, painting and mouse events do nothing.
 */
#include "view/oxmgettingstartbackground.h"

#include "framework/oxlangitemmodel.h"
#include "framework/oxpref.h"
#include "framework/oxskin.h"
#include "items/writelog.h"
#include "view/gettingstartlayout.h"

#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

#include <cstdlib>

namespace {

const QString OemPictureKey = QStringLiteral("GETTING_START");
const QString OemPositionsKey = QStringLiteral("BUTTON_POS");
const QString SkinPositionsKey = QStringLiteral("gettingStart");

// A view at least this much taller than the picture shows it at a fixed distance below its top.
constexpr int RoomToSpare = 42;
constexpr int TopMargin = 20;

// The button whose click also hands the cursor back to the arrow.
constexpr int FirstButton = 0;

} // namespace

namespace GettingStart {

Choice choose(const Settings &settings)
{
    // Each space becomes a comma, so "1 2 3 4" reads as "1,2,3,4", but "1, 2" would gain an empty
    // piece. The skin's positions never stand in for missing vendor ones, because they belong to
    // another picture.
    if (!settings.oemPicture.isEmpty()) {
        QString positions = settings.oemPositions;
        return {QStringLiteral("%1/%2").arg(settings.oemFolder, settings.oemPicture), positions.replace(u' ', u',')};
    }
    if (settings.languagePositions.isEmpty())
        return {settings.skinPicture, settings.skinPositions};
    const std::optional<QString> localised =
        withSuffix(settings.skinPicture, QStringLiteral("_%1").arg(settings.languageName));
    if (!localised)
        OXM_LOG_POINT();
    return {localised.value_or(settings.skinPicture), settings.languagePositions};
}

std::optional<QString> withSuffix(const QString &file, const QString &suffix)
{
    // Without a "/" nameStart is 0. The test below turns down a name without a dot, one that
    // starts with its dot, and a dot that belongs to a folder: in "skins.v2/start" the dot is at 5
    // and the name starts at 9.
    const qsizetype nameStart = file.lastIndexOf(u'/') + 1;
    const qsizetype dot = file.lastIndexOf(u'.');
    if (dot <= nameStart)
        return std::nullopt;
    return QString(file).insert(dot, suffix);
}

std::optional<QList<QRect>> buttonRects(const QString &positions)
{
    // Splitting an empty string still gives one piece, so empty positions yield nothing, not an
    // empty list.
    const QStringList pieces = positions.split(u',');
    if (pieces.size() % 4 != 0)
        return std::nullopt;
    QList<QRect> rects;
    for (qsizetype i = 0; i < pieces.size(); i += 4)
        rects.append(QRect(pieces[i].toInt(), pieces[i + 1].toInt(), pieces[i + 2].toInt(), pieces[i + 3].toInt()));
    return rects;
}

QPoint topLeft(QSize view, QSize picture)
{
    // With 41 spare pixels half of them rounds down to 20, the same as TopMargin from 42 on, so
    // the picture does not jump as the view grows. A picture larger than the view gets a negative
    // offset and is cut on both sides.
    const int spare = view.height() - picture.height();
    return {(view.width() - picture.width()) / 2, spare < RoomToSpare ? spare / 2 : TopMargin};
}

int hitButton(const QList<QRect> &buttons, QPoint pos)
{
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QRect &button = buttons[i];
        // For left 10 and width 40 the half is 20 and the centre 30, so x from 10 to 50 hits,
        // though the last pixel is 49. With width 41 the same range fits exactly.
        const int halfWidth = button.width() / 2;
        const int halfHeight = button.height() / 2;
        if (std::abs(button.left() + halfWidth - pos.x()) <= halfWidth
            && std::abs(button.top() + halfHeight - pos.y()) <= halfHeight)
            return int(i);
    }
    return -1;
}

} // namespace GettingStart

OxmGettingStartBackGround::OxmGettingStartBackGround(QTreeView *view) : m_skinKey(SkinPositionsKey), m_treeView(view)
{
    connect(this, &OxmGettingStartBackGround::mouseHitImage, this, &OxmGettingStartBackGround::slotMouseHitImage);
    connect(this, &OxmGettingStartBackGround::mouseMoveImage, this, &OxmGettingStartBackGround::slotMouseMoveImage);
}

OxmGettingStartBackGround::~OxmGettingStartBackGround() = default;

bool OxmGettingStartBackGround::showsPicture() const
{
    return m_treeView && !m_image.isNull();
}

void OxmGettingStartBackGround::changeGettingStart()
{
    const OxSkin *skin = OxSkinManager::instance()->currentSkin();
    const QString language = OxLangItemModel::currentLangName();
    const GettingStart::Choice choice = GettingStart::choose({
        .oemPicture = OxPref::productOEMConfig(OemPictureKey),
        .oemPositions = OxPref::productOEMConfig(OemPositionsKey),
        .oemFolder = OxPref::oemConfigDir(),
        .skinPicture = m_baseImageFile,
        .languageName = language,
        .languagePositions = skin->property(QStringLiteral("%1_%2").arg(m_skinKey, language)),
        .skinPositions = skin->property(m_skinKey),
    });
    // Leaving here keeps the present picture and rectangles together. The comparison is by file
    // name, so new positions for the same file are not read.
    if (choice.pictureFile == m_currentImageFile || choice.positions.isEmpty()
        || !QFileInfo::exists(choice.pictureFile))
        return;

    m_currentImageFile = choice.pictureFile;
    m_image = QImage(choice.pictureFile);
    if (std::optional<QList<QRect>> buttons = GettingStart::buttonRects(choice.positions))
        m_buttonRects = std::move(*buttons);
    else
        OXM_LOG_POINT();
}

QPoint OxmGettingStartBackGround::gettingStartLefttop() const
{
    if (!showsPicture())
        return {};
    // Worked out afresh from the view's present size; painting and mapToImage() both use it, so
    // hits follow the drawn picture after a resize.
    return GettingStart::topLeft(m_treeView->size(), m_image.size());
}

QPoint OxmGettingStartBackGround::mapToImage(const QPoint &pos) const
{
    return pos - gettingStartLefttop();
}

int OxmGettingStartBackGround::HitTest(const QPoint &pos) const
{
    return GettingStart::hitButton(m_buttonRects, pos);
}

void OxmGettingStartBackGround::paintEvent(QPaintEvent *)
{
    if (!showsPicture())
        return;
    // Qt allows painting on the viewport only during the viewport's own paint event, so this has
    // to be called from there.
    QPainter painter(m_treeView->viewport());
    painter.drawImage(gettingStartLefttop(), m_image);
}

void OxmGettingStartBackGround::mouseMoveEvent(QMouseEvent *event)
{
    if (showsPicture())
        emit mouseMoveImage(HitTest(mapToImage(event->position().toPoint())));
}

void OxmGettingStartBackGround::mousePressEvent(QMouseEvent *event)
{
    if (!showsPicture())
        return;
    if (const int button = HitTest(mapToImage(event->position().toPoint())); button != -1)
        emit mouseHitImage(button);
}

void OxmGettingStartBackGround::slotMouseMoveImage(int index)
{
    const Qt::CursorShape shape = index == -1 ? Qt::ArrowCursor : Qt::PointingHandCursor;
    if (m_treeView && m_treeView->cursor().shape() != shape)
        m_treeView->setCursor(shape);
}

void OxmGettingStartBackGround::slotMouseHitImage(int index)
{
    if (index == -1)
        return;
    // The mouse has not left the button yet, so no move has restored the arrow; sending -1 does it
    // through slotMouseMoveImage().
    if (index == FirstButton)
        emit mouseMoveImage(-1);
    else
        OXM_LOG_POINT();
}
