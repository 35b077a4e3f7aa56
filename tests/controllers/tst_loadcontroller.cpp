/*
 * Runs imports of generated media through a LoadController and checks the rows, states, selection
 * and questions they leave behind. initTestCase makes the files once; each case then builds its
 * own ImportList, whose import() starts the work given in a lambda and returns whether the run
 * ended. Signals are watched by spies, or by handlers that change the list in the middle of a run.
 * Indexes must be mapped through the proxy before they reach the view. Stored preferences and the
 * converter's queue decision outlive a single list, so cases that depend on them set them first.
 */
#include "importlist.h"

#include "framework/oxpref.h"
#include "itemdata/itemdvdroot.h"
#include "itemdata/propkeys.h"
#include "items/loadsettings.h"
#include "items/oxtaskcolumn.h"
#include "loader/medialoader.h"
#include "profiles/profilekeys.h"
#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

using Kind = ItemDefines::ITEM_TYPE;
// Registers the enum with QVariant, which addColumn and QFETCH need to carry it through the data
// table.
Q_DECLARE_METATYPE(Kind)

class TestLoadController : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before all the others, so they can rely on the media paths
    // being set.
    void initTestCase();

    // --- Tasks from the loader's records ---
    void importsFilesPicturesAndUnreadablePaths();
    void addFilesHandsOnOnlyAcceptedSuffixes();
    void dvdRootsTakeTheirKindFromThePath_data();
    void dvdRootsTakeTheirKindFromThePath();
    void importsAudioCdsAndCueSheets();
    void importsBluRayTitlesWithoutAsking();
    void pictureGroupsAreNumberedOverTheModelsLife();

    // --- The end of a run ---
    void selectsTheNewRowsByWhetherTheProfileSuits_data();
    void selectsTheNewRowsByWhetherTheProfileSuits();
    void selectsNewRowsWhereASortedProxyShowsThem();
    void aRunWithoutRowsClearsTheSelection();
    void expandsOnlyRowsWithChildrenThatAreFolded();
    void theShownListPaintsDuringAndAfterAnImport();

    // --- Records of roots that moved or went ---
    void recordsFollowTheirRootWhenRowsChange_data();
    void recordsFollowTheirRootWhenRowsChange();
    void aLaterRootOnAGoneRowsNumberKeepsItsOwnRecords();

    // --- Join-queue question ---
    void importsDuringAConversionSettleTheQueue_data();
    void importsDuringAConversionSettleTheQueue();
    void pictureGroupWaitsOnlyOnceComplete_data();
    void pictureGroupWaitsOnlyOnceComplete();

    // --- Disc database information ---
    void cdInformationIsFetchedAgainOnConsent();
    void lookupAnswersFollowTheirDisc();
    void dvdInformationAsksOnlyForDiscsAndFolders();
    void autoLoadingKeepsOnlyTheFirstTitleChecked();

private:
    // These paths are filled by initTestCase and shared by the cases, so a case must not change or
    // delete the media behind them.
    QString m_folder;
    QString m_clip;
    QString m_song;
    QString m_photos;
    // Kept in the order a, b, c, which is also the order the pictures take in a group.
    QStringList m_photoFiles;
    QString m_dvd;
    QString m_dvdImage;
    QString m_cdSheet;
    QString m_cueSheet;
    QString m_bluRay;
};

namespace {

QSet<const OxmTaskItem *> withDescendants(const QList<const OxmTaskItem *> &items)
{
    QSet<const OxmTaskItem *> all;
    for (const OxmTaskItem *item : items) {
        all.insert(item);
        // The callback's true keeps the walk going, so that all levels below an item are gathered
        // and not just its first child.
        item->forEachDescendant([&](const OxmTaskItem *below) {
            all.insert(below);
            return true;
        });
    }
    return all;
}

QString transitionOf(const OxmTaskItem *item)
{
    return item->itemData()->propValue(Prop::TransPattern).toString();
}

// Makes the scheduler see a conversion at work: one checked task of the list waits.
void startConversion(ImportList &list)
{
    // The running task takes a top-level row of its own. In a list that was empty before, imported
    // rows therefore start at row 1.
    OxmTaskItem *running = list.tree.add(ItemDefines::Video);
    running->setUrl(QStringLiteral("/films/running.mp4"));
    running->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
    // A failed QVERIFY leaves only this helper; the calling test goes on.
    QVERIFY(ConvertController::instance()->isWorking());
}

} // namespace

void TestLoadController::initTestCase()
{
    m_folder = Test::makeFolder();
    // The host's filter: pictures, discs and sheets pass whatever it says.
    LoadSettings::setSourceFilter(QStringLiteral("Media (*.mp4;*.mp3);;All Files (*.*)"));
    Test::ClipRecipe clip;
    clip.seconds = 1.0;
    m_clip = Test::makeClip(m_folder + "/clip.mp4", clip);
    Test::ClipRecipe song = clip;
    // Without a picture size the recipe gives a file with sound only, which the import then takes
    // for audio.
    song.size = {};
    m_song = Test::makeClip(m_folder + "/song.mp3", song);
    m_photos = m_folder + "/photos";
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        m_photoFiles.append(Test::makePhoto(m_photos + "/" + name));
    m_dvd = Test::makeDvdFolder(m_folder + "/dvd");
    // The image is built from the disc folder, so the folder has to be made first.
    m_dvdImage = Test::makeDvdImage(m_folder + "/disc.iso", m_dvd, "HOLIDAY");
    // Each entry of the list stands for one track, so the disc has three and the cue sheet below
    // has two.
    m_cdSheet = Test::makeAudioCdImage(m_folder + "/cd/disc.cue", {1, 1, 1});
    m_cueSheet = Test::makeCueOverFlac(m_folder + "/cue/album.cue", {1, 1});
    m_bluRay = Test::makeBluRayFolder(m_folder + "/bluray", {2});
}

