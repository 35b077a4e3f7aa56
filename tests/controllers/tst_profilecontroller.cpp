#include "controllers/profilecontroller.h"
#include "controllers/profilerules.h"

#include "editlist.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectitemdata.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxmessagebox.h"
#include "framework/oxpref.h"
#include "itemdata/propkeys.h"
#include "profiles/oxprofilecombobox.h"
#include "profiles/oxprofilemodel.h"

#include <QAbstractItemView>
#include <QSignalSpy>

// The profiles that the settings panel is sent to show, by location: the profiles are valid during the emission only.
struct ShownProfiles
{
    // Copies the locations while the signal is being sent. A QSignalSpy would keep the bare
    // pointers, which must not be followed afterwards.
    explicit ShownProfiles(ProfileController &profiles)
    {
        QObject::connect(&profiles, &ProfileController::profileChanged, &context,
                         [this](const QList<OxmProfileData *> &sent) {
                             QStringList shown;
                             for (const OxmProfileData *profile : sent)
                                 shown.append(profile->url());
                             urls.append(shown);
                         });
    }

    // Receiver of the connection. It ends together with this object, so the lambda is not called
    // with a dangling pointer to the struct.
    QObject context;
    // One entry for each emission, with the locations in the order sent: {{x, y}} is one signal
    // with two profiles, {{x}, {y}} would be two signals.
    QList<QStringList> urls;
};

// A task list with its profile controller, which knows the process's profiles.
struct ProfileList : EditList
{
    // The last output directory is a stored preference that outlives a single list. It is cleared
    // here because the controller falls back on it when no selected task can be converted, and a
    // device left there by an earlier data row would bring up a question.
    explicit ProfileList(Shown shown = Shown::ThroughProxy) : EditList(shown), profileModel(manager())
    {
        profiles().setProfileManager(manager());
        profiles().setProfileModel(&profileModel);
        OxPref::setValue(QStringLiteral("last_output_dir"), QString());
    }

    static OxProfileManager *manager() { return OxProfileManager::instance(nullptr, false); }
    // Builds the full location from a short name: "mkv" becomes the profile folder followed by
    // /mkv.format.xml.
    static QString url(const char *name)
    {
        return manager()->profileFolder() + u'/' + QLatin1String(name) + QStringLiteral(".format.xml");
    }
    static QString group(const QString &url) { return manager()->templateCatalogName(url); }

    // A task with sound (and a picture, unless it is sound only), the profile of that name and the target.
    OxmTaskItem *task(const QString &name, const char *profile, const QString &target = QString(),
                      ItemDefines::ITEM_TYPE kind = ItemDefines::Video)
    {
        OxmTaskItem *item = add(name, nullptr, kind);
        const bool sound = kind == ItemDefines::Audio || kind == ItemDefines::JointAudio;
        item->itemData()->setStreams(
            sound ? QVector<QMap<QString, QVariant>>{TaskTree::stream("audio")}
                  : QVector<QMap<QString, QVariant>>{TaskTree::stream("video"), TaskTree::stream("audio")});
        item->itemData()->setPropValue(Prop::MediaType, sound ? QStringLiteral("audio") : QStringLiteral("video"));
        give(item, profile);
        // An empty target means the model's own target directory, so tasks made without one count
        // as going to a folder and not to a device.
        item->setTargetUrl(target.isEmpty() ? tree.model.targetUrl() : target);
        return item;
    }
    // Loads preset 0 into a local copy and hands that to the task without calling the controller,
    // so a test can set up or restore a profile without the checks and questions of a real choice.
    static void give(OxmTaskItem *item, const char *profile)
    {
        OxmProfileData data(url(profile), group(url(profile)));
        manager()->getPresetData(data, 0);
        item->setProfileData(data, manager());
    }
    static QString profileOf(const OxmTaskItem *item) { return item->itemData()->profile().url(); }
    static int status(const OxmTaskItem *item) { return item->status(Oxm::StatusStatusRole).toInt(); }
    static int result(const OxmTaskItem *item) { return item->status(Oxm::StatusResultRole).toInt(); }
    // Looks the combo up below the view. Tests that need it call initProfileColumn() first.
    OxProfileComboBox *combo() const { return view.findChild<OxProfileComboBox *>(); }

