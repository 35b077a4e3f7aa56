/*
 * Loads the preview item of the one selected task into a borrowed player and keeps that player's
 * record of the shown task true. A load runs from the selection through selectedTask() and
 * getPreviewItem() to addUrl(); setShownItem() then marks both players and watches the item for
 * its destruction. A double click either plays what is loaded or sets m_pendingPlay, which
 * slotUrlOpend() uses up once the clip has opened. Both ways of emptying the players end in
 * setShownItem(nullptr), so that neither keeps a pointer to a deleted task. The remaining helpers
 * serve the other ways of loading: parts, disc options, covers and index requests.
 */
#include "view/oxmplayermgr.h"

#include "effects/oxeffectmodel.h"
#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "player/oxmediaplayer.h"
#include "profiles/profilekeys.h"
#include "scripts/scriptgenerator.h"
#include "view/oxmtaskitemview.h"
#include "view/previewrules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>

// The name of the widget's property that tells whether the user edited the shown task's effects.
extern const QString s_EffectEdit_ByUser;
// A const at namespace scope is private to its source file by default; the extern declaration
// above gives this one external linkage, so that other sources can refer to it.
const QString s_EffectEdit_ByUser = QStringLiteral("effectEdit_ByUser");

namespace {

const QString ScriptFolderName = QStringLiteral("preview-scripts");
constexpr QLatin1StringView DvdImageScheme{"dvdiso"};
constexpr QLatin1StringView DvdImagePrefix{"DVDISO://"};

} // namespace

// --- Set-up ---

OxmPlayerMgr::OxmPlayerMgr(OxmTaskItemView *view, OxmTaskItemModel *model, QObject *parent, bool sourceOnly)
    : QObject(parent), m_view(view), m_model(model),
      m_scriptFolder(Ox::appDataPath() + QDir::separator() + ScriptFolderName), m_sourceOnly(sourceOnly)
{
    // Scripts of an earlier run are stale: every manager starts with an empty folder.
    if (QFileInfo::exists(m_scriptFolder))
        Ox::deleteDirectory(m_scriptFolder);
    // mkdir() creates only the last level, so the application data folder must exist by now.
    QDir().mkdir(m_scriptFolder);
}

OxmPlayerMgr::~OxmPlayerMgr()
{
    Ox::deleteDirectory(m_scriptFolder);
    const QString indexFolder = QDir::toNativeSeparators(Ox::indexPath());
    Ox::deleteDirectory(OxmAVSScriptGenerator::getAVSScriptGeneratorTempPath(indexFolder, true));
    // A ripper's indexes serve only this session.
    if (ConvertTaskProductInfo::instance()->isDVDRipper())
        Ox::deleteDirectory(indexFolder);
}

void OxmPlayerMgr::InitPlayerSetting()
{
    static bool done = false;
    if (done)
        return;
    // The flag is shared by the whole process: an index path that changes after the first call is
    // not handed on by a later one.
    OxmASFfmSIndex::setIndexFileDir(QDir::toNativeSeparators(Ox::indexPath()));
    done = true;
}

void OxmPlayerMgr::setPersistentPlayer(OxMediaPlayer *player, OxMediaPlayer **second)
{
    // Without this, binding the same player again would connect each slot twice, and a replaced
    // player would go on reporting here.
    if (m_player) {
        disconnect(m_player, &OxMediaPreviewWidget::previewTypeChanged, this, &OxmPlayerMgr::slotpreviewTypeChanged);
        disconnect(m_player, &OxMediaPreviewWidget::opened, this, &OxmPlayerMgr::slotUrlOpend);
    }
    m_player = player;
    // Only the address is kept, so the host's variable must live as long as it is bound here, even
    // while it holds null.
    m_secondPlayer = second;
    if (!player) {
        OXM_LOG_POINT();
        return;
    }
    connect(player, &OxMediaPreviewWidget::previewTypeChanged, this, &OxmPlayerMgr::slotpreviewTypeChanged);
    connect(player, &OxMediaPreviewWidget::opened, this, &OxmPlayerMgr::slotUrlOpend);
}