// --- Tasks from the loader's records ---

void TestLoadController::importsFilesPicturesAndUnreadablePaths()
{
    ImportList list;
    // The spies are set up before the run, since these signals come while import() is still
    // waiting.
    QSignalSpy finishedItems(list.controller, &LoadController::ipFinished);
    QSignalSpy profileChecks(list.controller, &LoadController::setCurrentProfile);
    // No file is ever written under this name, so the loader has a path it cannot read.
    const QString missing = m_folder + "/missing.mp4";
    QVERIFY(list.import([&](LoadController &c) { c.addEverything({m_clip, m_song, m_photos, missing}, true); }));

    // Four paths give four rows: the folder with three photos becomes one group and the missing
    // file still gets a row.
    QCOMPARE(list.rows(), 4);
    const OxmTaskItem *clip = list.top(0);
    const OxmTaskItem *song = list.top(1);
    const OxmTaskItem *group = list.top(2);
    const OxmTaskItem *unreadable = list.top(3);
    QCOMPARE(clip->itemType(), ItemDefines::Video);
    QCOMPARE(clip->url(), m_clip);
    QCOMPARE(song->itemType(), ItemDefines::Audio);
    QVERIFY(!clip->templateUrl().isEmpty());
    for (const OxmTaskItem *task : {clip, song}) {
        QCOMPARE(ImportList::status(task), int(Oxm::Idle));
        QCOMPARE(ImportList::result(task), int(Oxm::InfoRead));
        QCOMPARE(task->checkState(), int(Qt::Checked));
    }

    QCOMPARE(group->itemType(), ItemDefines::JointPictures);
    QCOMPARE(group->itemData()->name(), "Picture Joint Items_1");
    // A group has no file of its own, so its url repeats its name.
    QCOMPARE(group->url(), "Picture Joint Items_1");
    QCOMPARE(group->itemData()->profile().mediaType(), MediaKind::Pictures);
    QCOMPARE(ImportList::result(group), int(Oxm::InfoRead));
    QCOMPARE(group->childCount(), 3);
    QCOMPARE(group->child(0)->itemType(), ItemDefines::Picture);
    QCOMPARE(group->child(2)->url(), m_photos + "/c.jpg");
    // Every picture but the last leads to the next.
    QVERIFY(!transitionOf(group->child(0)).isEmpty());
    QVERIFY(!transitionOf(group->child(1)).isEmpty());
    QVERIFY(transitionOf(group->child(2)).isEmpty());

    QCOMPARE(unreadable->itemType(), ItemDefines::UnknownFile);
    QVERIFY(!unreadable->isValid());
    QCOMPARE(unreadable->url(), missing);
    QCOMPARE(ImportList::result(unreadable), int(Oxm::InfoFailed));

    // The unreadable path is no finished item.
    QList<const OxmTaskItem *> finished;
    // The signal carries the item as its first argument. Comparing the whole list checks the order
    // as well as the items.
    for (const QList<QVariant> &signal : std::as_const(finishedItems))
        finished.append(signal.at(0).value<OxmTaskItem *>());
    QCOMPARE(finished, (QList<const OxmTaskItem *>{clip, song, group}));

    // A folder target suits no profile by the device check: the host hears of it, and every new row with
    // everything below it is selected, the first new row current.
    QCOMPARE(profileChecks.size(), 1);
    QString url;
    QString group0;
    // The model fills both strings by reference; the signal must have carried the same pair.
    list.tree.model.getCurrentProfile(url, group0);
    QCOMPARE(profileChecks.at(0), (QList<QVariant>{url, group0}));
    QCOMPARE(list.selectedTasks(), withDescendants({clip, song, group, unreadable}));
    QCOMPARE(list.currentTask(), clip);
    // One range for the four top-level rows and one for the pictures.
    QCOMPARE(list.view.selectionModel()->selection().size(), 2);
}

