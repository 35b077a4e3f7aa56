/*
 * Checks how effects are cleared, spread over the list, asked about and recorded on single tasks.
 * The edit controller changes each task's item data, where the effect model, the 3D properties and
 * the dirty flag live, and reports through effectChanged, which the tests count with signal spies.
 * Clearing works on the selection, so a test has to select before it calls clearEffect(), while
 * the calls ending in ToAll walk the whole tree.
 */
#include "editsources.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "items/oxtaskcolumn.h"

#include <QSignalSpy>

using namespace ItemDefines;
using namespace EditSources;

namespace {

const QString Crop = EffectCategory::Crop;

// A new task has no effect model, so ensureEffectData() has to supply one before the crop can be
// stored. This crop is what makes effectEditByUser() true until it is cleared.
void giveUserCrop(OxmTaskItem *task)
{
    task->itemData()->ensureEffectData().replaceItemDataProperty(Crop, {{QStringLiteral("left"), 8}});
}

} // namespace

class TestEffects : public QObject
{
    Q_OBJECT

private slots:
    void clearingTakesThreeDFirstAndTheOtherEffectsNext_data() { addShownRows(); }
    void clearingTakesThreeDFirstAndTheOtherEffectsNext()
    {
        QFETCH(Shown, shown);
        EditList list(shown);
        OxmTaskItem *film = addVideo(list, QStringLiteral("film"));
        OxmTaskItem *plain = addVideo(list, QStringLiteral("plain"));
        giveUserCrop(film);
        // The 3D state is set in two places, as a property of the item data and as a flag in the
        // effect model.
        film->itemData()->setPropValue(Prop::Effect3DFlag, true);
        film->itemData()->effectData()->setData(EffectKey::ThreeDFlag, true, EffectCategory::Effect, -1);
        // The plain task has nothing to clear. Its dirty flag is reset to show that clearEffect()
        // marks every selected task as changed, not only the film.
        plain->itemData()->setDataDirty(false);
        list.select({film, plain});
        QSignalSpy changed(list.edit, &EditController::effectChanged);
        QSignalSpy cells(&list.tree.model, &QAbstractItemModel::dataChanged);

        // The film has 3D, so the first call takes only that: the crop survives, the removal is
        // noted in Effect3DRemoved, and no cell is reported as changed.
        list.edit->clearEffect();
        QVERIFY(!film->has3D());
        QVERIFY(film->itemData()->propValue(Prop::Effect3DRemoved).toBool());
        QVERIFY(film->effectEditByUser());
        QCOMPARE(changed.size(), 1);
        QVERIFY(cells.isEmpty());
        QVERIFY(plain->itemData()->isDataDirty());

        // With 3D gone, the same call now removes the crop. The spies are not emptied in between,
        // so effectChanged goes from 1 to 2, while the single dataChanged belongs to this call and
        // names the film's Effect cell by an index of the tree model, not of the proxy.
        list.edit->clearEffect();
        QVERIFY(!film->effectEditByUser());
        QCOMPARE(changed.size(), 2);
        const int effectColumn = list.tree.column(ColumnKey::Effect);
        QCOMPARE(cells.size(), 1);
        const QModelIndex cell = cells.first().first().toModelIndex();
        QCOMPARE(cell.model(), &list.tree.model);
        QCOMPARE(list.tree.model.getItem(cell), film);
        QCOMPARE(cell.column(), effectColumn);
    }

