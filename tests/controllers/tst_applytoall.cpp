/*
 * Checks how the edit controller spreads one profile over the other tasks of a list. The first
 * group of tests drives applyCurrentProfileToAllItem from end to end: tasks are selected,
 * BoxAnswers answers the question, a slot connected to getProfileData plays the panel, and the
 * tasks' profiles are compared afterwards. The later tests call the two steps applyProfileData and
 * refreshAudioExtendForApplyAll directly, on profiles they fill themselves. Each test builds a
 * fresh list, but the profile manager is one shared instance, so templates are looked up by name
 * through it.
 */
#include "editlist.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/tagkeys.h"
#include "importlist.h"
#include "itemdata/propkeys.h"
#include "items/oxtaskcolumn.h"
#include "panelstub.h"
#include "profiles/oxprofilepropertypanel.h"
#include "profiles/profilekeys.h"

#include <QSignalSpy>

namespace {

// Asks the manager with the same arguments as EditList, so the url for "mp4" equals the one the
// list has as its current profile.
QString templateUrl(const char *name)
{
    return OxProfileManager::instance(nullptr, false)->templateUrl(QString::fromLatin1(name), QString());
}

// The mark the panel puts on every profile it fills.
const QString PanelCodec = QStringLiteral("panel-codec");

// The mark sits in the audio codec parameter, which tests set to another value or leave alone
// beforehand. A task that carries it can therefore have got it only through the spread.
bool tookThePanelsProfile(const OxmTaskItem *item)
{
    return item->itemData()->profile().paramText(Param::AudioCodec) == PanelCodec;
}

} // namespace

// Tests that differ only in values have a matching _data slot, whose columns QFETCH reads back by
// name; the others run once.
class TestApplyToAll : public QObject
{
    Q_OBJECT

    // A mixed list, every task on the profile of its own kind of media.
    struct MixedList
    {
        // Covers what may decide whether a task receives the profile: its kind, its status and its
        // place under a parent. The expected receivers in the data rows are these names, so a task
        // added here must be weighed in both lists of receivers.
        explicit MixedList(Shown shown) : list(shown)
        {
            add("chosen video", ItemDefines::Video);
            add("chosen audio", ItemDefines::Audio);
            add("idle", ItemDefines::Video);
            // The status is set on the returned task, after its profile is filled. Of the five
            // states set here, waiting, pending and transferring are expected to take a new
            // profile, working and paused to keep theirs.
            add("waiting", ItemDefines::Video)->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
            add("pending", ItemDefines::Video)->setStatus(int(Oxm::Pending), Oxm::StatusStatusRole);
            add("working", ItemDefines::Video)->setStatus(int(Oxm::Working), Oxm::StatusStatusRole);
            add("paused", ItemDefines::Video)->setStatus(int(Oxm::Paused), Oxm::StatusStatusRole);
            add("transferring", ItemDefines::Video)->setStatus(int(Oxm::Transferring), Oxm::StatusStatusRole);
            // The inner call runs first because its result is the parent, so the disc is in the
            // list before its title. The next two lines build their pairs the same way.
            add("title", ItemDefines::Title, add("dvd", ItemDefines::DvdDisc));
            add("track", ItemDefines::CdTrack, add("cd", ItemDefines::AudioCdRoot));
            add("member", ItemDefines::AudioComponent, add("joined audio", ItemDefines::JointAudio));
            add("slides", ItemDefines::JointPictures);
        }

        // Gives the task a profile fitting its media and a codec of its own, then files it under
        // its name. Names must be unique, since a second task of the same name would replace the
        // first in the map and drop out of the checks.
        OxmTaskItem *add(const char *name, ItemDefines::ITEM_TYPE kind, OxmTaskItem *parent = nullptr)
        {
            OxmTaskItem *item = list.add(QString::fromLatin1(name), parent, kind);
            // The sound-only kinds start on mp3 and the rest on mp4. For example, "track" is a
            // CdTrack and gets mp3, while its neighbour "title" gets mp4.
            const bool audio = kind == ItemDefines::Audio || kind == ItemDefines::CdTrack
                               || kind == ItemDefines::AudioCdRoot || kind == ItemDefines::JointAudio
                               || kind == ItemDefines::AudioComponent;
            item->itemData()->profile() = OxmProfileData(templateUrl(audio ? "mp3" : "mp4"), QStringLiteral("own"));
            item->itemData()->profile().setParam(Param::AudioCodec, QStringLiteral("own-codec"));
            tasks.insert(QString::fromLatin1(name), item);
            return item;
        }

