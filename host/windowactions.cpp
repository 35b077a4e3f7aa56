// The window's commands: importing through the import controller, converting through the scheduler.

#include "editmenus.h"
#include "hostsession.h"
#include "mainwindow.h"

#include "controllers/loadcontroller.h"
#include "conversion/convertcontroller.h"
#include "framework/oxdisc.h"
#include "framework/oxfiledialog.h"
#include "framework/oxpref.h"
#include "framework/oxskin.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

struct CommandEntry
{
    MainWindow::Command command;
    const char *text;
    const char *tip;
    QKeySequence::StandardKey standardKey; // UnknownKey: the shortcut below
    const char *shortcut;
    const char *skinIcon;            // a picture of the skin, or empty
    QStyle::StandardPixmap fallback; // the style's icon when the skin has none
};

constexpr CommandEntry Commands[] = {
    {MainWindow::AddFiles, QT_TRANSLATE_NOOP("MainWindow", "Add &Files..."),
     QT_TRANSLATE_NOOP("MainWindow", "Add video, audio and picture files, disc images and CUE sheets"),
     QKeySequence::Open, "", "media_video.png", QStyle::SP_FileIcon},
    {MainWindow::AddFolder, QT_TRANSLATE_NOOP("MainWindow", "Add F&older..."),
     QT_TRANSLATE_NOOP("MainWindow", "Add every media file of a folder and its subfolders"), QKeySequence::UnknownKey,
     "Ctrl+Shift+O", "media_folder.png", QStyle::SP_DirIcon},
    {MainWindow::AddDvdFolder, QT_TRANSLATE_NOOP("MainWindow", "Add &DVD Folder..."),
     QT_TRANSLATE_NOOP("MainWindow", "Add the titles of a DVD folder (VIDEO_TS)"), QKeySequence::UnknownKey, "Ctrl+D",
     "media_dvd_video.png", QStyle::SP_DriveDVDIcon},
    {MainWindow::AddDvdImage, QT_TRANSLATE_NOOP("MainWindow", "Add DVD &Image..."),
     QT_TRANSLATE_NOOP("MainWindow", "Add the titles of a DVD image (ISO)"), QKeySequence::UnknownKey, "Ctrl+Shift+D",
     "large_mitdvddisc.png", QStyle::SP_DriveDVDIcon},
    {MainWindow::AddAudioCd, QT_TRANSLATE_NOOP("MainWindow", "Add Audio &CD..."),
     QT_TRANSLATE_NOOP("MainWindow", "Add the tracks of the audio CD in the drive, or of a BIN/CUE image"),
     QKeySequence::UnknownKey, "Ctrl+Shift+C", "media_audio_cd.png", QStyle::SP_DriveCDIcon},
    {MainWindow::AddBluRay, QT_TRANSLATE_NOOP("MainWindow", "Add &Blu-ray Folder..."),
     QT_TRANSLATE_NOOP("MainWindow", "Add the titles of a Blu-ray folder (BDMV)"), QKeySequence::UnknownKey, "Ctrl+B",
     "", QStyle::SP_DriveDVDIcon},
    {MainWindow::Start, QT_TRANSLATE_NOOP("MainWindow", "&Start"),
     QT_TRANSLATE_NOOP("MainWindow", "Convert the checked tasks, or resume the paused ones"), QKeySequence::UnknownKey,
     "F5", "", QStyle::SP_MediaPlay},
    {MainWindow::Pause, QT_TRANSLATE_NOOP("MainWindow", "&Pause"),
     QT_TRANSLATE_NOOP("MainWindow", "Pause the checked tasks that are converting"), QKeySequence::UnknownKey, "F6", "",
     QStyle::SP_MediaPause},
    {MainWindow::Stop, QT_TRANSLATE_NOOP("MainWindow", "S&top"),
     QT_TRANSLATE_NOOP("MainWindow", "Stop every conversion"), QKeySequence::UnknownKey, "Shift+F5", "",
     QStyle::SP_MediaStop},
    {MainWindow::Quit, QT_TRANSLATE_NOOP("MainWindow", "&Quit"), QT_TRANSLATE_NOOP("MainWindow", "Quit the program"),
     QKeySequence::Quit, "", "", QStyle::SP_DialogCloseButton},
};

