/*
 * Tests how the tool's settings are restored from a file into the window's controls and written
 * back. A ToolFixture is given the file's bytes and brings up the tool with them; the tests then
 * compare control values, or the bytes that a save leaves on disk. The file holds eight
 * comma-separated fields: address, port, password, BMC number, language, serial item, network item
 * and transport. For the killed save this program starts itself again with --save-loop, so main()
 * is both the test runner and the child that saves until it is killed. Further tests cover the
 * factory marker and the default folders.
 */
#include "app/passwordstore.h"
#include "app/settingskeeper.h"
#include "app/tool.h"
#include "app/toolconfig.h"
#include "app/usersettings.h"
#include "core/logging/runlog.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/layout/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace bms;

namespace {

// What the controls show after a restore. The two item fields are list indexes from 0, and -1
// means that nothing is selected.
struct Restored {
    QString address, port, password, bmc;
    bool english;
    int serialItem, networkItem;
    bool serialTransport;
};

// The values are filled in by position, so their order here has to match the order in which
// Restored declares its members.
Restored restoredFrom(ToolFixture &f)
{
    Controls &c = f.controls();
    // clang-format off
    return {c.text(QStringLiteral("服务器地址编辑框")), c.text(QStringLiteral("服务器端口编辑框")),
            c.text(QStringLiteral("远程密码编辑框")), c.text(QStringLiteral("BMC编号编辑框")),
            c.isChecked(QStringLiteral("英文单选框")), c.selectedIndex(QStringLiteral("串口号选择框")),
            c.selectedIndex(QStringLiteral("网络模式选择框")), c.isChecked(QStringLiteral("串口通信单选框"))};
    // clang-format on
}

// A file that cannot be opened gives the same empty array as an empty file. It is read without
// text translation, so the comparisons see the exact bytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QTest carries Restored through addColumn and QFETCH as a meta type. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Restored)

class TestUserSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void restore_data();
    void restore();
    void saveWritesEightFieldsWithoutThePassword();
    void savedBackWhicheverPagesAreBuilt_data();
    void savedBackWhicheverPagesAreBuilt();
    void chineseTextsRoundTripAsGbk();
    void failedSaveIsReported();
    void languageForThisRunIsNotSaved();
    void factoryMarkerNextToTheProgramThenInTheDataFolder();
    void killedMidSaveLeavesOldOrNew();
    void portsAndFoldersFollowTheSystem();
};

// Each row pairs the bytes of a file with the controls they lead to. In the fifth field 1 is
// Chinese and 0 English; in the eighth 0 is serial and 1 the network.
void TestUserSettings::restore_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Restored>("expected");
    QTest::newRow("example file") << QByteArray("relay.example,8000,,100000000,1,2,0,1,")
                                  << Restored{"relay.example", "8000", "", "100000000", false, 2, 0, false};
    // Without a file the port, password and BMC number read "0", whereas a file with empty fields,
    // as in the COM32 row below, leaves them empty.
    QTest::newRow("missing file gives the defaults") << QByteArray() << Restored{"", "0", "0", "0", true, 0, 0, true};
    QTest::newRow("five fields, the fifth without comma")
        << QByteArray("host,9000,pw,123456789,0") << Restored{"host", "9000", "pw", "123456789", true, 0, 0, true};
    // The eighth field has no comma after it here, so its text is "0" plus the line end, which
    // does not count as the 0 that stands for serial.
    QTest::newRow("CR LF after the last field chooses the network")
        << QByteArray("h,1,p,100000000,1,0,0,0\r\n") << Restored{"h", "1", "p", "100000000", false, 0, 0, false};
    QTest::newRow("item 31 is COM32, 40 selects nothing")
        << QByteArray(",,,,1,31,40,0,") << Restored{"", "", "", "", false, 31, -1, true};
    QTest::newRow("fraction cut off, non-number counts as 0")
        << QByteArray(",,,,1,2.9,x,0,") << Restored{"", "", "", "", false, 2, 0, true};
    // Port and BMC number are kept as text, so twenty digits come through unchanged. The item
    // fields are numbers, and one outside the list, too large or negative, ends as -1.
    QTest::newRow("huge numbers select nothing")
        << QByteArray(",99999999999999999999,,99999999999999999999,1,1e300,-5,0,")
        << Restored{"", "99999999999999999999", "", "99999999999999999999", false, -1, -1, true};
    QTest::newRow("a password longer than a typed one may be is kept whole")
        << QByteArray("h,1,abcdefghijkl,100000000,0,0,0,0,")
        << Restored{"h", "1", "abcdefghijkl", "100000000", true, 0, 0, true};
    // The length is given because the constructor would otherwise stop at the zero byte: 16 bytes
    // of fields, the zero, 7 letters and the literal's own terminator make 25.
    QTest::newRow("zero byte ends the file")
        << QByteArray("a,1,p,2,1,3,1,0,\0garbage", 25) << Restored{"a", "1", "p", "2", false, 3, 1, true};
    QTest::newRow("overlong file: extra fields ignored")
        << QByteArray("a,1,p,2,0,3,1,1,") + QByteArray(100000, ',') << Restored{"a", "1", "p", "2", true, 3, 1, false};
}

