#pragma once

#include <QString>
#include <QThread>

#include <atomic>

class OxmTaskItem;

// Chooses, on a thread of its own, the decoder with which the engine reads one task's source, by short trial runs.
// A Qt child of its task, named "DecodeDetermineThread"; its end is the thread's finished().
class OxmDecodeDetermineThread : public QThread
{
    Q_OBJECT

public:
    explicit OxmDecodeDetermineThread(OxmTaskItem *item);
    ~OxmDecodeDetermineThread() override;

    // Set on the GUI thread; the worker stops at its next check.
    void requestQuit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }

    static QString determineDecodeFormat(const OxmTaskItem *item, bool script);

signals:
    void decodeDetermined(OxmTaskItem *mi, QString decodeFormat);

protected:
    void run() override;

private:
    OxmTaskItem *m_item;
    std::atomic<bool> m_quit{false};
};