// The actions are kept by command, so the table lists every command once, in order.
constexpr bool listsEveryCommandInOrder()
{
    for (std::size_t i = 0; i < std::size(Commands); ++i) {
        if (Commands[i].command != static_cast<int>(i))
            return false;
    }
    return std::size(Commands) == MainWindow::CommandCount;
}
static_assert(listsEveryCommandInOrder());

// Each Add dialog opens in the folder it last imported from, kept under a key of its own.
struct ImportFolder
{
    MainWindow::Command dialog;
    QLatin1StringView key;
};

constexpr ImportFolder ImportFolders[] = {
    {MainWindow::AddFiles, QLatin1StringView("last_add_files_folder")},
    {MainWindow::AddFolder, QLatin1StringView("last_add_folder_folder")},
    {MainWindow::AddDvdFolder, QLatin1StringView("last_add_dvd_folder_folder")},
    {MainWindow::AddDvdImage, QLatin1StringView("last_add_dvd_image_folder")},
    {MainWindow::AddAudioCd, QLatin1StringView("last_add_audio_cd_folder")},
    {MainWindow::AddBluRay, QLatin1StringView("last_add_bluray_folder")},
};

QLatin1StringView importFolderKey(MainWindow::Command dialog)
{
    for (const ImportFolder &entry : ImportFolders) {
        if (entry.dialog == dialog)
            return entry.key;
    }
    return {};
}

// Where the dialog opens: its last folder while it still exists, else the user's videos, else the home folder.
QString startFolder(MainWindow::Command dialog)
{
    if (const QString kept = OxPref::value(importFolderKey(dialog)).toString();
        !kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    return QFileInfo(videos).isDir() ? videos : QDir::homePath();
}

// The folder that holds what was picked, a file or a folder alike.
void rememberImportFolder(MainWindow::Command dialog, const QString &picked)
{
    OxPref::setValue(importFolderKey(dialog), QFileInfo(picked).absolutePath());
}

} // namespace

void MainWindow::createActions()
{
    for (const CommandEntry &entry : Commands) {
        auto *action = new QAction(tr(entry.text), this);
        action->setStatusTip(tr(entry.tip));
        action->setToolTip(tr(entry.tip));
        if (entry.standardKey != QKeySequence::UnknownKey)
            action->setShortcuts(entry.standardKey);
        else
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        if (entry.command == Quit)
            action->setMenuRole(QAction::QuitRole);
        connect(action, &QAction::triggered, this, [this, command = entry.command] { runCommand(command); });
        m_actions[entry.command] = action;
    }
    loadActionIcons();
}

void MainWindow::loadActionIcons()
{
    const OxSkin *skin = OxSkinManager::instance()->currentSkin();
    for (const CommandEntry &entry : Commands) {
        const QFileInfo picture = skin->fileInfo(QString::fromLatin1(entry.skinIcon));
        const bool fromSkin = *entry.skinIcon && picture.exists();
        m_actions[entry.command]->setIcon(fromSkin ? QIcon(picture.filePath()) : style()->standardIcon(entry.fallback));
    }
}

void MainWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    for (const Command command : {AddFiles, AddFolder})
        file->addAction(m_actions[command]);
    file->addSeparator();
    for (const Command command : {AddDvdFolder, AddDvdImage, AddAudioCd, AddBluRay})
        file->addAction(m_actions[command]);
    file->addSeparator();
    file->addAction(m_actions[Quit]);

    m_editMenus->fillMenu(menuBar()->addMenu(tr("&Edit")));

    QMenu *convert = menuBar()->addMenu(tr("&Convert"));
    for (const Command command : {Start, Pause, Stop})
        convert->addAction(m_actions[command]);
}