// Both buttons of the language pair and of the transport pair are checked, so a restore that sets
// one and forgets to clear the other fails.
void TestUserSettings::restore()
{
    QFETCH(QByteArray, file);
    QFETCH(Restored, expected);
    ToolFixture f(ToolConfig::defaults(), file);
    const Restored r = restoredFrom(f);
    QCOMPARE(r.address, expected.address);
    QCOMPARE(r.port, expected.port);
    QCOMPARE(r.password, expected.password);
    QCOMPARE(r.bmc, expected.bmc);
    QCOMPARE(r.english, expected.english);
    QCOMPARE(f.controls().isChecked(QStringLiteral("简体中文单选框")), !expected.english);
    QCOMPARE(r.serialItem, expected.serialItem);
    QCOMPARE(r.networkItem, expected.networkItem);
    QCOMPARE(r.serialTransport, expected.serialTransport);
    QCOMPARE(f.controls().isChecked(QStringLiteral("网络通信单选框")), !expected.serialTransport);
}

// The password's field stays in the line but empty. Dropping it altogether would move the BMC
// number and all later fields one place forward when the file is read again.
void TestUserSettings::saveWritesEightFieldsWithoutThePassword()
{
    ToolFixture f(ToolConfig::defaults(), QByteArray("relay.example,8000,secret,100000000,1,2,0,1,"));
    f.tool().settings().save();
    QCOMPARE(readFile(f.tool().settings().settingsPath()), QByteArray("relay.example,8000,,100000000,1,2,0,1,"));
}

// Both files are already in the form a save writes, with an empty password and a comma after the
// last field, so the test can demand the same bytes back. Between them they use both languages and
// both transports.
void TestUserSettings::savedBackWhicheverPagesAreBuilt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("pagesBuilt"); // 0 none, 1 the parameter pages opened, 2 all
    const QByteArray english = "relay.example,8123,,123456789,0,7,1,1,";
    // The address is two Chinese characters in GBK, two bytes each, so a save that wrote another
    // encoding would show up here too.
    const QByteArray chinese = "\xD6\xD0\xBC\xCC,9000,,100000001,1,31,0,0,";
    for (int built = 0; built <= 2; ++built) {
        const QByteArray pages = QByteArray::number(built);
        QTest::newRow("English, network, pages built: " + pages) << english << built;
        QTest::newRow("Chinese, serial, pages built: " + pages) << chinese << built;
    }
}

// Pages are built when first opened; a save made before or after keeps every field.
void TestUserSettings::savedBackWhicheverPagesAreBuilt()
{
    QFETCH(QByteArray, file);
    QFETCH(int, pagesBuilt);
    ToolFixture f(ToolConfig::defaults(), file);
    if (pagesBuilt == 1) {
        f.controls().setCurrentPage(QStringLiteral("总选择夹"), 2);
        QCoreApplication::processEvents();
    } else if (pagesBuilt == 2) {
        f.controls().buildAll();
    }
    // The first save runs with only the chosen pages built, the second after all of them are.
    // Building a page must neither lose a restored value nor put a default in its place.
    f.tool().settings().save();
    QCOMPARE(readFile(f.tool().settings().settingsPath()), file);
    f.controls().buildAll();
    f.tool().settings().save();
    QCOMPARE(readFile(f.tool().settings().settingsPath()), file);
    // The other order: every page is built before anything is saved, and the text is taken from
    // the controls without going through the disk.
    ToolFixture again(ToolConfig::defaults(), file);
    again.controls().buildAll();
    QCOMPARE(usersettings::settingsText(again.controls()), file);
}

