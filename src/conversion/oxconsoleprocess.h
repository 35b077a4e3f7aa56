#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// A nice value, handed to the operating system unchanged: lower is more favourable. Tasks use 0, 10 and 19.
using OXPROCESS_PRIORITY = int;

// The process in which every followed external program runs: the engine of a task, its trial run, the device tool
// and the media-info tool of the volume scan.
//
// The child leads a process group of its own and is killed when the thread that started it ends, so an owner on a
// worker thread must not let that thread end while its child should run on. Pausing, resuming, the priority and a
// kill reach the whole group, so whatever the child starts in turn is paused, stopped and killed with it. A stop is
// polite: the child is asked to quit with "q" on its standard input and killed if it still runs 4000 ms after the
// first request. Deleting the wrapper kills the group, waits for the child at most a second and reports nothing.
//
// start(), arguments() and canReadLine(data, from) hide members of QProcess: call them through this class only.
class OxConsoleProcess : public QProcess
{
    Q_OBJECT

public:
    // The time a child is given to honour the quit request of stop().
    static constexpr int QuitGraceMs = 4000;

    explicit OxConsoleProcess(QObject *parent = nullptr, QProcess::ProcessChannelMode mode = SeparateChannels);
    ~OxConsoleProcess() override;

    // The first text added after construction or clearArguments() is the program; later ones are its arguments.
    void addArgument(const QString &arg);
    void addArguments(const QStringList &args);
    void clearArguments();
    // The program followed by its arguments.
    QStringList arguments() const;
    // Starts a new run, opened for reading and writing. A failure arrives later through errorOccurred(), with no
    // finished(). Refused while a child is starting or running.
    void start();

    // True once the child has started, not while it is still starting.
    bool isRunning() const;
    bool isPaused() const;
    // True only once the child has stopped (or will, as soon as it is scheduled): a child that has already ended,
    // though its end is not handled yet, is not paused, and nothing is emitted.
    bool pause();
    bool resume();
    void stop();
    // Kills the child's whole group at once, without the quit request of stop().
    void killGroup();
    // Answers false without a child, or when the system refuses the value (only a privileged user may lower it).
    bool setPriority(OXPROCESS_PRIORITY value);

    // Line mode: each complete line of a channel is reported by a signal, without its line end, and no longer stays
    // readable. Off unless switched on.
    void enableReadLine(bool on);
    bool readLineEnabled() const;
    // The position of the first carriage return or line feed at or after from, or -1.
    static int canReadLine(const QByteArray &data, int from);
    using QProcess::canReadLine;

signals:
    void paused();
    void resumed();
    void outLineAvailable(QByteArray ba);
    void errLineAvailable(QByteArray ba);

protected slots:
    void readStdOut();
    void readStdErr();
    void procFinished();
    void checkToKill();

protected:
    // Splits a chunk of one channel into lines, keeping the unfinished rest for the next chunk of that channel.
    void genericRead(const QByteArray &data, QProcess::ProcessChannel channel);

private:
    bool signalGroup(int signalNumber) const;

    QString m_program;
    QStringList m_arguments;
    bool m_paused = false;
    bool m_readLine = false;
    QByteArray m_outPartial;
    QByteArray m_errPartial;
    // Belongs to the run that stop() asked to quit; start() cancels it.
    QTimer m_killTimer;
};
