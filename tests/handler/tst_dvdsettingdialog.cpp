/*
 * Drives the DVD settings dialog as a user would: a TaskTree holds the task, the dialog is built
 * over it, widgets are looked up by property key and changed, and OK or Cancel decides whether the
 * task's properties are written. Two tests follow the normalize button further, once through a
 * real measurement in a second modal dialog and once through a failure that ends in a message box.
 * The others cover the window title, a null task and the size limits. The message box hook is
 * shared static state, so it is cleared after each test.
 */
#include "commandline/oxmdvdsetting.h"
#include "framework/oxmessagebox.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxmdvdsettingdialog.h"
#include "handler/oxmnormalizerdialog.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "loader/medialoader.h"

#include "../items/loaderrecords.h"
#include "../items/logpoints.h"
#include "../items/taskfixture.h"
#include "support/mediamaker.h"
#include "support/pageshots.h"
#include "support/sandbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

using Map = QMap<QString, QVariant>;

// The widgets are named after the property keys, so one DvdKey constant finds both the widget and
// its stored value. A missing widget ends the program through qFatal, which is why callers use the
// result without a null check.
template <typename Widget>
Widget *option(const QWidget *dialog, QLatin1StringView key)
{
    auto *widget = dialog->findChild<Widget *>(key);
    if (!widget)
        qFatal("No option widget %s", key.data());
    return widget;
}

// The dialog must have a child named buttonBox that holds the wanted button, because callers click
// the result directly.
QPushButton *standardButton(const QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox *>("buttonBox")->button(which);
}

} // namespace

class TestDvdSettingDialog : public QObject
{
    Q_OBJECT

private slots:
    // The flag is static, so setting it once before the first test covers the task items of all
    // the tests.
    void initTestCase() { OxmTaskItem::m_needCreateIndex = false; }
    // Runs after a failed test too. A hook may capture a test's local variables by reference, so
    // it must not outlive that test.
    void cleanup() { OxMessageBox::setAnswerHook({}); }
    void showsTheDefaultsAndWritesThemAsInts();
    void showsAndWritesTheTaskValues();
    void cancelAndARemovedTaskWriteNothing();
    void aScanFillsTheVolumeBox();
    void aFailedScanKeepsTheVolumeBox();
    void titlesTheDialogByTheTask();
    void aNullTaskShowsNoDialog();
    void showsWholeWithinItsLimits();
};