// --- Questions ---

int OxmPlayerMgr::previewType(const OxMediaPreviewWidget *w) const
{
    if (m_sourceOnly || !w)
        return OxMediaPreviewWidget::SourcePreview;
    return w->currentPreviewType();
}

QString OxmPlayerMgr::getAVSFileName(qint64 n)
{
    // A name held by a file that cannot be removed (another user's, a folder) moves on to the next number, counted
    // unsigned as the name writes it, so that it wraps instead of overflowing.
    for (quint64 number = quint64(n);; ++number) {
        // Asking for a name deletes the file that holds it, so a script still in use must not have
        // its number asked for again. With n = -1 the count starts at 18446744073709551615 and the
        // next try is 0.
        const QString name = PreviewRules::scriptFileName(m_scriptFolder, qint64(number));
        if (!QFileInfo::exists(name) || QFile::remove(name))
            return name;
    }
}

int OxmPlayerMgr::getDataVolumeFactor(const OxmTaskItem *item)
{
    if (!item || !item->itemData()) {
        OXM_LOG_POINT();
        return PreviewRules::UnityVolume;
    }
    return PreviewRules::volumeFactor(item->itemData()->profile().param(Param::Volume));
}

bool OxmPlayerMgr::outPreviewNeedAVSSript(const OxmTaskItem *item)
{
    if (!item)
        return false;
    return OxmTaskItem::m_useAVSlimitless ? item->useAVSScript() : item->mustUseAVS(true);
}

bool OxmPlayerMgr::useEmbedAudioAndSubtitle(const OxmTaskItem *item)
{
    const OxEffectModel *model = item && item->itemData() ? item->itemData()->effectData() : nullptr;
    // The model's two flags count only after the user has edited the effects. From then on both
    // must be set: embedded audio without embedded subtitles gives false.
    if (!model || !model->editByUser())
        return true;
    return model->useEmbededAudio() && model->useEmbededSubtitle();
}

// --- Loading the selection ---

void OxmPlayerMgr::fillPersistentPlayer()
{
    if (!m_player || !m_view || !m_view->selectionModel())
        return;
    // With no row or several rows selected only the cover is reset; the clip and the recorded item
    // stay as they were.
    if (m_view->selectionModel()->selectedRows(0).size() != 1) {
        m_player->setAudioID3Cover(QString());
        return;
    }
    const OxmTaskItem *task = selectedTask();
    if (!task || !task->canPreview())
        return;
    OxmTaskItem *shown = task->getPreviewItem();
    if (!shown)
        return;
    // The item is recorded after the load: when addUrl() starts, m_shownItem still names the
    // previous task, or is null after a reset.
    addUrl(m_player, shown, true, false);
    setShownItem(shown);
    const bool output = previewType(m_player) == OxMediaPreviewWidget::OutputPreview;
    // The profile's volume belongs to the output. It is set at every load, because a factor left
    // from an output preview would otherwise carry over to a source preview.
    m_player->setDataVolume(output ? getDataVolumeFactor(shown) : PreviewRules::UnityVolume);
}

void OxmPlayerMgr::clearPersistentPlayer()
{
    clearPlayers();
}

void OxmPlayerMgr::slotResetPersistentPlayer()
{
    // Clearing comes first because the fill may return early: with two rows selected the player
    // then ends up empty instead of still showing the old task.
    clearPlayers();
    fillPersistentPlayer();
}

// --- The double click ---