void TestLoadController::addFilesHandsOnOnlyAcceptedSuffixes()
{
    ImportList list;
    OxmTaskItem *earlier = list.tree.add(ItemDefines::Video);
    // The view works on the proxy, so the model's index has to be mapped before it can be
    // selected.
    list.view.selectionModel()->select(list.proxy.mapFromSource(list.tree.model.indexOf(earlier)),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QString text = Test::writeFile(m_folder + "/notes.txt", "text");

    // Nothing accepted: no loader, no question, the selection stays.
    QSignalSpy finished(list.controller, &LoadController::loadingFinished);
    // The mkv suffix is not among those of the media entry, and the All Files entry beside it does
    // not let it through. The file need not exist, as its suffix alone rules it out.
    list.controller->addFiles({text, m_folder + "/movie.mkv"});
    // A loader would show up as a child of the view, so finding none means that no run was
    // started.
    QVERIFY(list.view.findChildren<MediaLoader *>().isEmpty());
    QCOMPARE(list.selectedTasks(), (QSet<const OxmTaskItem *>{earlier}));

    // A picture passes whatever the suffix; the text file is dropped without a word.
    QVERIFY(list.import([&](LoadController &c) { c.addFiles({text, m_photos + "/a.jpg", m_clip}); }));
    // The rows are the earlier task, the picture group and the clip; the text file leaves no row,
    // not even an unreadable one.
    QCOMPARE(list.rows(), 3);
    QCOMPARE(list.top(1)->itemType(), ItemDefines::JointPictures);
    // Even a single picture is put into a group.
    QCOMPARE(list.top(1)->childCount(), 1);
    QCOMPARE(list.top(2)->url(), m_clip);
    QVERIFY(!list.selectedTasks().contains(earlier));
}

void TestLoadController::dvdRootsTakeTheirKindFromThePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("countsAsDvd");
    // Only the folder makes hasDVD() true. An image or an IFO file gives the same kind of root
    // with titles but does not count as a DVD.
    QTest::newRow("folder") << m_dvd << ItemDefines::DvdFolder << true;
    QTest::newRow("image") << m_dvdImage << ItemDefines::DvdImage << false;
    // The file system here keeps the capitals that the disc's own file carries.
    QTest::newRow("IFO file in capitals") << m_dvd + "/VIDEO_TS/VIDEO_TS.IFO" << ItemDefines::DvdIfoFile << false;
}

void TestLoadController::dvdRootsTakeTheirKindFromThePath()
{
    QFETCH(QString, path);
    QFETCH(Kind, kind);
    ImportList list;
    QSignalSpy roots(list.controller, &LoadController::DVDRootAdded);
    QSignalSpy finishedItems(list.controller, &LoadController::ipFinished);
    // The way in differs with the kind: images and IFO files come as lists of paths, a folder as a
    // single path.
    QVERIFY(list.import([&](LoadController &c) {
        if (kind == ItemDefines::DvdImage)
            c.addDVDISO({path});
        else if (kind == ItemDefines::DvdIfoFile)
            c.addDVDIfos({path});
        else
            c.addDVDFolder(path);
    }));
    QCOMPARE(list.rows(), 1);
    const auto *root = qobject_cast<const ItemDVDRoot *>(list.top(0));
    QVERIFY(root);
    QCOMPARE(root->itemType(), kind);
    // The root keeps the path exactly as it was given, so for the IFO file it names that file and
    // not the disc folder around it.
    QCOMPARE(root->url(), path);
    QCOMPARE(roots.size(), 1);
    // All three paths lead to the same disc content, so each must give its two titles.
    QCOMPARE(root->childCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const OxmTaskItem *title = root->child(row);
        QCOMPARE(title->itemType(), ItemDefines::Title);
        QCOMPARE(ImportList::status(title), int(Oxm::Idle));
        // Titles are reported one by one in row order, so the signal's position matches the
        // title's row.
        QCOMPARE(finishedItems.at(row).at(0).value<OxmTaskItem *>(), title);
    }
    QVERIFY(!root->itemData()->propValue(Prop::DiscName).toString().isEmpty());
    QTEST(list.controller->hasDVD(), "countsAsDvd");
    QVERIFY(!list.controller->hasCD());
}

void TestLoadController::importsAudioCdsAndCueSheets()
{
    ImportList list;
    // The two sources are imported in separate runs, which fixes their rows: the disc at 0, the
    // sheet at 1.
    QVERIFY(list.import([&](LoadController &c) { c.addCD(m_cdSheet); }));
    QVERIFY(list.import([&](LoadController &c) { c.addEverything({m_cueSheet}, false); }));
    QCOMPARE(list.rows(), 2);
    const OxmTaskItem *cd = list.top(0);
    QCOMPARE(cd->itemType(), ItemDefines::AudioCdRoot);
    QCOMPARE(cd->childCount(), 3);
    // The disc's CD-Text names the tracks.
    QCOMPARE(cd->child(1)->itemData()->name(), "Song 2");
    QVERIFY(list.controller->hasCD());
    QVERIFY(!list.controller->hasDVD());

    const OxmTaskItem *sheet = list.top(1);
    QVERIFY(sheet->isAudioCUE());
    QCOMPARE(sheet->childCount(), 2);
}

void TestLoadController::importsBluRayTitlesWithoutAsking()
{
    ImportList list;
    startConversion(list);
    // The stored value 2 means that a file import would ask. Together with the join decision set
    // next, this shows that a Blu-ray import neither asks nor resets that decision.
    OxPref::setValue(QStringLiteral("autoJoinQueueGroup"), 2);
    ConvertController::instance()->setNeedAddConverttingQueue(ConvertController::JoinRunningQueue);
    // No would turn the decision around, so a question asked by mistake would show in the texts
    // and also in the title's state.
    const BoxAnswers answers(QDialogButtonBox::No);
    QSignalSpy roots(list.controller, &LoadController::DVDRootAdded);
    QVERIFY(list.import([&](LoadController &c) { c.addBD(m_bluRay); }));

    QVERIFY(answers.texts.isEmpty());
    QCOMPARE(roots.size(), 1);
    // Row 0 is the task made by startConversion, so the Blu-ray adds just one row.
    QCOMPARE(list.rows(), 2);
    const OxmTaskItem *title = list.top(1);
    // The title stands at the top level as a video of its own, without a disc root above it,
    // although DVDRootAdded was sent.
    QCOMPARE(title->itemType(), ItemDefines::Video);
    QVERIFY(title->url().contains(QStringLiteral("00000.mpls")));
    // The decision of the last import still holds.
    QCOMPARE(ImportList::status(title), int(Oxm::Waiting));
}