void TestUserSettings::chineseTextsRoundTripAsGbk()
{
    ToolFixture f;
    f.controls().setText(QStringLiteral("服务器地址编辑框"), QStringLiteral("中继服务器"));
    f.tool().settings().save();
    const QByteArray saved = readFile(f.tool().settings().settingsPath());
    // Five characters make ten bytes in GBK. The comma in the expected text proves that nothing
    // follows them in the field.
    QVERIFY(saved.startsWith("\xD6\xD0\xBC\xCC\xB7\xFE\xCE\xF1\xC6\xF7,"));

    ToolFixture again(ToolConfig::defaults(), saved);
    QCOMPARE(again.controls().text(QStringLiteral("服务器地址编辑框")), QStringLiteral("中继服务器"));
}

// The run directory is pointed at a folder that does not exist, so the save cannot succeed and has
// to leave its message in the log.
void TestUserSettings::failedSaveIsReported()
{
    ToolFixture f;
    f.openDebugWindow();
    f.tool().settings().setRunDirectory(f.runDirectory() + QStringLiteral("/no/such/folder"));
    f.tool().settings().save();
    QVERIFY2(f.rxLog().contains(QStringLiteral("Could not save the settings file")), qPrintable(f.rxLog()));
}

// bms-tool --lang en over a Chinese settings file: the window is English, the file
// stays Chinese, until the user picks a language.
void TestUserSettings::languageForThisRunIsNotSaved()
{
    ToolFixture f(ToolConfig::defaults(), QByteArray("relay.example,8000,,100000000,1,2,0,1,"));
    f.tool().setLanguageForThisRun(Language::English);
    QVERIFY(f.mainWindow().windowTitle().startsWith(QStringLiteral("Battery management system")));
    f.tool().settings().save();
    QCOMPARE(readFile(f.tool().settings().settingsPath()), QByteArray("relay.example,8000,,100000000,1,2,0,1,"));

    // A click is the user's own choice, unlike the language set for the run, so now the fifth
    // field goes from 1 to 0 while the other seven stay.
    f.click(QStringLiteral("英文单选框"));
    f.tool().settings().save();
    QCOMPARE(readFile(f.tool().settings().settingsPath()), QByteArray("relay.example,8000,,100000000,0,2,0,1,"));
}

// An installed tool (program folder not writable) finds the marker in the per-user
// data folder; a marker next to the program wins.
void TestUserSettings::factoryMarkerNextToTheProgramThenInTheDataFolder()
{
    // Test mode moves the standard locations away from the user's real folders. It must be on
    // before the path is asked for and stay on while the fixtures look for the marker.
    QStandardPaths::setTestModeEnabled(true);
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(QDir().mkpath(dataDir));
    const QString inDataDir = dataDir + QStringLiteral("/BMS_Factory.txt");
    QFile file(inDataDir);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("09A031");
    file.close();

    {
        ToolFixture f;
        QCOMPARE(f.tool().settings().factoryMarkerText(), QByteArray("09A031"));
        QVERIFY(f.controls().isVisible(QStringLiteral("打开出厂标定功能按钮")));
    }
    {
        // This fixture puts its own marker next to the program while the other file still exists.
        // The two texts differ in the last digit, which tells which one was read.
        ToolFixture f(ToolConfig::defaults(), QByteArray(), QByteArray("09A030"));
        QCOMPARE(f.tool().settings().factoryMarkerText(), QByteArray("09A030"));
    }
    QFile::remove(inDataDir);
    QStandardPaths::setTestModeEnabled(false);
}

void TestUserSettings::killedMidSaveLeavesOldOrNew()
{
    // A child saves two alternating contents in a loop; it is killed at random moments.
    const QString settings =
        QDir(QDir::tempPath()).filePath(QStringLiteral("bms-kill-test-%1.txt").arg(QCoreApplication::applicationPid()));
    // These must match, byte for byte, what saveLoop() produces: a for flip false, b for flip
    // true. A change to the values there needs the same change here.
    const QByteArray a = "host-a,1111,,100000000,1,0,0,1,";
    const QByteArray b = "host-b,2222,,200000000,0,5,1,0,";
    QFile::remove(settings);
    {
        // Seeding the file means that a child killed before its first save also leaves a whole
        // content behind. The block closes the file before the child starts.
        QFile seed(settings);
        QVERIFY(seed.open(QIODevice::WriteOnly));
        seed.write(a);
    }
    for (int round = 0; round < 30; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-loop"), settings});
        QVERIFY(child.waitForStarted());
        // The child says when it saves; the bound is for a hang, not for speed (a
        // loaded two-core machine may take seconds to start it).
        QVERIFY(child.waitForReadyRead(60000));
        // The wait is 5 to 44 ms, since bounded(40) gives 0 to 39, so the 30 rounds hit different
        // points of a save.
        QTest::qWait(5 + QRandomGenerator::global()->bounded(40));
        child.kill();
        // The file may be read only once the child is gone; until then it could still be changing.
        child.waitForFinished();
        const QByteArray content = readFile(settings);
        QVERIFY2(content == a || content == b, content.constData());
    }
    QFile::remove(settings);
}