void OxmPlayerMgr::slotViewDoubleClicked(QModelIndex idx)
{
    if (!m_autoPlayForDoubleClick)
        return;
    // Forgets an earlier double click that was never met, so that it cannot start a clip loaded
    // later.
    m_pendingPlay = false;
    if (!idx.isValid() || !m_view || !m_player || m_view->selectedItemCount() != 1)
        return;
    // Nothing loaded yet: the load that the selection starts plays when it has opened.
    if (m_player->urlCount() == 0) {
        m_pendingPlay = true;
        return;
    }
    const OxmTaskItem *task = selectedTask();
    if (!task)
        return;
    // The player shows the task's preview item, its first output profile when it has them: anything else is still
    // to be loaded.
    if (m_player->m_shownItem != task->getPreviewItem())
        m_pendingPlay = true;
    else if (m_player->isOpened() || m_player->isPaused() || m_player->isStoped())
        m_player->play();
}

void OxmPlayerMgr::slotUrlOpend()
{
    // sender() is null in a direct call, so this works only through the signal. An opening while
    // the view is hidden neither plays nor uses up the request: m_pendingPlay stays set for the
    // next one.
    if (!m_autoPlayForDoubleClick || !m_player || sender() != m_player || !m_view || !m_view->isVisible())
        return;
    if (m_pendingPlay)
        m_player->play();
    m_pendingPlay = false;
}

// --- Shared by every way of loading ---

bool OxmPlayerMgr::isPersistent(const OxMediaPreviewWidget *w) const
{
    // The check on w keeps a null widget from counting as persistent while no player is bound.
    return w && w == m_player.data();
}

QString OxmPlayerMgr::scriptPathFor(const OxMediaPreviewWidget *w)
{
    return getAVSFileName(qint64(reinterpret_cast<quintptr>(w)));
}

OxmTaskItem *OxmPlayerMgr::selectedTask() const
{
    if (!m_view || !m_model || !m_view->selectionModel())
        return nullptr;
    const QModelIndexList rows = m_view->selectionModel()->selectedRows(0);
    return rows.size() == 1 ? m_model->getItem(rows.first()) : nullptr;
}

OxMediaPlayer *OxmPlayerMgr::secondPlayer() const
{
    return m_secondPlayer ? *m_secondPlayer : nullptr;
}

void OxmPlayerMgr::setShownItem(OxmTaskItem *item)
{
    // The watch follows one item at a time. If it were left in place, the destruction of a task
    // shown earlier would empty the players of the current one.
    disconnect(m_shownItemWatch);
    if (m_player)
        m_player->m_shownItem = item;
    if (OxMediaPlayer *second = secondPlayer())
        second->m_shownItem = item;
    if (item)
        m_shownItemWatch = connect(item, &QObject::destroyed, this, &OxmPlayerMgr::onShownItemDestroyed);
}

// A player that shows no task keeps nothing of the last one: neither its clip, nor its title, nor the first-frame
// picture that stands in for its parts.
void OxmPlayerMgr::emptyPlayer(OxMediaPreviewWidget &w)
{
    w.setProperty(OxMediaPreviewWidget::FirstFrameImageProperty, QVariant());
    w.setTitle({});
    w.clearUrls(false);
}

void OxmPlayerMgr::clearPlayers()
{
    // The recorded item is the sign that something is loaded, so a second clearing in a row does
    // nothing.
    if (!m_player || !m_player->m_shownItem)
        return;
    emptyPlayer(*m_player);
    if (OxMediaPlayer *second = secondPlayer())
        emptyPlayer(*second);
    setShownItem(nullptr);
}

void OxmPlayerMgr::onShownItemDestroyed()
{
    // The players may still hold the task's clip and effect model: empty them before anything reads either.
    if (m_player)
        emptyPlayer(*m_player);
    if (OxMediaPlayer *second = secondPlayer())
        emptyPlayer(*second);
    // clearPlayers() would not do here, since it stops at a missing first player and would leave
    // the second one loaded. The task's own part is already destroyed when this signal comes, so
    // its methods must not be called, only the pointer dropped.
    setShownItem(nullptr);
}

