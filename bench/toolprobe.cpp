// The tool as main.cpp starts it, with a probe attached (see probe.h). The run
// directory is a fresh temporary folder, so no settings file of the user's is read
// or written; the settings file put there picks Chinese and leaves everything else as
// a first run has it, so that the tool shows the texts its baseline, the same-widget
// program, shows (a first run without the file shows English). Idle mode opens a
// direct network link to bms-sim on the given port, and with "charts [HOURS]" after
// the port it first fills the trends with HOURS (1 unless given) of samples (one a
// second, moving values) and opens the charts window on all of it.
//
// "startup phases" also prints, before "shown", when each step of the start ended,
// in ms after main() began ("began <ns>" first, on the clock of "shown"):
// "phase <step> <ms>" for the application object, the style
// and font (the font database is read here), the tool's construction (the main
// window's controls), start() (the main window shown, settings, language) and the
// first event-loop turn; the rest up to "shown" is the first paint.
#include "probe.h"

#include "app/monitoringtools.h"
#include "app/settingskeeper.h"
#include "app/tool.h"
#include "app/toolconfig.h"
#include "app/usersettings.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/mainwindow.h"
#include "ui/widgets/toolstyle.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace bms;

namespace {

constexpr int directNetworkItem = 1;

void openDirectLink(Tool &tool, const QString &port)
{
    Controls &c = tool.controls();
    c.setChecked(QStringLiteral("网络通信单选框"), true);
    c.setText(QStringLiteral("服务器地址编辑框"), QStringLiteral("127.0.0.1"));
    c.setText(QStringLiteral("服务器端口编辑框"), port);
    c.setText(QStringLiteral("BMC编号编辑框"), QStringLiteral("100000000"));
    c.setSelectedIndex(QStringLiteral("网络模式选择框"), directNetworkItem);
    tool.link().toggleLink();
}

QByteArray floatHex(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return QByteArray::number(bits, 16).rightJustified(8, '0').toUpper();
}

// Pack measurements and charge states through the run-information model, one set a
// second, sampled as the dispatcher's complete sets are.
void fillTrends(Tool &tool, int seconds)
{
    RunInfoModel &model = tool.runInfoModel();
    RunTrends &trends = tool.monitoring().trends();
    const qint64 end = QDateTime::currentMSecsSinceEpoch();
    for (int second = 0; second < seconds; ++second) {
        const float current = 100.0f + float(second % 37);
        const float voltage = 400.0f - float(second % 11) / 10.0f;
        model.takePackMeasurements({"09A10003", floatHex(current), floatHex(voltage)});
        model.takeChargeState({"09A10004", "83E80D05", "0CE41EF6"});
        trends.sample(end - qint64(seconds - second) * 1000);
    }
}

void openChartsOnEverything(Tool &tool, int hours)
{
    fillTrends(tool, hours * 3600);
    QWidget *charts = tool.monitoring().openChartsWindow();
    if (!charts) {
        std::fputs("the charts window did not open\n", stderr);
        QCoreApplication::exit(2);
        return;
    }
    if (auto *span = charts->findChild<QComboBox *>(QStringLiteral("时间跨度选择框")))
        span->setCurrentIndex(span->count() - 1);
}

// The settings of a first run (address, port, password, BMC number, ...), but in Chinese.
bool writeChineseSettings(const QString &runDirectory)
{
    const QByteArray chinese(",0,0,0,1");
    QFile file(runDirectory + QLatin1Char('/') + QLatin1String(usersettings::fileName));
    return file.open(QIODevice::WriteOnly) && file.write(chinese) == chinese.size();
}

} // namespace

int main(int argc, char *argv[])
{
    const qint64 mainBegan = probe::monotonicNanoseconds();
    const bool phases = argc > 2 && std::strcmp(argv[1], "startup") == 0 && std::strcmp(argv[2], "phases") == 0;
    const auto phase = [&](const char *step) {
        if (phases)
            std::printf("phase %s %.2f\n", step, double(probe::monotonicNanoseconds() - mainBegan) / 1e6);
    };
    if (phases)
        std::printf("began %lld\n", static_cast<long long>(mainBegan));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bms-tool"));
    QApplication::setOrganizationName(QStringLiteral("ORVELT"));
    phase("application");
    installToolStyle();
    phase("style-and-font");

    QTemporaryDir runDirectory;
    if (!writeChineseSettings(runDirectory.path()))
        return 2;
    Tool tool(ToolConfig::load(ToolConfig::defaultPath()));
    phase("tool");
    tool.settings().setRunDirectory(runDirectory.path());
    tool.start();
    phase("show-and-start");
    QTimer::singleShot(0, &app, [&] { phase("first-turn"); });

    const QStringList arguments = QApplication::arguments().mid(1);
    const QString port = arguments.value(2);
    probe::Hooks hooks;
    const bool withCharts = arguments.value(3) == QLatin1String("charts");
    const int chartHours = std::max(1, arguments.value(4).toInt());
    if (!port.isEmpty()) {
        hooks.settle = [&tool, port, withCharts, chartHours] {
            if (withCharts)
                openChartsOnEverything(tool, chartHours);
            openDirectLink(tool, port);
        };
    }
    hooks.receivedLines = [&tool] { return tool.link().controller().rxCount(); };
    quint64 trendSamples = 0;
    QObject::connect(&tool.monitoring().trends(), &RunTrends::sampled, &app, [&trendSamples] { ++trendSamples; });
    hooks.trendSamples = [&trendSamples] { return trendSamples; };
    if (!probe::arm(*tool.controls().widget(names::mainwindow::window), arguments, hooks))
        return 2;
    return QApplication::exec();
}