void TestLoadController::pictureGroupsAreNumberedOverTheModelsLife()
{
    ImportList list;
    QVERIFY(list.import([&](LoadController &c) { c.addPictures({m_photos + "/a.jpg"}); }));
    QVERIFY(list.import([&](LoadController &c) { c.addPictures({m_photos + "/b.jpg", m_photos + "/c.jpg"}); }));
    QCOMPARE(list.rows(), 2);
    QCOMPARE(list.top(0)->itemData()->name(), "Picture Joint Items_1");
    QCOMPARE(list.top(1)->itemData()->name(), "Picture Joint Items_2");
    QCOMPARE(list.top(1)->childCount(), 2);
    // The index is the number for the next group. It starts at 1 and has moved on twice, once per
    // group, no matter that the second held two pictures.
    QCOMPARE(list.tree.model.pictureJointItemsIndex(), 3);
}

// --- The end of a run ---

void TestLoadController::selectsTheNewRowsByWhetherTheProfileSuits_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("suits");
    QTest::newRow("sound profile for an iPod") << "ipod://1A" << true;
    QTest::newRow("sound profile for a folder") << QString() << false;
}

void TestLoadController::selectsTheNewRowsByWhetherTheProfileSuits()
{
    QFETCH(QString, target);
    QFETCH(bool, suits);
    ImportList list;
    // A sound profile is set for both rows, so the target alone decides whether the profile suits.
    list.setProfile(QStringLiteral("mp3"));
    if (!target.isEmpty())
        list.tree.model.setTargetUrl(target);
    // An earlier row shows that only what the run added is selected; the disc comes in at row 1.
    list.tree.add(ItemDefines::Audio);
    QSignalSpy profileChecks(list.controller, &LoadController::setCurrentProfile);
    QVERIFY(list.import([&](LoadController &c) { c.addCD(m_cdSheet); }));

    const OxmTaskItem *cd = list.top(1);
    QCOMPARE(profileChecks.size(), suits ? 0 : 1);
    // When the profile suits, only the disc's own row is selected and no signal is sent. Otherwise
    // the selection holds the disc and its three tracks, four tasks in all, and the host is told
    // once.
    QCOMPARE(list.selectedTasks(), suits ? QSet<const OxmTaskItem *>{cd} : withDescendants({cd}));
    QCOMPARE(list.currentTask(), cd);
}

void TestLoadController::selectsNewRowsWhereASortedProxyShowsThem()
{
    ImportList list;
    for (const char *name : {"b", "d"})
        list.tree.add(ItemDefines::Video, nullptr, {{Prop::Name, QString::fromLatin1(name)}});
    // The person sorts by name while the files come in: the new rows lie apart in the view.
    const int nameColumn = list.tree.column(ColumnKey::Name);
    // Sorting at each finished item changes the proxy's order while the run is on, so the
    // selection at the end cannot rely on the rows at which the items came in. The view as context
    // object ties the connection to the list's life.
    QObject::connect(list.controller, &LoadController::ipFinished, &list.view,
                     [&] { list.proxy.sort(nameColumn, Qt::DescendingOrder); });
    QVERIFY(list.import([&](LoadController &c) { c.addEverything({m_clip, m_song}, true); }));

    const auto shownName = [&](int row) { return list.proxy.index(row, nameColumn).data().toString(); };
    // The existing b and d were named so that the new rows, clip and song, fall at proxy rows 2
    // and 0 with d between them.
    QCOMPARE((QStringList{shownName(0), shownName(1), shownName(2), shownName(3)}),
             (QStringList{"song", "d", "clip", "b"}));
    QCOMPARE(list.selectedTasks(), (QSet<const OxmTaskItem *>{list.top(2), list.top(3)}));
    // The current row is the first one added, the clip, although the song stands above it in the
    // view.
    QCOMPARE(list.currentTask(), list.top(2));
    // The two new rows do not touch, so the selection needs two ranges.
    QCOMPARE(list.view.selectionModel()->selection().size(), 2);
}

void TestLoadController::aRunWithoutRowsClearsTheSelection()
{
    ImportList list;
    OxmTaskItem *earlier = list.tree.add(ItemDefines::Video);
    const QModelIndex shown = list.proxy.mapFromSource(list.tree.model.indexOf(earlier));
    // Both the selection and the current row are set, because the run has to clear both.
    list.view.selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QSignalSpy profileChecks(list.controller, &LoadController::setCurrentProfile);
    QSignalSpy finishedItems(list.controller, &LoadController::ipFinished);
    // A DVD import hears nothing of a path that holds no disc.
    QVERIFY(list.import([&](LoadController &c) { c.addDVD(m_folder + "/no-disc"); }));
    QCOMPARE(list.rows(), 1);
    QVERIFY(list.selectedTasks().isEmpty());
    QVERIFY(!list.view.selectionModel()->currentIndex().isValid());
    // The host is asked about the profile even when the run added nothing.
    QCOMPARE(profileChecks.size(), 1);
    QVERIFY(finishedItems.isEmpty());
}