    OxProfileModel profileModel;
};

// Answers each device question with one button and keeps its text.
struct DeviceAnswer
{
    explicit DeviceAnswer(QDialogButtonBox::StandardButton answer)
    {
        OxMessageBox::setAnswerHook([this, answer](const OxMessageBox &box) {
            texts.append(box.text());
            return answer;
        });
    }
    // The hook holds this object's address, so it has to be taken out before the object goes.
    ~DeviceAnswer() { OxMessageBox::setAnswerHook({}); }
    QStringList texts;
};

class TestProfileController : public QObject
{
    Q_OBJECT

private slots:
    void comboGeometry_data();
    void comboGeometry();
    void deviceWords_data();
    void deviceWords();
    void deviceQuestions_data();
    void deviceQuestions();
    void chosenProfileReachesTheRowsThatTakeIt_data();
    void chosenProfileReachesTheRowsThatTakeIt();
    void commonProfileAndEmptySelection();
    void ignoredCancelledOrWithoutManager();
    void deviceRowsAfterYes();
    void echoOfTheInPlaceCombo();
    void extraAudioFollowsTheEntries_data();
    void extraAudioFollowsTheEntries();
    void comboFollowsTheMouseAndItsRow();
    void selectionNoticeFeedsThePanel();
    void addProfileSelectsTheNewOutput();
};

void TestProfileController::comboGeometry_data()
{
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<int>("comboHeight");
    QTest::addColumn<QRect>("geometry");
    // The height left over is halved to find the top, and the rectangle runs down to the cell's
    // bottom: 60 - 25 = 35, cut to 17, gives y 117 and height 43.
    QTest::newRow("small combo counts as 25") << QRect(10, 100, 80, 60) << 22 << QRect(10, 117, 80, 43);
    // A combo higher than its cell gives a negative remainder and moves the top up: (20 - 30) / 2
    // = -5, so y is 35 and the height 25, still ending at the cell's bottom.
    QTest::newRow("combo higher than the cell") << QRect(0, 40, 50, 20) << 30 << QRect(0, 35, 50, 25);
    QTest::newRow("odd difference cut toward zero") << QRect(0, 0, 50, 30) << 26 << QRect(0, 2, 50, 28);
}

void TestProfileController::comboGeometry()
{
    QFETCH(QRect, cell);
    QFETCH(int, comboHeight);
    QTEST(ProfileRules::comboGeometry(cell, comboHeight), "geometry");
}

void TestProfileController::deviceWords_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("device");
    QTest::newRow("ipod") << "ipod://player/Music"
                          << "IPOD"
                          << "iPod";
    QTest::newRow("music library as ipod") << "iTunes://library"
                                           << "IPOD"
                                           << "iTunes";
    QTest::newRow("psp") << "PSP://x"
                         << "PlayStation"
                         << "PSP";
    QTest::newRow("ipad") << "ipad://a"
                          << "iPad & Apple TV"
                          << "iPad";
    QTest::newRow("iphone") << "iphone://a"
                            << "IPHONE"
                            << "iPhone";
    // A plain path has no device, but its word is still the whole path in capitals. An empty
    // device name, not an empty word, is what marks a folder.
    QTest::newRow("folder") << "/home/me/Videos"
                            << "/HOME/ME/VIDEOS"
                            << "";
}

void TestProfileController::deviceWords()
{
    QFETCH(QString, url);
    QTEST(ProfileRules::deviceWord(url), "word");
    QTEST(ProfileController::deviceFromUrl(url), "device");
    // Does not depend on the data row. Each colon and slash is replaced by one underscore, also at
    // the end of the name.
    QCOMPARE(ProfileRules::panelFileName(QStringLiteral("a:b/c:")), QStringLiteral("a_b_c_"));
}

