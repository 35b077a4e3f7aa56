#pragma once

#include "items/oxmglobal.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class EditController;
class OxmTaskItem;

// What the host's clip, join and effect editors hand to the edit controller. The editors are the host's own forms;
// these records are the whole of what passes, so that a form needs to know nothing of the tree.

// One piece cut from a task's source, in milliseconds of that source.
struct ClipPiece
{
    qint64 startMs = 0;
    qint64 endMs = 0;
    // The "nID" of the segment the piece edits; 0 for a new piece.
    qint64 id = 0;
};

// The clip editor's result: the pieces in the order their segments are to stand, and whether they make one output.
// Defined in controllers/clips.cpp.
struct ClipEdit
{
    QList<ClipPiece> pieces;
    bool merge = false;

    // The pieces of an existing clip root, to edit them again.
    static ClipEdit fromClip(const OxmTaskItem &clipRoot);
    // The task the clip root was cut from, when it is still in the list; null otherwise.
    static OxmTaskItem *clippedTask(const OxmTaskItem &clipRoot, const EditController &edits);
    // Whether the clip root was cut from this very task; never for a task that merely took a removed one's place.
    static bool isClipOf(const OxmTaskItem &clipRoot, const OxmTaskItem &task);
    // The segment records of createClip and setClip: times in milliseconds with "isMs" true, "index" counted from
    // 1, and a "nID" unique among them, kept for pieces that edit a segment (by the first of pieces that share
    // one). Audio pieces for a source without video.
    QList<QMap<QString, QVariant>> records(const OxmTaskItem &source) const;
};

// One member of a joined item as the join editor leaves it.
struct JointMember
{
    QPointer<OxmTaskItem> item;
    // The transition into the next member: its pattern (empty for none), whether it is on, and its length.
    QString transition;
    bool transitionOn = false;
    qint64 transitionMs = 0;
    // The display time of a picture member; 0 keeps the picture's own. Ignored for other media.
    qint64 displayMs = 0;
};

// The join editor's result. Defined in controllers/jointedit.cpp.
struct JointEdit
{
    ItemDefines::ITEM_TYPE kind = ItemDefines::JointVideo;
    QString name;
    QList<JointMember> members;

    // The members of a joined root in row order, without its profile folder.
    static JointEdit fromRoot(const OxmTaskItem &root);
    // The media rows of a clip root, a joined root or an edited copy: its children without a profile folder.
    static QList<OxmTaskItem *> mediaRowsOf(const OxmTaskItem &group);
    // The edited copy that applyJointEdit takes: a task outside the model whose children are copies of the members
    // in this order. A member given a new transition length forgets the length it remembered. Members whose item is
    // gone are left out.
    std::unique_ptr<OxmTaskItem> editedCopy() const;
};

// The effect editor's result for one task: the values of one effect category by key, from the default tables.
// Defined in controllers/effects.cpp.
struct EffectEdit
{
    QString category;
    QMap<QString, QVariant> values;

    // Writes the values into the task's effect model, made first when it has none, and marks the model edited by
    // the user; on a task without video, also as an audio effect.
    void applyTo(OxmTaskItem &task) const;
};
