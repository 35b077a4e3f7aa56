/*
 * Puts an OxmInputFrame into a shown window and checks the rows it writes into the audio, subtitle
 * and angle combos, the signals it sends and the row it leaves current. HostedPanel plays the
 * host: it owns the window and fills the panel in its plain or its multi-check form. PanelRecord
 * turns the panel's signals into one list of strings, so a test can compare both their order and
 * their absence. A record notes only what is sent after it is built, so tests create it once their
 * preparation is done, or before the first fill where silence itself is tested.
 */
#include "handler/oxmcheckcombobox.h"
#include "handler/oxminputframe.h"
#include "items/logpoints.h"
#include "support/sandbox.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>

#include <memory>

namespace {

const QString Audio = QStringLiteral("audio_track");

// The value under "url" is what the tests later read back as ComboRole::Key.
InputRowMap row(const QString &text, const QString &key)
{
    return {{QStringLiteral("displayname"), text}, {QStringLiteral("url"), key}};
}

// The rows the handler hands to the multi-check form: None, separator, two tracks, separator, add, customise.
InputRowList checkedAudioRows()
{
    // Only this row gets a tool tip. It lands at index 2, with French at 3 and the add and
    // customise rows at 5 and 6; the click tests count on these positions.
    InputRowMap english = row(QStringLiteral("English"), QStringLiteral("0:1"));
    english.insert(QStringLiteral("tips"), QStringLiteral("<b>English</b>"));
    return {row(QStringLiteral("None"), QStringLiteral("None")),
            row({}, QStringLiteral("separator")),
            english,
            row(QStringLiteral("French"), QStringLiteral("0:2")),
            row({}, QStringLiteral("separator")),
            row(QStringLiteral("Add Audio File..."), QStringLiteral("fromfile")),
            row(QStringLiteral("Customize..."), QStringLiteral("userdefine"))};
}

// A row without a key still adds an empty string, so positions in the list match the rows of the
// combo.
QStringList keysOf(const QComboBox *combo)
{
    QStringList keys;
    for (int index = 0; index < combo->count(); ++index)
        keys << combo->itemData(index, ComboRole::Key).toString();
    return keys;
}

// The host's side of the panel, shown: an audio frame without a layout and two combos of its own, all stretched.
struct HostedPanel
{
    HostedPanel()
    {
        // The layout is installed on the window, so adding the parts makes them the window's
        // children, to be deleted with it.
        auto *layout = new QHBoxLayout(&window);
        // The casts give the braced list one element type, which could not be deduced from a frame
        // and two combos.
        for (QWidget *part : {static_cast<QWidget *>(audioFrame.data()), static_cast<QWidget *>(subtitles.data()),
                              static_cast<QWidget *>(angles.data())})
            layout->addWidget(part, 1);
        // The frame is handed over empty; the panel puts its own audio combo into it.
        panel.setChildren(audioFrame, subtitles, angles);
        window.show();
    }

    // One track, one subtitle, two angles.
    void fillPlain()
    {
        // Audio data runs in triples of name, key and tip, subtitles in pairs of name and key.
        // This gives six audio rows (None, separator, the track at 2, separator, add, customise),
        // six subtitle rows laid out alike, and the angle rows "All", "1" and "2".
        panel.setData({QStringLiteral("English"), QStringLiteral("0:1"), QStringLiteral("tip")},
                      {QStringLiteral("Subs"), QStringLiteral("s1")}, {QStringLiteral("1"), QStringLiteral("2")});
    }

    void fillChecked()
    {
        // The type comes first, because the audio rows go to the combo of the type that is set at
        // that moment.
        panel.setAudioComboBoxType(OxmInputFrame::CheckedAudio);
        panel.setAudioAndSubtitleData(checkedAudioRows(), {row(QStringLiteral("None"), QStringLiteral("None"))});
    }

