/*
 * Runs the volume scan where its tool is missing, once in a dialog shown directly and once through
 * the handler that opens the dialog itself. Both must end in the scan error, with no measurement
 * kept and the caller's volume left alone.
 */
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxmnormalizerdialog.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"

#include "../items/taskfixture.h"
#include "support/sandbox.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

// This test lies in a folder of its own, without the tools beside it: the volume scan finds no media-info tool.
class TestScanWithoutTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        OxmTaskItem::m_needCreateIndex = false;
        // With a tool present the scan could start, and the error that the other tests wait for
        // might not come.
        QVERIFY2(!QFileInfo::exists(OxmConvertTaskUtils::s_oxminfoCmd()), "the tool lies beside this test");
    }

    void showsScanErrorAndKeepsTheStartingValues()
    {
        OxmNormalizerDialog dialog({"-ss", "0", "-ifo", "/discs/film.iso"});
        dialog.show();
        QTRY_COMPARE(tipOf(&dialog), "Scan Error!");
        QCOMPARE(dialog.findChild<QLabel *>("labelFrameValue")->text(), "0");
        QCOMPARE(dialog.findChild<QLabel *>("labelTimeValue")->text(), "00:00:00");
        QCOMPARE(dialog.volume(), "0.00");
        QVERIFY(!dialog.hasMeasurement());
    }

    // Saving what a tool that never ran "measured" would hand back "0.00" and mute the title.
    void savingAfterTheErrorHandsBackNoVolume()
    {
        TaskTree tree;
        OxmTaskItem *title = tree.add(ItemDefines::Title, nullptr, {{"url", "/discs/film.iso"}});
        QTimer watcher;
        bool errorShown = false;
        // dvdNormalize is still running while its modal dialog is open, so the click has to come
        // from a timer served by the dialog's event loop.
        connect(&watcher, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<OxmNormalizerDialog *>(QApplication::activeModalWidget());
            if (dialog && tipOf(dialog) == "Scan Error!") {
                errorShown = true;
                dialog->findChild<QPushButton *>("pushButtonSave")->click();
            }
        });
        watcher.start(20);
        // A marker that no scan would give, so an emptied volume or a "0.00" shows up as a change.
        QString volume = "unchanged";
        QVERIFY(!OxmConvertTaskHandler::dvdNormalize(title, volume, nullptr));
        // Proves that the refusal came after Save was clicked on the error, not from a return
        // before the dialog opened.
        QVERIFY(errorShown);
        QCOMPARE(volume, "unchanged");
    }

private:
    static QString tipOf(const QWidget *dialog) { return dialog->findChild<QLabel *>("labelTip")->text(); }
};

OXM_TEST_MAIN(TestScanWithoutTool)
#include "tst_scanwithouttool.moc"
