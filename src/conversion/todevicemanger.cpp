#include "conversion/todevicemanger.h"

#include "conversion/oxconsoleprocess.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>

namespace {

constexpr int PassIntervalMs = 2000;

ToDeviceManger *s_worker = nullptr;

// Runs when the application object goes: a transfer under way ends first, and no further pass begins.
void stopWorker()
{
    if (!s_worker)
        return;
    s_worker->requestStop();
    s_worker->wait();
    delete s_worker;
    s_worker = nullptr;
}

} // namespace

ToDeviceManger *ToDeviceManger::instance()
{
    if (!s_worker) {
        s_worker = new ToDeviceManger;
        qAddPostRoutine(stopWorker);
    }
    return s_worker;
}

ToDeviceManger::ToDeviceManger()
    : m_deviceTool(OxmConvertTaskUtils::s_oxmdeviceCmd()), m_infoTool(OxmConvertTaskUtils::s_oxminfoCmd())
{}

ToDeviceManger::~ToDeviceManger() = default;

void ToDeviceManger::addItem(OxmTaskItem *item)
{
    DeviceTransfer transfer;
    transfer.ticket = m_nextTicket++;
    transfer.item = item;
    transfer.targetUrl = item->targetUrl();
    transfer.outputPath = item->itemData()->targetPath();
    transfer.splitOut = item->isSplitOut();
    transfer.audioProfile = item->isAudioProfile();
    transfer.profileCover = item->getID3CoverFromProfile();
    transfer.hashService = OxmTaskItemAssist::iTunesHashValueUrl();
    transfer.hashServicePort = OxmTaskItemAssist::iTunesHashValueUrlPort();
    transfer.deviceTool = m_deviceTool;
    transfer.infoTool = m_infoTool;
    m_expected.insert(transfer.ticket, item);
    const QMutexLocker lock(&m_itemsMutex);
    m_items << transfer;
}

void ToDeviceManger::forgetItem(OxmTaskItem *item)
{
    m_expected.removeIf([item](const auto &entry) { return entry.value() == item; });
    const QMutexLocker lock(&m_itemsMutex);
    m_items.removeIf([item](const DeviceTransfer &transfer) { return transfer.item == item; });
}

void ToDeviceManger::itemTakenOver(OxmTaskItem *from, OxmTaskItem *to)
{
    for (OxmTaskItem *&item : m_expected) {
        if (item == from)
            item = to;
    }
    const QMutexLocker lock(&m_itemsMutex);
    for (DeviceTransfer &transfer : m_items) {
        if (transfer.item == from)
            transfer.item = to;
    }
}

void ToDeviceManger::quitTransfering()
{
    // Only a tool that runs is cancelled; the worker's wait kills it.
    int running = ToolStarted;
    m_status.compare_exchange_strong(running, CancelRequested);
}

void ToDeviceManger::requestStop()
{
    const QMutexLocker lock(&m_stopMutex);
    m_stop = true;
    m_wake.wakeAll();
}

void ToDeviceManger::pause() {}

void ToDeviceManger::setToolPrograms(const QString &deviceTool, const QString &infoTool)
{
    m_deviceTool = deviceTool;
    m_infoTool = infoTool;
}

void ToDeviceManger::run()
{
    while (!stopRequested()) {
        transferPass();
        sleepBetweenPasses();
    }
    // The process belongs to this thread, and its child dies with it.
    m_process.reset();
}

bool ToDeviceManger::stopRequested()
{
    const QMutexLocker lock(&m_stopMutex);
    return m_stop;
}

void ToDeviceManger::sleepBetweenPasses()
{
    const QMutexLocker lock(&m_stopMutex);
    if (!m_stop)
        m_wake.wait(&m_stopMutex, PassIntervalMs);
}

// One run for each target, in the order the targets were first queued; a player that keeps music apart gets its
// audio first, in a run of its own.
void ToDeviceManger::transferPass()
{
    QStringList urls;
    {
        const QMutexLocker lock(&m_itemsMutex);
        for (const DeviceTransfer &transfer : std::as_const(m_items)) {
            if (!urls.contains(transfer.targetUrl))
                urls << transfer.targetUrl;
        }
    }
    for (const QString &url : std::as_const(urls)) {
        const QList<DeviceTransfer> group = groupFor(url);
        QList<QList<DeviceTransfer>> runs{group};
        if (OxmTaskItem::isOutputToPSP(url)) {
            QList<DeviceTransfer> audio;
            QList<DeviceTransfer> other;
            for (const DeviceTransfer &transfer : group)
                (transfer.audioProfile ? audio : other) << transfer;
            runs = {audio, other};
        }
        for (const QList<DeviceTransfer> &run : std::as_const(runs)) {
            if (run.isEmpty())
                continue;
            startOutputToDeviceTp(run);
            removeItems(run);
        }
    }
}

QList<DeviceTransfer> ToDeviceManger::groupFor(const QString &url)
{
    QList<DeviceTransfer> group;
    const QMutexLocker lock(&m_itemsMutex);
    for (const DeviceTransfer &transfer : std::as_const(m_items)) {
        if (transfer.targetUrl == url)
            group << transfer;
    }
    return group;
}

// Takes out the entries of a run, by ticket: a task queued again meanwhile keeps its new entry.
void ToDeviceManger::removeItems(const QList<DeviceTransfer> &group)
{
    const QMutexLocker lock(&m_itemsMutex);
    m_items.removeIf([&group](const DeviceTransfer &transfer) {
        return std::any_of(group.cbegin(), group.cend(),
                           [&transfer](const DeviceTransfer &done) { return done.ticket == transfer.ticket; });
    });
}

// The reports cross to the GUI thread by ticket, where a task that has gone meanwhile is no longer expected.
void ToDeviceManger::report(const QList<DeviceTransfer> &group, TransferStatus status)
{
    QList<quint64> runTickets;
    for (const DeviceTransfer &transfer : group)
        runTickets << transfer.ticket;
    for (const quint64 ticket : std::as_const(runTickets)) {
        QMetaObject::invokeMethod(
            this, [this, ticket, runTickets, status] { deliver(ticket, runTickets, status); }, Qt::QueuedConnection);
    }
}

void ToDeviceManger::deliver(quint64 ticket, const QList<quint64> &runTickets, int status)
{
    OxmTaskItem *item = m_expected.take(ticket);
    if (!item)
        return;
    // A task queued again after this run began is now in that newer transfer, whose report settles it: this one
    // would end it early and delete the output that the newer transfer still has to copy.
    const bool superseded = std::any_of(
        m_expected.keyValueBegin(), m_expected.keyValueEnd(), [item, ticket, &runTickets](const auto &entry) {
            return entry.second == item && entry.first > ticket && !runTickets.contains(entry.first);
        });
    if (!superseded)
        emit transferFinished(item, status);
}

void ToDeviceManger::on_tpStdoutReady() {}
void ToDeviceManger::on_tpStderrReady() {}
void ToDeviceManger::on_tpStarted() {}
void ToDeviceManger::on_tpPaused() {}
void ToDeviceManger::on_tpResumed() {}
void ToDeviceManger::on_tpError(QProcess::ProcessError) {}
void ToDeviceManger::on_tpFinished(int, QProcess::ExitStatus) {}
