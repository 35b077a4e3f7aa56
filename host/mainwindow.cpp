#include "mainwindow.h"

#include "editmenus.h"
#include "hostsession.h"

#include "controllers/editcontroller.h"
#include "controllers/loadcontroller.h"
#include "controllers/profilecontroller.h"
#include "conversion/convertcontroller.h"
#include "framework/oxfiledialog.h"
#include "framework/oxplayers.h"
#include "framework/oxpref.h"
#include "framework/oxskin.h"
#include "handler/oxmconverttaskhandler.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxprofilecombobox.h"
#include "profiles/oxprofilepropertypanel.h"
#include "view/oxmcoverpicker.h"
#include "view/oxmgettingstartbackground.h"
#include "view/oxmtaskitemview.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The skin's own getting-started picture, used when the product configuration names none.
constexpr QLatin1StringView GettingStartedPicture{"getting_started.png"};
// The one button of the getting-started picture adds files.
constexpr int AddFilesButton = 0;
// How long closing waits for stopped engines; one that ignores the request to quit is killed before this ends.
constexpr int CloseWaitMs = 6000;
constexpr QSize DefaultSize{1100, 640};
// The panel's share of the width beside the list.
constexpr int ListStretch = 3;
constexpr int PanelMinimumWidth = 260;

QStringList localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(QDir::cleanPath(url.toLocalFile()));
    }
    return files;
}

} // namespace

MainWindow::MainWindow(HostSession &session, QWidget *parent) : QMainWindow(parent), m_session(session)
{
    setWindowTitle(OxPref::product_name());
    setAcceptDrops(true);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createListAndPanel(), 1);
    layout->addWidget(createInputPanel());
    layout->addWidget(createTargetBar());
    setCentralWidget(central);

    m_editMenus = new EditMenus(m_session, this);
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    connectScheduler();
    setUpGettingStarted();
    connectProfiles();
    createPreview();
    createToolWindows();
    createInputActions();
    connectInputRefresh();

    connect(OxSkinManager::instance(), &OxSkinManager::skinChanged, this, [this] {
        loadActionIcons();
        loadGettingStartedPicture();
    });
    resize(DefaultSize);
    updateCommandStates();
}

MainWindow::~MainWindow()
{
    stopCoverPicker();
    // The handler's preview manager holds the player, which goes with this window.
    m_session.closeHandler();
    // The picture draws on the view, and the session deletes the view in its own order.
    OxmTaskItemView *view = m_session.view();
    if (view) {
        view->viewport()->removeEventFilter(this);
        m_gettingStarted.reset();
        view->setParent(nullptr);
    }
}

// The profile that new tasks take and the folder their outputs go to.
QWidget *MainWindow::createTargetBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("targetBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 6, 8, 6);

    m_profileCombo = new OxProfileComboBox(bar);
    m_profileCombo->setSearchShow(true);
    m_profileCombo->setMinimumContentsLength(24);
    QString url;
    QString group;
    m_session.model()->getCurrentProfile(url, group);
    m_profileCombo->initProfileCombo(group, m_session.profileModel());
    m_profileCombo->changeProfile(url, group);
    auto *profileLabel = new QLabel(tr("&Profile:"), bar);
    profileLabel->setBuddy(m_profileCombo);

    m_outputFolder = new QLineEdit(shownTarget(m_session.model()->targetUrl()), bar);
    m_outputFolder->setToolTip(tr("A folder, or the address of a portable player such as psp:///media/PSP"));
    connect(m_outputFolder, &QLineEdit::editingFinished, this, &MainWindow::applyOutputFolder);
    auto *outputLabel = new QLabel(tr("&Output folder:"), bar);
    outputLabel->setBuddy(m_outputFolder);
    QToolButton *browse = targetButton(bar, QStringLiteral("browseButton"), tr("Browse..."),
                                       tr("Choose the output folder"), QStyle::SP_DirOpenIcon);
    connect(browse, &QToolButton::clicked, this, &MainWindow::browseOutputFolder);
    m_playerButton = createPlayerButton(bar);

    layout->addWidget(profileLabel);
    layout->addWidget(m_profileCombo, 2);
    layout->addSpacing(16);
    layout->addWidget(outputLabel);
    layout->addWidget(m_outputFolder, 3);
    layout->addWidget(browse);
    layout->addWidget(m_playerButton);
    return bar;
}