    // Null while the panel is in its plain form.
    OxmCheckComboBox *checkCombo() const { return qobject_cast<OxmCheckComboBox *>(panel.audioComboBox()); }

    // The user's click on a row of the multi-check combo's popup.
    void clickChecked(int index) const
    {
        OxmCheckComboBox *combo = checkCombo();
        // The row's rectangle is read only after the popup is exposed, when the view has been laid
        // out.
        combo->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
        // visualRect answers in viewport coordinates, so the click has to go to the viewport and
        // not to the view.
        const QPoint centre = combo->view()->visualRect(combo->model()->index(index, 0)).center();
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, centre);
    }

    // The order of the members matters. The panel is a member and also a child of the window, so
    // it must be destroyed first, or the window would delete it as a child; members are destroyed
    // in reverse order.
    QWidget window;
    OxmInputFrame panel{&window};
    // Guarded pointers, because a test deletes these parts itself and the pointers must then read
    // null. They own nothing.
    QPointer<QFrame> audioFrame = new QFrame;
    QPointer<QComboBox> subtitles = new QComboBox;
    QPointer<QComboBox> angles = new QComboBox;
};

// Every signal of the panel in the order sent, as "name index" or "name [texts]" or "clear name".
struct PanelRecord
{
    // The lambdas keep the address of this record, so it must not be copied or moved while the
    // panel can send.
    explicit PanelRecord(OxmInputFrame &panel)
    {
        QObject::connect(&panel, &OxmInputFrame::inputParamChanged, &panel, [this](const QString &name, int index) {
            sent << QStringLiteral("%1 %2").arg(name).arg(index);
        });
        // Two checked tracks read "audio_track [English,French]". An empty list reads "audio_track
        // []" and so stays distinct from "clear audio_track".
        QObject::connect(&panel, &OxmInputFrame::inputParamCheckStateChanged, &panel,
                         [this](const QString &name, const QStringList &items) {
                             sent << QStringLiteral("%1 [%2]").arg(name, items.join(u','));
                         });
        QObject::connect(&panel, &OxmInputFrame::inputParamCheckStateClear, &panel,
                         [this](const QString &name) { sent << QStringLiteral("clear %1").arg(name); });
    }
    QStringList sent;
};

} // namespace

// Each test builds a HostedPanel of its own, so none depends on what another left behind.
class TestInputFrame : public QObject
{
    Q_OBJECT

private slots:
    void fillsFromStringLists();
    void fillsAndCurrentRowsAreSilent();
    void picks_data();
    void picks();
    void checkedPicks();
    void checkedFixedRowRevertsToNoRow();
    void unknownTypeLeavesTheAudioCombos();
    void hostDeletedACombo();
    void receiverMayRefillFromTheSignal();
    void retranslateAndEnable();
};