        EditList list;
        QMap<QString, OxmTaskItem *> tasks;
    };

private slots:
    void reachesEveryOtherTaskTheProfileSuits_data()
    {
        // The receivers column lists every task that must change; any name left out must stay as
        // it was. The selected task is left out of its own row, as it is the source and not a
        // target.
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("receivers");
        for (const Shown shown : {Shown::ThroughProxy, Shown::Directly}) {
            const char *way = shown == Shown::ThroughProxy ? "through the proxy" : "directly";
            // Working, paused and disc roots keep theirs; sound-only tasks, the joined audio among them, refuse a
            // video profile, and a slide show refuses an audio one.
            QTest::addRow("a video profile, %s", way)
                << shown << "chosen video"
                << QStringList{"idle", "waiting", "pending", "transferring", "title", "slides"};
            QTest::addRow("an audio profile, %s", way)
                << shown << "chosen audio"
                << QStringList{"chosen video", "idle",  "waiting",      "pending", "transferring",
                               "title",        "track", "joined audio", "member"};
        }
    }
    void reachesEveryOtherTaskTheProfileSuits()
    {
        QFETCH(Shown, shown);
        QFETCH(QString, selected);
        QFETCH(QStringList, receivers);
        MixedList mixed(shown);
        // Descending names make the proxy's row order differ from the order of adding, so mixing
        // up view rows and model rows would show. Without the proxy this moves just the header's
        // indicator.
        mixed.list.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        mixed.list.select({mixed.tasks.value(selected)});
        PanelStub panel(*mixed.list.edit);
        panel.shown.insert(Param::AudioCodec, PanelCodec);
        // Must live until the call below has returned, because its destructor takes the answer
        // hook away again.
        const BoxAnswers yes(QDialogButtonBox::Yes);
        // A size measured under the old settings, which only the tasks that take new ones forget.
        constexpr qint64 Measured = 175'500'000;
        // Every task gets the same size, the selected one included, so a size still equal to
        // Measured afterwards means that the task was not touched.
        for (OxmTaskItem *task : std::as_const(mixed.tasks))
            task->setProperty(Prop::RealOutputSize.data(), Measured);
        // Created after the setup, so the changes made by adding tasks and setting their status
        // are not counted.
        QSignalSpy changes(&mixed.list.tree.model, &QAbstractItemModel::dataChanged);

        mixed.list.edit->applyCurrentProfileToAllItem();

        const int outSize = mixed.list.tree.column(ColumnKey::OutSize);
        // Goes through all tasks rather than just the receivers, so a profile that reaches one
        // task too many fails as well. The task's name is the failure message.
        for (auto it = mixed.tasks.cbegin(); it != mixed.tasks.cend(); ++it) {
            const bool receives = receivers.contains(it.key());
            QVERIFY2(tookThePanelsProfile(it.value()) == receives, qPrintable(it.key()));
            // The inequality joins both cases: a receiver must have lost the measured size, and
            // any other task must still have it.
            QVERIFY2((it.value()->property(Prop::RealOutputSize.data()).toLongLong() == Measured) != receives,
                     qPrintable(it.key()));
            // Looks at the top left cell of each change, so a refresh counts when its range starts
            // in the output size column. A change starting in another column would not be found,
            // even if it covered this one.
            const bool refreshed = std::any_of(changes.cbegin(), changes.cend(), [&](const QList<QVariant> &change) {
                const QModelIndex cell = change.at(0).toModelIndex();
                return cell.column() == outSize && mixed.list.tree.model.getItem(cell) == it.value();
            });
            QVERIFY2(refreshed == receives, qPrintable(it.key()));
        }
        // Comparing the whole list also proves that the panel was asked once, however many tasks
        // received the profile. The selected task's url still serves as the expected one, since
        // that task keeps its profile.
        QCOMPARE(panel.askedUrls, QStringList{mixed.tasks.value(selected)->itemData()->profile().url()});
    }

