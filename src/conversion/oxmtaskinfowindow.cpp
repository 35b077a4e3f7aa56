/*
 * Shows the current task's information as an HTML page with a picture label floating over it.
 * setCurrentItem() remembers the task, refresh() takes the text and picture path from it, and
 * showInfo() wraps the stored text in the style for the active or inactive window. placePicture()
 * scales and positions the label, and keepLinesClearOfPicture() then sets the page's right margin
 * to match. Activation and skin changes reuse m_infoText, while resizing works from the full-size
 * m_picture, so neither asks the task again.
 */
#include "conversion/oxmtaskinfowindow.h"

#include "conversion/toolwindowkeys.h"
#include "framework/oxskin.h"
#include "framework/oxwidgethelper.h"
#include "itemdata/infopage.h"
#include "itemdata/itemdvdroot.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextFrame>

#include <QVBoxLayout>
#include <algorithm>

// The variant goes to the pages unchanged, so both name the same layouts.
static_assert(int(OxmTaskInfoWindow::OwnOutput) == int(InfoPageKind::OwnOutput)
              && int(OxmTaskInfoWindow::HostOutput) == int(InfoPageKind::HostOutput)
              && int(OxmTaskInfoWindow::SourceOnly) == int(InfoPageKind::SourceOnly));

namespace {

constexpr QSize MinimumWindowSize{500, 700};
constexpr QSize MaximumWindowSize{550, 730};
constexpr QRect FirstPictureGeometry{0, 0, 50, 50};

// The picture starts below the page's heading, whose height follows the font.
int pictureTop(const QFont &font)
{
    constexpr int UnsizedFontTop = 62;
    constexpr int HeadingLines = 2;
    constexpr int HeadingMargins = 38;
    // The pixel size is -1 when the font was set in points, and the fixed value is used then. A
    // 12-pixel font gives 2 * 12 + 38 = 62, the same place.
    return font.pixelSize() == -1 ? UnsizedFontTop : HeadingLines * font.pixelSize() + HeadingMargins;
}

// A cover stands beside the values, never over them: it is shown at most a third of the page wide, and the page's
// lines keep clear of it.
constexpr int PictureShareOfPage = 3;
constexpr int PictureGap = 8;

QPixmap fittedPicture(const QPixmap &picture, int pageWidth)
{
    // On a page 480 wide the limit is 160: a 400 x 600 picture becomes 160 x 240, and one 100 wide
    // is returned unscaled. The lower bound of 1 keeps a very narrow page from asking for a width
    // of zero.
    const int widest = std::max(1, pageWidth / PictureShareOfPage);
    return picture.width() > widest ? picture.scaledToWidth(widest, Qt::SmoothTransformation) : picture;
}

int verticalScrollBarWidth(const QWidget *view)
{
    // The search runs from the last child back and covers hidden bars too; without a vertical bar
    // the width is 0.
    const QList<QScrollBar *> bars = view->findChildren<QScrollBar *>();
    for (auto bar = bars.crbegin(); bar != bars.crend(); ++bar)
        if ((*bar)->orientation() == Qt::Vertical)
            return (*bar)->width();
    return 0;
}

} // namespace

OxmTaskInfoWindow::OxmTaskInfoWindow(QWidget *parent, TYPE type)
    : OxWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint, true, false), m_type(type)
{
    setObjectName(QStringLiteral("info_window"));
    helper()->setAllWindowTitle(tr("Properties"));
    helper()->enableRestoreFrameGeometry(false, false, true);
    setMinimumSize(MinimumWindowSize);
    setMaximumSize(MaximumWindowSize);
    Ox::moveCenter(this);
    setSizingEnabled(true);

    auto *layout = new QVBoxLayout;
    m_textView = new QTextEdit(this);
    m_textView->setReadOnly(true);
    // A child of the text view that is in no layout, so it floats over the text and its geometry
    // has to be set by hand, in the view's coordinates.
    m_pictureView = new QLabel(m_textView);
    m_pictureView->setGeometry(FirstPictureGeometry);
    m_pictureView->setObjectName(QStringLiteral("imageFloatView"));
    m_buttons = new QDialogButtonBox(this);
    m_buttons->setObjectName(Oxm::ToolWindowButtonsName);
    m_buttons->setStandardButtons(QDialogButtonBox::Close);
    layout->addWidget(m_textView);
    layout->addWidget(m_buttons);
    // A widget takes only one layout and Qt refuses a second, so one that the base class may have
    // set gets this one nested inside it.
    if (QLayout *existing = this->layout())
        existing->addItem(layout);
    else
        setLayout(layout);

    helper()->window()->setProperty(OxWidgetHelper::SingleCloseButtonProperty, true);
    connect(OxSkinManager::instance(), &OxSkinManager::skinChanged, this, &OxmTaskInfoWindow::onSkinChanged);
    connect(m_buttons, &QDialogButtonBox::clicked, this, &QWidget::close);
}

OxmTaskInfoWindow::~OxmTaskInfoWindow() = default;

void OxmTaskInfoWindow::setModel(QAbstractItemModel *model)
{
    m_model = model;
}

OxmTaskItem *OxmTaskInfoWindow::currentItem() const
{
    return m_currentItem;
}

OxmTaskItemModel *OxmTaskInfoWindow::taskModel() const
{
    // Null when no model is set, when it has been destroyed, or when it is of another type;
    // refresh() then clears the page.
    return qobject_cast<OxmTaskItemModel *>(m_model.data());
}

void OxmTaskInfoWindow::setCurrentItem(const QModelIndex &idx)
{
    const OxmTaskItemModel *model = taskModel();
    m_currentItem = model ? model->getItem(idx) : nullptr;
    if (isVisible())
        refresh();
}