QToolButton *MainWindow::targetButton(QWidget *bar, const QString &name, const QString &text, const QString &tip,
                                      QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setIcon(style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

// The players are looked for each time the menu opens: they come and go while the window is open.
QToolButton *MainWindow::createPlayerButton(QWidget *bar)
{
    QToolButton *button =
        targetButton(bar, QStringLiteral("playerButton"), tr("Player"),
                     tr("Copy the outputs onto a portable player mounted as a folder"), QStyle::SP_DriveHDIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillPlayerMenu(menu); });
    button->setMenu(menu);
    return button;
}

void MainWindow::fillPlayerMenu(QMenu *menu)
{
    menu->clear();
    const QList<Ox::PortablePlayer> players = Ox::mountedPlayers();
    const QString current = m_session.model()->targetUrl();
    for (const Ox::PortablePlayer &player : players) {
        QAction *choice = menu->addAction(player.name);
        choice->setCheckable(true);
        choice->setChecked(player.address == current);
        connect(choice, &QAction::triggered, this, [this, address = player.address] { chooseTarget(address); });
    }
    if (players.isEmpty())
        menu->addAction(tr("No player is mounted"))->setEnabled(false);
}

// The list with the profile panel beside it: the panel shows the selected tasks' profile and edits it.
QWidget *MainWindow::createListAndPanel()
{
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("listAndPanel"));
    m_profilePanel = new OxProfilePropertyPanel(m_session.profileManager());
    auto *scroller = new QScrollArea(splitter);
    scroller->setWidget(m_profilePanel);
    scroller->setWidgetResizable(true);
    scroller->setMinimumWidth(PanelMinimumWidth);
    splitter->addWidget(m_session.view());
    splitter->addWidget(scroller);
    splitter->setStretchFactor(0, ListStretch);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    return splitter;
}

// A choice in the target bar's combo goes to the selected tasks, or with none selected to the tasks still to come;
// the panel's edits go back to the tasks it shows.
void MainWindow::connectProfiles()
{
    OxmConvertTaskHandler *handler = m_session.handler();
    handler->connectToProfile(m_profileCombo, m_profilePanel);
    EditController *edits = handler->editController();
    ProfileController *profiles = handler->profileController();
    connect(m_profilePanel, &OxProfilePropertyPanel::propertyValueChanged, edits,
            &EditController::slotPropertyValueChanged);
    connect(profiles, &ProfileController::currentProfileChanged, m_profileCombo,
            [this](const QString &url, const QString &group) { m_profileCombo->changeProfile(url, group); });
    connect(m_session.loadController(), &LoadController::setCurrentProfile, this, &MainWindow::onImportProfileCheck);
    // Neither a whole-list change nor a rename reports every cell it changed.
    connect(edits, &EditController::applyToAllEnd, this, &MainWindow::repaintList);
    connect(edits, &EditController::itemRenamed, this, &MainWindow::repaintList);
    connect(m_session.view(), &OxmTaskItemView::itemRenamed, this, &MainWindow::repaintList);
    connect(m_editMenus, &EditMenus::taskRenamed, m_profilePanel, &OxProfilePropertyPanel::slotFileRenamed);
    connect(m_editMenus, &EditMenus::taskRenamed, this, &MainWindow::repaintList);
}

void MainWindow::repaintList()
{
    m_session.view()->viewport()->update();
}

// Every ordinary import ends with this check, since a folder target never suits a profile fully; only a device
// target is given the profile again, after the device question, or an import would replace each new task's own.
void MainWindow::onImportProfileCheck(const QString &url, const QString &group)
{
    if (OxmTaskItem::isOutputToDevice(m_session.model()->targetUrl()))
        m_session.handler()->profileController()->setCurrentProfile(url, group);
}