// Records are painted at a pace rather than one by one; the pace must end with the run, and its pictures must come.
void TestLoadController::theShownListPaintsDuringAndAfterAnImport()
{
    ImportList list;
    list.view.resize(600, 300);
    list.view.show();
    // Paint events reach only a window that is on screen, so counting has to wait for it.
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    QWidget *viewport = list.view.viewport();
    // Counts paint events on the viewport and passes every event on by returning false, so the
    // view still paints as usual.
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    viewport->installEventFilter(&counter);
    QStringList files;
    // The same clip is given forty times; repeated paths are not merged, so forty rows are
    // expected.
    for (int at = 0; at < 40; ++at)
        files << m_clip;
    QVERIFY(list.import([&](LoadController &c) {
        // The checks that follow run straight after the start, while the run is still under way;
        // updates must already be off by then.
        c.addFiles(files);
        // The scroll bar moves with every record; a paint of it would lay out the whole list each time.
        QVERIFY(!viewport->updatesEnabled());
        QVERIFY(!list.view.verticalScrollBar()->updatesEnabled());
    }));
    QCOMPARE(list.rows(), 40);
    // Updates have to be on again for viewport, scroll bar and header alike, or the list would
    // stay frozen after the import.
    QVERIFY(viewport->updatesEnabled());
    QVERIFY(list.view.verticalScrollBar()->updatesEnabled() && list.view.header()->updatesEnabled());
    // The rows of the run are painted once it ended, and a later change is painted as before.
    QTRY_VERIFY(counter.paints > 0);
    // update() only schedules a paint, so the count is noted here and the next check waits in the
    // event loop for it to grow.
    const int afterImport = counter.paints;
    viewport->update();
    QTRY_VERIFY(counter.paints > afterImport);
}

void TestLoadController::expandsOnlyRowsWithChildrenThatAreFolded()
{
    ImportList list;
    QList<const OxmTaskItem *> asked;
    // The view's part: it unfolds the row it is asked to.
    QObject::connect(&list.tree.model, &OxmTaskItemModel::expandTheIndex, &list.view, [&](const QModelIndex &index) {
        asked.append(list.tree.model.getItem(index));
        list.view.expand(list.proxy.mapFromSource(index));
    });
    QList<bool> discOpenAtEachTitle;
    QObject::connect(list.controller, &LoadController::ipFinished, &list.view, [&](OxmTaskItem *item) {
        // The disc's state is read at the moment each title is finished, since a check after the
        // run could not tell whether it was open in time.
        if (item->itemType() == ItemDefines::Title)
            discOpenAtEachTitle.append(list.view.isExpanded(list.proxy.mapFromSource(item->parent()->modelIndex(0))));
    });
    // The clip has no children, so no request may come for it.
    QVERIFY(list.import([&](LoadController &c) { c.addEverything({m_clip, m_photos, m_dvd}, true); }));
    const OxmTaskItem *group = list.top(1);
    const OxmTaskItem *dvd = list.top(2);
    QCOMPARE(group->childCount(), 3);
    // Once for the group at its first picture, and once for the disc when it is made, so that its titles show as
    // they come in; nothing at the end, when both are open already.
    QCOMPARE(asked, (QList<const OxmTaskItem *>{group, dvd}));
    QCOMPARE(discOpenAtEachTitle, (QList<bool>{true, true}));
}

// --- Records of roots that moved or went ---

void TestLoadController::recordsFollowTheirRootWhenRowsChange_data()
{
    QTest::addColumn<bool>("rootGoes");
    QTest::newRow("a row above the root goes") << false;
    QTest::newRow("the root goes") << true;
}

void TestLoadController::recordsFollowTheirRootWhenRowsChange()
{
    QFETCH(bool, rootGoes);
    ImportList list;
    // Two rows are needed above the root because, in the first data row, each of the two imports
    // takes one away.
    for (int row = 0; row < 2; ++row)
        list.tree.add(ItemDefines::Video, nullptr, {{Prop::Name, QStringLiteral("above")}});
    // When the first title or the picture group arrives, a row goes while the loader still reports to the root by
    // its row: the root itself, or a row above it.
    bool removed = false;
    QObject::connect(list.controller, &LoadController::ipFinished, &list.view, [&](OxmTaskItem *item) {
        const bool title = item->itemType() == ItemDefines::Title;
        // A disc reports two titles, so without the flag the second one would remove another row.
        if (removed || !(title || item->itemType() == ItemDefines::JointPictures))
            return;
        removed = true;
        // A title leads to its disc through its parent, while a picture group is a root itself.
        const OxmTaskItem *root = title ? item->parent() : item;
        QVERIFY(list.tree.model.removeRows(rootGoes ? root->childNumber() : 0, 1, QModelIndex()));
    });
    QVERIFY(list.import([&](LoadController &c) { c.addDVDFolder(m_dvd); }));
    // The flag is cleared so that the second import loses a row as well.
    removed = false;
    QVERIFY(list.import([&](LoadController &c) { c.addPictures(m_photoFiles); }));
    QVERIFY(list.tree.consistent());

    // With a row above going, the list runs from above, above, disc to above, disc, then from
    // above, disc, group to disc, group. With the root going, each run ends at above, above again.
    // Both ways leave two rows.
    QCOMPARE(list.rows(), 2);
    if (rootGoes) {
        // The rest of the roots' records went nowhere.
        QCOMPARE(WatchedModel::names(list.tree.model.rootItem()), (QStringList{"above", "above"}));
        QCOMPARE(list.top(0)->childCount() + list.top(1)->childCount(), 0);
    } else {
        QCOMPARE(list.top(0)->itemType(), ItemDefines::DvdFolder);
        QCOMPARE(list.top(0)->childCount(), 2);
        QCOMPARE(list.top(1)->itemType(), ItemDefines::JointPictures);
        QCOMPARE(list.top(1)->childCount(), 3);
    }
}

