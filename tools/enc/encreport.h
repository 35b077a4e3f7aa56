#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// FFmpeg's standard error as the task log wants it, and what it tells of the run's end.
namespace Enc {

class Report
{
public:
    // FFmpeg's lines carry their level ("-loglevel level+info"). Returns the lines worth showing, without it.
    QStringList take(const QByteArray &chunk);
    // The rest of an unfinished last line, at the end of the run.
    QStringList finish();
    // A report for FFmpeg's next run within the same engine run: the task log keeps 50 lines of the whole engine
    // run, so the lines shown so far still count.
    Report next() const;

    double inputDuration() const { return m_inputDuration; } // of "Input #0"; 0 when unknown
    bool diskFull() const { return m_diskFull; }
    bool nothingEncoded() const { return m_nothingEncoded; }
    bool gpuMissing() const { return m_gpuMissing; }
    // FFmpeg's last error line, for the reason of a failure.
    QString lastError() const { return m_lastError; }

private:
    QStringList takeLine(const QString &line);

    QByteArray m_partial;
    QString m_section; // "Input #0", "Output #0", ... while FFmpeg reports one
    int m_shown = 0;   // lines passed on
    bool m_cutNoted = false;
    double m_inputDuration = 0.0;
    bool m_diskFull = false;
    bool m_nothingEncoded = false;
    bool m_gpuMissing = false;
    QString m_lastError;
};

} // namespace Enc