void TestProfileController::deviceQuestions_data()
{
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QString>("lastOutput");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("solution");
    // Expected after questions that concern an iPod or PSP, and missing from the one for iTunes.
    const QString note = "\n(You can use iPod or PSP as a portable hard disk for saving the output files.)";
    QTest::newRow("folders only: no question")
        << QStringList{""} << "" << int(QDialogButtonBox::Yes) << "" << int(ProfileController::KeepChosen);
    QTest::newRow("nothing convertable, last place a psp")
        << QStringList{} << "psp://x" << int(QDialogButtonBox::Yes)
        << "The configured profile for the item may not be played on PSP. Do you want to change it to the profile "
           "supported by PSP?"
               + note
        << int(ProfileController::ChangeToSupported);
    QTest::newRow("nothing convertable, last place a folder")
        << QStringList{} << "/tmp" << int(QDialogButtonBox::Yes) << "" << int(ProfileController::KeepChosen);
    // No keeps the chosen profile, just as if no question had been asked.
    QTest::newRow("music library, no note")
        << QStringList{"itunes://lib"} << "" << int(QDialogButtonBox::No)
        << "The configured profile for the item may not be outputted to iTunes. Do you want to change it to the "
           "profile supported by iTunes?"
        << int(ProfileController::KeepChosen);
    // Two different devices give the general wording, which names neither of them. The folder
    // among the targets does not prevent the question.
    QTest::newRow("two devices, a folder too")
        << QStringList{"ipod://a", "psp://b", ""} << "" << int(QDialogButtonBox::Cancel)
        << "The configured profiles for certain items may not be played on the specified device. Do you want to "
           "change them to the supported profiles?"
               + note
        << int(ProfileController::CancelChange);
    // Closing the box without a button counts as Cancel and not as No.
    QTest::newRow("closed by the window button")
        << QStringList{"psp://b"} << "" << int(QDialogButtonBox::NoButton)
        << "The configured profile for the item may not be played on PSP. Do you want to change it to the profile "
           "supported by PSP?"
               + note
        << int(ProfileController::CancelChange);
}

void TestProfileController::deviceQuestions()
{
    QFETCH(QStringList, targets);
    QFETCH(QString, lastOutput);
    QFETCH(int, button);
    ProfileList list;
    // Has to follow the construction of the list, which clears this preference.
    OxPref::setValue(QStringLiteral("last_output_dir"), lastOutput);
    QList<OxmTaskItem *> tasks;
    for (const QString &target : std::as_const(targets))
        tasks.append(list.task(QStringLiteral("t%1").arg(tasks.size()), "mp4", target));
    // A selected row that cannot be converted tells nothing of the selection's devices.
    OxmTaskItem *folder = list.add(QStringLiteral("folder"), nullptr, ItemDefines::ProfileFolder);
    // If this target counted, rows that expect no question would get one about an iPad. In the
    // rows without targets this is also the one selected item, so the selection itself is not
    // empty there.
    folder->setTargetUrl(QStringLiteral("ipad://x"));
    tasks.append(folder);
    list.select(tasks);

    const DeviceAnswer answer{QDialogButtonBox::StandardButton(button)};
    // mkv suits no portable device.
    QTEST(int(list.profiles().validateDeviceProfile(ProfileList::url("mkv"))), "solution");
    QFETCH(QString, question);
    // Comparing the whole list also shows that the question comes once at most, however many tasks
    // go to a device.
    QCOMPARE(answer.texts, question.isEmpty() ? QStringList{} : QStringList{question});
}

void TestProfileController::chosenProfileReachesTheRowsThatTakeIt_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("takes");
    // A video takes profiles of both types, while sound and joined sound take sound profiles only.
    QTest::newRow("video takes a video profile") << int(ItemDefines::Video) << "mkv" << true;
    QTest::newRow("video takes a sound profile") << int(ItemDefines::Video) << "mp3" << true;
    QTest::newRow("sound refuses a video profile") << int(ItemDefines::Audio) << "mkv" << false;
    QTest::newRow("sound takes a sound profile") << int(ItemDefines::Audio) << "flac" << true;
    QTest::newRow("joined sound refuses a video profile") << int(ItemDefines::JointAudio) << "mkv" << false;
}

