// The player beside the list, and the pictures of the large rows.

#include "hostsession.h"
#include "mainwindow.h"

#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "player/oxmediaplayer.h"
#include "view/oxmcoverpicker.h"
#include "view/oxmdvdcoverframe.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

#include <QAction>
#include <QHash>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>

namespace {

constexpr QLatin1StringView ListAndPanel{"listAndPanel"};
constexpr QLatin1StringView PictureKind{"picture"};
// The heights of the player and of the profile panel beside the list, as they start; the splitter scales them.
constexpr int PlayerHeight = 280;
constexpr int PanelHeight = 240;
// New rows come in bursts: pictures are looked for once the burst has settled for this long.
constexpr int NewRowsSettleMs = 300;

// A disc as a whole: a DVD or an audio CD, whose row shows the disc's panel in place of the player.
bool isDiscRow(const OxmTaskItem *item)
{
    const int kind = item->itemType();
    return ItemDefines::isDvdRoot(kind) || kind == ItemDefines::AudioCdRoot;
}

bool isDvdPart(const OxmTaskItem *item)
{
    ItemDefines::ITEM_TYPE kind = ItemDefines::UnknownFile;
    return item->isDVDSource(kind);
}

// One part of a joined or merged task, as its source shows it.
PreviewCellInfo partCell(const OxmTaskItem *part)
{
    PreviewCellInfo cell;
    cell.fileName = OxmConvertTaskUtils::decodeUrl(part->url());
    cell.startTime = part->getItemStartTime();
    cell.duration = part->duration();
    cell.endTime = cell.startTime + cell.duration;
    cell.aspectRatio = part->videoSourceAspect();
    if (part->itemType() == ItemDefines::Picture) {
        cell.scheme = PictureKind;
        cell.extraData = part->itemData()->imageOrientation();
    } else {
        cell.scheme = OxmConvertTaskUtils::urlScheme(part->url());
    }
    return cell;
}

// The picture a large row reads: a piece of a clip shows the picture that stands for it, which its clip root shows
// too; any other video its first frame.
QLatin1StringView pictureKeyOf(const OxmTaskItem *item)
{
    return item->itemType() == ItemDefines::Segment ? Prop::ThumbPath : Prop::FirstImage;
}

QString firstImageOf(const OxmTaskItem *item)
{
    return item->itemData()->propValue(pictureKeyOf(item)).toString();
}

// A video file, a joined task's video part or a piece of a clip whose row has no picture of its own yet. An output
// shows its source's frame, which it takes when the source gets one.
bool lacksFirstImage(const OxmTaskItem *item)
{
    const int kind = item->itemType();
    return (kind == ItemDefines::Video || kind == ItemDefines::VideoComponent || kind == ItemDefines::Segment)
           && !isDvdPart(item) && firstImageOf(item).isEmpty();
}

QString sourceFileOf(const OxmTaskItem *item)
{
    return OxmConvertTaskUtils::decodeUrl(item->url());
}

// The row whose picture an output shows: its task, past a profile folder; for a joined video its first part, for a
// clip its first piece.
const OxmTaskItem *pictureSourceOf(const OxmTaskItem *output)
{
    const OxmTaskItem *task = output->parent();
    while (task && task->itemType() == ItemDefines::ProfileFolder)
        task = task->parent();
    if (task && task->itemType() == ItemDefines::JointVideo)
        return task->firstChild(ItemDefines::VideoComponent);
    if (task && task->itemType() == ItemDefines::Clip)
        return task->firstChild(ItemDefines::Segment);
    return task;
}

// Outputs made before their source had a picture, or of a joined video, whose own record holds none, take it now.
void shareFirstImages(OxmTaskItem *root)
{
    root->forEachDescendant([](OxmTaskItem *item) {
        if (item->itemType() != ItemDefines::OutputProfile || !firstImageOf(item).isEmpty())
            return true;
        if (const OxmTaskItem *source = pictureSourceOf(item); source && source->itemData()) {
            if (const QString picture = firstImageOf(source); !picture.isEmpty())
                item->itemData()->setPropValue(Prop::FirstImage, picture);
        }
        return true;
    });
}

} // namespace

