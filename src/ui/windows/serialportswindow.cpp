/*
 * Shows which device each serial item opens and lets the user map an item to another port. The
 * tooltip half works on the main window's combo box: watchSerialItems installs an event filter on
 * its popup view, and each showing of that view runs describeSerialItems. The window half lists
 * the ports it was given, and both its button and a double click end in useSelectedPort, which
 * hands the item index and device to the callback. Item indexes count from 0 throughout, while the
 * names shown count from 1.
 */
#include "ui/windows/serialportswindow.h"

#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"
#include "ui/names/serialports.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <optional>

namespace bms {

namespace {

namespace sp = names::serialports;

constexpr QSize windowSize(560, 280);

// Writes the tooltips when the list's popup is about to show.
class SerialItemsWatcher : public QObject
{
public:
    SerialItemsWatcher(Controls &controls, std::function<QString(int)> deviceOf, QObject *parent)
        : QObject(parent), m_controls(controls), m_deviceOf(std::move(deviceOf))
    {
    }

protected:
    // The filter only looks on: the event goes on to the base class, so the popup still opens as
    // usual, with its tooltips already rewritten.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            describeSerialItems(m_controls, m_deviceOf);
        return QObject::eventFilter(watched, event);
    }

private:
    Controls &m_controls;
    std::function<QString(int)> m_deviceOf;
};

QString itemName(int item)
{
    // Item 0 is shown as COM1 and item 31 as COM32.
    return QStringLiteral("COM%1").arg(item + 1);
}

} // namespace

void describeSerialItems(Controls &controls, std::function<QString(int item)> deviceOf)
{
    auto *combo = qobject_cast<QComboBox *>(controls.widget(names::mainwindow::serialPortCombo));
    if (!combo)
        return;
    // A device path is there when its file is: every port the system lists has its
    // device file. The list reads every tty the system has, so it is asked only about a
    // port name that is not a path (none, with the usual device paths).
    std::optional<QStringList> listed;
    const auto exists = [&listed](const QString &device) {
        if (device.isEmpty() || QFileInfo(device).isAbsolute())
            return QFileInfo::exists(device);
        // Filled on the first name that needs it and reused for the remaining items, so one pass
        // lists the system's ports at most once.
        if (!listed)
            listed = listedSerialPortNames();
        return serialDeviceExists(device, *listed);
    };
    for (int item = 0; item < combo->count(); ++item) {
        const QString device = deviceOf(item);
        const QString tip = exists(device) ? inSelectedLanguage(controls, "%1 打开 %2（存在）", "%1 opens %2 (present)")
                                           : inSelectedLanguage(controls, "%1 打开 %2（当前不存在）",
                                                                "%1 opens %2 (not present now)");
        // The two-argument arg() fills both places in one pass, so a percent sign in a device name
        // is not taken for a placeholder.
        combo->setItemData(item, tip.arg(itemName(item), device), Qt::ToolTipRole);
    }
}

void watchSerialItems(Controls &controls, std::function<QString(int item)> deviceOf)
{
    auto *combo = qobject_cast<QComboBox *>(controls.widget(names::mainwindow::serialPortCombo));
    if (!combo)
        return;
    // The combo box owns the watcher, which keeps a reference to controls and its own deviceOf;
    // both, and whatever deviceOf refers to, have to stay valid as long as the combo box can open.
    // Each call adds another watcher, so one call is enough.
    combo->view()->installEventFilter(new SerialItemsWatcher(controls, std::move(deviceOf), combo));
}

// Keeps its own copy of the port list, in the order the table rows are filled. Row n therefore
// stands for m_ports[n], and useSelectedPort relies on that; letting the user sort the table would
// break the match.
SerialPortsWindow::SerialPortsWindow(Controls &controls, const QList<SerialPortEntry> &ports, int item,
                                     QString itemDevice, std::function<void(int, const QString &)> usePort,
                                     QWidget *mainWindow)
    : SecondaryWindow(controls, sp::window, inSelectedLanguage(controls, "串口列表", "Serial ports"), windowSize,
                      mainWindow),
      m_ports(ports), m_item(item), m_usePort(std::move(usePort))
{
    auto *label = new QLabel(this);
    label->setObjectName(sp::itemLabel);
    label->setGeometry(10, 8, 540, 20);
    label->setText(inSelectedLanguage(controls, "%1 当前打开 %2。选择一个串口，改由 %1 打开：",
                                      "%1 opens %2. Pick a port to open with %1 instead:")
                       .arg(itemName(item), itemDevice));

    auto *table = new QTableWidget(int(ports.size()), 4, this);
    table->setObjectName(sp::table);
    table->setGeometry(10, 32, 540, 196);
    table->setHorizontalHeaderLabels(
        {inSelectedLanguage(controls, "设备", "Device"), inSelectedLanguage(controls, "描述", "Description"),
         inSelectedLanguage(controls, "厂商", "Maker"), inSelectedLanguage(controls, "序列号", "Serial number")});
    table->setAccessibleName(inSelectedLanguage(controls, "串口列表", "Serial ports"));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < ports.size(); ++row) {
        const SerialPortEntry &port = ports[row];
        const QStringList cells{port.device, port.description, port.manufacturer, port.serialNumber};
        // The table takes ownership of each item set into it.
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table->resizeColumnsToContents();

    auto *use = new QPushButton(inSelectedLanguage(controls, "用于 %1", "Use for %1").arg(itemName(item)), this);
    use->setObjectName(sp::useButton);
    use->setGeometry(330, 240, 120, 28);
    // Nothing is selected at first; the selection handler below turns the button on and off from
    // here.
    use->setEnabled(false);
    auto *close = new QPushButton(inSelectedLanguage(controls, "关闭", "Close"), this);
    close->setObjectName(sp::closeButton);
    close->setGeometry(460, 240, 90, 28);
    if (ports.isEmpty()) {
        auto *none = new QLabel(inSelectedLanguage(controls, "未找到串口。", "No serial port found."), this);
        none->setGeometry(10, 244, 300, 20);
    }

    connect(table, &QTableWidget::itemSelectionChanged, use,
            [table, use] { use->setEnabled(!table->selectedItems().isEmpty()); });
    connect(table, &QTableWidget::itemDoubleClicked, this, &SerialPortsWindow::useSelectedPort);
    connect(use, &QPushButton::clicked, this, &SerialPortsWindow::useSelectedPort);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The base constructor already made this call, but at that point none of the child controls
    // above existed.
    m_controls.addWindow(this);
}

// Reached from the button and from a double click on a cell. Without a selection it leaves the
// window open.
void SerialPortsWindow::useSelectedPort()
{
    auto *table = findChild<QTableWidget *>(sp::table);
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    if (selected.isEmpty())
        return;
    // Whole rows are selected, so the selected items are cells of one row and the first tells
    // which.
    const int row = selected.first()->row();
    // The device comes from the stored entry, not from the cell text. The callback runs before
    // close(), since closing also schedules this window's deletion.
    if (row >= 0 && row < m_ports.size())
        m_usePort(m_item, m_ports[row].device);
    close();
}

} // namespace bms