void TestInputFrame::fillsFromStringLists()
{
    HostedPanel hosted;
    QComboBox *audio = hosted.panel.audioComboBox();
    QCOMPARE(audio->parent(), hosted.audioFrame.data());
    QVERIFY(audio->isVisible());
    QVERIFY(!hosted.checkCombo());
    for (QComboBox *combo : {audio, hosted.subtitles.data(), hosted.angles.data()})
        QCOMPARE(combo->itemDelegate()->parent(), combo);

    // Without data only the fixed rows remain, and one separator is enough as no track stands
    // between None and the tail. The angles get nothing, not even "All".
    hosted.panel.setData({}, {}, {});
    const QStringList emptyForm{QStringLiteral("None"), QStringLiteral("separator"), QStringLiteral("fromfile"),
                                QStringLiteral("userdefine")};
    QCOMPARE(keysOf(audio), emptyForm);
    QCOMPARE(keysOf(hosted.subtitles), emptyForm);
    QCOMPARE(hosted.subtitles->itemText(2), QStringLiteral("Add Subtitle File..."));
    QCOMPARE(hosted.angles->count(), 0);

    // Whole triples and pairs only; angles get an "All" row first and carry no key.
    hosted.panel.setData({QStringLiteral("English"), QStringLiteral("0:1"), QStringLiteral("<i>tip</i>"),
                          QStringLiteral("French"), QStringLiteral("0:2")},
                         {QStringLiteral("Subs"), QStringLiteral("s1"), QStringLiteral("odd")}, {QStringLiteral("1")});
    // Five audio strings hold one triple and two strings left over, so French gives no row. The
    // three subtitle strings hold one pair, and "odd" is dropped.
    QCOMPARE(keysOf(audio),
             QStringList({QStringLiteral("None"), QStringLiteral("separator"), QStringLiteral("0:1"),
                          QStringLiteral("separator"), QStringLiteral("fromfile"), QStringLiteral("userdefine")}));
    QCOMPARE(audio->itemText(4), QStringLiteral("Add Audio File..."));
    QCOMPARE(audio->itemData(2, Qt::ToolTipRole).toString(), QStringLiteral("<i>tip</i>"));
    QCOMPARE(keysOf(hosted.subtitles).mid(1, 3),
             QStringList({QStringLiteral("separator"), QStringLiteral("s1"), QStringLiteral("separator")}));
    QCOMPARE(hosted.angles->count(), 2);
    QCOMPARE(hosted.angles->itemText(0), QStringLiteral("All"));
    QVERIFY(!hosted.angles->itemData(1, ComboRole::Key).isValid());
}

void TestInputFrame::fillsAndCurrentRowsAreSilent()
{
    HostedPanel hosted;
    // Connected before the first fill, because the list must still be empty at the end of the
    // test.
    PanelRecord record(hosted.panel);
    hosted.fillPlain();
    QCOMPARE(hosted.panel.audioComboBox()->currentIndex(), 0);
    hosted.panel.setCurrentAudioIndex(2);
    // Besides a row number the panel takes a key, or a list of names in the multi-check form. Key
    // "0:1" sits at row 2.
    hosted.panel.setCurrentAudioIndex(QStringLiteral("0:1"));
    QCOMPARE(hosted.panel.audioComboBox()->currentIndex(), 2);
    // An unknown key clears the current row instead of leaving row 2 in place.
    hosted.panel.setCurrentAudioIndex(QStringLiteral("0:9"));
    QCOMPARE(hosted.panel.audioComboBox()->currentIndex(), -1);
    // Keys are matched with case, so "S1" does not find "s1".
    hosted.panel.setCurrentSubtitleIndex(QStringLiteral("S1"));
    QCOMPARE(hosted.subtitles->currentIndex(), -1);
    hosted.panel.setCurrentSubtitleIndex(QStringLiteral("s1"));
    QCOMPARE(hosted.subtitles->currentIndex(), 2);
    hosted.panel.setCurrentSubtitleIndex(0);
    hosted.panel.setCurrentAngleIndex(2);
    hosted.panel.setAngleData({row(QStringLiteral("1"), QStringLiteral("1"))});

    hosted.fillChecked();
    QVERIFY(hosted.checkCombo()->isVisible());
    hosted.panel.setCurrentAudioIndex(3);
    // These are names, not keys, and given in reverse. The checks come back in row order, and no
    // row is current; the line edit shows the checked names instead.
    hosted.panel.setCurrentAudioIndex(QStringList{QStringLiteral("French"), QStringLiteral("English")});
    QCOMPARE(hosted.checkCombo()->currentIndex(), -1);
    QCOMPARE(hosted.checkCombo()->checkedItems(), QStringList({QStringLiteral("English"), QStringLiteral("French")}));
    QCOMPARE(hosted.checkCombo()->lineEdit()->text(), QStringLiteral("English,French"));
    hosted.panel.clear();
    QCOMPARE(hosted.checkCombo()->count(), 0);

    // No fill, change of type, current row or clearing above may be reported, or a host would take
    // its own refresh for a pick by the user.
    QCOMPARE(record.sent, QStringList());
}

