#include "hostsession.h"

#include "runbudget.h"

#include "controllers/editcontroller.h"
#include "controllers/loadcontroller.h"
#include "controllers/profilecontroller.h"
#include "conversion/convertcontroller.h"
#include "framework/oxplayers.h"
#include "framework/oxpref.h"
#include "framework/oxskin.h"
#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/columnmanager.h"
#include "items/converttaskproductinfo.h"
#include "items/loadsettings.h"
#include "items/oxmglobal.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/oxtaskcolumn.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/oxprofilemodel.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

constexpr QLatin1StringView TemplateSuffix{".format.xml"};
// The version that last ran: a new one starts with the default header layout.
constexpr QLatin1StringView LastRunVersionPref{"last_run_version"};
// How long the header's check-all box may lag behind the rows' check boxes.
constexpr int HeaderBoxPauseMs = 50;

// What the import takes, by kind; discs, sheets and pictures are taken whatever the filter says, but naming them lets
// the file dialog offer them.
struct SourceGroup
{
    const char *title;
    const char *patterns;
};
constexpr SourceGroup SourceGroups[] = {
    {QT_TRANSLATE_NOOP("HostSession", "Video files"),
     "*.mp4;*.m4v;*.mkv;*.avi;*.mov;*.qt;*.wmv;*.asf;*.flv;*.f4v;*.webm;*.ogv;*.mpg;*.mpeg;*.m2v;*.vob;*.ts;*.mts;"
     "*.m2ts;*.3gp;*.3g2;*.dv;*.rm;*.rmvb"},
    {QT_TRANSLATE_NOOP("HostSession", "Audio files"),
     "*.mp3;*.wav;*.flac;*.aac;*.m4a;*.ogg;*.oga;*.opus;*.wma;*.ac3;*.aiff;*.aif;*.ape;*.mka;*.mp2"},
    {QT_TRANSLATE_NOOP("HostSession", "Disc images and sheets"), "*.iso;*.ifo;*.cue"},
    {QT_TRANSLATE_NOOP("HostSession", "Pictures"), "*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff"},
};

QString sourceFilter()
{
    QStringList all;
    QStringList groups;
    for (const SourceGroup &group : SourceGroups) {
        const QString patterns = QLatin1StringView(group.patterns);
        all.append(patterns);
        groups.append(QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("HostSession", group.title), patterns));
    }
    groups.prepend(
        QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("HostSession", "Media files"), all.join(u';')));
    groups.append(QStringLiteral("%1 (*.*)").arg(QCoreApplication::translate("HostSession", "All files")));
    return groups.join(QStringLiteral(";;"));
}

QString templateBaseName(const QString &url)
{
    const QString file = QFileInfo(url).fileName();
    return file.endsWith(TemplateSuffix) ? file.chopped(TemplateSuffix.size()) : QString();
}

} // namespace

void HostSession::setUpApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("oxmconvert"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
}

HostSession::HostSession(const HostOptions &options) : m_joinImports(options.join)
{
    setUpLibrary(options);
    setUpView();
    setUpProfiles(options);
    setUpRuns(options);
    answerDeviceQuestions();
}

HostSession::~HostSession()
{
    m_handler.reset();
    delete m_view.data();
    m_proxy.reset();
    m_model.reset();
}

// The skin, the product mode, the import settings and the pictures, before anything is shown.
void HostSession::setUpLibrary(const HostOptions &options)
{
    OxSkinManager *skins = OxSkinManager::instance();
    ConvertTaskProductInfo *product = ConvertTaskProductInfo::instance();
    if (options.mode == HostOptions::Mode::Dvd)
        product->setDVDRipper();
    else if (options.mode == HostOptions::Mode::BluRay)
        product->setBDRipper();
    LoadSettings::setSourceFilter(sourceFilter());
    // Imports ask for the indexes of their sources, also in a batch run without a player.
    OxmPlayerMgr::InitPlayerSetting();

    OxmTaskItemModel::loadIcons();
    Oxm::TaskItemStatus::loadResource();
    connect(skins, &OxSkinManager::skinChanged, this, [] {
        OxmTaskItemModel::loadIcons();
        Oxm::TaskItemStatus::updateResource();
    });
}

