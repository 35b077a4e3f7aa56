#pragma once

#include <QtGlobal>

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

} // namespace Oxm
