#include "controllers/loadcontroller.h"
#include "controllers/viewrows.h"

#include "view/oxmtaskitemview.h"

#include "itemdata/oxmtaskitemassist.h"
#include "items/loadsettings.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

#include "framework/oxpref.h"
#include "loader/medialoader.h"

#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>

namespace {

// About twenty pictures a second while an import runs: the list moves smoothly and the loader is not held up.
constexpr int PacedPaintIntervalMs = 50;

} // namespace

LoadController::LoadController(QWidget *parent, OxmTaskItemModel *model, QTreeView *view)
    : QObject(parent), m_model(model), m_view(view)
{
    m_paintTimer.setInterval(PacedPaintIntervalMs);
    connect(&m_paintTimer, &QTimer::timeout, this, &LoadController::paintPacedView);
    MediaLoader::setOxminfoPath(OxmConvertTaskUtils::s_oxminfoCmd());
    MediaLoader::setWindowTitle(OxPref::product_name());
    if (auto *taskView = qobject_cast<OxmTaskItemView *>(view))
        connect(taskView, &OxmTaskItemView::dropFiles, this, &LoadController::addEverything);
}

LoadController::~LoadController() = default;

QWidget *LoadController::parentWidget() const
{
    return qobject_cast<QWidget *>(parent());
}

// --- Imports ---

void LoadController::addEverything(const QStringList &files, bool recursive)
{
    beginAddItems();
    newRun(MediaRecords | PictureRecords | DvdRecords | CdRecords | CdDbRecords | InvalidRecords)
        ->startLoadAnything(files, LoadSettings::sourceSuffix(), LoadSettings::allowedMediaTypeList(), recursive);
}

void LoadController::addFiles(const QStringList &files)
{
    QList<MediaLoader::Media> media;
    const QStringList &suffixes = LoadSettings::sourceSuffix();
    for (const QString &path : files) {
        if (OxmConvertTaskUtils::isPicture(path))
            media.append({path, MediaLoader::PictureType});
        else if (suffixes.isEmpty() || suffixes.contains(QFileInfo(path).suffix().toUpper()))
            media.append({path, MediaLoader::MediaType});
    }
    if (media.isEmpty())
        return;
    if (QItemSelectionModel *selection = m_view->selectionModel())
        selection->clear();
    beginAddItems();
    newRun(InvalidRecords | MediaRecords | PictureRecords)->startLoadFiles(media);
}

void LoadController::addPictures(const QStringList &files)
{
    beginAddItems();
    newRun(InvalidRecords | PictureRecords)->startLoadPictures(files);
}

void LoadController::addDVD(const QString &dirPath)
{
    beginAddItems();
    newRun(DvdRecords | DvdDbRecords)->startLoadDVD(dirPath, true);
}

void LoadController::addDVDFolder(const QString &path)
{
    beginAddItems();
    newRun(DvdRecords | InvalidRecords)->startLoadDVDFolders({path});
}

void LoadController::addDVDISO(const QStringList &paths)
{
    beginAddItems();
    newRun(DvdRecords | InvalidRecords)->startLoadDVDISOs(paths);
}

void LoadController::addDVDIfos(const QStringList &paths)
{
    beginAddItems();
    newRun(DvdRecords | InvalidRecords)->startLoadDVDIfos(paths);
}

void LoadController::addCD(const QString &path)
{
    beginAddItems();
    newRun(CdRecords | CdDbRecords)->startLoadCD(QDir(path).absolutePath(), true);
}

// A Blu-ray import leaves the join-queue decision of the last import in force.
void LoadController::addBD(const QString &path)
{
    newRun(BluRayRecords | InvalidRecords)->startLoadBD(path, true);
}

// --- Runs ---

MediaLoader *LoadController::newRun(unsigned records)
{
    // The loader deletes itself once its end is delivered; the view deletes the ones still running with itself.
    auto *loader = new MediaLoader(parent());
    m_runs.insert(loader, {});
    pacePainting(true);
    connect(loader, &QObject::destroyed, this, [this](QObject *gone) {
        m_runs.remove(gone);
        pacePainting(!m_runs.isEmpty());
    });

    // The loader's thread waits in each record until its slot has run here, so the record may be read in place.
    constexpr auto blocking = Qt::BlockingQueuedConnection;
    if (records & MediaRecords)
        connect(loader, &MediaLoader::addAVItem, this, &LoadController::slotAddAVFile, blocking);
    if (records & InvalidRecords)
        connect(loader, &MediaLoader::addInvalidItem, this, &LoadController::slotAddInvalidItem, blocking);
    if (records & PictureRecords) {
        connect(loader, &MediaLoader::addPicturesRoot, this, &LoadController::slotAddPicturesRoot, blocking);
        connect(loader, &MediaLoader::addPicture, this, &LoadController::slotAddPicture, blocking);
    }
    if (records & DvdRecords) {
        connect(loader, &MediaLoader::addDVDRoot, this, &LoadController::slotAddDVDRoot, blocking);
        connect(loader, &MediaLoader::addDVDTitle, this, &LoadController::slotAddDVDTitle, blocking);
    }
    if (records & DvdDbRecords)
        connect(loader, &MediaLoader::DVDDBLoaded, this, &LoadController::slotDVDDBLoaded, blocking);
    if (records & CdRecords)
        connect(loader, &MediaLoader::CDLoaded, this, &LoadController::slotAddCD, blocking);
    if (records & CdDbRecords)
        connect(loader, &MediaLoader::CDDBLoaded, this, &LoadController::slotCDDBLoaded, blocking);
    if (records & BluRayRecords) {
        connect(loader, &MediaLoader::addBDRoot, this, &LoadController::slotAddBDRoot, blocking);
        connect(loader, &MediaLoader::addBDTitle, this, &LoadController::slotAddBDTitle, blocking);
    }
    connect(loader, &MediaLoader::importStarted, this, &LoadController::slotImportStarted);
    connect(loader, &MediaLoader::importEnd, this, &LoadController::slotImportEnd);
    return loader;
}

