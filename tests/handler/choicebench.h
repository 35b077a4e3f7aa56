/*
 * Sets up the real task handler with a view, an input panel, a preview player and the profile
 * manager, so that tests can drive choices as a user would make them. A test usually makes tasks
 * with add(), writes their tracks with giveTracks(), selects them and calls the handler; it then
 * reads the result from the tasks, or from the lists in which the handler's overridden methods
 * noted their calls.
 */
#pragma once

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "handler/oxmcheckcombobox.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxminputframe.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "player/oxmediaplayer.h"
#include "profiles/oxprofilemanager.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include <memory>

// A handler that records what it tells its host and which refills of the panel it was asked for; the refill itself
// still runs.
class RecordingHandler : public OxmConvertTaskHandler
{
public:
    using OxmConvertTaskHandler::OxmConvertTaskHandler;

    // Only notes the change; the base class is not called, unlike in the refill below.
    void profileDataChanged(const QString &key, const QVariant &value) override { changes.append({key, value}); }
    void refreshInputFrame(const QList<OxmTaskItem *> &items, bool notifyCheckedTracks) override
    {
        // Noted before the refill runs, so the list keeps the order of the calls even if a refill
        // leads to another one.
        refreshes.append({items, notifyCheckedTracks});
        OxmConvertTaskHandler::refreshInputFrame(items, notifyCheckedTracks);
    }

    struct Refresh
    {
        // Plain pointers into the handler's model, to be compared only while those tasks exist.
        QList<OxmTaskItem *> items;
        bool notifyCheckedTracks;
    };
    QList<std::pair<QString, QVariant>> changes;
    QList<Refresh> refreshes;
};

// Every value an object's dynamic property took, in order.
class PropertyTrail : public QObject
{
public:
    // Records from here on; a value the property had before is not in the list. The trail does not
    // own the watched object.
    PropertyTrail(QObject *watched, const char *name) : m_name(name) { watched->installEventFilter(this); }
    QVariantList values;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends this event after the change, so property() already gives the new value, or an
        // invalid one when the property was removed. Setting an equal value again sends no event
        // and leaves no entry.
        if (event->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == m_name)
            values.append(watched->property(m_name));
        // Returning false lets the event go on to the object, which behaves as if nobody watched.
        return false;
    }

private:
    QByteArray m_name;
};

// The handler over its view, its input panel in a host window as the host lays it out, a preview and the process's
// profiles. Tasks are made in the handler's model and their tracks are written by hand.
struct ChoiceBench
{
    ChoiceBench() : view(new OxmTaskItemView(nullptr, false))
    {
        handler = std::make_unique<RecordingHandler>(view, false, false, QStringList());
        // Checks the model's signals and indexes at every change and reports a broken rule as a
        // failure of the running test.
        tester =
            std::make_unique<QAbstractItemModelTester>(model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        handler->setProfileManager(OxProfileManager::instance(nullptr, false));
        auto *layout = new QVBoxLayout(&window);
        // The layout makes the host window the parent of the three widgets, and so the window
        // deletes them.
        for (QWidget *widget : std::initializer_list<QWidget *>{audioFrame, subtitleCombo, angleCombo})
            layout->addWidget(widget);
        panel = handler->createInputFrame(&window);
        if (panel)
            panel->setChildren(audioFrame, subtitleCombo, angleCombo);
        handler->InitPlayerMgr(&player, nullptr, false);
    }
    ~ChoiceBench()
    {
        // The handler goes first, while the view, the panel's window and the player it was given
        // still exist.
        handler.reset();
        delete view;
        tester.reset();
        delete model();
    }

    OxmTaskItemModel *model() const { return handler ? handler->sourceModel() : nullptr; }

    OxmTaskItem *add(ItemDefines::ITEM_TYPE kind, OxmTaskItem *parent = nullptr)
    {
        // Without a parent the index is invalid, which puts the task at the top level.
        return model()->appendItem(kind, parent ? model()->indexOf(parent) : QModelIndex());
    }
    void select(const QList<OxmTaskItem *> &tasks)
    {
        QItemSelectionModel *selection = view->selectionModel();
        selection->clear();
        // Rows are added one at a time, so the handler sees the selection grow in the order of the
        // list. Indexes of the source model fit the view directly because the handler is made
        // without a proxy.
        for (const OxmTaskItem *task : tasks)
            selection->select(model()->indexOf(task), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Source tracks as a probe names them: the audio texts are also their keys, the subtitles carry their stream.
    static OxEffectModel &giveTracks(OxmTaskItem *task, const QStringList &audio,
                                     const QList<std::pair<QString, QString>> &subtitles = {})
    {
        OxEffectModel &effects = task->itemData()->ensureEffectData();
        // The first audio track is the checked one. The comparison is by text, so a second track
        // with the same text would be checked as well; subtitles are added with none chosen.
        for (const QString &track : audio)
            effects.addDataItem(EffectCategory::Audio, {{EffectKey::AudioUrl, track},
                                                        {EffectKey::AudioDisplayName, track},
                                                        {EffectKey::AudioIsFile, false},
                                                        {EffectKey::CheckState, track == audio.first()}});
        for (const auto &[name, index] : subtitles)
            effects.addDataItem(EffectCategory::Subtitle, {{EffectKey::SubUrl, name},
                                                           {EffectKey::SubDisplayName, name},
                                                           {EffectKey::SubFromFile, false},
                                                           {EffectKey::SubIndex, index}});
        return effects;
    }
    static QStringList checkedAudio(OxmTaskItem *task)
    {
        QStringList urls;
        // The checked tracks are the children of the selected entry. No selection gives an empty
        // list, but the task needs an effect model before this is called.
        OxEffectItemData *chosen = task->itemData()->effectData()->getSelectItem(EffectCategory::Audio);
        for (int entry = 0; chosen && entry < chosen->childCount(); ++entry)
            urls.append(chosen->child(entry)->data(EffectKey::AudioUrl).toString());
        return urls;
    }

    OxmTaskItemView *view;
    std::unique_ptr<RecordingHandler> handler;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QWidget window;
    QFrame *audioFrame = new QFrame;
    QComboBox *subtitleCombo = new QComboBox;
    QComboBox *angleCombo = new QComboBox;
    OxmInputFrame *panel = nullptr;
    OxMediaPlayer player;
};