// "accepted" is the row taken before recording starts, with -1 for none. "picked" is the row under
// test, and "shown" is the row that must be current afterwards.
void TestInputFrame::picks_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("shown");
    const int none = -1;
    QTest::newRow("track") << "audio" << none << 2 << QStringList{"audio_track 2"} << 2;
    // The separator and the add and customise rows are reported but not kept: a combo at 2 that is
    // moved to 4 sends "audio_track 4" and ends up at 2 again.
    QTest::newRow("add file after a track") << "audio" << 2 << 4 << QStringList{"audio_track 4"} << 2;
    QTest::newRow("customise after a track") << "audio" << 2 << 5 << QStringList{"audio_track 5"} << 2;
    QTest::newRow("separator after a track") << "audio" << 2 << 3 << QStringList{"audio_track 3"} << 2;
    // Nothing was picked before, so the panel goes back to no row, -1, although the fill had made
    // row 0 current.
    QTest::newRow("add file before any choice") << "audio" << none << 4 << QStringList{"audio_track 4"} << -1;
    // None is a real choice and stays current.
    QTest::newRow("None after a track") << "audio" << 2 << 0 << QStringList{"audio_track 0"} << 0;
    // QComboBox sends no change for a row that is already current, so there is nothing to report.
    QTest::newRow("the current row again") << "audio" << 2 << 2 << QStringList{} << 2;
    QTest::newRow("subtitle") << "subtitle" << none << 2 << QStringList{"subtitle 2"} << 2;
    QTest::newRow("subtitle add after a choice") << "subtitle" << 2 << 4 << QStringList{"subtitle 4"} << 2;
    QTest::newRow("subtitle separator first") << "subtitle" << none << 1 << QStringList{"subtitle 1"} << -1;
    QTest::newRow("subtitle None") << "subtitle" << 2 << 0 << QStringList{"subtitle 0"} << 0;
    // Angle rows are all plain choices, so even row 0, "All", is kept.
    QTest::newRow("angle row 0") << "angle" << 2 << 0 << QStringList{"angle 0"} << 0;
    QTest::newRow("angle") << "angle" << none << 1 << QStringList{"angle 1"} << 1;
}

void TestInputFrame::picks()
{
    QFETCH(QString, combo);
    QFETCH(int, accepted);
    QFETCH(int, picked);
    HostedPanel hosted;
    hosted.fillPlain();
    QComboBox *target = combo == QLatin1String("audio")      ? hosted.panel.audioComboBox()
                        : combo == QLatin1String("subtitle") ? hosted.subtitles.data()
                                                             : hosted.angles.data();
    // A pick is a change of the current row that the panel did not make itself.
    if (accepted >= 0)
        target->setCurrentIndex(accepted);
    // Created after the accepted pick, whose own signal is not part of the expected list.
    PanelRecord record(hosted.panel);

    target->setCurrentIndex(picked);

    QTEST(record.sent, "sent");
    QTEST(target->currentIndex(), "shown");
}

void TestInputFrame::checkedPicks()
{
    HostedPanel hosted;
    hosted.fillChecked();
    OxmCheckComboBox *combo = hosted.checkCombo();
    // None, add and customise carry the mark. Tracks and separators have no value there, which
    // reads as an empty string.
    const QStringList marked{QStringLiteral("mark"), {}, {}, {}, {}, QStringLiteral("mark"), QStringLiteral("mark")};
    for (int index = 0; index < combo->count(); ++index)
        QCOMPARE(combo->itemData(index, ComboRole::NoCheckMark).toString(), marked.at(index));
    QCOMPARE(combo->itemData(2, Qt::ToolTipRole).toString(), QStringLiteral("<b>English</b>"));
    PanelRecord record(hosted.panel);

    // Clicks on tracks toggle them: 2 checks English, 3 adds French, 2 again takes English off.
    // Each click sends the whole list of names then checked.
    hosted.clickChecked(2);
    hosted.clickChecked(3);
    hosted.clickChecked(2);
    // The two clicks on None together send an empty list and then one clear signal.
    hosted.clickChecked(0);
    hosted.clickChecked(0);
    QCOMPARE(record.sent, QStringList({"audio_track [English]", "audio_track [English,French]", "audio_track [French]",
                                       "audio_track []", "clear audio_track"}));
    // "None" leaves the checks to the host's refresh.
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->checkedItems(), QStringList({QStringLiteral("French")}));
    // The popup stays open through all the clicks, so several tracks can be checked in one go.
    QVERIFY(combo->view()->window()->isVisible());
}