void TestProfileController::chosenProfileReachesTheRowsThatTakeIt()
{
    QFETCH(int, kind);
    QFETCH(QString, chosen);
    QFETCH(bool, takes);
    // Runs once with the view on a proxy and once on the model directly, since the controller has
    // to find the same tasks from the view's indexes either way.
    for (const Shown shown : {Shown::ThroughProxy, Shown::Directly}) {
        ProfileList list(shown);
        // The starting profile differs from the chosen one in each data row, so a change can be
        // told from a refusal.
        const char *own = kind == ItemDefines::Video ? "mp4" : "mp3";
        OxmTaskItem *idle = list.task(QStringLiteral("idle"), own, {}, ItemDefines::ITEM_TYPE(kind));
        OxmTaskItem *working = list.task(QStringLiteral("working"), own, {}, ItemDefines::ITEM_TYPE(kind));
        // Check box and result start with values other than the Checked and InfoRead that a reset
        // sets, so both a reset and its absence show up below.
        idle->setCheckState(Qt::Unchecked);
        idle->setStatus(int(Oxm::Done), Oxm::StatusResultRole);
        working->setCheckState(Qt::Unchecked);
        working->setStatus(int(Oxm::Working), Oxm::StatusStatusRole);
        working->setStatus(int(Oxm::Aborted), Oxm::StatusResultRole);
        // Descending by name puts "working" above "idle", the reverse of the order in which they
        // were added. A mix-up of shown rows and model rows would then hit the wrong task.
        list.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        list.select({idle, working});
        QSignalSpy rowsTold(&list.profiles(), &ProfileController::currentItemChanged);
        const ShownProfiles panel(list.profiles());

        const QString url = ProfileList::url(chosen.toLatin1().constData());
        list.profiles().setCurrentProfile(url, ProfileList::group(url));

        QCOMPARE(ProfileList::profileOf(idle), takes ? url : ProfileList::url(own));
        // A running row goes on with the profile it was started with, and shows that one.
        QCOMPARE(ProfileList::profileOf(working), ProfileList::url(own));
        // Two selected rows, two notices, even when neither of them took the profile.
        QCOMPARE(rowsTold.size(), 2);
        // The panel hears the settings each row converts with: the idle row's, the running row's own, never a
        // profile that a row refused.
        const QString idleUrl = takes ? url : ProfileList::url(own);
        QCOMPARE(panel.urls, (QList<QStringList>{{idleUrl, ProfileList::url(own)}}));
        // Only an idle row is made ready again; a running one keeps its state and its check box.
        QCOMPARE(idle->checkState(), takes ? int(Qt::Checked) : int(Qt::Unchecked));
        // A refused profile must not reset the row either: a finished sound task that is offered a
        // video profile stays Done.
        QCOMPARE(ProfileList::result(idle), takes ? int(Oxm::InfoRead) : int(Oxm::Done));
        QCOMPARE(ProfileList::status(working), int(Oxm::Working));
        QCOMPARE(ProfileList::result(working), int(Oxm::Aborted));
        QCOMPARE(working->checkState(), int(Qt::Unchecked));
        QVERIFY(!list.profiles().isIgnoreProfileChange());
        // Leaves no working task behind when this pass's list is destroyed.
        working->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
    }
}