    // The first selected task names the profile; the panel is asked once, between the two notices.
    void asksThePanelForTheFirstSelectedTasksProfile()
    {
        EditList list;
        OxmTaskItem *first = list.add(QStringLiteral("first"));
        OxmTaskItem *second = list.add(QStringLiteral("second"));
        OxmTaskItem *other = list.add(QStringLiteral("other"));
        first->itemData()->profile() = OxmProfileData(templateUrl("mp4"), QStringLiteral("first group"));
        second->itemData()->profile() = OxmProfileData(templateUrl("mkv"), QStringLiteral("second group"));
        // The folder comes first in the selection but is not expected to name the profile, and
        // "first" was added before "second" yet is selected after it. The expected source is
        // therefore "second", which tells selection order apart from list order.
        list.select({list.add(QStringLiteral("folder"), nullptr, ItemDefines::ProfileFolder), second, first});
        QStringList events;
        connect(list.edit, &EditController::applyToAllBegin, this, [&] { events.append(QStringLiteral("begin")); });
        connect(list.edit, &EditController::applyToAllEnd, this, [&] { events.append(QStringLiteral("end")); });
        connect(list.edit, qOverload<OxmProfileData &, bool>(&EditController::getProfileData), this,
                [&](OxmProfileData &data, bool forsave) {
                    // The flag is written as a number, so a request for saving ends in 1, which
                    // the expected text below spells out.
                    events.append(QStringLiteral("panel %1 %2 %3").arg(data.url(), data.group()).arg(forsave));
                    data.setParam(Param::AudioCodec, PanelCodec);
                });
        const BoxAnswers yes(QDialogButtonBox::Yes);

        list.edit->applyCurrentProfileToAllItem();

        const OxmProfileData &chosen = second->itemData()->profile();
        QCOMPARE(events,
                 (QStringList{"begin", QStringLiteral("panel %1 %2 1").arg(chosen.url(), chosen.group()), "end"}));
        QCOMPARE(yes.texts, QStringList{"Are you sure you want to apply the current profile settings to all items?"});
        // Being selected is enough to be left out: "first" did not name the profile, and it still
        // must not receive it.
        QVERIFY(!tookThePanelsProfile(first));
        QVERIFY(!tookThePanelsProfile(second));
        QVERIFY(tookThePanelsProfile(other));
    }

    // The host's panel fills only a profile of the template it shows. When it shows another one than the profile
    // spread (a second selected task took another profile, or new tasks were to get another), the others still get
    // whole settings: the first selected task's own, or the template's, never a profile emptied of them.
    void spreadsWholeSettingsWhenThePanelShowsAnotherProfile_data()
    {
        QTest::addColumn<bool>("taskSelected");
        QTest::newRow("the panel shows the second selected task") << true;
        QTest::newRow("the panel shows what new tasks got before") << false;
    }
    void spreadsWholeSettingsWhenThePanelShowsAnotherProfile()
    {
        // In both cases mp4 is what gets spread while the panel shows mkv. With a selection it
        // comes from "first"; without one it is the current profile that EditList set.
        QFETCH(bool, taskSelected);
        EditList list;
        OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
        OxmTaskItem *first = list.add(QStringLiteral("first"));
        OxmTaskItem *second = list.add(QStringLiteral("second"));
        OxmTaskItem *other = list.add(QStringLiteral("other"));
        OxmProfileData mp4(templateUrl("mp4"), QStringLiteral("general"));
        manager->getPresetData(mp4);
        OxmProfileData mkv(templateUrl("mkv"), QStringLiteral("general"));
        manager->getPresetData(mkv);
        first->itemData()->profile() = mp4;
        // Changes the task's own profile and leaves the local mp4 at its preset, so the audio
        // codec found at the end tells whether the task's settings or the template's were spread.
        first->itemData()->profile().setParam(Param::AudioCodec, QStringLiteral("first-codec"));
        second->itemData()->profile() = mkv;
        // Starts on mkv, so ending with the mp4 url shows that the spread happened. The file name
        // set next is the task's own and must survive it.
        other->itemData()->profile() = mkv;
        other->itemData()->profile().setParam(Param::FileName, QStringLiteral("other"));
        list.select(taskSelected ? QList{first, second} : QList<OxmTaskItem *>{});
        OxProfilePropertyPanel panel(manager);
        panel.putProfileData({&mkv});
        connect(list.edit, qOverload<OxmProfileData &, bool>(&EditController::getProfileData), &panel,
                &OxProfilePropertyPanel::getProfileData);
        const BoxAnswers yes(QDialogButtonBox::Yes);

        list.edit->applyCurrentProfileToAllItem();

        const OxmProfileData &result = other->itemData()->profile();
        QCOMPARE(result.url(), mp4.url());
        QCOMPARE(result.paramText(Param::VideoCodec), mp4.paramText(Param::VideoCodec));
        // Without this check the comparison above would also pass if both codecs were empty, which
        // is just the emptied profile this test is about.
        QVERIFY(!result.paramText(Param::VideoCodec).isEmpty());
        QCOMPARE(result.paramText(Param::AudioCodec),
                 taskSelected ? QStringLiteral("first-codec") : mp4.paramText(Param::AudioCodec));
        QCOMPARE(result.paramText(Param::FileName), QStringLiteral("other"));
    }