void TestInputFrame::checkedFixedRowRevertsToNoRow()
{
    HostedPanel hosted;
    hosted.fillChecked();
    OxmCheckComboBox *combo = hosted.checkCombo();
    // French is checked while no row is current; the clicks below must come back to this state.
    hosted.panel.setCurrentAudioIndex(QStringList{QStringLiteral("French")});
    PanelRecord record(hosted.panel);

    hosted.clickChecked(5);
    QCOMPARE(combo->currentIndex(), -1);
    // The edit must show the checked names again and not the label of the clicked row.
    QCOMPARE(combo->lineEdit()->text(), QStringLiteral("French"));
    // The revert stored -1 in place of -2; the next fixed row goes back to no row as well.
    hosted.clickChecked(6);
    QCOMPARE(combo->currentIndex(), -1);
    // Add and customise are reported by row number and not as a change of checks, so French stays
    // checked throughout.
    QCOMPARE(record.sent, QStringList({"audio_track 5", "audio_track 6"}));
    QCOMPARE(combo->checkedItems(), QStringList({QStringLiteral("French")}));
}

void TestInputFrame::unknownTypeLeavesTheAudioCombos()
{
    HostedPanel hosted;
    hosted.fillPlain();
    QComboBox *plain = hosted.panel.audioComboBox();
    // Built before the calls under test, so that its count covers all of them.
    const LogPoints points(QStringLiteral("oxminputframe.cpp"));

    // 2 is neither PlainAudio nor CheckedAudio. The panel stores it all the same and then has no
    // audio combo to hand out.
    hosted.panel.setAudioComboBoxType(2);
    QCOMPARE(hosted.panel.audioComboBoxType(), 2);
    QVERIFY(plain->isVisible());
    QVERIFY(!hosted.panel.audioComboBox());
    hosted.panel.setAudioAndSubtitleData({row(QStringLiteral("Other"), QStringLiteral("0:3"))},
                                         {row(QStringLiteral("Only"), QStringLiteral("s9"))});
    // The new audio row found no combo, so the six old rows stay, while the subtitles are
    // replaced. setAudioAndSubtitleData takes the rows as given: no None or separator joins "s9".
    QCOMPARE(plain->count(), 6);
    QCOMPARE(keysOf(hosted.subtitles), QStringList({QStringLiteral("s9")}));
    hosted.panel.setCurrentAudioIndex(1);
    QCOMPARE(plain->currentIndex(), 0);
    QCOMPARE(hosted.panel.getCurrentAudioText(), QStringLiteral("None"));
    QCOMPARE(points.count(), 4);
}