void TestProfileController::commonProfileAndEmptySelection()
{
    ProfileList list;
    OxmTaskItem *a = list.task(QStringLiteral("a"), "mp4");
    OxmTaskItem *b = list.task(QStringLiteral("b"), "mp3", {}, ItemDefines::Audio);
    OxmTaskItem *c = list.task(QStringLiteral("c"), "mp4");
    const QString before = ProfileList::url("mp4");
    QSignalSpy shown(&list.profiles(), &ProfileController::currentProfileChanged);
    const ShownProfiles sent(list.profiles());

    // The sound task keeps mp3, so the three rows share no profile.
    list.select({a, b, c});
    const QString mkv = ProfileList::url("mkv");
    list.profiles().setCurrentProfile(mkv, ProfileList::group(mkv));
    // Two empty strings tell the listeners that the selected rows have no profile in common,
    // although two of the three now use mkv.
    QCOMPARE(shown.takeFirst(), (QVariantList{QString(), QString()}));
    QString url;
    QString group;
    // A choice made for selected rows leaves the profile for new tasks as it was, here mp4.
    list.tree.model.getCurrentProfile(url, group);
    QCOMPARE(url, before);

    // Without a selection the chosen profile becomes what new tasks get.
    list.view.selectionModel()->clear();
    const QString webm = ProfileList::url("webm");
    list.profiles().setCurrentProfile(webm, ProfileList::group(webm));
    list.tree.model.getCurrentProfile(url, group);
    QCOMPARE(url, webm);
    QCOMPARE(shown.takeFirst().first().toString(), webm);
    // With no row selected the panel still gets one profile to show, the one just chosen.
    QCOMPARE(sent.urls.last(), QStringList{webm});
}

void TestProfileController::ignoredCancelledOrWithoutManager()
{
    ProfileList list;
    OxmTaskItem *psp = list.task(QStringLiteral("psp"), "psp", QStringLiteral("psp://x"));
    list.select({psp});
    QSignalSpy shown(&list.profiles(), &ProfileController::currentProfileChanged);
    QSignalSpy player(&list.profiles(), &ProfileController::playerProfileShouldChanged);
    QSignalSpy changed(&list.profiles(), &ProfileController::profileChanged);
    const QString mkv = ProfileList::url("mkv");

    // The flag drops the choice at the very start: not even playerProfileShouldChanged is sent,
    // which a cancelled choice below does send.
    list.profiles().setIgnoreProfileChange(true);
    list.profiles().setCurrentProfile(mkv, ProfileList::group(mkv));
    QCOMPARE(shown.size() + player.size() + changed.size(), 0);
    list.profiles().setIgnoreProfileChange(false);

    {
        // The braces end the Cancel answer before the next DeviceAnswer is set up.
        const DeviceAnswer cancel(QDialogButtonBox::Cancel);
        list.profiles().setCurrentProfile(mkv, ProfileList::group(mkv));
    }
    // After Cancel the listeners are sent back to mp4, neither the refused mkv nor the task's own
    // psp. It is the location that commonProfileAndEmptySelection() finds as the one for new
    // tasks.
    QCOMPARE(shown.takeFirst().first().toString(), ProfileList::url("mp4"));
    QCOMPARE(player.size(), 1);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(ProfileList::profileOf(psp), ProfileList::url("psp"));

    // Without a manager no task loses its profile to an empty one.
    const DeviceAnswer keep(QDialogButtonBox::No);
    list.profiles().setProfileManager(nullptr);
    list.profiles().setCurrentProfile(mkv, ProfileList::group(mkv));
    QCOMPARE(ProfileList::profileOf(psp), ProfileList::url("psp"));
    QCOMPARE(changed.size(), 0);
    // Counts both attempts, the cancelled one and this one. Each sent the player signal once
    // without a profileChanged.
    QCOMPARE(player.size(), 2);
}