void MainWindow::createPreview()
{
    auto *listAndPanel = findChild<QSplitter *>(ListAndPanel);
    Q_ASSERT(listAndPanel && listAndPanel->count() == 2);
    // The player stands above the profile panel, both beside the list.
    auto *side = new QSplitter(Qt::Vertical);
    side->setObjectName(QStringLiteral("playerAndPanel"));
    side->setChildrenCollapsible(false);
    m_playerPlace = new QStackedWidget(side);
    m_playerPlace->setObjectName(QStringLiteral("playerPlace"));
    m_player = new OxMediaPlayer(m_playerPlace);
    m_player->setObjectName(QStringLiteral("player"));
    m_coverFrame = new OxmCoverFrame(m_playerPlace);
    // The framework's panels are windows of their own; this one stands inside the window.
    m_coverFrame->setWindowFlags(Qt::Widget);
    m_coverFrame->setObjectName(QStringLiteral("coverFrame"));
    m_playerPlace->addWidget(m_player);
    m_playerPlace->addWidget(m_coverFrame);
    QWidget *panel = listAndPanel->replaceWidget(1, side);
    side->addWidget(m_playerPlace);
    side->addWidget(panel);
    side->setSizes({PlayerHeight, PanelHeight});

    OxmConvertTaskHandler *handler = m_session.handler();
    handler->InitPlayerMgr(m_player, m_session.secondPlayerPlace(), false);
    if (OxmPlayerMgr *previews = handler->playerMgr()) {
        connect(m_session.view(), &OxmTaskItemView::doubleClicked, previews, &OxmPlayerMgr::slotViewDoubleClicked);
        connect(previews, &OxmPlayerMgr::handover, this, &MainWindow::playHandedOver);
    }

    connect(m_session.view(), &OxmTaskItemView::selectionItemChanged, this, &MainWindow::showPlayerOrCover);
    // Disc information that arrives later brings the disc's name and cover.
    connect(m_session.model(), &QAbstractItemModel::dataChanged, this, [this] {
        if (m_playerPlace->currentWidget() == m_coverFrame)
            showPlayerOrCover();
    });
    connect(m_coverFrame, &OxmCoverFrame::showDetailes, this, [this] {
        m_session.handler()->popTaskInfoWindow(this, true, ConvertTaskProductInfo::instance()->isDVDRipper());
        if (m_infoWindowAction) {
            const QSignalBlocker quiet(m_infoWindowAction);
            m_infoWindowAction->setChecked(true);
        }
    });

    m_largePictures = new QAction(tr("&Large Pictures"), this);
    m_largePictures->setCheckable(true);
    m_largePictures->setStatusTip(tr("Show a picture of each task in taller rows"));
    connect(m_largePictures, &QAction::toggled, this, &MainWindow::setLargePictures);
    menuBar()->addMenu(tr("&View"))->addAction(m_largePictures);
    // Imports, clips, joins and added outputs bring rows that lack their pictures.
    m_newRowsTimer.setSingleShot(true);
    m_newRowsTimer.setInterval(NewRowsSettleMs);
    connect(&m_newRowsTimer, &QTimer::timeout, this, &MainWindow::pickFirstImages);
    connect(m_session.model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_largePictures->isChecked())
            m_newRowsTimer.start();
    });
}

void MainWindow::showPlayerOrCover()
{
    const QModelIndexList rows = m_session.view()->selectionModel()->selectedRows();
    OxmTaskItem *task = rows.size() == 1 ? m_session.model()->getItem(rows.first()) : nullptr;
    if (task && isDiscRow(task)) {
        m_coverFrame->setTaskItem(task);
        m_playerPlace->setCurrentWidget(m_coverFrame);
    } else {
        m_playerPlace->setCurrentWidget(m_player);
    }
}

void MainWindow::playHandedOver(const OxmTaskItem *task)
{
    if (!task || !m_player)
        return;
    QList<PreviewCellInfo> cells;
    for (int row = 0; row < task->childCount(); ++row) {
        const OxmTaskItem *part = task->child(row);
        // A DVD part plays only with its reader's options, which a sequence does not carry.
        if (part->itemType() != ItemDefines::ProfileFolder && !isDvdPart(part))
            cells.append(partCell(part));
    }
    // With nothing to play the player keeps the first part's picture that the manager gave it.
    if (!cells.isEmpty())
        m_player->openSequence(cells);
}

void MainWindow::setLargePictures(bool on)
{
    if (!on) {
        m_newRowsTimer.stop();
        stopCoverPicker();
    }
    if (OxmConvertTaskHandler *handler = m_session.handler())
        handler->refreshForViewType(on);
    if (on)
        pickFirstImages();
}

void MainWindow::pickFirstImages()
{
    stopCoverPicker();
    OxmTaskItem *root = m_session.model()->rootItem();
    shareFirstImages(root);
    QStringList files;
    root->forEachDescendant([this, &files](const OxmTaskItem *item) {
        const QString file = sourceFileOf(item);
        if (lacksFirstImage(item) && !m_noFirstImage.contains(file) && !files.contains(file))
            files.append(file);
        return true;
    });
    if (files.isEmpty()) {
        repaintList();
        return;
    }
    m_coverPicker = std::make_unique<OxmCoverPicker>(files, nullptr);
    connect(m_coverPicker.get(), &OxmCoverPicker::makeCoverFinished, this, &MainWindow::takeFirstImages,
            Qt::QueuedConnection);
    m_coverPicker->start();
}

// The tasks are looked up again: any of them may have gone while the pictures were made.
void MainWindow::takeFirstImages(const QStringList &files, const QStringList &covers)
{
    QHash<QString, QString> bitmaps;
    for (qsizetype i = 0; i < files.size() && i < covers.size(); ++i) {
        if (covers.at(i) != OxmCoverPicker::noCover())
            bitmaps.insert(files.at(i), covers.at(i));
        else
            m_noFirstImage.insert(files.at(i));
    }
    OxmTaskItem *root = m_session.model()->rootItem();
    root->forEachDescendant([&bitmaps](OxmTaskItem *item) {
        if (lacksFirstImage(item)) {
            if (const QString bitmap = bitmaps.value(sourceFileOf(item)); !bitmap.isEmpty())
                item->itemData()->setPropValue(pictureKeyOf(item), bitmap);
        }
        return true;
    });
    shareFirstImages(root);
    repaintList();
}

void MainWindow::stopCoverPicker()
{
    if (!m_coverPicker)
        return;
    m_coverPicker->QuitThread();
    m_coverPicker->wait();
    m_coverPicker.reset();
}