LoadController::Run *LoadController::currentRun()
{
    const auto run = m_runs.find(sender());
    return run == m_runs.end() ? nullptr : &run.value();
}

OxmTaskItem *LoadController::runRoot(int number)
{
    Run *run = currentRun();
    OxmTaskItem *root = run ? run->roots.value(number).data() : nullptr;
    if (!root || !m_model->contains(root)) {
        OXM_LOG_POINT();
        return nullptr;
    }
    return root;
}

int LoadController::noteRunRoot(int row, OxmTaskItem *root)
{
    Run *run = currentRun();
    if (!run)
        return row;
    // A row that went during the run can hand a later root the row of an earlier one, whose records would then
    // reach the later root.
    int number = row;
    if (const OxmTaskItem *named = run->roots.value(number).data(); named && m_model->contains(named)) {
        const QList<int> numbers = run->roots.keys();
        number = *std::max_element(numbers.cbegin(), numbers.cend()) + 1;
    }
    run->roots.insert(number, root);
    return number;
}

// --- A run's start and end ---

void LoadController::slotImportStarted()
{
    m_rowCountAtImportStart = m_model->rowCount();
}

void LoadController::slotImportEnd()
{
    bool hasAudio = false;
    QModelIndexList newRows;
    for (int row = m_rowCountAtImportStart; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        expandRow(index);
        const OxmTaskItem *item = m_model->getItem(index);
        hasAudio = hasAudio || item->isAudioNode() || item->isAudioCD() || item->isAudioCUE();
        newRows.append(index);
    }

    QString url;
    QString group;
    m_model->getCurrentProfile(url, group);
    const bool suits =
        OxmTaskItemAssist::isProfileValid(url, {m_model->targetUrl()}, hasAudio, {m_model->getTargetDeviceFamily()});
    if (!suits) {
        // The new tasks with everything below them, so that the profile chosen next reaches them all.
        const QModelIndexList tops = newRows;
        for (const QModelIndex &top : tops) {
            m_model->getItem(top)->forEachDescendant([&](OxmTaskItem *below) {
                newRows.append(m_model->indexOf(below));
                return true;
            });
        }
    }
    selectNewRows(newRows);
    if (!suits)
        emit setCurrentProfile(url, group);

    if (Run *run = currentRun())
        joinWaitingGroups(*run);
    // The list is shown as it is now before anyone hears of the end; the loader goes a little later.
    if (m_runs.size() == 1 && m_runs.contains(sender()))
        pacePainting(false);
    emit loadingFinished();
}

// The whole view is paced, not only its rows: each record moves the scroll bar, and every paint of the view's frame
// lays out all of its rows again.
void LoadController::pacePainting(bool paced)
{
    if (paced == m_paintTimer.isActive())
        return;
    if (paced) {
        m_view->setUpdatesEnabled(false);
        m_paintTimer.start();
    } else {
        m_paintTimer.stop();
        // Painted at once: an update left waiting after the paced paints was at times never painted, and a later
        // update of the list went with it.
        m_view->setUpdatesEnabled(true);
        m_view->repaint();
    }
}

void LoadController::paintPacedView()
{
    m_view->setUpdatesEnabled(true);
    m_view->repaint();
    m_view->setUpdatesEnabled(false);
}

void LoadController::expandRow(const QModelIndex &index)
{
    if (m_model->rowCount(index) == 0 || m_view->isExpanded(ViewRows::toView(*m_view, index)))
        return;
    m_model->setExpanded(index);
}

void LoadController::selectNewRows(const QModelIndexList &rows)
{
    QItemSelectionModel *selection = m_view->selectionModel();
    if (!selection) {
        OXM_LOG_POINT();
        return;
    }
    selection->setCurrentIndex(ViewRows::toView(*m_view, m_model->index(m_rowCountAtImportStart, 0)),
                               QItemSelectionModel::NoUpdate);
    QModelIndexList shown;
    shown.reserve(rows.size());
    for (const QModelIndex &row : rows)
        shown.append(ViewRows::toView(*m_view, row));
    selection->select(ViewRows::wholeRows(*m_view->model(), shown), QItemSelectionModel::ClearAndSelect);
}