// The COM items name Windows' own ports there and map to adapters' devices elsewhere;
// the config sits in the per-user configuration folder, logs and recordings in Documents.
void TestUserSettings::portsAndFoldersFollowTheSystem()
{
    // Both names appear as folders in the expected config path, so they are set before any path is
    // asked for.
    QCoreApplication::setOrganizationName(QStringLiteral("ORVELT"));
    QCoreApplication::setApplicationName(QStringLiteral("bms-tool"));
    const ToolConfig config = ToolConfig::defaults();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#ifdef Q_OS_WIN
    // Windows counts its ports from 1, so item 0 is COM1 and item 31 COM32; the USB adapters below
    // count from 0 and keep the item's number.
    QCOMPARE(config.serialDevice(0), QStringLiteral("COM1"));
    QCOMPARE(config.serialDevice(31), QStringLiteral("COM32"));
    // The variable holds backslashes, while the path compared with it uses forward slashes.
    const QString localAppData = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    QCOMPARE(ToolConfig::defaultPath(), localAppData + QStringLiteral("/ORVELT/bms-tool/bms-tool.ini"));
    QVERIFY2(documents.endsWith(QStringLiteral("/Documents")), qPrintable(documents));
#else
    QCOMPARE(config.serialDevice(0), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(config.serialDevice(31), QStringLiteral("/dev/ttyUSB31"));
    QVERIFY(ToolConfig::defaultPath().endsWith(QStringLiteral("/ORVELT/bms-tool/bms-tool.ini")));
#endif
    QCOMPARE(config.recordingsFolderOrDefault(), documents + QStringLiteral("/bms-tool/recordings"));
    QCOMPARE(RunLog::defaultFolder(), documents + QStringLiteral("/bms-tool/logs"));
}

// The child side of the kill test: save alternating contents until killed.
static int saveLoop(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);
    ToolFixture f;
    bool flip = false;
    // Standard output to a pipe is buffered and this function never returns, so without the flush
    // the parent would wait in vain. The line comes after the fixture is built, which keeps
    // start-up out of the parent's short random wait.
    fputs("saving\n", stdout);
    fflush(stdout);
    const QString dir = QFileInfo(path).absolutePath();
    f.tool().settings().setRunDirectory(dir);
    const QString name = QFileInfo(path).fileName();
    // The first pass sets flip to true and writes the b content, so it already differs from the
    // seeded a. Every field that is saved changes on each pass except the empty password.
    for (;;) {
        flip = !flip;
        f.controls().setText(QStringLiteral("服务器地址编辑框"),
                             flip ? QStringLiteral("host-b") : QStringLiteral("host-a"));
        f.controls().setText(QStringLiteral("服务器端口编辑框"),
                             flip ? QStringLiteral("2222") : QStringLiteral("1111"));
        f.controls().setText(QStringLiteral("BMC编号编辑框"),
                             flip ? QStringLiteral("200000000") : QStringLiteral("100000000"));
        f.controls().setChecked(QStringLiteral("英文单选框"), flip);
        f.controls().setChecked(QStringLiteral("简体中文单选框"), !flip);
        f.controls().setSelectedIndex(QStringLiteral("串口号选择框"), flip ? 5 : 0);
        f.controls().setSelectedIndex(QStringLiteral("网络模式选择框"), flip ? 1 : 0);
        f.controls().setChecked(flip ? QStringLiteral("串口通信单选框") : QStringLiteral("网络通信单选框"), true);
        QFile::remove(path + QStringLiteral(".unused"));
        usersettings::saveUserSettings(f.controls(), dir + QLatin1Char('/') + name, nullptr);
    }
}

int main(int argc, char **argv)
{
    // The child is chosen before any QApplication exists, because saveLoop() makes its own. The
    // count of exactly 3 also guarantees the argv[2] it reads.
    if (argc == 3 && qstrcmp(argv[1], "--save-loop") == 0)
        return saveLoop(argc, argv);
    QApplication app(argc, argv);
    TestUserSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_usersettings.moc"