void MainWindow::browseOutputFolder()
{
    const QString folder = OxFileDialog::getExistingDirectory(this, tr("Output Folder"),
                                                              QDir::fromNativeSeparators(m_outputFolder->text()));
    if (folder.isEmpty())
        return;
    m_outputFolder->setText(QDir::toNativeSeparators(QDir::cleanPath(folder)));
    applyOutputFolder();
}

// The engine runs in a folder of its own, so a folder target is always absolute; an emptied line keeps the old one.
// The profile checks read the last chosen place when no task is selected.
void MainWindow::applyOutputFolder()
{
    const QString text = m_outputFolder->text().trimmed();
    if (text.isEmpty()) {
        m_outputFolder->setText(shownTarget(m_session.model()->targetUrl()));
        return;
    }
    chooseTarget(text);
}

void MainWindow::chooseTarget(const QString &target)
{
    const QString url = m_session.setTarget(target);
    OxPref::setValue(ProfileController::LastOutputDirKey, url, false);
    m_outputFolder->setText(shownTarget(url));
}

// A folder in the system's own separators; a player's address as it is written.
QString MainWindow::shownTarget(const QString &url)
{
    return OxmTaskItem::isOutputToDevice(url) ? url : QDir::toNativeSeparators(url);
}

// The picture takes the empty list's place: the window hands it the viewport's paint and mouse events while the list
// is empty, and its button adds files.
void MainWindow::setUpGettingStarted()
{
    OxmTaskItemView *view = m_session.view();
    m_gettingStarted = std::make_unique<OxmGettingStartBackGround>(view);
    loadGettingStartedPicture();
    // Queued: the file dialog must not open inside the viewport's mouse press.
    connect(
        m_gettingStarted.get(), &OxmGettingStartBackGround::mouseHitImage, this,
        [this](int button) {
            if (button == AddFilesButton)
                addFiles();
        },
        Qt::QueuedConnection);

    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
    QAbstractItemModel *shown = view->model();
    connect(shown, &QAbstractItemModel::rowsInserted, this, &MainWindow::onRowsChanged);
    connect(shown, &QAbstractItemModel::rowsRemoved, this, &MainWindow::onRowsChanged);
    connect(shown, &QAbstractItemModel::modelReset, this, &MainWindow::onRowsChanged);
}

void MainWindow::loadGettingStartedPicture()
{
    const QFileInfo skinPicture = OxSkinManager::instance()->currentSkin()->fileInfo(GettingStartedPicture);
    m_gettingStarted->setBaseImageFile(skinPicture.filePath());
    m_gettingStarted->changeGettingStart();
    m_session.view()->viewport()->update();
}

bool MainWindow::listIsEmpty() const
{
    const QAbstractItemModel *shown = m_session.view()->model();
    return !shown || shown->rowCount() == 0;
}

void MainWindow::onRowsChanged()
{
    OxmTaskItemView *view = m_session.view();
    // The pointing hand of a button must not stay over the rows.
    if (!listIsEmpty())
        view->unsetCursor();
    view->viewport()->update();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    OxmTaskItemView *view = m_session.view();
    if (!view || watched != view->viewport() || !m_gettingStarted || !listIsEmpty())
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        m_gettingStarted->paintEvent(static_cast<QPaintEvent *>(event));
        return true;
    case QEvent::MouseMove:
        m_gettingStarted->mouseMoveEvent(static_cast<QMouseEvent *>(event));
        return false;
    case QEvent::MouseButtonPress:
        m_gettingStarted->mousePressEvent(static_cast<QMouseEvent *>(event));
        return true;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

// Drops on the list are the view's; files dropped anywhere else on the window are imported like them.
void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (localFiles(event->mimeData()).isEmpty())
        return;
    // A copy: a proposed move would tell the source to delete its files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_session.importPaths(files);
}

// During a run the scheduler asks whether to stop; a No keeps the window open and the run going.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!stopEveryRun(CloseWaitMs)) {
        event->ignore();
        return;
    }
    if (OxmConvertTaskHandler *handler = m_session.handler())
        handler->saveQuitState();
    event->accept();
}