// The group is made at row 1; when the row above it goes, the disc after it is made at row 1 too, while the loader
// still names the group by 1 for the picture that follows the disc.
void TestLoadController::aLaterRootOnAGoneRowsNumberKeepsItsOwnRecords()
{
    ImportList list;
    list.tree.add(ItemDefines::Video, nullptr, {{Prop::Name, QStringLiteral("above")}});
    bool removed = false;
    // The handler runs as soon as the group is reported, before the disc is made, so the group has
    // already moved from row 1 to row 0 when the disc takes row 1.
    QObject::connect(list.controller, &LoadController::ipFinished, &list.view, [&](OxmTaskItem *item) {
        if (removed || item->itemType() != ItemDefines::JointPictures)
            return;
        removed = true;
        QVERIFY(list.tree.model.removeRows(0, 1, QModelIndex()));
    });
    QVERIFY(list.import([&](LoadController &c) {
        // The order matters: the disc must come between the two pictures, so that the second
        // picture is reported for the group after row 1 has gone to the disc.
        c.addEverything({m_photoFiles.at(0), m_dvd, m_photoFiles.at(1)}, true);
    }));
    QVERIFY(list.tree.consistent());

    QCOMPARE(list.rows(), 2);
    const OxmTaskItem *group = list.top(0);
    const OxmTaskItem *dvd = list.top(1);
    QCOMPARE(group->itemType(), ItemDefines::JointPictures);
    // Both pictures are in the group; had the row number alone decided, the second would have
    // landed in the disc.
    QCOMPARE(group->childCount(), 2);
    QCOMPARE(dvd->itemType(), ItemDefines::DvdFolder);
    QCOMPARE(dvd->childCount(), 2);
    for (const OxmTaskItem *title : dvd->getAllChildren())
        QCOMPARE(title->itemType(), ItemDefines::Title);
}

// --- Join-queue question ---

void TestLoadController::importsDuringAConversionSettleTheQueue_data()
{
    QTest::addColumn<bool>("working");
    QTest::addColumn<bool>("supported");
    // Read from the rows below, a stored 0 joins the queue, 1 keeps out of it and 2 asks. The
    // decision counts differently: 0 is none, 1 is join and 2 is keep out.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("decision");
    QTest::addColumn<int>("storedAfter");

    const int yes = QDialogButtonBox::Yes;
    const int no = QDialogButtonBox::No;
    // The decision ends at 0 although it is set to join before the run: without a conversion, or
    // with the question switched off, an import resets it.
    QTest::newRow("no conversion") << false << true << 2 << yes << true << false << 0 << 2;
    QTest::newRow("question switched off") << true << false << 2 << yes << true << false << 0 << 2;
    QTest::newRow("stored join") << true << true << 0 << no << true << false << 1 << 0;
    QTest::newRow("stored keep out") << true << true << 1 << yes << true << false << 2 << 1;
    QTest::newRow("asked, yes, remembered") << true << true << 2 << yes << true << true << 1 << 0;
    // Without remembering, the answer holds for this decision only and the stored value stays at
    // 2, so the next import would ask again.
    QTest::newRow("asked, no, not remembered") << true << true << 2 << no << false << true << 2 << 2;
    // Closing the box without a button counts as no. With the check box on, it is stored like a no
    // as well, so 2 becomes 1.
    QTest::newRow("asked, closed, remembered")
        << true << true << 2 << int(QDialogButtonBox::NoButton) << true << true << 2 << 1;
    // An unknown stored value leaves the earlier decision (set to 1 below) in force.
    QTest::newRow("unknown stored value") << true << true << 7 << yes << true << false << 1 << 7;
}

void TestLoadController::importsDuringAConversionSettleTheQueue()
{
    QFETCH(bool, working);
    QFETCH(bool, supported);
    QFETCH(int, stored);
    QFETCH(int, answer);
    QFETCH(bool, remember);
    QFETCH(int, decision);
    ImportList list;
    if (working)
        startConversion(list);
    list.controller->setSupportJoinWorkingQueue(supported);
    OxPref::setValue(QStringLiteral("autoJoinQueueGroup"), stored);
    // The earlier decision is set to join so that a result of 0 or 2 can only come from this run.
    ConvertController::instance()->setNeedAddConverttingQueue(ConvertController::JoinRunningQueue);

    int askedBoxes = 0;
    OxMessageBox::setAnswerHook([&](const OxMessageBox &box) {
        ++askedBoxes;
        // The checks sit in a lambda of their own because a failing QVERIFY returns without a
        // value, while the hook has to return a button in any case.
        [&] {
            QCOMPARE(box.text(), "Do you want to add new items to the converting queue?");
            // The check box and its note stand between the text and the buttons.
            auto *layout = box.findChild<QBoxLayout *>(QStringLiteral("verticalLayout"));
            QVERIFY(layout);
            auto *check = qobject_cast<QCheckBox *>(layout->itemAt(1)->widget());
            QVERIFY(check);
            QVERIFY(check->isChecked());
            QCOMPARE(check->text(), "Automatically apply the same settings later.");
            QVERIFY(qobject_cast<QLabel *>(layout->itemAt(2)->widget()));
            // The box starts out checked, so this line matters only for the data row that does not
            // remember.
            check->setChecked(remember);
        }();
        return QDialogButtonBox::StandardButton(answer);
    });
    // The result is kept and checked only after the hook is removed. The hook refers to local
    // variables, and an early return would leave it installed when they are gone.
    const bool ended = list.import([&](LoadController &c) { c.addFiles({m_clip}); });
    OxMessageBox::setAnswerHook({});
    QVERIFY(ended);

    QTEST(askedBoxes == 1, "asked");
    QCOMPARE(int(ConvertController::instance()->needAddConverttingQueue()), decision);
    QTEST(OxPref::value(QStringLiteral("autoJoinQueueGroup")).toInt(), "storedAfter");
    // The new file is the last row in every case, whether or not a running task stands above it.
    const OxmTaskItem *added = list.top(list.rows() - 1);
    QCOMPARE(added->url(), m_clip);
    QCOMPARE(ImportList::status(added), decision == 1 ? int(Oxm::Waiting) : int(Oxm::Idle));
    // Keeping out of the queue also unchecks the new task. With decision 0 it stays checked but
    // idle.
    QCOMPARE(added->checkState(), decision == 2 ? int(Qt::Unchecked) : int(Qt::Checked));
}