void TestDvdSettingDialog::showsTheDefaultsAndWritesThemAsInts()
{
    TaskTree tree;
    // The task carries no DVD setting, so whatever the form shows has to come from the defaults.
    // The unrelated property is there to prove that OK leaves foreign keys alone.
    OxmTaskItem *task = tree.add(ItemDefines::Title, nullptr, {{"url", "dvd:///discs/film?title=1"}, {"other", 7}});
    OxmDVDSettingDialog dialog(task);
    QVERIFY(option<QCheckBox>(&dialog, DvdKey::Detect24Hz)->isChecked());
    QVERIFY(!option<QCheckBox>(&dialog, DvdKey::Force24Hz)->isChecked());
    QVERIFY(!option<QCheckBox>(&dialog, DvdKey::AvSynch)->isChecked());
    QCOMPARE(option<QComboBox>(&dialog, DvdKey::DeinterlaceIfo)->currentText(), "Interpolate");
    QCOMPARE(option<QComboBox>(&dialog, DvdKey::Downsampling)->currentText(), "No Downsampling");
    QCOMPARE(option<QDoubleSpinBox>(&dialog, DvdKey::Volume)->text(), "3.00");
    QVERIFY(option<QCheckBox>(&dialog, DvdKey::Dolby)->isChecked());

    standardButton(&dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const Map props = task->itemData()->props();
    // Presence is checked apart from the value, because value() answers a missing key with an
    // invalid QVariant; this way a failure names the key that was not written.
    for (const DvdParam &param : DVD_PARAMS) {
        QVERIFY2(props.contains(param.key), param.key);
        QCOMPARE(props.value(param.key), param.defaultValue);
    }
    // A QVariant holding true compares equal to one holding 1, so the comparison above cannot tell
    // a bool from an int. The stored type has to be asked for separately.
    for (const QLatin1StringView checkKey : {DvdKey::Detect24Hz, DvdKey::Force24Hz, DvdKey::AvSynch, DvdKey::Dolby})
        QCOMPARE(props.value(checkKey).typeId(), QMetaType::Int);
    QCOMPARE(props.value(DvdKey::Volume).typeId(), QMetaType::Double);
    QCOMPARE(props.value("other"), 7);
}

void TestDvdSettingDialog::showsAndWritesTheTaskValues()
{
    TaskTree tree;
    // These values differ from the defaults: 1 shows as Odd Field instead of Interpolate, 0 as the
    // 44.1 KHz conversion instead of No Downsampling, and the volume is 7.5 instead of 3.00. A
    // form that ignored the task would fail here. Dolby goes in as a bool and is expected back as
    // the int 0.
    OxmTaskItem *task = tree.add(ItemDefines::Title, nullptr,
                                 {{"url", "dvd:///discs/film?title=1"},
                                  {"deinterlace_ifo", 1},
                                  {"downsampling", 0},
                                  {"dolby", false},
                                  {"volume", 7.5},
                                  {"save_buffer", 20}});
    OxmDVDSettingDialog dialog(task);
    QCOMPARE(option<QComboBox>(&dialog, DvdKey::DeinterlaceIfo)->currentText(), "Odd Field");
    QCOMPARE(option<QComboBox>(&dialog, DvdKey::Downsampling)->currentText(), "48 KHz to 44.1 KHz (Normal Quality)");
    QVERIFY(!option<QCheckBox>(&dialog, DvdKey::Dolby)->isChecked());
    QCOMPARE(option<QDoubleSpinBox>(&dialog, DvdKey::Volume)->value(), 7.5);

    // The enumerator serves directly as the combo's index, and the number expected in the task
    // after OK is 4.
    option<QComboBox>(&dialog, DvdKey::Downsampling)->setCurrentIndex(DvdDownsampling::Keep48k);
    option<QCheckBox>(&dialog, DvdKey::AvSynch)->setChecked(true);
    standardButton(&dialog, QDialogButtonBox::Ok)->click();
    const Map props = task->itemData()->props();
    QCOMPARE(props.value(DvdKey::Downsampling), QVariant(4));
    QCOMPARE(props.value(DvdKey::AvSynch), QVariant(1));
    QCOMPARE(props.value(DvdKey::Dolby), QVariant(0));
    QCOMPARE(props.value(DvdKey::SaveBuffer), QVariant(20)); // no widget: the task's own value stays
}

void TestDvdSettingDialog::cancelAndARemovedTaskWriteNothing()
{
    TaskTree tree;
    OxmTaskItem *task = tree.add(ItemDefines::Title, nullptr, {{"url", "dvd:///discs/film?title=1"}});
    // Copied before any dialog exists, so a write made while the dialog is being built would be
    // noticed as well as one made by Cancel.
    const Map before = task->itemData()->props();
    {
        OxmDVDSettingDialog dialog(task);
        option<QCheckBox>(&dialog, DvdKey::Force24Hz)->setChecked(true);
        standardButton(&dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(task->itemData()->props(), before);

    OxmDVDSettingDialog dialog(task);
    // The task leaves the model while its dialog is still open. OK must then close the dialog as
    // accepted without writing. The task pointer is not used after this line, since the removal
    // may have deleted the item.
    QVERIFY(tree.model.removeRows(tree.model.indexOf(task).row(), 1));
    standardButton(&dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The real scan of a generated disc, saved once it shows a value; the box takes it and OK stores it as a double.
void TestDvdSettingDialog::aScanFillsTheVolumeBox()
{
    LoaderRecords records;
    const QString folder = Test::makeDvdFolder(Test::makeFolder() + "/MOVIE");
    // The loader reads the generated folder and delivers a genuine title record, which gives the
    // scan below real media to measure.
    QVERIFY(records.run([&](MediaLoader &loader) { loader.startLoadDVDFolders({folder}); }));
    QVERIFY(!records.titles.isEmpty());
    TaskTree tree;
    OxmTaskItem *root = tree.add(ItemDefines::DvdFolder);
    OxmTaskItem *title = tree.add(ItemDefines::Title, root);
    TitleInfo record = records.titles.first();
    title->setDVDTitleInfo(record, tree.model.indexOf(root));

    QWidget host;
    // The host is passed so that the watcher can check who owns the scan window: it is expected to
    // be the host, not this settings dialog.
    OxmDVDSettingDialog dialog(title, &host);
    QString scanned;
    QTimer watcher;
    // The click further down does not return until the scan dialog closes, so the test cannot act
    // in sequence. This timer fires inside the modal loop and plays the user: ticks without a
    // measurement do nothing, and the first one with a measurement saves.
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto *scan = qobject_cast<OxmNormalizerDialog *>(QApplication::activeModalWidget());
        if (scan && scan->hasMeasurement()) {
            QCOMPARE(scan->parentWidget(), &host);
            // Read before the click on save, because that click closes the dialog that holds the
            // value.
            scanned = scan->volume();
            scan->findChild<QPushButton *>("pushButtonSave")->click();
        }
    });
    watcher.start(20);
    option<QPushButton>(&dialog, QLatin1StringView("pushButton_normalize"))->click();
    watcher.stop();
    // An empty string would mean that the watcher never saw a measurement, and the comparison
    // below would then prove nothing.
    QVERIFY(!scanned.isEmpty());
    QCOMPARE(option<QDoubleSpinBox>(&dialog, DvdKey::Volume)->value(), scanned.toDouble());

    standardButton(&dialog, QDialogButtonBox::Ok)->click();
    const QVariant stored = title->itemData()->propValue(DvdKey::Volume);
    QCOMPARE(stored.typeId(), QMetaType::Double);
    QCOMPARE(stored.toDouble(), scanned.toDouble());
}

void TestDvdSettingDialog::aFailedScanKeepsTheVolumeBox()
{
    TaskTree tree;
    // The test does not create this file, so there is nothing to scan. The volume of 4.25 is not
    // the default 3.00, so a box that was reset on failure would be noticed.
    OxmTaskItem *file = tree.add(ItemDefines::Video, nullptr, {{"url", "/films/a.mp4"}, {"volume", 4.25}});
    int messages = 0;
    // Answers the message box in the user's place and counts it; the failure must be reported
    // exactly once.
    OxMessageBox::setAnswerHook([&](const OxMessageBox &) {
        ++messages;
        return QDialogButtonBox::Ok;
    });
    OxmDVDSettingDialog dialog(file);
    option<QPushButton>(&dialog, QLatin1StringView("pushButton_normalize"))->click();
    QCOMPARE(messages, 1);
    QCOMPARE(option<QDoubleSpinBox>(&dialog, DvdKey::Volume)->value(), 4.25);
}

void TestDvdSettingDialog::titlesTheDialogByTheTask()
{
    TaskTree tree;
    OxmTaskItem *named = tree.add(ItemDefines::Title, nullptr, {{"url", "/discs/film.iso"}, {"name", "Title 1"}});
    QCOMPARE(OxmDVDSettingDialog(named).windowTitle(), "DVD Settings-Title 1");
    OxmTaskItem *unnamed = tree.add(ItemDefines::Title, nullptr, {{"url", "/discs/film.iso"}});
    // Replaces the whole property map, so no name is left over from adding the item. The title
    // then falls back to the file name without its suffix: /discs/film.iso gives film.
    unnamed->itemData()->setProps({{"url", "/discs/film.iso"}});
    QCOMPARE(OxmDVDSettingDialog(unnamed).windowTitle(), "DVD Settings-film");
}

void TestDvdSettingDialog::aNullTaskShowsNoDialog()
{
    LogPoints points(QStringLiteral("dvddialogs.cpp"));
    auto handler = std::make_unique<OxmConvertTaskHandler>(nullptr, false, true, QStringList());
    bool dialogShown = false;
    // A zero timer waits for an event loop. Had popDVDSetting opened a modal dialog, that dialog's
    // loop would fire the timer and set the flag. Otherwise it fires in the qWait below, when no
    // modal window exists, and the flag stays false.
    QTimer::singleShot(0, this, [&] { dialogShown = QApplication::activeModalWidget() != nullptr; });
    handler->popDVDSetting(nullptr, nullptr);
    QCOMPARE(points.count(), 1);
    QTest::qWait(0);
    QVERIFY(!dialogShown);
    // The handler leaves its model to the host.
    std::unique_ptr<OxmTaskItemModel> model(handler->sourceModel());
    // The handler goes first, while its model still exists; the unique_ptr frees the model at the
    // end of the test.
    handler.reset();
}

// The form's size limit was drawn for narrower fonts: the window must still show every text and never be asked for a
// maximum below its minimum. Saves a picture into OXM_PAGE_SHOTS, when that is set, for a person to look at.
void TestDvdSettingDialog::showsWholeWithinItsLimits()
{
    TaskTree tree;
    OxmTaskItem *task = tree.add(ItemDefines::Title, nullptr, {{"url", "/discs/film.iso"}, {"name", "Title 1"}});
    OxmDVDSettingDialog dialog(task);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Asked for only once the window is exposed, when the layout has been worked out with the
    // fonts really in use.
    const QSize minimum = dialog.minimumSizeHint();
    QVERIFY(minimum.width() <= dialog.maximumWidth() && minimum.height() <= dialog.maximumHeight());
    // expandedTo takes the larger value for width and height separately, so the result equals the
    // size only if neither falls short. A 400 by 300 window with a 380 by 320 minimum would give
    // 400 by 320 and fail.
    QCOMPARE(dialog.size().expandedTo(minimum), dialog.size());
    QVERIFY(dialog.size().width() <= dialog.maximumWidth() && dialog.size().height() <= dialog.maximumHeight());
    QVERIFY(PageShots::keep(&dialog, QStringLiteral("dvdsettingdialog")));
}

OXM_TEST_MAIN(TestDvdSettingDialog)
#include "tst_dvdsettingdialog.moc"