    void changesNothingWithoutAProfile_data()
    {
        // The events column is the exact sequence expected. Saying No must stop before the first
        // notice; with no profile to be found both notices and the request still happen, but the
        // task stays as it was.
        QTest::addColumn<QDialogButtonBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("the person says No") << QDialogButtonBox::No << QStringList{};
        // Nothing selected and no current profile: the panel names none either.
        QTest::newRow("no profile anywhere") << QDialogButtonBox::Yes << QStringList{"begin", "panel", "end"};
    }
    void changesNothingWithoutAProfile()
    {
        QFETCH(QDialogButtonBox::StandardButton, answer);
        QFETCH(QStringList, events);
        EditList list;
        // EditList made mp4 the current profile. Unless it is cleared, there would be a profile to
        // spread although nothing is selected.
        list.tree.model.setCurrentProfile(QString(), QString());
        OxmTaskItem *task = list.add(QStringLiteral("task"));
        // A copy and not a reference, as a reference would follow any change and make the final
        // comparison pass regardless.
        const OxmProfileData before = task->itemData()->profile();
        QStringList seen;
        connect(list.edit, &EditController::applyToAllBegin, this, [&] { seen.append(QStringLiteral("begin")); });
        connect(list.edit, &EditController::applyToAllEnd, this, [&] { seen.append(QStringLiteral("end")); });
        connect(list.edit, qOverload<OxmProfileData &, bool>(&EditController::getProfileData), this,
                [&](OxmProfileData &data, bool) {
                    seen.append(QStringLiteral("panel"));
                    // Writes a parameter even though no profile was named, so a controller that
                    // went on to spread the result would change the task and be noticed.
                    data.setParam(Param::AudioCodec, PanelCodec);
                });
        const BoxAnswers given(answer);

        list.edit->applyCurrentProfileToAllItem();

        QCOMPARE(seen, events);
        QVERIFY(task->itemData()->profile() == before);
    }