void TestLoadController::pictureGroupWaitsOnlyOnceComplete_data()
{
    QTest::addColumn<bool>("uncheckedOnTheWay");
    QTest::addColumn<QList<int>>("statusAtTheEnd");
    QTest::newRow("checked") << false << QList<int>{Oxm::Waiting};
    // The person took it out of the conversion while its pictures came in.
    QTest::newRow("unchecked during the import") << true << QList<int>{Oxm::Idle};
}

void TestLoadController::pictureGroupWaitsOnlyOnceComplete()
{
    QFETCH(bool, uncheckedOnTheWay);
    ImportList list;
    startConversion(list);
    // The stored 0 joins the queue without a question, so no box has to be answered here.
    OxPref::setValue(QStringLiteral("autoJoinQueueGroup"), 0);
    QList<int> statusAtEachPicture;
    QObject::connect(&list.tree.model, &QAbstractItemModel::rowsInserted, &list.view, [&](const QModelIndex &parent) {
        // Only insertions below a row are of interest. The group's own insertion has no valid
        // parent and is passed over.
        if (!parent.isValid())
            return;
        OxmTaskItem *group = list.tree.model.getItem(parent);
        statusAtEachPicture.append(ImportList::status(group));
        // The check state is tested so that the box is cleared once, at the first picture, and not
        // again at the next two.
        if (uncheckedOnTheWay && group->checkState() == Qt::Checked) {
            const QModelIndex box = list.tree.model.indexOf(group, list.tree.column(ColumnKey::Checkbox));
            QVERIFY(list.tree.model.setData(box, Qt::Unchecked, Qt::CheckStateRole));
        }
    });
    QList<int> statusAtTheEnd;
    // The state is taken when the run reports its end. The group is at row 1, behind the running
    // task.
    QObject::connect(list.controller, &LoadController::loadingFinished, &list.view,
                     [&] { statusAtTheEnd.append(ImportList::status(list.top(1))); });
    QVERIFY(list.import([&](LoadController &c) { c.addPictures(m_photoFiles); }));

    // The group is idle at each of its three pictures, although the queue is to be joined; if it
    // waited earlier, a conversion could start with part of the pictures.
    QCOMPARE(statusAtEachPicture, (QList<int>{Oxm::Idle, Oxm::Idle, Oxm::Idle}));
    QTEST(statusAtTheEnd, "statusAtTheEnd");
}

// --- Disc database information ---

void TestLoadController::cdInformationIsFetchedAgainOnConsent()
{
    ImportList list;
    QVERIFY(list.import([&](LoadController &c) { c.addCD(m_cdSheet); }));
    OxmTaskItem *cd = list.top(0);
    const QString album = cd->itemData()->propValue(QStringLiteral("album")).toString();
    QCOMPARE(album, "Test Album");
    // The edited name differs from the disc's own, so it shows whether the lookup has written over
    // it.
    cd->itemData()->setPropValue(QStringLiteral("album"), QStringLiteral("Edited"));

    {
        // The block ends this object before the one that answers yes is made.
        const BoxAnswers answers(QDialogButtonBox::No);
        // Loaders from the first import may still be children of the view, so the count is
        // compared with the one before instead of with zero.
        const qsizetype loaders = list.view.findChildren<MediaLoader *>().size();
        list.controller->getCDInfo();
        QCOMPARE(answers.texts,
                 QStringList{"The operation will overwrite the original CD disc info. Do you want to continue?"});
        QCOMPARE(list.view.findChildren<MediaLoader *>().size(), loaders);
    }
    const BoxAnswers answers(QDialogButtonBox::Yes);
    QSignalSpy profileChecks(list.controller, &LoadController::setCurrentProfile);
    QVERIFY(list.import([&](LoadController &c) { c.getCDInfo(); }));
    // A lookup ends as an import that added nothing.
    QCOMPARE(cd->itemData()->propValue(QStringLiteral("album")).toString(), album);
    QVERIFY(list.selectedTasks().isEmpty());
    QCOMPARE(profileChecks.size(), 1);
}