void TestProfileController::deviceRowsAfterYes()
{
    ProfileList list;
    OxmTaskItem *suited = list.task(QStringLiteral("suited"), "mp4", QStringLiteral("psp://a"));
    OxmTaskItem *other = list.task(QStringLiteral("other"), "mp4", QStringLiteral("psp://b"));
    OxmTaskItem *folder = list.task(QStringLiteral("folder"), "mp4");
    const QString psp = ProfileList::url("psp");

    // The chosen profile suits the device; the folder row still brings the question, and after Yes both rows get
    // the chosen profile.
    list.select({suited, folder});
    // Stays in force to the end of the test and collects the texts of all the choices made in it.
    const DeviceAnswer yes(QDialogButtonBox::Yes);
    list.profiles().setCurrentProfile(psp, ProfileList::group(psp));
    QCOMPARE(ProfileList::profileOf(suited), psp);
    QCOMPARE(ProfileList::profileOf(folder), psp);

    // A profile the device does not play: after Yes the device row gets the one recommended for it.
    list.select({other, folder});
    const QString mkv = ProfileList::url("mkv");
    list.profiles().setCurrentProfile(mkv, ProfileList::group(mkv));
    // One question for each choice so far, including the first, where the chosen profile was the
    // PSP's own.
    QCOMPARE(yes.texts.size(), 2);
    QCOMPARE(ProfileList::profileOf(other), psp);
    // The group is replaced along with the location, so it belongs to the recommended profile and
    // not to the chosen mkv.
    QCOMPARE(other->itemData()->profile().group(), QStringLiteral("PLAYSTATION"));
    QCOMPARE(ProfileList::profileOf(folder), mkv);

    // Without the profile list there is no recommendation: the device row keeps what it had.
    ProfileList::give(other, "mp4");
    list.profiles().setProfileModel(nullptr);
    list.profiles().setCurrentProfile(mkv, ProfileList::group(mkv));
    QCOMPARE(ProfileList::profileOf(other), ProfileList::url("mp4"));
}

void TestProfileController::echoOfTheInPlaceCombo()
{
    ProfileList list;
    list.profiles().initProfileColumn();
    OxmTaskItem *a = list.task(QStringLiteral("a"), "mp4");
    list.select({a});
    const QString mkv = ProfileList::url("mkv");
    QSignalSpy player(&list.profiles(), &ProfileController::playerProfileShouldChanged);
    QSignalSpy changed(&list.profiles(), &ProfileController::profileChanged);
    // The panel answers the change by choosing again, as a host's combo does on its update.
    bool echoed = false;
    // Chooses again from inside the notice. If that nested choice went through, it would send
    // profileChanged once more and put mp3 on the task.
    connect(&list.profiles(), &ProfileController::profileChanged, this, [&] {
        echoed = true;
        list.profiles().setCurrentProfile(ProfileList::url("mp3"), QStringLiteral("audio"));
    });
    list.combo()->show();
    // Stands for the user picking an entry. The controller is expected to hide the combo and pass
    // the choice on to the selected row.
    emit list.combo()->currentProfileChanged(mkv, ProfileList::group(mkv));

    QVERIFY(echoed);
    QVERIFY(list.combo()->isHidden());
    QCOMPARE(ProfileList::profileOf(a), mkv);
    QCOMPARE(changed.size(), 1);
    // The nested choice gets as far as the player signal and is stopped before profileChanged,
    // which is why this count is 2 and the one above 1. It differs from isIgnoreProfileChange(),
    // which holds back both signals.
    QCOMPARE(player.size(), 2);
    // The mark belongs to a single choice and must be off again once that choice is done.
    QVERIFY(!list.combo()->property("changedInternal").toBool());
}

void TestProfileController::extraAudioFollowsTheEntries_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("standard");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("checked");
    // With mkv the checked entries replace the old tracks: the first becomes the standard one, the
    // rest the extra ones, and all three stay checked.
    QTest::newRow("several tracks") << "mkv"
                                    << "one" << QStringList{"two", "three"} << 3;
    // With mp4 the standard track is left as it was, the extra ones are emptied and one entry
    // stays checked.
    QTest::newRow("one track") << "mp4"
                               << "kept" << QStringList{} << 1;
}

