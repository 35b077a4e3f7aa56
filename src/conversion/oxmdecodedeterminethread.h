#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>

class OxmTaskItem;

Q_MOC_INCLUDE("items/oxmtaskitem.h")

// The choice of a decoder by trial runs, over plain values: what the check thread does once the task's side has been
// read on the GUI thread.
namespace DecodeCheck {

// The decoders worth trying for a source of that container format, in order. The last one is taken without a trial.
QStringList candidates(const QString &format, bool script, bool useDirectShow);

// The probe without its "-level" pair, for an MPEG-1 or MPEG-2 encoder that may have refused the level; nothing when
// the probe names neither encoder or has no "-level".
std::optional<QStringList> withoutLevel(const QStringList &probe);

struct Candidate
{
    QString decoder;
    QStringList probe; // the trial's arguments; empty for the last candidate, which gets no trial
};

// One source to check: its candidates with their probes.
struct Plan
{
    QList<Candidate> candidates;
    bool aborted = false; // the task's last run was aborted: nothing is tried
};

struct Choice
{
    QString decoder;          // empty when nothing was chosen
    bool tried = false;       // a candidate was taken, so the level mark holds what the check found
    bool ignoreLevel = false; // the source was read only once "-level" was taken off the probe
};

// True when the engine read the source with these arguments.
using Trial = std::function<bool(const QStringList &probe)>;

// The plan of one task, read from the task (so on the thread that owns it).
Plan planFor(const OxmTaskItem *item, bool script);
// Tries the candidates in order until one works; a set quit flag stops before the next trial.
Choice choose(const Plan &plan, const Trial &trial, const std::atomic<bool> &quit);

} // namespace DecodeCheck

// Chooses, on a thread of its own, the decoder with which the engine reads one task's source, by short trial runs.
// A Qt child of its task, named "DecodeDetermineThread"; its end is the thread's finished().
//
// Everything the trials need of the tasks is read when the thread is made, on the GUI thread, and the choices are
// stored there when the thread has finished, before the receivers of finished() that were connected after
// construction run (the task's decodeDetermined(), connected by whoever starts the check). The worker itself touches
// no task.
class OxmDecodeDetermineThread : public QThread
{
    Q_OBJECT

public:
    explicit OxmDecodeDetermineThread(OxmTaskItem *item);
    ~OxmDecodeDetermineThread() override;

    // Set on the GUI thread; the worker stops at its next check, also when asked before it began.
    void requestQuit() { m_quit = true; }

    // The decoder for one task, chosen on the calling thread, which must own the task; it also stores the task's
    // "ignore_level_param".
    static QString determineDecodeFormat(const OxmTaskItem *item, bool script);

signals:
    // Declared for hosts that listen for it; the end of the check is finished().
    void decodeDetermined(OxmTaskItem *mi, QString decodeFormat);

protected:
    void run() override;

private:
    // One trial series and the tasks that take its choice.
    struct Check
    {
        DecodeCheck::Plan plan;
        QPointer<OxmTaskItem> probed;         // takes the level mark
        QList<QPointer<OxmTaskItem>> targets; // take the decoder, marked as chosen
        bool storedAfterQuit = false;         // a member of a join under way keeps its choice
        std::optional<QString> copiedDecoder; // no trial: this name only, unmarked
        DecodeCheck::Choice choice;           // filled by the worker
        bool store = false;                   // filled by the worker
    };

    void planChecks(OxmTaskItem *item);
    void planMembers(OxmTaskItem *root, bool oneCheckForAll);
    void storeChoices();

    OxmTaskItem *m_item;
    QString m_engine;
    QList<Check> m_checks;
    bool m_joinedMembers = false; // a joined item's members, checked one by one until a quit
    std::atomic<bool> m_quit{false};
};
