#pragma once

#include <QString>
#include <QVariant>

class QIcon;
class QMovie;
class QPixmap;

// The kinds, flags, statuses, results and roles of conversion tasks. Their numbers are fixed: they are stored in
// preferences and task lists, travel through the item model and are compared by every subsystem.

namespace ItemDefines {

// What a task item stands for.
enum ITEM_TYPE : int {
    UnknownFile = 0,
    DvdDisc = 1,
    DvdFolder = 2,
    DvdImage = 3,
    DvdIfoFile = 4,
    Title = 5,
    Chapter = 6,
    AudioCdRoot = 7,
    CdTrack = 8,
    CueSheetRoot = 9,
    CueTrack = 10,
    Audio = 11,
    Video = 12,
    Clip = 13,
    Segment = 14,
    ProfileFolder = 15,
    OutputProfile = 16,
    JointVideo = 17,
    VideoComponent = 18,
    JointPictures = 19,
    Picture = 20,
    JointAudio = 21,
    AudioComponent = 22,
};

// The four kinds of DVD root: a disc in a drive, a folder, an image and an IFO file.
constexpr bool isDvdRoot(int kind)
{
    return kind >= DvdDisc && kind <= DvdIfoFile;
}

} // namespace ItemDefines

namespace Oxm {

// The run status of a task.
enum TaskStatus : int {
    Idle = -1,
    Waiting = 0,
    Pending = 1, // queued to resume
    Working = 2,
    Paused = 3,
    Transferring = 4, // to a portable player
    Hidden = 5,       // shown without text or picture
};

// A run that holds no slot while it stays so: paused, or queued to resume.
constexpr bool isPausedStatus(int status)
{
    return status == Paused || status == Pending;
}

// The result of a task's last run, kept beside its status.
enum TaskResult : int {
    NoResult = -1,
    Aborted = 0,
    Failed = 1,
    InfoFailed = 2,
    InfoRead = 3,
    DiscInfoFailed = 4,
    DiscInfoRead = 5,
    Done = 6,
};

// The item model's roles of a task's status, and the model's other roles of its own. The numbers are literal: they
// lie below Qt::UserRole and collide with none of Qt's roles.
enum TaskItemRole : int {
    DefaultVisibleRole = 32, // header: the column is shown by default
    StatusRole = 33,         // the whole status value, as a list of three variants
    StatusStatusRole = 34,
    StatusResultRole = 35,
    StatusProgressRole = 36, // percent
    StatusTextRole = 37,
    StatusIconRole = 38,
    LastVisibleColumnRole = 41, // the cell lies in the last visible column
};

// The progress of a task before anything is reported, and that of a run done; between them lie the percents.
inline constexpr double NoProgress = -1.0;
inline constexpr double FullProgress = 100.0;

// The state of one task as the task list shows it. Only status, result and progress cross the model, as a variant
// list of three; the free text stays with its holder and, when set, is the whole tool tip.
class TaskItemStatus
{
public:
    TaskItemStatus() = default;
    // From the variant form; any other variant gives the default numbers.
    explicit TaskItemStatus(const QVariant &value);
    operator QVariant() const;

    // The short text of the status column.
    QString text() const;
    // The current status and the last result, as HTML, unless the free text is set.
    QString toolTip() const;

    // The status pictures of the current skin, shared by every value and loaded on first use.
    const QIcon &icon() const;
    const QPixmap &progressPixmap() const;
    const QPixmap &progressBgPixmap() const;
    // The status column plays an animation only when it names a file; this one never does.
    QMovie *movie() const;

    static QMovie *infoMovie();
    // Fills every picture from the current skin; a file the skin lacks leaves its picture as it was.
    static void loadResource();
    // Reloads after a skin change, if the pictures were ever loaded.
    static void updateResource();

    int m_status = Idle;
    int m_result = NoResult;
    double m_progress = NoProgress;
    QString m_text;

private:
    static QPixmap *m_progressPixmap;
    static QPixmap *m_progressBgPixmap;
    static QIcon *m_invalidIcon;
    static QMovie *m_infoMovie;
    static QIcon *m_infoIcon;
    static QIcon *m_infoFailedIcon;
    static QIcon *m_infoDoneIcon;
    static QIcon *m_idleIcon;
    static QIcon *m_waitingIcon;
    static QIcon *m_workingIcon;
    static QIcon *m_pendingIcon;
    static QIcon *m_pausedIcon;
    static QIcon *m_abortIcon;
    static QIcon *m_failedIcon;
    static QIcon *m_unknownIcon;
    static QIcon *m_doneIcon;
    static QIcon *m_nullIcon;
};

} // namespace Oxm