void HostSession::setUpView()
{
    // The getting-started picture takes the empty list's place, so the view has no start panel over it.
    m_view = new OxmTaskItemView(nullptr, false);
    const QString version = QCoreApplication::applicationVersion();
    // The view saves its header when it goes, so a first run must drop the saved layout before it has a model.
    m_view->setFirstRunOfCurrentVersion(OxPref::value(LastRunVersionPref).toString() != version);
    OxPref::setValue(LastRunVersionPref, version);

    m_handler = std::make_unique<OxmConvertTaskHandler>(m_view, true, true, QStringList());
    m_model.reset(m_handler->sourceModel());
    m_proxy.reset(m_handler->proxyModel());
    connect(loadController(), &LoadController::loadingFinished, this, &HostSession::onImportEnd);
    keepHeaderBoxInStep();
}

void HostSession::keepHeaderBoxInStep()
{
    m_headerBoxTimer.setSingleShot(true);
    m_headerBoxTimer.setInterval(HeaderBoxPauseMs);
    connect(&m_headerBoxTimer, &QTimer::timeout, this, &HostSession::refreshHeaderBox);
    // Each look walks the whole list, and an import adds one task per event: a burst is looked at once per pause.
    const auto schedule = [this] {
        if (!m_headerBoxTimer.isActive())
            m_headerBoxTimer.start();
    };
    const OxmTaskItemModel *tasks = m_model.get();
    const int checkColumn = ColumnManager::instance(tasks)->keyColumn(ColumnKey::Checkbox);
    // Progress and status redraw other cells; only a change that spans the check boxes counts.
    connect(tasks, &QAbstractItemModel::dataChanged, this,
            [schedule, checkColumn](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (topLeft.column() <= checkColumn && checkColumn <= bottomRight.column())
                    schedule();
            });
    connect(tasks, &QAbstractItemModel::rowsInserted, this, schedule);
    connect(tasks, &QAbstractItemModel::rowsRemoved, this, schedule);
    connect(tasks, &QAbstractItemModel::modelReset, this, schedule);
}

// Checked while every task is, unchecked while none is, partly checked in between; an empty list leaves the box to
// the view, which checks it.
void HostSession::refreshHeaderBox()
{
    if (!m_view || !m_model)
        return;
    int checked = 0;
    int unchecked = 0;
    m_model->rootItem()->forEachDescendant([&](const OxmTaskItem *task) {
        if (task->isConvertable())
            ++(task->checkState() == Qt::Unchecked ? unchecked : checked);
        return checked == 0 || unchecked == 0;
    });
    if (checked + unchecked == 0)
        return;
    m_view->setHeaderCheckState(unchecked == 0 ? Qt::Checked : checked == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
}

// New tasks take the current profile and target: without a target every task fails.
void HostSession::setUpProfiles(const HostOptions &options)
{
    m_profileManager = OxProfileManager::instance(nullptr, false);
    m_profileModel = std::make_unique<OxProfileModel>(m_profileManager);
    m_handler->setProfileManager(m_profileManager);
    m_handler->setProfileModel(m_profileModel.get());
    const QString url = profileUrl(options.profile);
    const QString group = m_profileManager->templateCatalogName(url);
    // The in-place combo of the target column is made once, over the profile list it was just given, with the
    // starting profile's group first, as in the window's own combo.
    m_handler->setProfileComboLastView(group);
    m_handler->profileController()->initProfileColumn();

    m_model->setCurrentProfile(url, group);
    setTarget(options.outputFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)
                                             : options.outputFolder);
}

QString HostSession::targetFrom(const QString &text)
{
    if (OxmTaskItem::isOutputToDevice(text))
        return text;
    return QDir::cleanPath(QDir::current().absoluteFilePath(QDir::fromNativeSeparators(text)));
}

QString HostSession::setTarget(const QString &target)
{
    const QString url = targetFrom(target);
    const bool player = OxmTaskItem::isOutputToDevice(url);
    m_model->setTargetUrl(url);
    m_model->setTargetDeviceName(player ? Ox::playerName(url) : QString());
    return url;
}

void HostSession::answerDeviceQuestions()
{
    connect(
        m_model.get(), &OxmTaskItemModel::isDeviceConnected, this,
        [](const QString &url, bool &connected) { connected = Ox::isPlayerConnected(url); }, Qt::DirectConnection);
}

