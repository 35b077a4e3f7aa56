#include "oxmdvdcoverframe.h"

#include "itemdata/itemdvdroot.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QSpacerItem>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The store of a task, or null for a task that is gone or never had one.
OxmTaskItemData *storeOf(const OxmTaskItem *item)
{
    return item ? item->itemData() : nullptr;
}

// A DVD root keeps its own default information until the disc database's replaces it.
bool showsDefaultDvdInfo(const OxmTaskItem *item)
{
    const auto *root = qobject_cast<const ItemDVDRoot *>(item);
    return root && root->isShowDefaultInfo();
}

// The cover, drawn whole within whatever room the panel has: a large picture neither stretches the panel nor the
// window that holds it, and a small one is not blown up.
class CoverPictureLabel : public QLabel
{
public:
    explicit CoverPictureLabel(QWidget *parent) : QLabel(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }

    QSize minimumSizeHint() const override { return {}; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QPixmap picture = pixmap();
        if (picture.isNull()) {
            QLabel::paintEvent(event);
            return;
        }
        const QRect room = contentsRect();
        QSize shown = picture.size();
        if (shown.width() > room.width() || shown.height() > room.height())
            shown.scale(room.size(), Qt::KeepAspectRatio);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QStyle::alignedRect(layoutDirection(), alignment(), shown, room), picture);
    }
};

} // namespace

// --- The elided name ---

OxElidLabel::OxElidLabel()
{
    // The label never shows its own text, and its width must follow the panel, not the length of the name.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void OxElidLabel::setTextEx(const QString &text)
{
    m_fullText = text;
    setText(text);
    // A tool tip that looks like markup is drawn as markup; a disc name must stay what it is.
    setToolTip(Qt::mightBeRichText(text)
                   ? QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped())
                   : text);
    update();
}

void OxElidLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = rect();
    const QString shown = fontMetrics().elidedText(m_fullText, m_elideMode, area.width());
    painter.drawText(area, Qt::AlignCenter, shown);
}

// --- The panel ---

QString OxmCoverFrame::_defaultCover;

OxmCoverFrame::OxmCoverFrame(QWidget *parent) : OxWidget(parent)
{
    createUi();
}

void OxmCoverFrame::createUi()
{
    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("dvd_info_Label"));
    m_picLabel = new CoverPictureLabel(this);
    m_picLabel->setObjectName(QStringLiteral("dvd_pic_Label"));
    m_picLabel->setAlignment(Qt::AlignHCenter);
    m_titleLabel = new OxElidLabel;
    m_titleLabel->setObjectName(QStringLiteral("dvd_title_Label"));
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    m_detailsButton = new QToolButton(this);
    m_detailsButton->setObjectName(QStringLiteral("clip_showdetail_Button"));
    connect(m_detailsButton, &QToolButton::clicked, this, &OxmCoverFrame::on_showdetails);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonRow->addWidget(m_detailsButton, 0, Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_infoLabel);
    layout->addWidget(m_picLabel, 1);
    layout->addWidget(m_titleLabel);
    layout->addLayout(buttonRow);
    setFrameShape(QFrame::NoFrame);
    retranslate();
}

void OxmCoverFrame::retranslate()
{
    m_infoLabel->setText(tr("Disc Info"));
    m_detailsButton->setText(tr("Show Details..."));
    const bool audioCd = m_item && m_item->isAudioCD();
    m_detailsButton->setToolTip(audioCd ? tr("Show Detailed CD Info") : tr("Show Detailed DVD Info"));
}

void OxmCoverFrame::setTaskItem(OxmTaskItem *item)
{
    m_item = item;
    const OxmTaskItemData *store = storeOf(item);
    if (!store) {
        OXM_LOG_POINT();
        return;
    }
    retranslate();
    m_titleLabel->setTextEx(QString());
    m_picLabel->setPixmap(QPixmap());
    if (!item->dbInfoRetrieved() || showsDefaultDvdInfo(item))
        return;

    m_titleLabel->setTextEx(store->displayName());
    const QString cover = store->coverImagePath();
    // A file that cannot be read leaves the pixmap null, which shows nothing.
    m_picLabel->setPixmap(QPixmap(cover.isEmpty() ? defaultCover() : cover));
}

bool OxmCoverFrame::getCover(OxmTaskItem *item)
{
    const OxmTaskItemData *store = storeOf(item);
    if (!store)
        return false;
    m_titleLabel->setTextEx(QString());
    m_picLabel->setPixmap(QPixmap());
    if (!item->dbInfoRetrieved())
        return false;
    if (item->isAudioCD())
        return QFileInfo::exists(store->coverImagePath());
    return qobject_cast<const ItemDVDRoot *>(item) && !showsDefaultDvdInfo(item);
}

void OxmCoverFrame::setDefaultCover(const QString &path)
{
    if (_defaultCover != path)
        _defaultCover = path;
}

QString OxmCoverFrame::defaultCover()
{
    if (_defaultCover.isEmpty())
        _defaultCover = OxmTaskItemData::localDefaultDvdCover();
    return _defaultCover;
}

void OxmCoverFrame::on_showdetails()
{
    emit showDetailes();
}