    // What belongs to the task stays its own; what it lacked stays absent. The rest is the panel's.
    void keepsWhatBelongsToTheTask()
    {
        EditList list;
        QList<QLatin1StringView> taskOwn(Tag::All.cbegin(), Tag::All.cend());
        taskOwn << Param::FileName << Tag::Lyrics << Tag::Cover << Param::TimeDelay;
        OxmProfileData source(templateUrl("mkv"), QStringLiteral("theirs"));
        source.setMediaType(QStringLiteral("video"));
        // The source holds a value for each of the task's own keys, so a value that leaks into the
        // destination reads "their ..." and one that was kept reads "my ...".
        for (QLatin1StringView key : taskOwn)
            source.setParam(key, QStringLiteral("their %1").arg(key));
        source.setParam(Param::VideoCodec, QStringLiteral("mpeg4"));
        source.m_customName = QStringLiteral("their custom name");

        OxmProfileData destination(templateUrl("mp4"), QStringLiteral("mine"));
        destination.setMediaType(QStringLiteral("picture"));
        // Every tag but the track number, and no lyrics.
        QMap<QString, QVariant> own{{Param::FileName, QStringLiteral("my file")},
                                    {Tag::Cover, QStringLiteral("my.jpg")},
                                    {Param::TimeDelay, 4000}};
        for (QLatin1StringView tag : Tag::All) {
            if (tag != Tag::Track)
                own.insert(tag, QStringLiteral("my %1").arg(tag));
        }
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            destination.setParam(it.key(), it.value());
        // Set in the destination alone. It does not belong to the task, so it must be gone
        // afterwards instead of being merged with the source's parameters.
        destination.setParam(QStringLiteral("x264_preset"), QStringLiteral("slow"));

        list.edit->applyProfileData(source, destination);

        QCOMPARE(destination.url(), source.url());
        QCOMPARE(destination.group(), QStringLiteral("theirs"));
        // The media type is the exception among the fields checked here: url, group and custom
        // name come from the source, but the destination stays a picture.
        QCOMPARE(destination.mediaType(), QStringLiteral("picture"));
        QCOMPARE(destination.m_customName, source.m_customName);
        QCOMPARE(destination.paramText(Param::VideoCodec), QStringLiteral("mpeg4"));
        QVERIFY(!destination.hasParam(QStringLiteral("x264_preset")));
        for (QLatin1StringView key : taskOwn) {
            QVERIFY2(destination.param(key) == own.value(key), key.data());
            // The value check alone cannot tell a missing key from one holding an empty variant,
            // because both sides then give an empty variant. Track number and lyrics, which the
            // destination lacked, need this second check.
            QCOMPARE(destination.hasParam(key), own.contains(key));
        }
    }

