/*
 * Checks how TaskItemStatus turns a status, a result, a progress value and a free text into an
 * icon, a short text, a tool tip and a QVariant. The pictures are shared by all values and come
 * from the current skin of OxSkinManager, so the first case, which follows their loading, has to
 * run before the others and put the default skin back. The table cases pass raw numbers and
 * thereby pin the numeric values of the enums. Most cases also count the log points of
 * oxmglobal.cpp, which separates answers that are reported as errors from those that are merely
 * empty.
 */
#include "items/oxmglobal.h"

#include "logpoints.h"

#include "framework/oxskin.h"
#include "support/sandbox.h"

#include <QIcon>
#include <QMovie>
#include <QPixmap>

using Oxm::TaskItemStatus;

namespace {

// Fills the fields directly, so values outside the enums can be tried as well. The defaults of
// -1.0 and no text match those of a fresh TaskItemStatus.
TaskItemStatus statusOf(int status, int result, double progress = -1.0, const QString &text = {})
{
    TaskItemStatus value;
    value.m_status = status;
    value.m_result = result;
    value.m_progress = progress;
    value.m_text = text;
    return value;
}

// Must equal the markup from toolTip() character for character, including the paragraph that stays
// open at the end.
QString toolTipOf(const QString &statusPhrase, const QString &resultPhrase)
{
    return "<p style='white-space:pre'>Current Status:<b>" + statusPhrase + "</b><br>Last Result:<b>" + resultPhrase
           + "</b>";
}

// Two icons are compared by their pixels at one size. QImage counts images of different formats as
// unequal, hence the common ARGB32.
QImage imageOf(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// An installed skin made for one test, removed with it.
class TestSkin
{
public:
    // The folder has to lie inside the skins folder, because a skin is selected by its folder
    // name. QTemporaryDir replaces the X letters with a unique ending.
    TestSkin() : m_folder(OxSkinManager::skinsFolder() + "/test-XXXXXX") {}

    QString name() const { return QFileInfo(m_folder.path()).fileName(); }
    QString path(const QString &file) const { return m_folder.filePath(file); }

    // Leaves out the file named by the argument. A failing QVERIFY marks the test as failed but
    // returns from this helper alone, and the calling case goes on.
    void copyDefaultSkinWithout(const QString &left)
    {
        const QDir defaultSkin(OxSkinManager::skinsFolder() + "/default");
        for (const QString &file : defaultSkin.entryList(QDir::Files)) {
            if (file != left)
                QVERIFY(QFile::copy(defaultSkin.filePath(file), path(file)));
        }
    }

private:
    QTemporaryDir m_folder;
};

} // namespace

class TestTaskItemStatus : public QObject
{
    Q_OBJECT

private slots:
    // Has to stay the first slot: Qt Test runs the slots in the order of their declaration, and
    // this one expects that no picture has been loaded yet.
    void picturesComeFromTheSkin();
    void iconsFollowStatusAndResult_data();
    void iconsFollowStatusAndResult();
    void shortTexts_data();
    void shortTexts();
    void toolTips_data();
    void toolTips();
    void freeTextIsTheWholeToolTip();
    void variantFormCarriesThreeValues();
    void otherVariantsGiveTheDefault_data();
    void otherVariantsGiveTheDefault();
};

// The pictures are loaded once per process, so this case walks their whole life in order.
void TestTaskItemStatus::picturesComeFromTheSkin()
{
    OxSkinManager *skins = OxSkinManager::instance();
    const TestSkin empty;
    TestSkin changed;
    changed.copyDefaultSkinWithout("status_done.png");
    // QFile::copy takes over the permissions of the original, so a read-only picture would refuse
    // to be overwritten by save(). Removing the copy first lets save() create a new file.
    QFile::remove(changed.path("status_idle.png"));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(changed.path("status_idle.png")));

