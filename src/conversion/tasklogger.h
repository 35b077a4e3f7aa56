#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

// The log of one task: a short list of HTML lines for the log window. Each engine run adds its command line (written
// by the task), a digest of what the engine prints on its standard error and, at the end, the total time.
//
// The digest keeps at most LineLimit lines in the whole log, puts section headings in bold, leaves out the engine's
// chatter and lines already logged, and escapes everything the engine prints.
class TaskLogger : public QObject
{
    Q_OBJECT

public:
    static constexpr int LineLimit = 50;

    explicit TaskLogger(QObject *parent = nullptr);

    // Empties the log and forgets an unfinished line of the previous run.
    void clear();
    QStringList log() const;
    // Appends a ready-made HTML line as it stands, beyond the limit too.
    void appendLog(const QString &line);
    // Adds the complete lines of one chunk of the engine's standard error; an unfinished line waits for the next.
    void processStderrTpLog(const QByteArray &chunk);
    // Appends the bold line of the run's total working time, beyond the limit too.
    void appendTimeElapsed(qint64 ms);

signals:
    // One line was appended.
    void logTextReady();

private:
    void appendEngineLine(const QString &text);
    void append(const QString &line);

    QStringList m_lines;
    // Bytes after the last line end seen, so that a character split between chunks stays whole.
    QByteArray m_partialLine;
};

namespace Oxm {

// A working time as "hh:mm:ss.z": hours of at least two digits, the milliseconds without leading zeros
// (4 ms give ".4", 500 ms ".500").
QString elapsedTimeText(qint64 ms);

} // namespace Oxm
