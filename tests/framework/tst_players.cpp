#include "framework/oxplayers.h"

#include "support/sandbox.h"

#include <QDir>
#include <QSettings>
#include <QTest>

class TestPlayers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playersAreKnownByTheFolderTheyKeep();
    void aPlayerIsConnectedWhileItsFolderIsThere_data();
    void aPlayerIsConnectedWhileItsFolderIsThere();

private:
    QString m_psp;       // a PSP mounted as a folder
    QString m_iPod;      // an iPod mounted as a folder
    QString m_stick;     // a memory stick that is no player
    QString m_elsewhere; // a PSP mounted where the settings say
    QString m_settings;
};

void TestPlayers::initTestCase()
{
    m_psp = Test::makeFolder();
    QVERIFY(QDir(m_psp).mkpath("PSP/GAME"));
    m_iPod = Test::makeFolder();
    QVERIFY(QDir(m_iPod).mkpath("iPod_Control/Music"));
    m_stick = Test::makeFolder();
    QVERIFY(QDir(m_stick).mkpath("DCIM"));
    m_elsewhere = Test::makeFolder();
    QVERIFY(QDir(m_elsewhere).mkpath("PSP"));
    // A marker that is a file shows no player.
    Test::writeFile(m_stick + "/PSP");

    m_settings = Test::makeFolder() + "/devicesurport.ini";
    QSettings settings(m_settings, QSettings::IniFormat);
    settings.setValue("devices/1A2B", m_elsewhere);
    settings.setValue("devices/1C3D", m_stick);
    settings.setValue("devices/1E4F", m_elsewhere + "/gone");
    // An id begins with "1": this entry names no device address.
    settings.setValue("devices/A2B", m_psp);
}

void TestPlayers::playersAreKnownByTheFolderTheyKeep()
{
    const QList<Ox::PortablePlayer> players =
        Ox::playersAmong({"/", m_stick, m_psp + "/", m_iPod, m_psp, m_elsewhere + "/gone"}, m_settings);
    QStringList addresses;
    QStringList folders;
    for (const Ox::PortablePlayer &player : players) {
        addresses << player.address;
        folders << player.folder;
    }
    QCOMPARE(addresses, (QStringList{"psp://" + m_psp, "ipod://" + m_iPod, "psp://1A2B"}));
    QCOMPARE(folders, (QStringList{m_psp, m_iPod, m_elsewhere}));
    QCOMPARE(players.first().name, QStringLiteral("PSP (%1)").arg(m_psp));
    QCOMPARE(players.at(1).name, QStringLiteral("iPod (%1)").arg(m_iPod));

    // The same folder through the mount table and the settings is offered once, by its mount point.
    QCOMPARE(Ox::playersAmong({m_elsewhere}, m_settings).size(), 1);
    QCOMPARE(Ox::playersAmong({m_elsewhere}, m_settings).first().address, "psp://" + m_elsewhere);
    // Without a settings file only the mount points count.
    QCOMPARE(Ox::playersAmong({m_iPod}, m_settings + ".missing").size(), 1);
}

void TestPlayers::aPlayerIsConnectedWhileItsFolderIsThere_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("name");
    QTest::newRow("a mounted folder") << "psp://" + m_psp << true << "PSP (" + m_psp + ")";
    QTest::newRow("a folder that is gone") << "psp://" + m_psp + "/gone" << false << "psp://" + m_psp + "/gone";
    QTest::newRow("an id whose folder is mounted") << "psp://1A2B" << true << "PSP (" + m_elsewhere + ")";
    QTest::newRow("an id whose folder is gone") << "ipod://1E4F" << false << "ipod://1E4F";
    QTest::newRow("an id the settings do not know") << "psp://1999" << false << "psp://1999";
    QTest::newRow("a folder of no known kind, named by the address")
        << "iphone://" + m_stick << true << "iphone (" + m_stick + ")";
    QTest::newRow("no address") << m_psp << false << m_psp;
}

void TestPlayers::aPlayerIsConnectedWhileItsFolderIsThere()
{
    QFETCH(QString, address);
    QFETCH(bool, connected);
    QFETCH(QString, name);
    QCOMPARE(Ox::isPlayerConnected(address, m_settings), connected);
    QCOMPARE(Ox::playerName(address, m_settings), name);
}

OXM_TEST_MAIN(TestPlayers)
#include "tst_players.moc"