void TestLoadController::lookupAnswersFollowTheirDisc()
{
    ImportList list;
    list.tree.add(ItemDefines::Video, nullptr, {{Prop::Name, QStringLiteral("above")}});
    QVERIFY(list.import([&](LoadController &c) { c.addCD(m_cdSheet); }));
    OxmTaskItem *cd = list.top(1);
    // The wrong name stands in until the lookup's answer replaces it, which proves that the answer
    // reached this disc.
    cd->itemData()->setPropValue(QStringLiteral("album"), QStringLiteral("Edited"));

    // The loader reads the disc on its thread, and its answer for row 1 waits for this thread, which first lets
    // the row above the disc go.
    QVERIFY(list.import([&](LoadController &c) {
        // The lookup has to start before the row is removed: it is begun for row 1, and the disc
        // is at row 0 by the time the answer is handled.
        c.retrieveDB();
        QVERIFY(list.tree.model.removeRows(0, 1, QModelIndex()));
    }));
    QCOMPARE(list.top(0), cd);
    QCOMPARE(cd->itemData()->propValue(QStringLiteral("album")).toString(), "Test Album");
}

void TestLoadController::dvdInformationAsksOnlyForDiscsAndFolders()
{
    ImportList list;
    QVERIFY(list.import([&](LoadController &c) { c.addDVDISO({m_dvdImage}); }));
    QSignalSpy windowUpdates(list.controller, &LoadController::updateDvdInfoWindow);
    {
        const BoxAnswers answers(QDialogButtonBox::Yes);
        // With only an image in the list there is nothing to look up, so the call returns false
        // without a question.
        QVERIFY(!list.controller->getDVDInfo());
        QVERIFY(answers.texts.isEmpty());
    }

    QVERIFY(list.import([&](LoadController &c) { c.addDVDFolder(m_dvd); }));
    // Both the image and the folder are selected, so there is no single disc whose earlier
    // information could be reported and the call returns false.
    list.view.selectAll();
    const BoxAnswers answers(QDialogButtonBox::Yes);
    // Starts as true so that the false expected below has to come from the call.
    bool retrieved = true;
    QVERIFY(list.import([&](LoadController &c) { retrieved = c.getDVDInfo(); }));
    QCOMPARE(answers.texts,
             QStringList{"The operation will overwrite the original DVD disc info. Do you want to continue?"});
    QVERIFY(!retrieved);
    QCOMPARE(windowUpdates.size(), 1);

    // The one selected disc tells whether it had database information before this lookup.
    auto *folder = qobject_cast<ItemDVDRoot *>(list.top(1));
    QVERIFY(folder);
    const QModelIndex shownFolder = list.proxy.mapFromSource(list.tree.model.indexOf(folder));
    // The first pass looks up a disc without stored information and the second one that was given
    // some just before, so the call returns false and then true.
    for (const bool hadInformation : {false, true}) {
        if (hadInformation) {
            QVariantMap disc{{QStringLiteral("album"), QStringLiteral("Holiday")}};
            folder->setDVDDB(disc, {});
        }
        // Each import leaves a selection of its own, so the folder is selected anew before every
        // lookup.
        list.view.selectionModel()->select(shownFolder,
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(list.import([&](LoadController &c) { retrieved = c.getDVDInfo(); }));
        QCOMPARE(retrieved, hadInformation);
    }
    // One update from the lookup with everything selected and one from each of the two passes make
    // three; the refused call for the image sent none.
    QCOMPARE(windowUpdates.size(), 3);
}

void TestLoadController::autoLoadingKeepsOnlyTheFirstTitleChecked()
{
    ImportList list;
    // A disc root without titles keeps its state.
    OxmTaskItem *empty = list.tree.add(ItemDefines::DvdFolder);
    list.controller->changeDVDTitleCheckStatusForAutoLoading();
    QCOMPARE(empty->checkState(), int(Qt::Checked));
    // The empty disc is removed so that the imported one takes row 0.
    QVERIFY(list.tree.model.removeRows(0, 1, QModelIndex()));

    OxPref::setValue(QStringLiteral("chapter_mode"), true);
    // The preference is put back before the result is checked, because a failing check returns at
    // once and would leave chapter mode on for later cases.
    const bool ended = list.import([&](LoadController &c) { c.addDVDFolder(m_dvd); });
    OxPref::setValue(QStringLiteral("chapter_mode"), false);
    QVERIFY(ended);
    const OxmTaskItem *dvd = list.top(0);
    const OxmTaskItem *first = dvd->child(0);
    // In chapter mode a title has its chapters below it, three for this one.
    QCOMPARE(first->childCount(), 3);
    // The spy starts after the import, so it sees only the changes made by the call below.
    QSignalSpy changes(&list.tree.model, &QAbstractItemModel::dataChanged);
    list.controller->changeDVDTitleCheckStatusForAutoLoading();

    const QList<OxmTaskItem *> below = dvd->getAllChildren();
    // The first title is compared by its pointer; everything else in the list, whatever its kind,
    // has to be unchecked.
    for (const OxmTaskItem *item : below)
        QCOMPARE(item->checkState(), item == first ? int(Qt::Checked) : int(Qt::Unchecked));
    // The list shows the new states.
    QVERIFY(changes.size() >= below.size());
    // The change is reported for the check box column, the one in which the view has to repaint
    // the state.
    QCOMPARE(changes.at(0).at(0).toModelIndex().column(), list.tree.column(ColumnKey::Checkbox));
}

OXM_TEST_MAIN(TestLoadController)
#include "tst_loadcontroller.moc"
