#include "conversion/oxconsoleprocess.h"
#include "framework/oxmessagebox.h"
#include "handler/normalizescan.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxmnormalizerdialog.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "loader/medialoader.h"

#include "../items/loaderrecords.h"
#include "../items/taskfixture.h"
#include "support/mediamaker.h"
#include "support/pageshots.h"
#include "support/sandbox.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

constexpr int ScanTimeoutMs = 30'000;

QString labelText(const QWidget *dialog, const char *name)
{
    return dialog->findChild<QLabel *>(QLatin1StringView(name))->text();
}

QPushButton *button(const QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1StringView(name));
}

} // namespace

class TestNormalizerDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aSavedScanHandsBackTheVolume();
    void aSaveBeforeAnyValueIsNoMeasurement();
    void aTaskNotFromADiscGetsTheMessage();
    void endsAtAnyMoment_data();
    void endsAtAnyMoment();
    void aFailingToolReadsScanError();
    void deletingTheDialogDuringTheScanIsClean();
    void scansATitleOfAnImage();
    void cleanup() { OxMessageBox::setAnswerHook({}); }

private:
    OxmTaskItem *loadedTitle(TaskTree &tree, ItemDefines::ITEM_TYPE rootKind = ItemDefines::DvdFolder) const;
    QStringList scanArguments(OxmTaskItem *title) const;

    QList<TitleInfo> m_titles;
    QList<TitleInfo> m_imageTitles;
};

void TestNormalizerDialog::initTestCase()
{
    OxmTaskItem::m_needCreateIndex = false;
    LoaderRecords records;
    const QString folder = Test::makeDvdFolder(Test::makeFolder() + "/MOVIE");
    QVERIFY(records.run([&](MediaLoader &loader) { loader.startLoadDVDFolders({folder}); }));
    m_titles = records.titles;
    QVERIFY(!m_titles.isEmpty());

    LoaderRecords imageRecords;
    const QString image = Test::makeDvdImage(Test::makeFolder() + "/disc.iso", folder);
    QVERIFY(imageRecords.run([&](MediaLoader &loader) { loader.startLoadDVDISOs({image}); }));
    m_imageTitles = imageRecords.titles;
    QVERIFY(!m_imageTitles.isEmpty());
}

OxmTaskItem *TestNormalizerDialog::loadedTitle(TaskTree &tree, ItemDefines::ITEM_TYPE rootKind) const
{
    OxmTaskItem *root = tree.add(rootKind);
    OxmTaskItem *title = tree.add(ItemDefines::Title, root);
    TitleInfo record = (rootKind == ItemDefines::DvdImage ? m_imageTitles : m_titles).first();
    title->setDVDTitleInfo(record, tree.model.indexOf(root));
    return title;
}

QStringList TestNormalizerDialog::scanArguments(OxmTaskItem *title) const
{
    return NormalizeScan::arguments(title->dvdInputParams(true, false, false), title->getItemStartTime(),
                                    OxmConvertTaskUtils::decodeUrl(title->itemData()->url()));
}

// Saves the modal scan as soon as it shows a value, as a person would.
void TestNormalizerDialog::aSavedScanHandsBackTheVolume()
{
    TaskTree tree;
    OxmTaskItem *title = loadedTitle(tree);
    QTimer watcher;
    QString shownVolume;
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<OxmNormalizerDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->hasMeasurement()) {
            shownVolume = dialog->volume();
            button(dialog, "pushButtonSave")->click();
        }
    });
    watcher.start(20);
    QString volume = "unchanged";
    QVERIFY(OxmConvertTaskHandler::dvdNormalize(title, volume, nullptr));
    QCOMPARE(volume, shownVolume);
    QVERIFY2(QRegularExpression("^\\d+\\.\\d\\d$").match(volume).hasMatch(), qPrintable(volume));
}

void TestNormalizerDialog::aSaveBeforeAnyValueIsNoMeasurement()
{
    TaskTree tree;
    OxmTaskItem *title = loadedTitle(tree);
    QTimer::singleShot(0, this, [] { button(QApplication::activeModalWidget(), "pushButtonSave")->click(); });
    QString volume = "unchanged";
    QVERIFY(!OxmConvertTaskHandler::dvdNormalize(title, volume, nullptr));
    QCOMPARE(volume, "unchanged");
}

