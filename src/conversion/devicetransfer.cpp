// One run of the device tool for a group of transfers to the same player, and the covers it hands over.

#include "conversion/devicetransfer.h"

#include "conversion/covertool.h"
#include "conversion/oxconsoleprocess.h"
#include "conversion/todevicemanger.h"
#include "framework/oxplayers.h"
#include "itemdata/oxmtaskitemassist.h"
#include "items/oxmtaskitem.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace {

constexpr QLatin1StringView LibraryScheme{"itunes://"};

constexpr int ToolPollMs = 200;

// A cancel is for the device tool: the covers of its files are drawn in full.
const std::atomic_bool AlwaysDraw{true};

// The destination options, by the player's kind.
QStringList destinationOptions(const DeviceTransfer &first)
{
    const QString &url = first.targetUrl;
    if (OxmTaskItem::isOutputToPSP(url))
        return first.audioProfile ? QStringList{QStringLiteral("-dest"), QStringLiteral("Music")} : QStringList{};
    if (ToDeviceManger::needCover(url))
        return {QStringLiteral("-dest"), first.hashService, QStringLiteral("-port"),
                QString::number(first.hashServicePort)};
    if (url.startsWith(LibraryScheme))
        return {QStringLiteral("-toitunes"), QStringLiteral("1")};
    return {};
}

// The cover entry of one file: the audio profile's picture, or one drawn from the file, when it exists.
QString coverFor(const QString &file, const DeviceTransfer &owner)
{
    QString picture = owner.profileCover;
    if (!owner.audioProfile) {
        picture = CoverTool::newBitmapPath();
        CoverTool::draw(owner.infoTool, file, picture, AlwaysDraw);
    }
    return !picture.isEmpty() && QFileInfo::exists(picture) ? picture : QString(DeviceTransferArgs::NoCover);
}

} // namespace

namespace DeviceTransferArgs {

QStringList filesOf(const DeviceTransfer &transfer)
{
    const QString path = QDir::toNativeSeparators(transfer.outputPath);
    if (!transfer.splitOut)
        return {path};
    QStringList parts;
    for (int part = 0;; ++part) {
        const QString name = QDir::toNativeSeparators(OxmTaskItemAssist::getFileNameForSplit(path, part));
        if (!QFileInfo::exists(name))
            return parts;
        parts << name;
    }
}

QStringList toolArguments(const QString &settingsFile, const DeviceTransfer &first, const QStringList &files,
                          const QStringList &covers)
{
    QStringList arguments;
    if (!settingsFile.isEmpty())
        arguments << QStringLiteral("-inifile") << settingsFile;
    arguments << QStringLiteral("-importfiles") << QStringLiteral("-devinfo") << first.targetUrl
              << QStringLiteral("-src") << files;
    if (!covers.isEmpty())
        arguments << QStringLiteral("-cover") << covers;
    return arguments + destinationOptions(first);
}

} // namespace DeviceTransferArgs

bool ToDeviceManger::needCover(const QString &url)
{
    return OxmTaskItem::isOutputToAppleDevice(url);
}

void ToDeviceManger::initOxmdeviceProcess()
{
    if (m_process) {
        m_process->clearArguments();
        return;
    }
    m_process = std::make_unique<OxConsoleProcess>(nullptr, QProcess::SeparateChannels);
    OxConsoleProcess *process = m_process.get();
    connect(process, &QProcess::readyReadStandardOutput, this, &ToDeviceManger::on_tpStdoutReady);
    connect(process, &QProcess::readyReadStandardError, this, &ToDeviceManger::on_tpStderrReady);
    connect(process, &QProcess::started, this, &ToDeviceManger::on_tpStarted);
    connect(process, &OxConsoleProcess::paused, this, &ToDeviceManger::on_tpPaused);
    connect(process, &OxConsoleProcess::resumed, this, &ToDeviceManger::on_tpResumed);
    connect(process, &QProcess::finished, this, &ToDeviceManger::on_tpFinished);
    connect(process, &QProcess::errorOccurred, this, &ToDeviceManger::on_tpError);
}

void ToDeviceManger::startOutputToDeviceTp(const QList<DeviceTransfer> &group)
{
    const QString settingsFile = Ox::deviceSettingsFile();
    const DeviceTransfer &first = group.first();
    m_status.store(Preparing);

    QStringList files;
    QStringList covers;
    const bool withCovers = needCover(first.targetUrl);
    for (const DeviceTransfer &transfer : group) {
        const QStringList own = DeviceTransferArgs::filesOf(transfer);
        files << own;
        if (withCovers) {
            for (const QString &file : own)
                covers << coverFor(file, transfer);
        }
    }
    const QStringList arguments = DeviceTransferArgs::toolArguments(
        QFileInfo::exists(settingsFile) ? QDir::toNativeSeparators(settingsFile) : QString(), first, files, covers);
    report(group, runDeviceTool(QDir::toNativeSeparators(first.deviceTool), arguments));
}

// Runs the tool to its end, killing it when quitTransfering asks to while it runs.
ToDeviceManger::TransferStatus ToDeviceManger::runDeviceTool(const QString &program, const QStringList &arguments)
{
    initOxmdeviceProcess();
    m_process->addArgument(program);
    m_process->addArguments(arguments);
    m_process->setWorkingDirectory(QFileInfo(program).absolutePath());
    // From here a cancel is honoured; one that came while covers were drawn was not meant for this tool.
    m_status.store(ToolStarted);
    m_process->start();
    const bool started = m_process->waitForStarted();

    // Without an event loop the state changes only inside the waits, and a wait answers false at once for a
    // process that has already ended.
    bool killed = false;
    while (m_process->state() != QProcess::NotRunning) {
        if (!killed && m_status.load() == CancelRequested) {
            m_process->killGroup();
            killed = true;
        }
        m_process->waitForFinished(ToolPollMs);
    }
    m_status.store(Preparing);
    if (killed)
        return Cancelled;
    const bool succeeded = started && m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    return succeeded ? Transferred : ToolFailed;
}