    // Nothing was loaded yet, so a skin change loads nothing; the first use loads from the skin of that moment.
    QVERIFY(skins->setCurrentSkin(empty.name()));
    LogPoints points("oxmglobal.cpp");
    // Without loaded pictures the update has nothing to refresh, so even the empty skin causes no
    // log point.
    TaskItemStatus::updateResource();
    QCOMPARE(points.count(), 0);
    const TaskItemStatus idle;
    // This first request for a picture loads the whole set, and each file missing from the empty
    // skin adds a log point.
    QVERIFY(idle.icon().isNull());
    QVERIFY(idle.progressPixmap().isNull());
    QVERIFY(idle.progressBgPixmap().isNull());
    QCOMPARE(points.count(), 9); // every file but the unused info icon
    // The information animation is loaded separately on its own first use, which adds the tenth
    // point.
    QVERIFY(TaskItemStatus::infoMovie()->fileName().isEmpty());
    QCOMPARE(points.count(), 10);

    QVERIFY(skins->setCurrentSkin("default"));
    // A skin change alone does not replace the loaded pictures; this call reads them again. The
    // default skin has them all, so the count stays at 10.
    TaskItemStatus::updateResource();
    QCOMPARE(points.count(), 10);
    const TaskItemStatus done = statusOf(Oxm::Idle, Oxm::Done);
    const QImage defaultDone = imageOf(done.icon());
    QVERIFY(!done.icon().isNull());
    QVERIFY(!idle.progressPixmap().isNull());
    QVERIFY(!idle.progressBgPixmap().isNull());
    QVERIFY(TaskItemStatus::infoMovie()->fileName().endsWith("/default/status_info.gif"));
    QCOMPARE(points.count(), 10);

    // A skin without a picture keeps the previous skin's one.
    QVERIFY(skins->setCurrentSkin(changed.name()));
    TaskItemStatus::updateResource();
    // The one file left out gives the eleventh point. The done icon keeps its old picture while
    // the idle icon turns red, so a missing file does not stop the others from being replaced.
    QCOMPARE(points.count(), 11);
    QCOMPARE(imageOf(done.icon()), defaultDone);
    QCOMPARE(imageOf(idle.icon()), red);

    // The status column plays no animation: every value gives the same one without a file.
    QMovie *movie = idle.movie();
    QVERIFY(movie);
    QVERIFY(movie->fileName().isEmpty());
    QCOMPARE(statusOf(Oxm::Working, Oxm::Done).movie(), movie);

    // Skin and pictures outlive this case, and the icon case compares with files of the current
    // skin. The temporary skin folders also disappear on return.
    QVERIFY(skins->setCurrentSkin("default"));
    TaskItemStatus::updateResource();
}

void TestTaskItemStatus::iconsFollowStatusAndResult_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("skinFile"); // empty: the icon stays empty
    QTest::addColumn<int>("logPoints");
    QTest::newRow("idle") << -1 << -1 << "status_idle.png" << 0;
    QTest::newRow("aborted") << -1 << 0 << "status_abort.png" << 0;
    QTest::newRow("failed") << -1 << 1 << "status_failed.png" << 0;
    // Results 2 and 4 share one picture, and so do 3 and 5; the tool tips tell them apart.
    QTest::newRow("information failed") << -1 << 2 << "status_info_failed.png" << 0;
    QTest::newRow("information read") << -1 << 3 << "status_info_done.png" << 0;
    QTest::newRow("disc information failed") << -1 << 4 << "status_info_failed.png" << 0;
    QTest::newRow("disc information read") << -1 << 5 << "status_info_done.png" << 0;
    QTest::newRow("done") << -1 << 6 << "status_done.png" << 0;
    // While idle the result selects the icon, so an unknown result is logged.
    QTest::newRow("no such result") << -1 << 9 << QString() << 1;
    // From here on the status is not idle. The result is then ignored, and a finished earlier run
    // does not show its icon.
    QTest::newRow("waiting") << 0 << 6 << QString() << 0;
    QTest::newRow("pending") << 1 << -1 << QString() << 0;
    QTest::newRow("working") << 2 << 1 << QString() << 0;
    QTest::newRow("paused") << 3 << -1 << QString() << 0;
    QTest::newRow("transferring") << 4 << 6 << QString() << 0;
    QTest::newRow("hidden") << 5 << 6 << QString() << 0;
    // Result 9 was logged for an idle task above but is not here, because the status is decided
    // first.
    QTest::newRow("no such status") << 9 << 9 << QString() << 0;
}

