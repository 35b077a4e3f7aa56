#include "framework/oxfolders.h"

#include "support/sandbox.h"

#include <QDir>
#include <QFile>

#include <future>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

} // namespace

class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void privateFoldersAvoidWhatOthersPlanted();
    void privateFoldersComeBackWhenRemoved();
    void deleteDirectoryNeverFollowsLinks();
};

void TestFolders::privateFoldersAvoidWhatOthersPlanted()
{
    // Before the program first asks, someone plants a link where the temporary folder goes, and a folder of
    // another user, open to all, where the data folder goes.
    const QString elsewhere = Test::makeFolder();
    const QString wantedTemp = QDir::tempPath() + QString("/oxmconvert-%1").arg(::getuid());
    QVERIFY(QFile::link(elsewhere, wantedTemp));
    const QString wantedData = QDir::homePath() + "/.local/share/oxmconvert";
    QVERIFY(QDir().mkpath(wantedData));
    ::chmod(QFile::encodeName(wantedData).constData(), 0777);
    const bool canGiveAway = ::chown(QFile::encodeName(wantedData).constData(), 65534, 65534) == 0;

    const QString temp = Ox::tempPath();
    QVERIFY(temp != wantedTemp);
    QVERIFY(temp.startsWith(wantedTemp + "-"));
    const QString data = Ox::appDataPath();
    QCOMPARE(data != wantedData, canGiveAway);

    for (const QString &folder : {temp, data}) {
        QVERIFY(!folder.endsWith('/'));
        const mode_t mode = modeOf(folder);
        QVERIFY(S_ISDIR(mode));
        QCOMPARE(mode & 0777, mode_t(0700));
    }
    QVERIFY(QDir(elsewhere).isEmpty());
}

void TestFolders::privateFoldersComeBackWhenRemoved()
{
    const QString temp = Ox::tempPath();
    QVERIFY(QDir(temp).removeRecursively());
    // Worker threads ask too; every one gets the same existing folder.
    std::vector<std::future<QString>> answers;
    for (int i = 0; i < 4; ++i)
        answers.push_back(std::async(std::launch::async, &Ox::tempPath));
    for (std::future<QString> &answer : answers)
        QCOMPARE(answer.get(), temp);
    QCOMPARE(modeOf(temp) & 0777, mode_t(0700));

    // A folder of ours that lost its rights gets them back: callers write predictable names there.
    for (const mode_t rights : {0500, 0750}) {
        QCOMPARE(::chmod(QFile::encodeName(temp).constData(), rights), 0);
        QCOMPARE(Ox::tempPath(), temp);
        QCOMPARE(modeOf(temp) & 0777, mode_t(0700));
    }
}

void TestFolders::deleteDirectoryNeverFollowsLinks()
{
    const QString keep = Test::makeFolder();
    const QString kept = Test::writeFile(keep + "/precious.txt", "x");
    const QString doomed = Test::makeFolder();
    Test::writeFile(doomed + "/a/b/c.txt", "y");
    Test::writeFile(doomed + "/.hidden", "z");
    QVERIFY(QFile::link(keep, doomed + "/a/link-to-folder"));
    QVERIFY(QFile::link(kept, doomed + "/link-to-file"));
    QVERIFY(QFile::link(doomed + "/gone", doomed + "/dangling"));

    QVERIFY(Ox::deleteDirectory(doomed));
    QVERIFY(!QFileInfo::exists(doomed));
    QVERIFY(QFileInfo::exists(kept));

    // A link given as the folder goes itself; its target stays.
    const QString link = QDir::homePath() + "/link-to-keep";
    QVERIFY(QFile::link(keep, link));
    QVERIFY(Ox::deleteDirectory(link));
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo::exists(kept));
    QVERIFY(Ox::deleteDirectory(QDir::homePath() + "/never-was"));
}

OXM_TEST_MAIN(TestFolders)
#include "tst_folders.moc"