void TestProfileController::extraAudioFollowsTheEntries()
{
    QFETCH(QString, profile);
    ProfileList list;
    OxmTaskItem *task = list.task(QStringLiteral("a"), profile.toLatin1().constData());
    // A reference into the task's own profile, so what refreshAudioExtend() changes is seen here
    // without fetching it again.
    OxmExtAuProfileData &tracks = task->itemData()->profile().m_extAu;
    // Leftovers from before the refresh: "old" must be gone afterwards in both data rows, while
    // "kept" survives just where a single track is allowed.
    tracks.addStandardAuUrl(QStringLiteral("kept"));
    tracks.addExtAu(QStringLiteral("old"));
    OxEffectModel &effects = task->itemData()->ensureEffectData();
    int index = 0;
    for (const char *name : {"one", "two", "three"}) {
        const OxEffectItemData entry({{EffectKey::AudioUrl, QString::fromLatin1(name)}, {EffectKey::CheckState, true}});
        effects.replaceData(EffectCategory::Audio, index++, &entry);
    }
    OxEffectItemData *audio = effects.getSelectItem(EffectCategory::Audio);
    QVERIFY(audio);

    list.profiles().refreshAudioExtend(task);
    QTEST(tracks.getStandardAuUrl(), "standard");
    QStringList extra;
    for (int track = 0; track < tracks.extAuCounts(); ++track)
        extra.append(tracks.getExtAuUrl(track));
    QTEST(extra, "extra");
    // The children of the selected item are the checked entries, so their number shows whether the
    // surplus ones were unchecked.
    QTEST(int(effects.getSelectItem(EffectCategory::Audio)->childCount()), "checked");
}

void TestProfileController::comboFollowsTheMouseAndItsRow()
{
    ProfileList list;
    list.profiles().initProfileColumn();
    OxProfileComboBox *combo = list.combo();
    QVERIFY(combo && combo->isHidden());
    OxmTaskItem *above = list.task(QStringLiteral("above"), "mp4");
    OxmTaskItem *sound = list.task(QStringLiteral("sound"), "mp3", {}, ItemDefines::Audio);
    OxmTaskItem *busy = list.task(QStringLiteral("busy"), "mp4");
    busy->setStatus(int(Oxm::Working), Oxm::StatusStatusRole);
    // A child widget reports itself visible only when its parents are shown, so the checks on the
    // combo need the view on screen.
    list.view.show();
    // A made-up cell. The signals below carry the rectangle themselves, so it need not match where
    // the row really lies.
    const QRect cell(0, 0, 120, 60);

    emit list.view.mouseMoveInTargetColumn(cell, list.shownIndex(sound));
    QVERIFY(combo->isVisible());
    // The combo is lined up with the cell's bottom. Its top depends on its own height and is
    // covered by comboGeometry().
    QCOMPARE(combo->geometry().bottom(), cell.bottom());
    // A sound task is offered sound profiles only, its own shown.
    QCOMPARE(combo->currentData(OxProfileComboBox::UrlRole).toString(), ProfileList::url("mp3"));
    for (int row = 0; row < combo->count(); ++row) {
        const QString url = combo->itemData(row, OxProfileComboBox::UrlRole).toString();
        // Entries without a location are let through, since there is no profile whose type could
        // be asked for.
        QVERIFY(url.isEmpty() || ProfileList::manager()->getProfileType(url) == u"audio");
    }

    // A press on the combo makes its row current first.
    list.view.selectionModel()->clear();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &press);
    // The press may open the combo's list, which has to be closed before the test goes on.
    combo->hidePopup();
    QCOMPARE(list.view.currentIndex(), list.shownIndex(sound));

    emit list.view.mouseMoveOutTargetColumn();
    QVERIFY(combo->isHidden());
    emit list.view.mouseMoveInTargetColumn(cell, list.shownIndex(busy));
    QVERIFY(combo->isHidden());
    // A click moves the combo to the clicked cell, 60 pixels further down, but does not show it,
    // as the row is working.
    emit list.view.clickTargetColumn(cell.translated(0, 60), list.shownIndex(busy));
    QVERIFY(combo->isHidden());
    QCOMPARE(combo->geometry().bottom(), cell.translated(0, 60).bottom());

    // A row gone above it leaves the combo over the next task, still showing the one it came for.
    emit list.view.mouseMoveInTargetColumn(cell, list.shownIndex(sound));
    QVERIFY(combo->isVisible());
    // Taking out the row above shifts the sound task up by one, away from the cell where the combo
    // was put, so the combo has to hide.
    list.tree.model.removeRows(above->childNumber(), 1);
    QVERIFY(combo->isHidden());
    // Once its row is gone the combo no longer stands for anything.
    emit list.view.mouseMoveInTargetColumn(cell, list.shownIndex(sound));
    QVERIFY(combo->isVisible());
    list.tree.model.removeRows(sound->childNumber(), 1);
    QVERIFY(combo->isHidden());
    QCoreApplication::sendEvent(combo, &press);
    combo->hidePopup();
    // The press finds no row for the combo, so nothing becomes current, not even the busy task
    // that has moved up into the gap.
    QVERIFY(!list.view.currentIndex().isValid());
    busy->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
}