void TestTaskItemStatus::iconsFollowStatusAndResult()
{
    QFETCH(int, status);
    QFETCH(int, result);
    QFETCH(QString, skinFile);
    QFETCH(int, logPoints);
    const LogPoints points("oxmglobal.cpp");
    const QIcon &icon = statusOf(status, result).icon();
    QCOMPARE(points.count(), logPoints);
    if (skinFile.isEmpty()) {
        QVERIFY(icon.isNull());
        return;
    }
    // The expected picture is read from the skin in use, so this row of the table holds whichever
    // skin is current, as long as the loaded pictures belong to it.
    const QString path = OxSkinManager::instance()->currentSkin()->fileInfo(skinFile).absoluteFilePath();
    QCOMPARE(imageOf(icon), imageOf(QIcon(path)));
}

void TestTaskItemStatus::shortTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("logPoints");
    QTest::newRow("idle") << -1 << -1 << "Idle" << 0;
    QTest::newRow("aborted") << -1 << 0 << "Abort" << 0;
    QTest::newRow("failed") << -1 << 1 << "Failed" << 0;
    QTest::newRow("information failed") << -1 << 2 << "Failed to Read Info." << 0;
    QTest::newRow("information read") << -1 << 3 << "Finished Reading Disc Info." << 0;
    QTest::newRow("disc information failed") << -1 << 4 << "Failed to Read Info." << 0;
    QTest::newRow("disc information read") << -1 << 5 << "Finished Reading Disc Info." << 0;
    QTest::newRow("done") << -1 << 6 << "Done" << 0;
    // Results run from -1 to 6. The neighbours 7 and -2 give no text and one log point each.
    QTest::newRow("result above the last") << -1 << 7 << QString() << 1;
    QTest::newRow("result below none") << -1 << -2 << QString() << 1;
    QTest::newRow("waiting") << 0 << -1 << "Waiting" << 0;
    QTest::newRow("pending") << 1 << 6 << "Pending" << 0;
    QTest::newRow("working") << 2 << 6 << "Working" << 0;
    QTest::newRow("paused") << 3 << 1 << "Paused" << 0;
    QTest::newRow("transferring") << 4 << 6 << "Transferring" << 0;
    // Hidden is a known status with an empty text, so nothing is logged, unlike a number outside
    // the list, which reads "Unknown".
    QTest::newRow("hidden") << 5 << 6 << QString() << 0;
    QTest::newRow("status above the last") << 9 << 99 << "Unknown" << 0;
    QTest::newRow("status below idle") << -2 << -1 << "Unknown" << 0;
}

void TestTaskItemStatus::shortTexts()
{
    QFETCH(int, status);
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(int, logPoints);
    const LogPoints points("oxmglobal.cpp");
    // The progress and the free text are set to show that text() uses neither.
    QCOMPARE(statusOf(status, result, 50.0, "free text").text(), text);
    QCOMPARE(points.count(), logPoints);
}