void TestInputFrame::hostDeletedACombo()
{
    HostedPanel hosted;
    hosted.fillPlain();
    // The host may remove its own widgets at any time; the calls below must get by without them
    // and still fill the audio combo.
    delete hosted.subtitles;
    delete hosted.angles;

    hosted.fillPlain();
    hosted.panel.setAudioAndSubtitleData({row(QStringLiteral("Other"), QStringLiteral("0:3"))}, {});
    hosted.panel.setAngleData({});
    hosted.panel.setCurrentSubtitleIndex(QStringLiteral("s1"));
    hosted.panel.setCurrentAngleIndex(1);
    hosted.panel.retranslate();
    hosted.panel.setEnabledEx(false);
    // A missing combo reads as an empty text.
    QCOMPARE(hosted.panel.getCurrentSubtitleText(), QString());
    QCOMPARE(keysOf(hosted.panel.audioComboBox()), QStringList({QStringLiteral("0:3")}));
    hosted.panel.clear();

    // The audio combo is a child of the frame and dies with it, so the change of type and the fill
    // below have no audio combo to work on.
    delete hosted.audioFrame;
    hosted.panel.setAudioComboBoxType(OxmInputFrame::CheckedAudio);
    hosted.fillPlain();
    QVERIFY(!hosted.panel.audioComboBox());
}

void TestInputFrame::receiverMayRefillFromTheSignal()
{
    HostedPanel hosted;
    hosted.fillChecked();
    int refills = 0;
    // Clears and refills the very combo that is sending, so the panel must cope with its rows
    // being replaced in the middle of its own handling.
    const auto refill = [&] {
        ++refills;
        hosted.panel.clear();
        hosted.panel.setAudioAndSubtitleData(checkedAudioRows(), {});
    };
    connect(&hosted.panel, &OxmInputFrame::inputParamCheckStateChanged, &hosted.panel, refill);
    connect(&hosted.panel, &OxmInputFrame::inputParamChanged, &hosted.panel, refill);

    hosted.clickChecked(3);
    // Row 5 arrives as inputParamChanged and the tracks as inputParamCheckStateChanged. Hence
    // refill is connected to both, and each click gives one refill.
    hosted.clickChecked(5);
    hosted.clickChecked(2);
    QCOMPARE(refills, 3);

    hosted.panel.setAudioComboBoxType(OxmInputFrame::PlainAudio);
    hosted.fillPlain();
    // refill stays connected and runs first, as receivers are called in the order of connection.
    // It passes no subtitle rows, and fillPlain then brings back all six.
    connect(&hosted.panel, &OxmInputFrame::inputParamChanged, &hosted.panel, [&] { hosted.fillPlain(); });
    hosted.panel.audioComboBox()->setCurrentIndex(2);
    hosted.subtitles->setCurrentIndex(4);
    QCOMPARE(hosted.subtitles->count(), 6);
}

void TestInputFrame::retranslateAndEnable()
{
    HostedPanel hosted;
    hosted.fillPlain();
    QComboBox *plain = hosted.panel.audioComboBox();
    for (QComboBox *combo : {plain, hosted.subtitles.data(), hosted.angles.data()})
        combo->setItemText(0, QStringLiteral("old"));
    plain->setItemText(4, QStringLiteral("old"));

    hosted.panel.retranslate();
    QCOMPARE(plain->itemText(0), QStringLiteral("None"));
    // The add row keeps its text: retranslate renames row 0 but not this one.
    QCOMPARE(plain->itemText(4), QStringLiteral("old"));
    QCOMPARE(hosted.subtitles->itemText(0), QStringLiteral("None"));
    QCOMPARE(hosted.angles->itemText(0), QStringLiteral("All"));

    hosted.panel.setEnabledEx(false);
    const QList<QComboBox *> combos = hosted.window.findChildren<QComboBox *>();
    // Two combos come from the host and two from the panel, the plain and the multi-check one. The
    // one not in use must be disabled as well.
    QCOMPARE(combos.size(), 4);
    for (const QComboBox *combo : combos)
        QVERIFY(!combo->isEnabled());
    // The panel and the frame stay enabled, so the combos were disabled directly and not through a
    // parent.
    QVERIFY(hosted.panel.isEnabled());
    QVERIFY(hosted.audioFrame->isEnabled());
}

// moc writes the code for a Q_OBJECT class declared in a .cpp file into a .moc file, which has to
// be included after the class.
OXM_TEST_MAIN(TestInputFrame)
#include "tst_inputframe.moc"
