#include "app/passwordstore.h"
#include "app/settingskeeper.h"
#include "app/tool.h"
#include "support/toolfixture.h"

#include <QFile>
#include <QTest>

using namespace bms;

namespace {

const QString passwordBox = QStringLiteral("远程密码编辑框");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void waitForStore(ToolFixture &f)
{
    QTRY_COMPARE_WITH_TIMEOUT(f.tool().settings().passwordStore().pendingJobs(), 0, 20000);
}

// The one link that sends the password.
void chooseRemoteNetwork(ToolFixture &f)
{
    f.controls().setChecked(QStringLiteral("网络通信单选框"), true);
    f.controls().setChecked(QStringLiteral("串口通信单选框"), false);
    f.controls().setSelectedIndex(QStringLiteral("网络模式选择框"), 0);
}

} // namespace

// Run by CTest twice: inside a private D-Bus session with a real gnome-keyring
// (the store tests), and with no D-Bus at all (the no-store test).
class TestPasswordStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void passwordGoesToTheStoreAndComesBack();
    void passwordLeftInTheFileMovesToTheStore();
    void unchangedPasswordIsNotWrittenAgain();
    void linksWithoutPasswordLeaveTheStoreAlone_data();
    void linksWithoutPasswordLeaveTheStoreAlone();
    void withoutStoreNothingIsKeptAndItIsSaidOnce();
};

void TestPasswordStore::passwordGoesToTheStoreAndComesBack()
{
    QByteArray saved;
    {
        ToolFixture f;
        chooseRemoteNetwork(f);
        f.controls().setText(passwordBox, QStringLiteral("s3cret密"));
        f.tool().settings().save();
        waitForStore(f);
        saved = readFile(f.tool().settings().settingsPath());
    }
    QVERIFY(!saved.contains("s3cret"));
    QCOMPARE(saved.split(',').at(2), QByteArray());

    ToolFixture again(ToolConfig::defaults(), saved);
    QTRY_COMPARE_WITH_TIMEOUT(again.controls().text(passwordBox), QStringLiteral("s3cret密"), 20000);
}

void TestPasswordStore::passwordLeftInTheFileMovesToTheStore()
{
    ToolFixture f(ToolConfig::defaults(), QByteArray("h,8000,old-pw,100000000,1,0,0,1,"));
    QCOMPARE(f.controls().text(passwordBox), QStringLiteral("old-pw"));
    f.tool().settings().save();
    waitForStore(f);
    const QByteArray saved = readFile(f.tool().settings().settingsPath());
    QCOMPARE(saved, QByteArray("h,8000,,100000000,1,0,0,1,"));

    ToolFixture again(ToolConfig::defaults(), saved);
    QTRY_COMPARE_WITH_TIMEOUT(again.controls().text(passwordBox), QStringLiteral("old-pw"), 20000);
}

// Every Start saves; only a changed password goes to the store.
void TestPasswordStore::unchangedPasswordIsNotWrittenAgain()
{
    ToolFixture f;
    chooseRemoteNetwork(f);
    waitForStore(f);
    f.controls().setText(passwordBox, QStringLiteral("first"));
    f.tool().settings().save();
    QCOMPARE(f.tool().settings().passwordStore().pendingJobs(), 1);
    waitForStore(f);
    f.tool().settings().save();
    QCOMPARE(f.tool().settings().passwordStore().pendingJobs(), 0);
    f.controls().setText(passwordBox, QStringLiteral("second"));
    f.tool().settings().save();
    QCOMPARE(f.tool().settings().passwordStore().pendingJobs(), 1);
    waitForStore(f);
}

void TestPasswordStore::linksWithoutPasswordLeaveTheStoreAlone_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("direct network") << QByteArray("h,8000,,100000000,1,0,1,1,");
    QTest::newRow("serial") << QByteArray("h,8000,,100000000,1,0,0,0,");
}

// A link that sends no password neither reads the store at start (a locked keyring
// would ask to be unlocked) nor writes it at Start; picking the remote network reads it.
void TestPasswordStore::linksWithoutPasswordLeaveTheStoreAlone()
{
    QFETCH(QByteArray, settings);
    {
        ToolFixture remote(ToolConfig::defaults(), "h,8000,,100000000,1,0,0,1,");
        waitForStore(remote);
        remote.controls().setText(passwordBox, QStringLiteral("kept"));
        remote.tool().settings().save();
        waitForStore(remote);
    }
    ToolFixture f(ToolConfig::defaults(), settings);
    QCOMPARE(f.tool().settings().passwordStore().pendingJobs(), 0);
    f.controls().setText(passwordBox, QStringLiteral("not for the store"));
    f.tool().settings().save();
    QCOMPARE(f.tool().settings().passwordStore().pendingJobs(), 0);
    f.controls().setText(passwordBox, QString());
    chooseRemoteNetwork(f);
    QTRY_COMPARE_WITH_TIMEOUT(f.controls().text(passwordBox), QStringLiteral("kept"), 20000);
}

// A store that fails (here: no D-Bus) is asked once; later saves leave it alone, so
// a keyring prompt the user cancelled does not come back at every Start.
void TestPasswordStore::withoutStoreNothingIsKeptAndItIsSaidOnce()
{
    ToolFixture f(ToolConfig::defaults(), QByteArray("h,8000,pw-in-file,100000000,1,0,0,1,"));
    f.openDebugWindow();
    f.tool().settings().save();
    waitForStore(f);
    f.tool().settings().save();
    QCOMPARE(f.tool().settings().passwordStore().pendingJobs(), 0);
    QCOMPARE(f.controls().text(passwordBox), QStringLiteral("pw-in-file"));
    waitForStore(f);
    QCOMPARE(readFile(f.tool().settings().settingsPath()), QByteArray("h,8000,,100000000,1,0,0,1,"));
    QCOMPARE(f.rxLog().count(QStringLiteral("No credential store is available")), 1);
    QVERIFY(!f.rxLog().contains(QStringLiteral("pw-in-file")));

    // The next start has no password to show.
    ToolFixture again(ToolConfig::defaults(), readFile(f.tool().settings().settingsPath()));
    waitForStore(again);
    QCOMPARE(again.controls().text(passwordBox), QString());
}

QTEST_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