void TestTaskItemStatus::toolTips_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("statusPhrase");
    QTest::addColumn<QString>("resultPhrase");
    QTest::newRow("default") << -1 << -1 << "Idle"
                             << "Idle";
    QTest::newRow("working, last done") << 2 << 6 << "Working..."
                                        << "Task completed successfully.";
    // Without a result the second phrase repeats the status phrase.
    QTest::newRow("waiting, no result") << 0 << -1 << "Task is waiting for processing..."
                                        << "Task is waiting for processing...";
    QTest::newRow("pending, aborted") << 1 << 0 << "Task is waiting to continue..."
                                      << "Task aborted by user.";
    QTest::newRow("paused, failed") << 3 << 1 << "Task is paused."
                                    << "Task failed";
    // Transferring and hidden have a short text case of their own but no tool tip phrase, so they
    // read as unknown here.
    QTest::newRow("transferring") << 4 << 2 << "Unknown status."
                                  << "Failed to get info.";
    QTest::newRow("hidden") << 5 << 3 << "Unknown status."
                            << "Info. retrieved successfully.";
    QTest::newRow("idle, disc failed") << -1 << 4 << "Idle"
                                       << "Failed to get disc info.";
    QTest::newRow("idle, disc read") << -1 << 5 << "Idle"
                                     << "Disc info. retrieved successfully.";
    // A result outside the list is treated like no result and repeats the status phrase. It is not
    // logged, whereas text() logs the same pair.
    QTest::newRow("idle, result beyond the list") << -1 << 7 << "Idle"
                                                  << "Idle";
    QTest::newRow("no such status") << 9 << -5 << "Unknown status."
                                    << "Unknown status.";
}

void TestTaskItemStatus::toolTips()
{
    QFETCH(int, status);
    QFETCH(int, result);
    QFETCH(QString, statusPhrase);
    QFETCH(QString, resultPhrase);
    const LogPoints points("oxmglobal.cpp");
    QCOMPARE(statusOf(status, result, 12.5).toolTip(), toolTipOf(statusPhrase, resultPhrase));
    QCOMPARE(points.count(), 0);
}

void TestTaskItemStatus::freeTextIsTheWholeToolTip()
{
    // A free text replaces the markup entirely, while the short text still follows status and
    // result.
    const TaskItemStatus value = statusOf(Oxm::Idle, Oxm::Failed, -1.0, "abc");
    QCOMPARE(value.toolTip(), "abc");
    QCOMPARE(value.text(), "Failed");
}

void TestTaskItemStatus::variantFormCarriesThreeValues()
{
    const QVariant form = statusOf(Oxm::Working, Oxm::NoResult, 37.5, "text stays home");
    QCOMPARE(form.metaType(), QMetaType::fromType<QVariantList>());
    // The order is status, result, progress. The free text is not part of the list, so it is lost
    // on the way back.
    QCOMPARE(form.toList(), QVariantList({2, -1, 37.5}));

    const TaskItemStatus back(form);
    QCOMPARE(back.m_status, 2);
    QCOMPARE(back.m_result, -1);
    QCOMPARE(back.m_progress, 37.5);
    QVERIFY(back.m_text.isEmpty());

    // Parts that do not convert give 0.
    const TaskItemStatus partly(QVariantList{"3", 6, "most"});
    // The text "3" converts to a number, but "most" does not and gives 0.0, not the default of
    // -1.0.
    QCOMPARE(partly.m_status, 3);
    QCOMPARE(partly.m_result, 6);
    QCOMPARE(partly.m_progress, 0.0);
}

void TestTaskItemStatus::otherVariantsGiveTheDefault_data()
{
    QTest::addColumn<QVariant>("form");
    QTest::newRow("invalid") << QVariant();
    QTest::newRow("a number") << QVariant(2);
    // The list must have exactly three entries. One too few or too many discards all of them, even
    // where the first two would be usable.
    QTest::newRow("two values") << QVariant(QVariantList{2, 6});
    QTest::newRow("four values") << QVariant(QVariantList{2, 6, 50.0, 1});
}

void TestTaskItemStatus::otherVariantsGiveTheDefault()
{
    QFETCH(QVariant, form);
    const TaskItemStatus value(form);
    QCOMPARE(value.m_status, -1);
    QCOMPARE(value.m_result, -1);
    QCOMPARE(value.m_progress, -1.0);
    QVERIFY(value.m_text.isEmpty());
}

OXM_TEST_MAIN(TestTaskItemStatus)
#include "tst_taskitemstatus.moc"