QStringList OxmPlayerMgr::previewParts(const OxmTaskItem *root)
{
    QStringList parts;
    if (!root || root->itemType() == ItemDefines::JointPictures)
        return parts;
    for (int row = 0; row < root->childCount(); ++row) {
        const OxmTaskItem *part = root->child(row);
        ItemDefines::ITEM_TYPE kind{};
        if (!part || part->itemType() == ItemDefines::ProfileFolder || part->isDVDSource(kind))
            continue;
        // Compared after decoding and with regard to case: a.avi, b.avi, a.avi give two entries,
        // while A.avi would make a third.
        const QString url = OxmConvertTaskUtils::decodeUrl(part->url());
        if (!parts.contains(url))
            parts << url;
    }
    return parts;
}

const OxmTaskItem *OxmPlayerMgr::firstPart(const OxmTaskItem *root)
{
    if (!root)
        return nullptr;
    // Unlike previewParts(), this does not pass over DVD sources, so the part found may be one
    // that is absent from that list.
    for (int row = 0; row < root->childCount(); ++row) {
        const OxmTaskItem *part = root->child(row);
        if (part && part->itemType() != ItemDefines::ProfileFolder)
            return part;
    }
    return nullptr;
}

void OxmPlayerMgr::showFirstPartPicture(OxMediaPreviewWidget &w, const OxmTaskItem &root)
{
    // Without such a part, or without data in it, the property keeps its earlier value;
    // emptyPlayer() is what resets it.
    if (const OxmTaskItem *first = firstPart(&root); first && first->itemData())
        w.setProperty(OxMediaPreviewWidget::FirstFrameImageProperty,
                      first->itemData()->propValue(Prop::FirstFrameImage).toString());
}

void OxmPlayerMgr::setDiscOptions(OxMediaPreviewWidget &w, const QString &scheme, const QStringList &readerOptions,
                                  bool emptyFieldFirst, QString &location)
{
    if (scheme.compare(DvdImageScheme, Qt::CaseInsensitive) == 0)
        location.prepend(DvdImagePrefix);
    const std::optional<qsizetype> pgc = PreviewRules::pgcPosition(location);
    if (!pgc) {
        OXM_LOG_POINT();
        return;
    }
    w.setDVDParams(PreviewRules::dvdOptionsText(readerOptions, emptyFieldFirst));
    location.truncate(*pgc);
}

void OxmPlayerMgr::showProfileCover(OxMediaPreviewWidget &w, const OxmTaskItem &task)
{
    const QString cover = task.profileHasCover() && task.itemData() ? task.getID3CoverFromProfile() : QString();
    if (!cover.isEmpty() && QFileInfo::exists(cover))
        w.setAudioID3Cover(cover);
    else
        w.setDefaultAudioLog();
}

void OxmPlayerMgr::showSourceCover(OxMediaPreviewWidget &w, const OxmTaskItem &task, MissingCover missing)
{
    // With KeepsShown, a cover that is named but gone changes nothing in the widget. A source that
    // names no cover gets the default picture in both modes.
    const QString cover = task.itemData() ? task.getID3CoverFromSource() : QString();
    if (!cover.isEmpty() && QFileInfo::exists(cover))
        w.setAudioID3Cover(cover);
    else if (cover.isEmpty() || missing == MissingCover::ShowsDefault)
        w.setDefaultAudioLog();
}

void OxmPlayerMgr::openPreviewScript(OxMediaPreviewWidget *w, PreviewCellInfo cell, const QStringList &parts,
                                     OxmASFfmSIndex::IndexTaskPriority priority)
{
    OxmASFfmSIndexListener *indexService = OxmASFfmSIndexListener::instance();
    indexService->remove(w);
    const QStringList unhandled = indexService->index()->unhandledFiles(parts);
    // The scheme is overwritten in either case, but only in this method's own copy of the record.
    // If one of three parts lacks an index, the record is marked and that one part alone is queued
    // below.
    cell.scheme = unhandled.isEmpty() ? QString() : QStringLiteral("avs");
    w->openCell(cell);
    if (!unhandled.isEmpty()) {
        indexService->add(w, unhandled);
        indexService->changeTaskPriority(w, priority);
    }
}
