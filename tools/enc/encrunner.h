#pragma once

#include "enc/encjob.h"
#include "enc/encplan.h"
#include "enc/encreport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>

#include <memory>
#include <vector>

class QSocketNotifier;

namespace Enc {

class DiscFeedThread;
class FeedThread;

// Carries out a plan: runs FFmpeg for each step as a child in this process group, turns its progress into ours,
// passes on the part of its standard error worth logging and judges the result.
class Runner : public QObject
{
    Q_OBJECT

public:
    Runner(Job job, Facts facts, Plan plan, QObject *parent = nullptr);
    ~Runner() override;

    void start();
    // Ends the run with a closed output, as the byte "q" on standard input asks.
    void quit();
    // Ends the run at once, leaving no FFmpeg behind.
    void abort();

signals:
    void finished(int exitCode);

private:
    void startStep();
    void askToClose();
    void joinPartsSoFar();
    void launch();
    // Ends a run whose steps all did their job: first each output loses the rotation mark a turn made wrong.
    void finishOutputs();
    bool replaceUnturned();
    // Opens the disc and script feeds of the step and points its arguments at their pipes. False when the disc
    // cannot be read or the script not served.
    bool startFeeds(QStringList &arguments, qsizetype offset);
    void seekDiscFeed(QStringList &arguments, qsizetype offset);
    // The pipes that FFmpeg reads; the first failure of the feeders, once they have ended; stops them at once.
    QList<int> feedDescriptors() const;
    QString finishFeeds();
    void clearFeeds();
    void readProgress();
    void readReport();
    void stepFinished(int exitCode, QProcess::ExitStatus status);
    void stepFailedToStart(QProcess::ProcessError error);
    // The reason why a step that FFmpeg ended well did not do its job, or empty.
    QString checkStep(const Step &step) const;
    // Why FFmpeg failed, in the words that help the user most.
    QString failureReason(int exitCode, QProcess::ExitStatus status) const;
    void advance();
    bool nextSplitPart();
    void end(int exitCode, const QString &reason = {});
    void readStandardInput();

    Job m_job;
    Facts m_facts;
    Plan m_plan;
    int m_step = 0;
    int m_splitIndex = 0;
    double m_splitStart = 0.0;
    double m_partLength = 0.0; // of a split part made again because it came out too big
    double m_doneShare = 0.0;
    Step m_current;
    QStringList m_unturn; // written outputs that still carry the source's rotation mark
    QString m_unturning;  // the output whose copy the running step makes
    std::unique_ptr<QProcess> m_ffmpeg;
    std::vector<std::unique_ptr<DiscFeedThread>> m_feeders;   // of the running step, when it reads a disc
    std::vector<std::unique_ptr<FeedThread>> m_scriptFeeders; // of the running step, when it reads a script
    Report m_report;
    QByteArray m_progress;
    double m_stepSeconds = 0.0; // of output written by the running step
    QString m_bitrate;
    bool m_quitting = false;
    QElapsedTimer m_quitClock;
    bool m_ended = false;
    QSocketNotifier *m_input = nullptr;
};

} // namespace Enc
