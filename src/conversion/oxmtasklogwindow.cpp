/*
 * Shows the text of one TaskLogger in a browser and renews it each time the logger signals new
 * text. m_logText holds the joined lines, so a hidden window can take over another logger and
 * showEvent() fills the browser later. The logger is held by a guarded pointer and is not owned
 * here.
 */
#include "conversion/oxmtasklogwindow.h"

#include "conversion/tasklogger.h"
#include "conversion/toolwindowkeys.h"
#include "framework/oxwidgethelper.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr QSize WindowSize{500, 400};

} // namespace

// The frame keeps both buttons that the window flags ask for.
OxmTaskLogWindow::OxmTaskLogWindow(QWidget *parent)
    : OxWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint, true, true),
      m_browser(new QTextBrowser), m_buttons(new QDialogButtonBox(this))
{
    setObjectName(QStringLiteral("log_window"));
    helper()->enableRestoreFrameGeometry(false, true, true);
    resize(WindowSize);
    Ox::moveCenter(this);

    m_buttons->setObjectName(Oxm::ToolWindowButtonsName);
    m_buttons->setStandardButtons(QDialogButtonBox::Close);
    auto *layout = new QVBoxLayout;
    layout->addWidget(m_browser);
    layout->addWidget(m_buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    // This also makes the window the parent, and so the owner, of the browser, which was created
    // without one.
    setLayout(layout);

    setMinimumSize(WindowSize);
    setSizingEnabled(true);
    connect(m_buttons, &QDialogButtonBox::clicked, this, &QWidget::close);
    // Sets the title and button texts, so it has to follow the creation of the Close button.
    retranslate();
}

OxmTaskLogWindow::~OxmTaskLogWindow() = default;

TaskLogger *OxmTaskLogWindow::currentLogger() const
{
    return m_logger;
}

QString OxmTaskLogWindow::joinedLog() const
{
    // Needs a logger; both callers check for null first.
    return m_logger->log().join(u'\n');
}

void OxmTaskLogWindow::currentLoggerChanged(TaskLogger *theLogger)
{
    // Disconnecting first keeps the former log from updating this window, and keeps the same
    // logger passed twice from being connected twice.
    if (m_logger)
        disconnect(m_logger, &TaskLogger::logTextReady, this, &OxmTaskLogWindow::on_logTextReady);
    m_logger = theLogger;
    if (!m_logger)
        return;
    connect(m_logger, &TaskLogger::logTextReady, this, &OxmTaskLogWindow::on_logTextReady);
    m_logText = joinedLog();
    if (!isHidden())
        m_browser->setHtml(m_logText);
}

// The log's lines are HTML fragments: always set as HTML, whatever the first line looks like. Replacing the text
// would put the reader back at the top: one who reads further up keeps the place, one at the end follows the log.
void OxmTaskLogWindow::on_logTextReady()
{
    if (!m_logger)
        return;
    m_logText = joinedLog();
    QScrollBar *bar = m_browser->verticalScrollBar();
    // The place has to be read before setHtml() resets it. A reader at 900 of 900 moves to 960
    // when the text grows that far; one at 300 stays at 300.
    const int place = bar->value();
    const bool atEnd = place == bar->maximum();
    m_browser->setHtml(m_logText);
    bar->setValue(atEnd ? bar->maximum() : place);
}

void OxmTaskLogWindow::retranslate()
{
    helper()->setAllWindowTitle(tr("Log"));
    if (QPushButton *close = m_buttons->button(QDialogButtonBox::Close)) {
        close->setText(tr("Close"));
        close->setToolTip(tr("Close"));
    }
}

bool OxmTaskLogWindow::event(QEvent *e)
{
    if (Oxm::isToolWindowCloseKey(e))
        close();
    return OxWidget::event(e);
}

void OxmTaskLogWindow::closeEvent(QCloseEvent *event)
{
    OxWidget::closeEvent(event);
    emit windowClosed();
}

void OxmTaskLogWindow::showEvent(QShowEvent *event)
{
    // Brings in a text that arrived while the window was hidden, before the base class handles the
    // showing.
    m_browser->setHtml(m_logText);
    OxWidget::showEvent(event);
}
