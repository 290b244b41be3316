#include "toolharness.h"

#include "app/settingskeeper.h"
#include "app/tool.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/binders/indicators.h"
#include "ui/binders/poller.h"
#include "ui/binders/statustick.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/biccalibration.h"
#include "ui/names/factorycalibration.h"
#include "ui/widgets/toolstyle.h"
#include "ui/windows/debugwindow.h"

#include <QApplication>
#include <QTemporaryDir>

namespace bms {

namespace fuzzharness {

namespace {

const QString timers[] = {QStringLiteral("系统状态刷新定时器"), QStringLiteral("警告标签闪烁控制定时器"),
                          QStringLiteral("通信控制定时器"), QStringLiteral("升级查询控制定时器")};

// Lives until the process ends: libFuzzer exits without unwinding, and a Qt
// application torn down by static destructors would crash after the fuzzing.
struct Harness {
    Harness()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // No credential store: reads fail at once and the user's keyring is never touched.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        static int argc = 1;
        static char name[] = "bms-fuzz";
        static char *argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        installToolStyle();

        ToolConfig config = ToolConfig::defaults();
        for (QString &device : config.serialDevices)
            device = QStringLiteral("/nonexistent/bms-fuzz-tty");
        runDirectory = new QTemporaryDir;
        tool = new Tool(config);
        tool->settings().setRunDirectory(runDirectory->path());
        tool->start();
        tool->windows().open(names::factorycalibration::window);
        tool->windows().open(names::biccalibration::window);
        for (const QString &timer : timers)
            tool->controls().setTimerPeriod(timer, 0);
        QCoreApplication::processEvents();
    }

    QApplication *app = nullptr;
    QTemporaryDir *runDirectory = nullptr;
    Tool *tool = nullptr;
};

Harness &harness()
{
    static Harness *instance = new Harness;
    return *instance;
}

} // namespace

Tool &tool()
{
    return *harness().tool;
}

namespace {

// The window is kept between inputs that want it the same way: building it costs
// more than most inputs.
void setDebugWindowOpen(Tool &t, bool open)
{
    DebugLog &log = t.debugLog();
    if (open && !log.isOpen()) {
        log.showDebugWindow();
    } else if (!open && log.isOpen()) {
        log.window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

void beginInput(const InputSetup &setup)
{
    Tool &t = tool();
    Controls &c = t.controls();
    t.state() = ToolState{};
    t.alert().clear();
    t.session().relaySession() = RelaySession{};
    t.runInfoModel().clearCategories();
    t.dispatcher().forgetRunInfoFrames();
    // The raw command page asked for 09A10000, so the run-information frame 09A10001
    // is also echoed as its answer.
    t.state().lastDebugRequestId = 0x09A10000;
    t.bicNavigation().resetCount();
    t.bicNavigation().forgetCount();
    t.bicNavigation().select(setup.selectedBic);
    c.setChecked(QStringLiteral("简体中文单选框"), setup.chinese);
    c.setChecked(QStringLiteral("英文单选框"), !setup.chinese);
    c.setChecked(QStringLiteral("串口通信单选框"), true);
    c.setChecked(QStringLiteral("网络通信单选框"), false);
    c.setEnabled(QStringLiteral("读取单体信息选择框"), setup.cellReading);
    c.setChecked(QStringLiteral("读取单体信息选择框"), setup.cellReading);
    setDebugWindowOpen(t, setup.debugWindowOpen);
}

void finishInput()
{
    Tool &t = tool();
    t.statusTick().statusRefreshTick();
    t.indicators().flashTick();
    // An error prompt the tick opened stays open, as it does for a while in the tool;
    // later errors reuse it.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void runLineInput(LineCutter::Framing framing, QByteArrayView input)
{
    if (input.isEmpty())
        return;
    const InputSetup setup = InputSetup::fromByte(quint8(input[0]), input.size());
    beginInput(setup);

    cutIntoLines(framing, setup, input,
                 [](QByteArrayView line) { tool().session().takeReceivedLine(line.toByteArray()); });
    finishInput();
    expect(!tool().link().isLinkOpen(), "the link reads as open without a transport", input);
}

} // namespace fuzzharness

} // namespace bms
