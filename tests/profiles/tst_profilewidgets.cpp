/*
 * Drives the profile combo box and the property panel as a person would, and checks what they show
 * and which signals they send. The combos share one OxProfileModel over the manager's templates;
 * changeProfile() sets them silently, while a key press has to signal. The panel takes a profile
 * with putProfileData(), keeps its own copy, changes that copy on each edit and hands it out
 * through getProfileData() and profile().
 */
#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofilecombobox.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/oxprofilemodel.h"
#include "profiles/oxprofileproperty.h"
#include "profiles/oxprofilepropertypanel.h"
#include "support/sandbox.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWheelEvent>

namespace {

OxProfileManager *manager()
{
    return OxProfileManager::instance(nullptr, false);
}

QString installed(const QString &fileName)
{
    return manager()->profileFolder() + u'/' + fileName;
}

// The kinds of the profiles a combo offers.
QSet<int> offeredKinds(const OxProfileComboBox &combo)
{
    QSet<int> kinds;
    for (int row = 0; row < combo.count(); ++row) {
        // Rows without a URL, such as the one that stands for mixed profiles, are passed over,
        // since they have no kind.
        const QString url = combo.itemData(row, OxProfileComboBox::UrlRole).toString();
        if (!url.isEmpty())
            kinds << manager()->profileType(url);
    }
    return kinds;
}

// Editors carry the name of their property as a dynamic Qt property. The result is null if the
// panel has no such row. putProfileData() builds rows anew, so look an editor up again after
// calling it.
QWidget *editorOf(const OxProfilePropertyPanel &panel, const QString &name)
{
    for (QWidget *editor : panel.findChildren<QWidget *>()) {
        if (editor->property("oxPropertyName").toString() == name)
            return editor;
    }
    return nullptr;
}

} // namespace

class TestProfileWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void comboSignalsOnlyAPersonsPick();
    void comboShowsMixedProfiles();
    void comboOffersWhatSuitsTheMedia_data();
    void comboOffersWhatSuitsTheMedia();
    void panelCopiesWhatItShows();
    void panelEditsAnnounceTheirProperty();

private:
    // Made once in initTestCase() and lent to each combo as a plain pointer. The combos are local
    // to their tests and so are gone before it.
    std::unique_ptr<OxProfileModel> m_model;
};

void TestProfileWidgets::initTestCase()
{
    m_model = std::make_unique<OxProfileModel>(manager());
    // Owned by the model, so it is deleted along with it. From here on it watches the model and
    // turns any breach of the item model rules into a test failure.
    new QAbstractItemModelTester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, m_model.get());
}

void TestProfileWidgets::comboSignalsOnlyAPersonsPick()
{
    OxProfileComboBox combo;
    combo.initProfileCombo({}, m_model.get());
    QSignalSpy picked(&combo, &OxProfileComboBox::currentProfileChanged);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));

    combo.changeProfile(installed("mp4.format.xml"), "video", true, {"video"});
    QCOMPARE(combo.currentData(OxProfileComboBox::UrlRole).toString(), installed("mp4.format.xml"));
    const int shown = combo.currentIndex();

    // One notch of the wheel downwards, sent straight to the combo. Scrolling over it must neither
    // change the profile nor signal.
    QWheelEvent wheel(QPointF(5, 5), combo.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&combo, &wheel);
    QCOMPARE(combo.currentIndex(), shown);
    QCOMPARE(picked.count(), 0);

    // A key press is a real pick: exactly one signal, carrying the URL and catalogue name of the
    // new row. The last check makes sure the row did move.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().at(0).toString(), combo.currentData(OxProfileComboBox::UrlRole).toString());
    QCOMPARE(picked.first().at(1).toString(), manager()->templateCatalogName(picked.first().at(0).toString()));
    QVERIFY(picked.first().at(0).toString() != installed("mp4.format.xml"));
}

