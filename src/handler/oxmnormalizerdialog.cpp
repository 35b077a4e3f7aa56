/*
 * Builds the scan dialog's form and runs the scan tool behind it. The first show starts the
 * process and a timer; the tool's error output is split into lines that wait in m_lines until a
 * timer tick moves the newest progress into the labels. The labels are also the store: volume()
 * reads its answer back from one of them. Saving, stopping and closing all pass through stop(),
 * which may be called repeatedly, before the dialog ends.
 */
#include "handler/oxmnormalizerdialog.h"

#include "conversion/oxconsoleprocess.h"
#include "framework/oxwidgethelper.h"
#include "handler/formnames.h"
#include "items/oxmconverttaskutils.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimerEvent>

namespace {

constexpr int PollIntervalMs = 100;
// Shared by the tip, the sides of the value grid and the right end of the button row, so that
// their edges line up.
constexpr int FormMargin = 6;

QLabel *valueLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = Form::named(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

void Ui_normalizerDialog::setupUi(OxDialog *dialog)
{
    dialog->setObjectName("normalizerDialog");
    dialog->resize(229, 181);
    // Created on the dialog, this grid becomes its layout; the two inner layouts have no parent
    // until addLayout hands them over. The widgets are children of the dialog and are deleted with
    // it.
    gridLayout_2 = Form::named(new QGridLayout(dialog), "gridLayout_2");
    labelTip = Form::named(new QLabel(dialog), "labelTip");
    labelTip->setMargin(FormMargin);
    gridLayout_2->addWidget(labelTip, 0, 0);

    gridLayout = Form::named(new QGridLayout(), "gridLayout");
    gridLayout->setVerticalSpacing(16);
    const QMargins styleMargins = gridLayout_2->contentsMargins();
    gridLayout->setContentsMargins(FormMargin, styleMargins.top(), FormMargin, styleMargins.bottom());
    labelFrame = Form::named(new QLabel(dialog), "labelFrame");
    labelFrameValue = valueLabel(dialog, "labelFrameValue", QStringLiteral("0"));
    labelTime = Form::named(new QLabel(dialog), "labelTime");
    labelTimeValue = valueLabel(dialog, "labelTimeValue", QStringLiteral("00:00:00"));
    labelVolume = Form::named(new QLabel(dialog), "labelVolume");
    // volume() answers this text as long as no progress was shown, so it has to remain a readable
    // number.
    labelVolumeValue = valueLabel(dialog, "labelVolumeValue", QStringLiteral("0.00"));
    labelVolumeLess = Form::named(new QLabel(dialog), "labelVolumeLess");
    labelVolumeValueLess = valueLabel(dialog, "labelVolumeValueLess", QStringLiteral("0.00"));
    QLabel *const rows[][2] = {{labelFrame, labelFrameValue},
                               {labelTime, labelTimeValue},
                               {labelVolume, labelVolumeValue},
                               {labelVolumeLess, labelVolumeValueLess}};
    // The pairs fill grid rows 0 to 3, caption in column 0 and value in column 1; a further pair
    // in the table needs no other change here.
    for (int row = 0; row < int(std::size(rows)); ++row) {
        gridLayout->addWidget(rows[row][0], row, 0);
        gridLayout->addWidget(rows[row][1], row, 1);
    }
    gridLayout_2->addLayout(gridLayout, 1, 0);

    horizontalLayout = Form::named(new QHBoxLayout(), "horizontalLayout");
    QMargins buttonMargins = horizontalLayout->contentsMargins();
    buttonMargins.setRight(FormMargin);
    horizontalLayout->setContentsMargins(buttonMargins);
    // The expanding spacer takes the spare width and pushes both buttons to the right.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButtonSave = Form::named(new QPushButton(dialog), "pushButtonSave");
    horizontalLayout->addWidget(pushButtonSave, 1);
    pushButtonStop = Form::named(new QPushButton(dialog), "pushButtonStop");
    horizontalLayout->addWidget(pushButtonStop, 1);
    gridLayout_2->addLayout(horizontalLayout, 2, 0);

    retranslateUi(dialog);
}

void Ui_normalizerDialog::retranslateUi(OxDialog *dialog)
{
    // These texts are translated in the context "normalizerDialog", while the dialog's own slots
    // use tr() and thus the class's context. The value labels are not touched, so a running scan
    // keeps its numbers.
    const auto tr = [](const char *text) { return QCoreApplication::translate("normalizerDialog", text); };
    dialog->setWindowTitle(tr("Normalizer"));
    labelTip->setText(tr("Scanning, please wait."));
    labelFrame->setText(tr("Current Frame:"));
    labelTime->setText(tr("Current Time:"));
    labelVolume->setText(tr("Optimal Volume:"));
    labelVolumeLess->setText(tr("Lower than 1% Volume:"));
    pushButtonSave->setText(tr("Save and Close"));
    pushButtonStop->setText(tr("Stop"));
}

// Nothing is started here; the process belongs to the first show, so a dialog that is never shown
// runs no tool.
OxmNormalizerDialog::OxmNormalizerDialog(const QStringList &args, QWidget *parent)
    : OxDialog(parent, Qt::MSWindowsFixedSizeDialogHint), m_args(args)
{
    ui.setupUi(this);
    connect(ui.pushButtonSave, &QPushButton::clicked, this, &OxmNormalizerDialog::on_stopAndSave);
    connect(ui.pushButtonStop, &QPushButton::clicked, this, &OxmNormalizerDialog::on_quit);
    if (helper())
        helper()->setAllWindowTitle(QCoreApplication::translate("normalizerDialog", "Normalizer"));
}

// The process is our child and would be destroyed after this body: reap it now, with its slots cut off, so that
// its last signals never reach a dialog whose members are already gone.
OxmNormalizerDialog::~OxmNormalizerDialog()
{
    // Null when the dialog was never shown.
    if (!m_process)
        return;
    disconnect(m_process, nullptr, this, nullptr);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        // kill() does not wait for the end, and destroying a QProcess that still runs is to be
        // avoided; the wait has QProcess's default limit of 30 seconds.
        m_process->waitForFinished();
    }
}

QString OxmNormalizerDialog::volume() const
{
    return ui.labelVolumeValue->text();
}

// Closing the window gets here twice, from closeEvent and again from reject. The second call finds
// the timer id at 0 and has no timer left to kill. Lines not yet polled are no longer shown, so
// the volume stays that of the last tick.
void OxmNormalizerDialog::stop()
{
    if (m_process && m_process->isRunning())
        m_process->kill();
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void OxmNormalizerDialog::reject()
{
    stop();
    OxDialog::reject();
}

void OxmNormalizerDialog::timerEvent(QTimerEvent *event)
{
    // Timers of the base class arrive here too and are passed on. The test for 0 keeps the idle
    // state from matching as a timer of ours.
    if (event->timerId() != m_timerId || m_timerId == 0) {
        OxDialog::timerEvent(event);
        return;
    }
    const std::optional<NormalizeScan::Progress> progress = NormalizeScan::takeNewestProgress(m_lines);
    // Without new progress the labels keep their last values.
    if (!progress)
        return;
    ui.labelTimeValue->setText(progress->time);
    ui.labelFrameValue->setText(progress->frame);
    ui.labelVolumeValue->setText(progress->volume);
    ui.labelVolumeValueLess->setText(progress->volumeLess);
    // Set once and never taken back, since the labels hold a measured value from here on.
    m_hasMeasurement = true;
}

void OxmNormalizerDialog::closeEvent(QCloseEvent *event)
{
    stop();
    reject();
    event->accept();
}

void OxmNormalizerDialog::showEvent(QShowEvent *event)
{
    OxDialog::showEvent(event);
    // A dialog hidden and shown again keeps its first process and does not scan a second time.
    if (m_process)
        return;
    // Progress is read from the error channel alone. With merged channels it would arrive as
    // standard output and on_tpStderrReady would not be called.
    m_process = new OxConsoleProcess(this, QProcess::SeparateChannels);
    // Connected before the start, so that a failure to start still reaches on_tpError.
    connect(m_process, &QProcess::readyReadStandardError, this, &OxmNormalizerDialog::on_tpStderrReady);
    connect(m_process, &QProcess::finished, this, &OxmNormalizerDialog::on_tpFinished);
    connect(m_process, &QProcess::errorOccurred, this, &OxmNormalizerDialog::on_tpError);
    m_process->addArgument(OxmConvertTaskUtils::s_oxminfoCmd());
    m_process->addArguments(m_args);
    m_process->start();
    m_timerId = startTimer(PollIntervalMs);
}

void OxmNormalizerDialog::on_tpStderrReady()
{
    // Output comes in chunks that may end in the middle of a line, so the splitter is a member
    // that lives across calls. The labels wait for the timer, which limits them to about ten
    // updates a second however fast the tool writes.
    m_lines += m_splitter.feed(m_process->readAllStandardError());
}

void OxmNormalizerDialog::on_tpError(QProcess::ProcessError)
{
    // A tool that cannot be started reports only through this signal, as QProcess sends no
    // finished for it. After a crash both signals come, and both set the same text.
    ui.labelTip->setText(tr("Scan Error!"));
}

// A tool that crashed or failed has measured nothing worth trusting, even if it wrote progress lines.
void OxmNormalizerDialog::on_tpFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // The exit code means something only after a normal exit, hence both tests. The timer runs on
    // after the end, so lines still waiting are shown at the next tick.
    const bool succeeded = exitStatus == QProcess::NormalExit && exitCode == 0;
    ui.labelTip->setText(succeeded ? tr("Scan Finished.") : tr("Scan Error!"));
}

void OxmNormalizerDialog::on_stopAndSave()
{
    // accept() does not go through reject(), so the tool and the timer must be stopped here.
    // Saving in the middle of a scan keeps the value shown so far.
    stop();
    accept();
}

void OxmNormalizerDialog::on_quit()
{
    stop();
    reject();
}