void TestNormalizerDialog::aTaskNotFromADiscGetsTheMessage()
{
    TaskTree tree;
    OxmTaskItem *file = tree.add(ItemDefines::Video, nullptr, {{"url", "/films/a.mp4"}});
    QStringList messages;
    OxMessageBox::setAnswerHook([&](const OxMessageBox &box) {
        messages << box.text();
        return QDialogButtonBox::Ok;
    });
    QString volume = "unchanged";
    QVERIFY(!OxmConvertTaskHandler::dvdNormalize(file, volume, nullptr));
    QCOMPARE(volume, "unchanged");
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().startsWith("Decoder not initialized."));
    QVERIFY(!QApplication::activeModalWidget());
}

// The moments: at once after the show (the tool may still be starting), after the first value, after the tool
// ended by itself. Every way out stops the poll and leaves the values as they were.
void TestNormalizerDialog::endsAtAnyMoment_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("result");

    for (const char *moment : {"at once", "after a value", "after the end"}) {
        QTest::addRow("save %s", moment) << moment << "save" << int(QDialog::Accepted);
        QTest::addRow("stop %s", moment) << moment << "stop" << int(QDialog::Rejected);
        QTest::addRow("escape %s", moment) << moment << "escape" << int(QDialog::Rejected);
        QTest::addRow("close %s", moment) << moment << "close" << int(QDialog::Rejected);
    }
}

void TestNormalizerDialog::endsAtAnyMoment()
{
    QFETCH(QString, moment);
    QFETCH(QString, way);
    QFETCH(int, result);

    TaskTree tree;
    OxmNormalizerDialog dialog(scanArguments(loadedTitle(tree)));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (moment != "at once")
        QTRY_VERIFY_WITH_TIMEOUT(dialog.hasMeasurement(), ScanTimeoutMs);
    if (moment == "after the end") {
        QTRY_COMPARE_WITH_TIMEOUT(labelText(&dialog, "labelTip"), "Scan Finished.", ScanTimeoutMs);
        QVERIFY(dialog.isVisible());
    }
    const QString volume = dialog.volume();

    if (way == "save")
        button(&dialog, "pushButtonSave")->click();
    else if (way == "stop")
        button(&dialog, "pushButtonStop")->click();
    else if (way == "escape")
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
    QCOMPARE(dialog.volume(), volume);
    QCOMPARE(dialog.hasMeasurement(), moment != "at once");
    // The poll has stopped: whatever the killed tool still wrote is never shown.
    QTest::qWait(250);
    QCOMPARE(dialog.volume(), volume);

    // Shown again, it does not start a second tool.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.findChildren<OxConsoleProcess *>().size(), 1);
}

void TestNormalizerDialog::aFailingToolReadsScanError()
{
    OxmNormalizerDialog dialog({"-ss", "0", "-ifo", Test::makeFolder() + "/no such disc"});
    dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(labelText(&dialog, "labelTip"), "Scan Error!", ScanTimeoutMs);
    QCOMPARE(dialog.volume(), "0.00");
    QVERIFY(!dialog.hasMeasurement());
}

void TestNormalizerDialog::deletingTheDialogDuringTheScanIsClean()
{
    TaskTree tree;
    const QStringList args = scanArguments(loadedTitle(tree));
    {
        auto dialog = std::make_unique<OxmNormalizerDialog>(args);
        dialog->show();
    }
    auto dialog = std::make_unique<OxmNormalizerDialog>(args);
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->hasMeasurement(), ScanTimeoutMs);
    dialog.reset();
    QTest::qWait(100);
}

// A title of an image is read inside the image. Saves pictures of the scan at its start and with a value into
// OXM_PAGE_SHOTS, when that is set, for a person to look at.
void TestNormalizerDialog::scansATitleOfAnImage()
{
    TaskTree tree;
    OxmNormalizerDialog dialog(scanArguments(loadedTitle(tree, ItemDefines::DvdImage)));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(PageShots::keep(&dialog, QStringLiteral("normalizerdialog-started")));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.hasMeasurement(), ScanTimeoutMs);
    QVERIFY(PageShots::keep(&dialog, QStringLiteral("normalizerdialog")));
    QVERIFY(labelText(&dialog, "labelFrameValue").toInt() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(&dialog, "labelTip"), "Scan Finished.", ScanTimeoutMs);
}

OXM_TEST_MAIN(TestNormalizerDialog)
#include "tst_normalizerdialog.moc"