void MainWindow::createToolBar()
{
    QToolBar *bar = addToolBar(tr("Main"));
    bar->setObjectName(QStringLiteral("mainToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The skin's pictures are drawn at this size.
    bar->setIconSize(QSize(24, 24));
    for (const Command command : {AddFiles, AddFolder})
        bar->addAction(m_actions[command]);

    // One button for both kinds of DVD: a click takes a folder, its menu also offers an image.
    auto *dvdMenu = new QMenu(this);
    dvdMenu->addAction(m_actions[AddDvdFolder]);
    dvdMenu->addAction(m_actions[AddDvdImage]);
    auto *dvd = new QToolButton(bar);
    // The button takes its text from the action whenever the action changes.
    m_actions[AddDvdFolder]->setIconText(tr("Add DVD"));
    dvd->setDefaultAction(m_actions[AddDvdFolder]);
    dvd->setMenu(dvdMenu);
    dvd->setPopupMode(QToolButton::MenuButtonPopup);
    dvd->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->addWidget(dvd);

    m_actions[AddBluRay]->setIconText(tr("Add Blu-ray"));
    for (const Command command : {AddAudioCd, AddBluRay})
        bar->addAction(m_actions[command]);
    bar->addSeparator();
    for (const Command command : {Start, Pause, Stop})
        bar->addAction(m_actions[command]);
}

void MainWindow::runCommand(Command command)
{
    ConvertController *scheduler = ConvertController::instance();
    switch (command) {
    case AddFiles:
        return addFiles();
    case AddFolder:
        return addFolder();
    case AddDvdFolder:
        return addDvdFolder();
    case AddDvdImage:
        return addDvdImage();
    case AddAudioCd:
        return addAudioCd();
    case AddBluRay:
        return addBluRay();
    case Start:
        if (scheduler->startTp() && scheduler->hasWorkingItem())
            showSessionQueued();
        break;
    case Pause:
        scheduler->pauseTp();
        break;
    case Stop:
        stopEveryRun(0);
        break;
    case Quit:
        close();
        return;
    case CommandCount:
        return;
    }
    scheduleStateUpdate();
    // A run starting, pausing or stopping locks or frees the panel.
    scheduleInputRefresh();
}

// Files of every kind the import takes: the import sorts out discs, sheets and pictures itself.
void MainWindow::addFiles()
{
    const QStringList files =
        OxFileDialog::getOpenFileNames(this, tr("Add Files"), startFolder(AddFiles), HostSession::fileDialogFilter());
    if (files.isEmpty())
        return;
    rememberImportFolder(AddFiles, files.first());
    m_session.importPaths(files);
}

void MainWindow::addFolder()
{
    const QString folder = OxFileDialog::getExistingDirectory(this, tr("Add Folder"), startFolder(AddFolder));
    if (folder.isEmpty())
        return;
    rememberImportFolder(AddFolder, folder);
    m_session.importPaths({folder});
}

void MainWindow::addDvdFolder()
{
    const QString folder = OxFileDialog::getExistingDirectory(this, tr("Add DVD Folder"), startFolder(AddDvdFolder));
    if (folder.isEmpty())
        return;
    rememberImportFolder(AddDvdFolder, folder);
    m_session.loadController()->addDVDFolder(folder);
}

void MainWindow::addDvdImage()
{
    const QStringList images = OxFileDialog::getOpenFileNames(this, tr("Add DVD Image"), startFolder(AddDvdImage),
                                                              tr("DVD images (*.iso);;All files (*)"));
    if (images.isEmpty())
        return;
    rememberImportFolder(AddDvdImage, images.first());
    m_session.loadController()->addDVDISO(images);
}

// The disc in the drive when there is exactly one; otherwise an image, named by its CUE sheet.
void MainWindow::addAudioCd()
{
    const QList<Ox::OpticalDisc> discs = Ox::opticalDiscs();
    if (discs.size() == 1) {
        m_session.loadController()->addCD(discs.first().device);
        return;
    }
    const QString sheet = OxFileDialog::getOpenFileName(this, tr("Add Audio CD Image"), startFolder(AddAudioCd),
                                                        tr("Audio CD images (*.cue);;All files (*)"));
    if (sheet.isEmpty())
        return;
    rememberImportFolder(AddAudioCd, sheet);
    m_session.loadController()->addCD(sheet);
}

// Asks, then stops every conversion and, for a positive wait, waits that long for the engines; false when the person
// declines. The scheduler stops only a run that a checked task takes part in, so a task unchecked while it converts
// is checked again first: otherwise it would run on unseen by Stop and by closing.
bool MainWindow::stopEveryRun(int waitMs)
{
    return ConvertController::instance()->stopAllTask(true, true, waitMs > 0, waitMs);
}

void MainWindow::addBluRay()
{
    const QString folder = OxFileDialog::getExistingDirectory(this, tr("Add Blu-ray Folder"), startFolder(AddBluRay));
    if (folder.isEmpty())
        return;
    rememberImportFolder(AddBluRay, folder);
    m_session.loadController()->addBD(folder);
}