    // Levels count from 0 along the quality text, which is split at the bars. In
    // "1600k|1200k|800k|500k" the rate 800k is at 2, so level 2 is chosen and entry 3 stays 500k.
    // 1000k matches no entry, so level 3 is chosen and its entry becomes 1000k. Without a rate,
    // level 3 is chosen too and its entry ends up empty.
    void bitRatesTakeTheirLevel_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("customLevel");
        QTest::newRow("a rate one level names") << "800k" << 2 << "500k";
        QTest::newRow("a rate no level names becomes the custom one") << "1000k" << 3 << "1000k";
        QTest::newRow("no rate at all") << "" << 3 << "";
    }
    void bitRatesTakeTheirLevel()
    {
        QFETCH(QString, rate);
        QFETCH(int, level);
        QFETCH(QString, customLevel);
        EditList list;
        OxmProfileData source(templateUrl("mp4"), QString());
        source.m_videoQuality = QStringLiteral("1600k|1200k|800k|500k");
        // Differs from the video list in its first two entries but has 800k and 500k at the same
        // places, so one expected level and one custom entry serve both kinds of rate.
        source.m_audioQuality = QStringLiteral("192k|128k|800k|500k");
        // In the last row the keys are left out altogether, so it tests a missing rate and not one
        // set to an empty text.
        if (!rate.isEmpty()) {
            source.setParam(Param::VideoBitrate, rate);
            source.setParam(Param::AudioBitrate, rate);
        }
        OxmProfileData destination;

        list.edit->applyProfileData(source, destination);

        for (const auto &[rateKey, levelKey] : {std::pair{Param::VideoBitrate, Param::VideoQuality},
                                                std::pair{Param::AudioBitrate, Param::AudioQuality}}) {
            // Also holds for the row without a rate: the destination is then expected to give an
            // empty text for it.
            QCOMPARE(destination.param(rateKey), QVariant(rate));
            QCOMPARE(destination.param(levelKey), QVariant(level));
            QCOMPARE(destination.qualityData(levelKey, 3), customLevel);
        }
    }

    // The brought column is the extra tracks the profile holds before the call; standard, extras,
    // stillChosen and multiAudio describe the state after it. Tracks 0, 1 and 3 start out chosen.
    void rebuildsTheExtraAudioTracks_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("brought");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QStringList>("extras");
        QTest::addColumn<QStringList>("stillChosen");
        QTest::addColumn<bool>("multiAudio");
        const QStringList all{"track 0", "track 1", "track 3"};
        // The extra tracks x and y are dropped, and of the chosen tracks just the first stays
        // chosen. The next row brings no extra tracks, and there all three remain chosen.
        QTest::newRow("one-track profile with extra tracks: the added ones are unchosen")
            << "mp4" << int(ItemDefines::Video) << QStringList{"x", "y"} << "brought" << QStringList{}
            << QStringList{"track 0"} << false;
        QTest::newRow("one-track profile without extra tracks: the choice stays")
            << "mp4" << int(ItemDefines::Video) << QStringList{} << "brought" << QStringList{} << all << false;
        // The chosen tracks replace what the profile brought: track 0 becomes the standard one,
        // tracks 1 and 3 become the extras, and both "brought" and "x" are gone.
        QTest::newRow("several-track profile: the chosen tracks")
            << "mkv" << int(ItemDefines::Video) << QStringList{"x"} << "track 0" << QStringList{"track 1", "track 3"}
            << all << true;
        QTest::newRow("several-track profile, a joined video carries no extra track")
            << "mkv" << int(ItemDefines::JointVideo) << QStringList{"x"} << "brought" << QStringList{} << all << false;
    }
    void rebuildsTheExtraAudioTracks()
    {
        QFETCH(QString, profile);
        QFETCH(int, kind);
        QFETCH(QStringList, brought);
        QFETCH(QString, standard);
        QFETCH(QStringList, extras);
        QFETCH(QStringList, stillChosen);
        QFETCH(bool, multiAudio);
        EditList list;
        OxmTaskItem *task = list.add(QStringLiteral("task"), nullptr, ItemDefines::ITEM_TYPE(kind));
        OxmProfileData &own = task->itemData()->profile();
        own.setUrl(templateUrl(profile.toLatin1().constData()));
        // Empties the track list first, so that it holds exactly the standard track and the extras
        // this row adds.
        own.m_extAu = {};
        own.m_extAu.addStandardAuUrl(QStringLiteral("brought"));
        for (const QString &url : brought)
            own.m_extAu.addExtAu(url);
        OxEffectModel &effects = task->itemData()->ensureEffectData();
        for (int track = 0; track < 4; ++track) {
            // Track 2 is the unchosen one. Placed between chosen tracks, it shows that the extras
            // are picked by their check state and not simply taken in sequence.
            effects.addDataItem(EffectCategory::Audio, {{EffectKey::AudioUrl, QStringLiteral("track %1").arg(track)},
                                                        {QStringLiteral("_checkstate"), track != 2}});
        }

        // The url handed over is the one the task's profile already has, so the outcome depends on
        // the template, the kind of task and the tracks set up above.
        list.edit->refreshAudioExtendForApplyAll(task, own.url());

        QCOMPARE(own.m_extAu.getStandardAuUrl(), standard);
        QStringList extraUrls;
        for (int index = 0; index < own.m_extAu.extAuCounts(); ++index)
            extraUrls.append(own.m_extAu.getExtAuUrl(index));
        QCOMPARE(extraUrls, extras);
        QStringList chosen;
        // Reads the check states back from the same effect model that was filled before the call,
        // since the call is expected to change the choice in place.
        for (int track = 0; track < effects.childCount(EffectCategory::Audio); ++track) {
            const OxEffectItemData *entry = effects.getDataItem(EffectCategory::Audio, track);
            if (entry->isChecked())
                chosen.append(entry->data(EffectKey::AudioUrl).toString());
        }
        QCOMPARE(chosen, stillChosen);
        QCOMPARE(effects.supportMultiAudio(), multiAudio);
    }
};

OXM_TEST_MAIN(TestApplyToAll)
#include "tst_applytoall.moc"
