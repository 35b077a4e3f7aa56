#pragma once

#include "controllers/editcontroller.h"
#include "controllers/importlist.h"
#include "support/mediamaker.h"
#include "view/oxmplayermgr.h"
#include "view/recordingplayer.h"

#include <QItemSelectionModel>
#include <QSignalSpy>

#include <memory>

// A clip of three seconds with picture and sound, long enough to play into and seek back.
inline QString makeSeekableClip(const QString &path)
{
    Test::ClipRecipe recipe;
    recipe.seconds = 3.0;
    return Test::makeClip(path, recipe);
}

// A task list with its preview: imported tasks, the edit controller for joins, the host's player (recording what
// loads it), a second player, and the manager bound to both, the way the host sets them up.
struct PreviewList : ImportList
{
    PreviewList()
    {
        OxmPlayerMgr::InitPlayerSetting();
        edit = new EditController(&tree.model, &view);
        manager = std::make_unique<OxmPlayerMgr>(&view, &tree.model, nullptr, false);
        manager->setPersistentPlayer(&player, &secondPlace);
        view.resize(600, 300);
        view.show();
        player.resize(320, 280);
        player.show();
    }

    // Imports the files as new top-level tasks; false when the import did not end.
    bool importFiles(const QStringList &files)
    {
        return import([&](LoadController &c) { c.addFiles(files); });
    }

    QModelIndex shownIndex(const OxmTaskItem *item) const { return proxy.mapFromSource(tree.model.indexOf(item)); }

    // Selects the task's row alone and loads it, as the settled selection does; waits until the player has read it.
    bool show(const OxmTaskItem *task)
    {
        view.selectionModel()->select(shownIndex(task),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
        manager->slotResetPersistentPlayer();
        const bool done = opened.wait(20'000) || opened.size() > 0;
        player.calls.clear();
        return done;
    }

    // The user's switch to source (0) or output (1).
    void switchTo(int type)
    {
        player.switchPreviewType(type == OxMediaPreviewWidget::OutputPreview);
        emit player.previewTypeChanged(type);
    }

    // Plays until the player shows a picture at or after the time.
    bool playTo(int ms)
    {
        player.play();
        return QTest::qWaitFor([&] { return player.posPoint() >= ms; }, 20'000);
    }

    // Waits for the next opened(): only for an open that the event loop has not run yet, since the player opens
    // from there and an opened() already sent is missed.
    bool waitOpened()
    {
        QSignalSpy opened(&player, &OxMediaPreviewWidget::opened);
        return opened.wait(20'000) || opened.size() > 0;
    }

    int count(const QString &call) const { return int(player.calls.count(call)); }

    EditController *edit = nullptr;
    RecordingPlayer player;
    OxMediaPlayer second;
    OxMediaPlayer *secondPlace = &second;
    std::unique_ptr<OxmPlayerMgr> manager;
};