void TestProfileWidgets::comboShowsMixedProfiles()
{
    OxProfileComboBox combo;
    combo.initProfileCombo({}, m_model.get());
    QSignalSpy picked(&combo, &OxProfileComboBox::currentProfileChanged);

    // An empty URL means the selected tasks have different profiles. The combo then shows an extra
    // row without a URL, which has to go again once a single profile is set; this is why one row
    // less is expected below.
    combo.changeProfile({}, {}, true, {"video"});
    QVERIFY(combo.isMixed());
    QVERIFY(combo.currentData(OxProfileComboBox::UrlRole).toString().isEmpty());
    const int rows = combo.count();

    combo.changeProfile(installed("mp3.format.xml"), "audio", true, {"video"});
    QVERIFY(!combo.isMixed());
    QCOMPARE(combo.count(), rows - 1);
    QCOMPARE(combo.currentData(OxProfileComboBox::UrlRole).toString(), installed("mp3.format.xml"));

    // An unknown profile leaves the combo without a current row rather than on the previous one,
    // and still sends no signal.
    combo.changeProfile("none.format.xml", "video", true, {"video"});
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(picked.count(), 0);
}

void TestProfileWidgets::comboOffersWhatSuitsTheMedia_data()
{
    QTest::addColumn<QStringList>("mediaKinds");
    // The kinds are those of profileType(): 1 video, 2 audio, 3 picture. Video can become any of
    // them, audio only audio, and pictures a video or a picture.
    QTest::addColumn<QSet<int>>("kinds");

    QTest::newRow("video") << QStringList{"video"} << QSet<int>{1, 2, 3};
    QTest::newRow("audio") << QStringList{"audio"} << QSet<int>{2};
    QTest::newRow("slide show") << QStringList{"picture"} << QSet<int>{1, 3};
}

void TestProfileWidgets::comboOffersWhatSuitsTheMedia()
{
    QFETCH(QStringList, mediaKinds);
    QFETCH(QSet<int>, kinds);

    OxProfileComboBox combo;
    // The starting kind "audio" must not narrow the later result; the media kinds given to
    // changeProfile() decide. In the "audio" row the mp4 profile asked for does not suit the
    // media, and it must not be offered all the same.
    combo.initProfileCombo("audio", m_model.get());
    combo.changeProfile(installed("mp4.format.xml"), "video", true, mediaKinds);
    QCOMPARE(offeredKinds(combo), kinds);
}

void TestProfileWidgets::panelCopiesWhatItShows()
{
    OxProfilePropertyPanel panel(manager());
    {
        // Lives only in this block. What is read from the panel afterwards therefore has to come
        // from its own copy.
        OxmProfileData shown(installed("mp4.format.xml"), "video");
        manager()->getPresetData(shown, 0);
        shown.setParam("/filename", "holiday");
        shown.setParam("title", "Task one");
        shown.setParam("id3image", "/covers/one.jpg");
        shown.m_extAu.addExtAu("commentary.mp3");
        shown.m_extAu.setExtAuValue("ab", "64k", 0);
        panel.putProfileData({&shown});
    }
    QCOMPARE(panel.property("/filename")->value(), QVariant("holiday"));
    // Properties of an extra track carry its index, so "ab" of the first track is "ab_0".
    QCOMPARE(panel.property("ab_0")->value(), QVariant("64k"));
    QVERIFY(!panel.property("/ext_name"));
    QVERIFY(!panel.property("title"));
    QCOMPARE(panel.property("id3image")->value(), QVariant("/covers/one.jpg"));
    QVERIFY(editorOf(panel, "vcodec"));

    // Same template but another task: the panel's settings are copied over, while the file name
    // and title already here stay and the first task's cover is not passed on.
    OxmProfileData filled(installed("mp4.format.xml"), "video");
    filled.setParam("/filename", "other task");
    filled.setParam("title", "Task two");
    panel.getProfileData(filled, true);
    QCOMPARE(filled.paramText("vcodec"), "h264");
    // What a task took from its own source stays its own.
    QCOMPARE(filled.paramText("/filename"), "other task");
    QCOMPARE(filled.paramText("title"), "Task two");
    QVERIFY(!filled.hasParam("id3image"));

    // A profile of another template takes nothing from the panel and stays empty.
    OxmProfileData otherTemplate(installed("mp3.format.xml"), "audio");
    panel.getProfileData(otherTemplate, false);
    QVERIFY(otherTemplate.m_params.isEmpty());

    panel.slotFileRenamed("renamed");
    QCOMPARE(panel.profile().paramText("/filename"), "renamed");
    // An empty list clears the panel, so its properties are gone too.
    panel.putProfileData({});
    QVERIFY(!panel.property("vcodec"));
}

