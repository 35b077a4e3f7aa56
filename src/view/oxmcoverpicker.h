#pragma once

#include <QStringList>
#include <QThread>

#include <atomic>

// Turns media files into cover pictures on a thread of its own: for each file the media-info tool writes one
// picture as a bitmap into the application's temporary folder, and a complete run reports the files with their
// bitmaps in one signal. The bitmaps belong to the receiver. A run told to quit reports nothing; the owner quits
// the thread and waits for it before deleting the picker.
//
// Defined in view/oxmcoverpicker.cpp.
class OxmCoverPicker : public QThread
{
    Q_OBJECT

public:
    OxmCoverPicker(const QStringList &files, QObject *parent);
    ~OxmCoverPicker() override;

    // From any thread; for good: a picker told to quit cannot run again.
    void QuitThread() { m_running = false; }

    // The literal that stands for a file that gave no picture.
    static QString noCover() { return QStringLiteral("@N/A"); }

signals:
    // covers[i] is the bitmap of oriFiles[i], or noCover(). Emitted from the worker thread: receive it queued.
    void makeCoverFinished(const QStringList &oriFiles, const QStringList &covers);

protected:
    void run() override;

private:
    void pickCover();
    // One run of the tool for the file; the bitmap's path, or noCover() when it wrote none.
    QString pickOne(const QString &file);

    const QStringList m_files;
    std::atomic_bool m_running{true};
};