void HostSession::setUpRuns(const HostOptions &options)
{
    m_cores = qMax(1, QThread::idealThreadCount());
    m_jobsAsked = options.jobs > 0;
    m_availableBytes = RunBudget::availableMemoryBytes();
    m_jobs = m_jobsAsked ? options.jobs : RunBudget::defaultJobs(m_cores, m_availableBytes);
    // Without a limit nothing ever starts.
    ConvertController::instance()->slotUpdateMaxTpCount(m_jobs);
    // A share of the cores per run would leave a lone conversion, and the end of every batch, on part of the machine;
    // the operating system shares the cores among the runs as they come and go.
    OxmTaskItem::m_maxEncodeThreadCount = RunBudget::EngineChoosesThreads;
    OxmTaskItem::m_maxDecodeThreadCount = RunBudget::decodeBudget(m_cores);
    // Phone videos carry their rotation; honouring it is the default.
    OxPref::setValue(PrefKey::CheckAutoRotation, OxPref::value(PrefKey::CheckAutoRotation, true));
}

OxmTaskItemView *HostSession::view() const
{
    return m_view;
}

OxmTaskItemModel *HostSession::model() const
{
    return m_model.get();
}

LoadController *HostSession::loadController() const
{
    return m_handler ? m_handler->loadController() : nullptr;
}

void HostSession::closeHandler()
{
    m_handler.reset();
}

void HostSession::importPaths(const QStringList &paths)
{
    if (!m_handler)
        return;
    if (m_importFirstRow < 0)
        m_importFirstRow = m_model->rowCount();
    loadController()->addEverything(paths, true);
}

void HostSession::fitRunsToPictures()
{
    if (m_jobsAsked || !m_model)
        return;
    qint64 largest = 0;
    m_model->rootItem()->forEachDescendant([&](const OxmTaskItem *task) {
        if (const OxmTaskItemData *data = task->itemData()) {
            const QSize picture = data->videoSize();
            // A picture of unknown size is taken for the size the memory was measured on.
            const qint64 pixels = picture.isEmpty() && task->isVideoSource()
                                      ? RunBudget::MeasuredPicturePixels
                                      : qint64(picture.width()) * picture.height();
            largest = std::max(largest, pixels);
        }
        return true;
    });
    const int jobs = RunBudget::defaultJobs(m_cores, m_availableBytes, largest);
    if (jobs == m_jobs)
        return;
    m_jobs = jobs;
    ConvertController::instance()->slotUpdateMaxTpCount(m_jobs);
}

void HostSession::onImportEnd()
{
    // Before anyone starts the new tasks.
    fitRunsToPictures();
    const int firstRow = std::exchange(m_importFirstRow, -1);
    // The command line's files are joined; what the person adds later in the window is not.
    const bool join = std::exchange(m_joinImports, false);
    if (join && firstRow >= 0 && !joinTopLevelFrom(firstRow))
        std::fputs(qPrintable(tr("The imported files cannot be joined.") + u'\n'), stderr);
    emit importFinished();
}

bool HostSession::joinTopLevelFrom(int firstRow)
{
    if (!m_handler)
        return false;
    EditController *edits = m_handler->editController();
    const int lastRow = m_model->rowCount() - 1;
    QList<QModelIndex> rows;
    QList<OxmTaskItem *> tasks;
    for (int row = firstRow; row <= lastRow; ++row) {
        const QModelIndex index = m_model->index(row, 0);
        rows.append(index);
        tasks.append(m_model->getItem(index));
    }
    if (tasks.size() < 2 || !edits->selectedItemsCanMerge(tasks))
        return false;
    edits->join(rows);
    if (m_model->rowCount() == lastRow + 1)
        return false;
    // The join copies its members: the originals stay in the list, but only the joined task converts.
    for (int row = firstRow; row <= lastRow; ++row)
        m_model->setData(m_model->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
    return true;
}

QString HostSession::profileUrl(const QString &name)
{
    if (name.isEmpty())
        return {};
    const OxProfileTemplate *found = OxProfileManager::instance(nullptr, false)->findTemplate(name + TemplateSuffix);
    return found ? found->url : QString();
}

QStringList HostSession::knownProfileNames()
{
    QStringList names;
    for (const OxProfileTemplate *t : OxProfileManager::instance(nullptr, false)->catalogue()) {
        if (const QString name = templateBaseName(t->url); !name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

QString HostSession::fileDialogFilter()
{
    QString filter = LoadSettings::sourceFilter();
    static const QRegularExpression separator(QStringLiteral(";(?=[^()]*\\))"));
    return filter.replace(separator, QStringLiteral(" "));
}