void TestProfileWidgets::panelEditsAnnounceTheirProperty()
{
    OxProfilePropertyPanel panel(manager());
    OxmProfileData shown(installed("mp4.format.xml"), "video");
    manager()->getPresetData(shown, 0);
    panel.putProfileData({&shown});
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy changed(&panel, &OxProfilePropertyPanel::propertyValueChanged);

    // Normal to high quality: the level and the bit rate it brings.
    QTest::keyClick(editorOf(panel, "b/"), Qt::Key_Up);
    // The level is announced first, then the rate it brings. Level 1 with "1200k" becomes level 0
    // with "1600k".
    QCOMPARE(changed.count(), 2);
    const auto *level = changed.at(0).at(0).value<OxProperty *>();
    const auto *rate = changed.at(1).at(0).value<OxProperty *>();
    QCOMPARE(level->propertyName(), "b/");
    QCOMPARE(OxProfilePropertyManager::propertyValue(level), QVariant(0));
    QCOMPARE(rate->propertyName(), "b");
    QCOMPARE(OxProfilePropertyManager::propertyValue(rate), QVariant("1600k"));
    QCOMPARE(panel.profile().paramText("b"), "1600k");

    // A typed bit rate names its level: Custom for a rate of none, the level whose rate it is otherwise.
    auto *rateLine = qobject_cast<QLineEdit *>(editorOf(panel, "b"));
    QVERIFY(rateLine);
    // The order matters: the rate is "1600k" at this point, so "777k" has to come first for each
    // step to be a real change.
    for (const auto &[typed, expected] : {std::pair{"777k", 3}, std::pair{"1600k", 0}}) {
        changed.clear();
        rateLine->setText(typed);
        // setText() does not send editingFinished(), so the end of typing is signalled by hand.
        emit rateLine->editingFinished();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).value<OxProperty *>()->propertyName(), "b/");
        QCOMPARE(panel.profile().param("b/").toInt(), expected);
        // Both the panel's data and the combo on screen have to follow the typed rate.
        QCOMPARE(qobject_cast<QComboBox *>(editorOf(panel, "b/"))->currentData().toInt(), expected);
    }

    auto *noAudio = qobject_cast<QAbstractButton *>(editorOf(panel, "an"));
    QVERIFY(noAudio);
    noAudio->click();
    QCOMPARE(OxProfilePropertyManager::propertyValue(changed.last().at(0).value<OxProperty *>()), QVariant(true));
    QCOMPARE(panel.profile().param("an"), QVariant(true));

    // A number is announced once it is typed, not digit by digit.
    QWidget *volume = editorOf(panel, "vol");
    volume->setFocus();
    // Selects the old number so that the typed one replaces it instead of being added to it. The
    // spy is cleared afterwards, leaving only the typing to be counted.
    QTest::keyClick(volume, Qt::Key_A, Qt::ControlModifier);
    changed.clear();
    QTest::keyClicks(volume, "512");
    QTest::keyClick(volume, Qt::Key_Return);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(OxProfilePropertyManager::propertyValue(changed.first().at(0).value<OxProperty *>()), QVariant(512));

    // Read-only, the panel shows its values and announces no edit, on the rows it has and on those it builds.
    panel.setReadOnly(true);
    changed.clear();
    QVERIFY(!noAudio->isEnabled());
    // A program can still set the text of a disabled line. The panel must put "1600k" back and
    // announce nothing.
    rateLine->setText("300k");
    emit rateLine->editingFinished();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(rateLine->text(), "1600k");
    // Builds the rows again while read-only; the new editors must be disabled from the start. The
    // editor pointers fetched earlier are not used after this.
    panel.putProfileData({&shown});
    QVERIFY(!editorOf(panel, "vcodec")->isEnabled());
    panel.setReadOnly(false);
    QVERIFY(editorOf(panel, "vcodec")->isEnabled());
}

OXM_TEST_MAIN(TestProfileWidgets)
#include "tst_profilewidgets.moc"