    void anEffectReachesEveryTaskThatTakesEffects()
    {
        EditList list;
        OxmTaskItem *film = addVideo(list, QStringLiteral("film"));
        OxmTaskItem *disc = list.add(QStringLiteral("disc"), nullptr, DvdFolder);
        OxmTaskItem *title = addMedia(list, QStringLiteral("title"), Title, 60'000, disc);
        OxmTaskItem *song = addAudio(list, QStringLiteral("song"));
        OxmTaskItem *late = addVideo(list, QStringLiteral("late"));
        // The disc refuses effects but its title takes them, so the walk must go on below a task
        // that it skips.
        QVERIFY(!disc->isEditEffectable());
        QSignalSpy changed(list.edit, &EditController::effectChanged);
        // A task converted before either kind of change counts as changed afterwards.
        film->itemData()->setDataDirty(false);

        list.edit->applyEffectPropsToAll({{QStringLiteral("left"), 16}}, Crop);
        QList<const OxmTaskItem *> reached;
        for (const QList<QVariant> &signal : std::as_const(changed))
            reached.append(signal.first().value<const OxmTaskItem *>());
        // Level by level: the top-level videos first, then the disc's title; the disc and the song take none.
        const QList<const OxmTaskItem *> wanted{film, late, title};
        QCOMPARE(reached, wanted);
        // A task that is passed over does not even get an empty effect model.
        QCOMPARE(song->itemData()->effectData(), nullptr);
        QCOMPARE(title->itemData()->effectData()->data(QStringLiteral("left"), Crop).toInt(), 16);
        QCOMPARE(disc->itemData()->effectData(), nullptr);
        QVERIFY(film->itemData()->isDataDirty());

        // The first call has left the film dirty; without this reset the last check would pass
        // whatever applyEffectToAll() does.
        film->itemData()->setDataDirty(false);
        OxEffectModel source;
        source.replaceItemDataProperty(Crop, {{QStringLiteral("top"), 4}});
        // Emptied so that the count below covers the second call alone: one signal for each of the
        // three tasks.
        changed.clear();
        list.edit->applyEffectToAll(source.getDataItem(Crop), Crop, -1);
        QCOMPARE(changed.size(), wanted.size());
        QCOMPARE(film->itemData()->effectData()->data(QStringLiteral("top"), Crop).toInt(), 4);
        QVERIFY(film->effectEditByUser());
        QVERIFY(film->itemData()->isDataDirty());
    }

    void theQueriesAskOneTaskOrTheWholeList()
    {
        EditList list;
        OxmTaskItem *film = addVideo(list, QStringLiteral("film"));
        OxmTaskItem *song = addAudio(list, QStringLiteral("song"));
        // Unmerged pieces become children of the clip root, so child 0 is a segment to ask about.
        auto records = threePieces(*film, false);
        OxmTaskItem *clip = list.edit->createClip(records, film, false, 1);
        OxmTaskItem *segment = clip->child(0);

        QVERIFY(!list.edit->hasEffects({film, song}));
        QVERIFY(!list.edit->hasEffects({}));
        song->itemData()->setPropValue(Prop::Effect3DFlag, true);
        // One task with 3D is enough for the whole list to count as having effects.
        QVERIFY(list.edit->hasEffects({film, song}));

        QVERIFY(list.edit->selectedItemsCan3D({film}));
        QCOMPARE(list.edit->selectedItemsCan3D({segment}), segment->isEdit3Dable());
        QVERIFY(!list.edit->selectedItemsCan3D({song}));
        QVERIFY(!list.edit->selectedItemsCan3D({clip}));
        // Both selectedItemsCan queries accept exactly one task. The same film given twice is
        // refused, and so is a list that holds only a null pointer.
        QVERIFY(!list.edit->selectedItemsCan3D({film, film}));
        QVERIFY(!list.edit->selectedItemsCan3D({nullptr}));

        QVERIFY(list.edit->selectedItemsCanAddEffects({film}));
        QVERIFY(!list.edit->selectedItemsCanAddEffects({clip}));
        QVERIFY(!list.edit->selectedItemsCanAddEffects({film, song}));
        QVERIFY(!list.edit->selectedItemsCanAddEffects({nullptr}));
    }

    void theEditorsRecordMarksTheModelEdited()
    {
        EditList list;
        OxmTaskItem *film = addVideo(list, QStringLiteral("film"));
        OxmTaskItem *song = addAudio(list, QStringLiteral("song"));
        const EffectEdit edit{Crop, {{QStringLiteral("left"), 2}}};
        // The same record is applied to a video and an audio task, so the audio mark on the effect
        // model has to come from the task and not from the record.
        for (OxmTaskItem *task : {film, song}) {
            edit.applyTo(*task);
            const OxEffectModel *model = task->itemData()->effectData();
            QVERIFY(model->editByUser());
            QCOMPARE(model->data(QStringLiteral("left"), Crop).toInt(), 2);
            QCOMPARE(model->isForAudioEffect(), task == song);
        }
    }
};

OXM_TEST_MAIN(TestEffects)
#include "tst_effects.moc"
