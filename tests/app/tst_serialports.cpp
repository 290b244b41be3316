// The fixed serial items with the device each opens in its tooltip, and the port list
// that maps an item to one of the system's ports in the tool config.
#include "app/tool.h"
#include "support/toolfixture.h"
#include "ui/names/mainwindow.h"
#include "ui/names/serialports.h"
#include "ui/windows/secondarywindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

using namespace bms;

namespace {

const QString serialCombo = QStringLiteral("串口号选择框");

// The tooltip is read from the combo's item data, so no hovering is needed. `item` counts from 0:
// item 1 is COM2 and item 2 is COM3.
QString itemTip(ToolFixture &f, int item)
{
    auto *combo = qobject_cast<QComboBox *>(f.controls().widget(serialCombo));
    return combo->itemData(item, Qt::ToolTipRole).toString();
}

// The order matters, because useRow picks by index: row 0 is /dev/ttyACM7, row 1 is /dev/ttyS9.
// The third field of row 0 is the text useRow expects in column 2.
const QList<SerialPortEntry> ports = {
    {QStringLiteral("/dev/ttyACM7"), QStringLiteral("USB serial"), QStringLiteral("FTDI"), QStringLiteral("A10K")},
    {QStringLiteral("/dev/ttyS9"), QStringLiteral("Built-in port"), QString(), QString()},
};

// Handed to ToolFixture as the source of the port list, so the table shows these two rows whatever
// ports the test machine has.
QList<SerialPortEntry> listPorts()
{
    return ports;
}

// Picks row `row` of the open port list and uses it.
void useRow(ToolFixture &f, SecondaryWindow *window, int row)
{
    auto *table = window->findChild<QTableWidget *>(QStringLiteral("串口列表表格"));
    QVERIFY(table);
    QCOMPARE(table->rowCount(), int(ports.size()));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("FTDI"));
    // The button uses the selected row, so the selection has to come first.
    table->selectRow(row);
    f.click(QStringLiteral("使用所选串口按钮"));
}

} // namespace

class TestSerialPorts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void itemsSayWhatTheyOpen();
    void pickedPortIsKeptInTheConfig();
    void unwritableConfigKeepsTheMapForTheRun();
};

void TestSerialPorts::itemsSayWhatTheyOpen()
{
    // open() creates the file and settles its name, so fileName() is read only afterwards. The
    // file is removed with this object, which has to outlive the checks for COM1 to count as
    // present.
    QTemporaryFile present;
    QVERIFY(present.open());
    ToolConfig config = ToolConfig::defaults();
    config.serialDevices[0] = present.fileName();
    config.serialDevices[1] = QStringLiteral("/dev/ttyNoSuchAdapter7");
    ToolFixture f(config);
    // Written once the window is on screen, without the list being opened.
    QTRY_COMPARE(itemTip(f, 1), QStringLiteral("COM2 opens /dev/ttyNoSuchAdapter7 (not present now)"));
    f.click(QStringLiteral("英文单选框"));
    auto *combo = qobject_cast<QComboBox *>(f.controls().widget(serialCombo));
    QCOMPARE(combo->count(), 32);
    combo->showPopup(); // the tooltips are written as the list opens
    combo->hidePopup();
    QCOMPARE(itemTip(f, 0), QStringLiteral("COM1 opens %1 (present)").arg(present.fileName()));
    QCOMPARE(itemTip(f, 1), QStringLiteral("COM2 opens /dev/ttyNoSuchAdapter7 (not present now)"));
    f.click(QStringLiteral("简体中文单选框"));
    combo->showPopup();
    combo->hidePopup();
    QCOMPARE(itemTip(f, 1), QStringLiteral("COM2 打开 /dev/ttyNoSuchAdapter7（当前不存在）"));
}

void TestSerialPorts::pickedPortIsKeptInTheConfig()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bms-tool.ini"));
    ToolFixture f(ToolConfig::load(path), {}, {}, listPorts);
    // Index 2 is COM3, the item that takes the picked port: row 1 of the list ends up as
    // serial/COM3 = /dev/ttyS9.
    f.controls().setSelectedIndex(serialCombo, 2);
    SecondaryWindow *window = f.openWith(names::mainwindow::serialPortsButton, names::serialports::window);
    QVERIFY(window);
    useRow(f, window, 1);
    QTRY_VERIFY(!f.controls().exists(QStringLiteral("串口列表窗口")));

    QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("serial/COM3")).toString(),
             QStringLiteral("/dev/ttyS9"));
    QVERIFY(itemTip(f, 2).startsWith(QStringLiteral("COM3 opens /dev/ttyS9")));
    // The next start reads it back; the other items keep their devices.
    const ToolConfig again = ToolConfig::load(path);
    QCOMPARE(again.serialDevice(2), QStringLiteral("/dev/ttyS9"));
    QCOMPARE(again.serialDevice(0), ToolConfig::defaults().serialDevice(0));
}

void TestSerialPorts::unwritableConfigKeepsTheMapForTheRun()
{
    // No folder can be created under /proc, whatever rights the test runs with, so saving fails
    // while the map in memory can still change.
    ToolFixture f(ToolConfig::load(QStringLiteral("/proc/no-such-folder/bms-tool.ini")), {}, {}, listPorts);
    f.openDebugWindow();
    f.click(QStringLiteral("英文单选框"));
    // No item is chosen first, so the pick goes to the one selected at the start, COM1, which gets
    // row 0.
    useRow(f, f.openWith(names::mainwindow::serialPortsButton, names::serialports::window), 0);
    QVERIFY(itemTip(f, 0).startsWith(QStringLiteral("COM1 opens /dev/ttyACM7")));
    QVERIFY2(f.rxLog().contains(QStringLiteral("The serial port map could not be saved")), qPrintable(f.rxLog()));
}

QTEST_MAIN(TestSerialPorts)
#include "tst_serialports.moc"