void TestProfileController::selectionNoticeFeedsThePanel()
{
    ProfileList list;
    OxmTaskItem *a = list.task(QStringLiteral("a"), "mp4");
    OxmTaskItem *none = list.add(QStringLiteral("none"));
    OxmTaskItem *c = list.task(QStringLiteral("c"), "mp4");
    QSignalSpy panel(&list.profiles(), &ProfileController::putProfileData);
    QSignalSpy counted(&list.view, &OxmTaskItemView::selectionItemChanged);
    bool ignoredWhileShown = false;
    // Reads the flag while the signal is being sent. It has to be on at that moment, so that a
    // combo which answers by choosing again is not taken for the user.
    connect(&list.profiles(), &ProfileController::currentProfileChanged, this,
            [&] { ignoredWhileShown = list.profiles().isIgnoreProfileChange(); });

    // Selected in another order than added, with a task in between that was given no profile. The
    // panel should get c before a and nothing for the middle one.
    list.select({c, none, a});
    a->itemData()->profile().setParam(Param::FileName, QStringLiteral("10:30/live"));
    emit list.view.selectionNotified();
    auto sent = panel.takeFirst().first().value<QList<OxmProfileData *>>();
    // Compares addresses: the panel is given the tasks' own profile objects and not copies of
    // them.
    QCOMPARE(sent, (QList<OxmProfileData *>{&c->itemData()->profile(), &a->itemData()->profile()}));
    // The name is changed in the task itself by the rule of panelFileName(): the colon and the
    // slash of "10:30/live" each become an underscore.
    QCOMPARE(a->itemData()->profile().paramText(Param::FileName), QStringLiteral("10_30_live"));

    // Nothing with a profile selected: the panel shows what new tasks get.
    list.select({none});
    emit list.view.selectionNotified();
    QCOMPARE(panel.takeFirst().first().value<QList<OxmProfileData *>>().size(), 1);
    QVERIFY(ignoredWhileShown);
    QVERIFY(!list.profiles().isIgnoreProfileChange());
    // One notice for each of the two selectionNotified signals, also when no selected task has a
    // profile.
    QCOMPARE(counted.size(), 2);
}

void TestProfileController::addProfileSelectsTheNewOutput()
{
    ProfileList list;
    OxmTaskItem *task = list.task(QStringLiteral("a"), "mp4");
    OxmProfileData data;
    QString url;
    // The task is in the list but not selected, so there is nothing to add to and the call reports
    // failure.
    QVERIFY(!list.profiles().addProfile(data, url));
    QCOMPARE(task->childCount(), 0);

    list.select({task});
    QVERIFY(list.profiles().addProfile(data, url));
    // The first addition takes the task from no outputs to two; the next one, below, adds a single
    // output.
    QCOMPARE(task->childCount(), 2);
    // From an output row the new output goes to its source task as well.
    list.select({task->child(0)});
    QVERIFY(list.profiles().addProfile(data, url));
    QCOMPARE(task->childCount(), 3);
    // The new output comes last among its siblings and becomes the current row, in place of the
    // first output that was selected.
    QCOMPARE(list.tree.model.getItem(list.view.currentIndex()), task->child(2));
    // The argument comes back filled with the new output's profile.
    QCOMPARE(data, task->child(2)->itemData()->profile());
}

OXM_TEST_MAIN(TestProfileController)
#include "tst_profilecontroller.moc"