// A disc shows a cover only once the database's information replaced its own, then its own cover or the default.
QString OxmTaskInfoWindow::pictureOf(OxmTaskItem *item, QString picture) const
{
    if (item->itemType() != ItemDefines::DvdDisc)
        return picture;
    const auto *root = qobject_cast<const ItemDVDRoot *>(item);
    // The second test applies only when the cast succeeds. The empty path makes refresh() empty
    // the picture label.
    if (!item->dbInfoRetrieved() || (root && root->isShowDefaultInfo()))
        return {};
    return picture.isEmpty() ? OxmTaskItemData::localDefaultDvdCover() : picture;
}

void OxmTaskInfoWindow::clearPage()
{
    m_infoText.clear();
    m_pictureView->setPixmap(QPixmap());
}

void OxmTaskInfoWindow::refresh()
{
    const OxmTaskItemModel *model = taskModel();
    if (!m_currentItem || !model) {
        // The guarded pointer turns null only when the task is destroyed; this catches a task that
        // still exists but has left the model.
        clearPage();
    } else if (!OxmTaskItemAssist::isItemExist(model, m_currentItem)) {
        m_currentItem = nullptr;
        clearPage();
    } else {
        QString picture;
        m_infoText = m_currentItem->infoEx(picture, m_type);
        picture = pictureOf(m_currentItem, picture);
        if (picture.isEmpty())
            m_pictureView->setPixmap(QPixmap()); // the picture itself is kept
        else
            showImage(picture);
    }
    // Runs after each branch, so that a cleared text reaches the view as well.
    showInfo(isActiveWindow());
}

void OxmTaskInfoWindow::showInfo(bool active)
{
    m_textView->setHtml(QStringLiteral("<html><head>") + (active ? m_activedCss : m_deactivedCss)
                        + QStringLiteral("</head><body>") + m_infoText + QStringLiteral("</body></html>"));
    // setHtml() rebuilds the document and with it the root frame, which loses the margin, so it is
    // set again after each new text.
    keepLinesClearOfPicture();
}

void OxmTaskInfoWindow::keepLinesClearOfPicture()
{
    // isHidden() is asked because isVisible() would also be false for a shown label inside a
    // window that is not on screen.
    const bool shown = !m_pictureView->pixmap().isNull() && !m_pictureView->isHidden();
    // A picture fitted to 160 sits in a label 161 wide, which gives a margin of 169.
    const int room = shown ? m_pictureView->width() + PictureGap : 0;
    QTextFrame *page = m_textView->document()->rootFrame();
    QTextFrameFormat format = page->frameFormat();
    if (format.rightMargin() == room)
        return;
    format.setRightMargin(room);
    page->setFrameFormat(format);
}

void OxmTaskInfoWindow::showImage(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        OXM_LOG_POINT();
        return;
    }
    m_picture.load(file.absoluteFilePath());
    // The label needs its pixmap before placePicture() runs, which fits the picture only when the
    // label is not empty.
    m_pictureView->setPixmap(m_picture);
    // A picture of another size must not wait for the next resize to find its place.
    placePicture();
}

void OxmTaskInfoWindow::placePicture()
{
    const int width = m_textView->width();
    const int height = m_textView->height();
    // Compares the view with the unscaled picture, and both sides must be covered to hide it: in a
    // 480 x 640 view a 1200 x 900 picture is hidden, while an 800 x 600 one is shown at 160 x 120.
    if (width <= m_picture.width() && height <= m_picture.height()) {
        m_pictureView->hide();
        keepLinesClearOfPicture();
        return;
    }
    // An emptied view stays empty; the picture it held is kept for the next one shown.
    QSize picture = m_picture.size();
    if (!m_pictureView->pixmap().isNull()) {
        // Scaled from the kept original and not from the label's pixmap, so repeated resizing does
        // not blur it further.
        const QPixmap fitted = fittedPicture(m_picture, width);
        m_pictureView->setPixmap(fitted);
        picture = fitted.size();
    }
    // With a view 480 wide, a bar of 16 and a picture of 160, the label starts at 304.
    const int left = width - verticalScrollBarWidth(m_textView) - picture.width();
    m_pictureView->setGeometry(left, pictureTop(font()), picture.width() + 1, picture.height() + 1);
    m_pictureView->show();
    keepLinesClearOfPicture();
}

void OxmTaskInfoWindow::onSkinChanged(OxSkin *)
{
    // The style setters only store their text, so the page has to be written again for a new style
    // to show.
    showInfo(isActiveWindow());
}

void OxmTaskInfoWindow::retranslate()
{
    // The text is fetched again from the task, since the stored page is still in the former
    // language.
    refresh();
    helper()->setAllWindowTitle(tr("Properties"));
    OxWidget::retranslate();
}

bool OxmTaskInfoWindow::event(QEvent *e)
{
    // The key is not consumed: the event still goes on to the base class after close().
    if (Oxm::isToolWindowCloseKey(e))
        close();
    switch (e->type()) {
    case QEvent::Show:
        refresh();
        break;
    case QEvent::WindowActivate:
        showInfo(true);
        break;
    case QEvent::WindowDeactivate:
        showInfo(false);
        break;
    default:
        break;
    }
    return OxWidget::event(e);
}

void OxmTaskInfoWindow::resizeEvent(QResizeEvent *)
{
    // The picture's size, its place and the text margin all depend on the view's width.
    placePicture();
}

void OxmTaskInfoWindow::closeEvent(QCloseEvent *event)
{
    OxWidget::closeEvent(event);
    // Sent after the base class has handled the event, whether or not it accepted the closing.
    emit windowClosed();
}
