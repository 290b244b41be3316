// Pictures of the tool as a technician sees it, for looking at and for comparing
// two builds pixel by pixel: the link open to bms-sim (deterministic values) with
// the cells of BIC 1 read, then every page of the main tab control in Chinese and in
// English, the parameter file window after a read of every parameter in both
// languages, and the debug message window. The flash timer is stopped from the start
// and the poll timer before the pictures are taken, so that nothing moves between them
// (only the port bms-sim was given differs from run to run).
// Then the charts window, both pages in both languages, the commissioning report
// window after a record and the publish window with a broker typed in. With --lively SECONDS, bms-sim
// moves its values and the tool polls that long before the pictures, so that the trends
// show something (such pictures differ from run to run).
// Usage: bms-screenshots [--lively SECONDS] OUTDIR   (the offscreen platform is used unless set)
#include "app/monitoringtools.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/names/mainwindow.h"
#include "ui/names/parameterfile.h"

#include "core/params/parameterexchange.h"
#include "export/report/commissioningtemplate.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/report.h"
#include "ui/windows/debugwindow.h"
#include "ui/windows/parameterfilewindow.h"
#include "ui/windows/reportwindow.h"
#ifdef BMS_HAS_MQTT
#include "ui/names/publish.h"
#include "ui/windows/publishwindow.h"
#endif

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdio>

using namespace bms;

namespace {

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 15000)
{
    return QTest::qWaitFor(done, timeoutMs);
}

bool save(QWidget *window, const QString &path)
{
    QCoreApplication::processEvents();
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "bms-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int livelySeconds = 0;
    if (args.size() == 3 && args[0] == QLatin1String("--lively")) {
        livelySeconds = args[1].toInt();
        args = args.mid(2);
    }
    if (args.size() != 1 || livelySeconds < 0) {
        std::fprintf(stderr, "usage: bms-screenshots [--lively SECONDS] OUTDIR\n");
        return 2;
    }
    const QDir out(args[0]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "bms-screenshots: cannot create %s\n", argv[1]);
        return 1;
    }

    SimProcess sim;
    QStringList simArguments{QStringLiteral("--mode"), QStringLiteral("direct")};
    if (livelySeconds > 0)
        simArguments << QStringLiteral("--profile") << QStringLiteral("lively");
    if (!sim.start(simArguments)) {
        std::fprintf(stderr, "bms-screenshots: bms-sim did not start\n");
        return 1;
    }
    ToolFixture f;
    Controls &c = f.controls();
    // The 500 ms flashes (the settings reminder, the lamps) would make two runs differ.
    c.setTimerPeriod(QStringLiteral("警告标签闪烁控制定时器"), 0);
    f.useNetwork(sim.port(), 1);
    f.click(QStringLiteral("通信按钮"));
    const QString cellCheck = QStringLiteral("读取单体信息选择框");
    if (!waitUntil(
            [&] { return c.isEnabled(cellCheck) && c.caption(QStringLiteral("电流标签")) != QLatin1String("*"); })) {
        std::fprintf(stderr, "bms-screenshots: no run information from bms-sim\n");
        return 1;
    }
    // The run information is polled only while no cells are read: the trends fill first.
    if (livelySeconds > 0)
        QTest::qWait(livelySeconds * 1000);
    f.click(cellCheck);
    if (!waitUntil([&] { return c.caption(QStringLiteral("单体16电压标签")) != QLatin1String("*"); })) {
        std::fprintf(stderr, "bms-screenshots: no cell details from bms-sim\n");
        return 1;
    }
    f.holdPolling();
    // Flashes last one status tick; with no traffic they end.
    QTest::qWait(600);

    const QString tabs = QStringLiteral("总选择夹");
    for (const auto &[radio, language] : {std::pair{"简体中文单选框", "zh"}, std::pair{"英文单选框", "en"}}) {
        f.click(QString::fromUtf8(radio));
        for (int page = 0; page < 4; ++page) {
            c.setCurrentPage(tabs, page);
            QTest::qWait(50);
            if (!save(&f.mainWindow(),
                      out.filePath(QStringLiteral("main-%1-page%2.png").arg(QLatin1String(language)).arg(page))))
                return 1;
        }
        c.setCurrentPage(tabs, 0);
    }
    f.click(QStringLiteral("简体中文单选框"));
    auto *parameters = f.openWith<ParameterFileWindow>(names::mainwindow::parameterFileButton,
                                                       names::parameterfile::window);
    parameters->readAll();
    if (!waitUntil([&] { return !parameters->job().isRunning(); })) {
        std::fprintf(stderr, "bms-screenshots: the parameters were not read\n");
        return 1;
    }
    for (const auto &[radio, language] : {std::pair{"简体中文单选框", "zh"}, std::pair{"英文单选框", "en"}}) {
        f.click(QString::fromUtf8(radio));
        QTest::qWait(50);
        if (!save(parameters, out.filePath(QStringLiteral("parameter-file-%1.png").arg(QLatin1String(language)))))
            return 1;
    }
    parameters->close();
    f.openDebugWindow();
    QTest::qWait(100);
    if (!save(f.tool().debugLog().window(), out.filePath(QStringLiteral("debug-window.png"))))
        return 1;
    f.tool().debugLog().window()->close();

    QWidget *charts = f.tool().monitoring().openChartsWindow();
    for (const auto &[radio, language] : {std::pair{"简体中文单选框", "zh"}, std::pair{"英文单选框", "en"}}) {
        f.click(QString::fromUtf8(radio));
        for (int page = 0; page < 2; ++page) {
            charts->findChild<QTabWidget *>(QStringLiteral("图表选择夹"))->setCurrentIndex(page);
            // The charts lay out their lines a moment after the window shows.
            QTest::qWait(500);
            const char *name = page == 0 ? "trends" : "cells";
            if (!save(
                    charts,
                    out.filePath(QStringLiteral("charts-%1-%2.png").arg(QLatin1String(language), QLatin1String(name)))))
                return 1;
        }
    }
    charts->close();

    // A record made over the link, its checks shown (its status line names the record's
    // folder, which carries the time: that line differs from run to run).
    QTemporaryDir records;
    report::CommissioningTemplate approved;
    approved.settings = {
        {QStringLiteral("cell.chargeEndVoltage"), QStringLiteral("mV"), QStringLiteral("3600"), {}, {}}};
    QString failure;
    const QString templatePath = records.filePath(QStringLiteral("approved.json"));
    auto *reportWindow = f.openWith<ReportWindow>(names::mainwindow::reportButton, names::report::window);
    if (!report::saveTemplate(templatePath, approved, &failure) || !reportWindow) {
        std::fprintf(stderr, "bms-screenshots: no commissioning report window\n");
        return 1;
    }
    reportWindow->setTemplatePath(templatePath);
    reportWindow->findChild<QLineEdit *>(names::report::folderEdit)->setText(records.path());
    reportWindow->findChild<QSpinBox *>(names::report::secondsSpin)->setValue(1);
    reportWindow->makeRecord();
    if (!waitUntil([&] { return !reportWindow->job().isRunning(); })) {
        std::fprintf(stderr, "bms-screenshots: no commissioning record was made\n");
        return 1;
    }
    for (const auto &[radio, language] : {std::pair{"简体中文单选框", "zh"}, std::pair{"英文单选框", "en"}}) {
        f.click(QString::fromUtf8(radio));
        QTest::qWait(50);
        if (!save(reportWindow, out.filePath(QStringLiteral("report-%1.png").arg(QLatin1String(language)))))
            return 1;
    }
#ifdef BMS_HAS_MQTT
    // The publish window with a broker typed in, not publishing (no broker here).
    auto *publishWindow = f.openWith<PublishWindow>(names::mainwindow::publishButton, names::publish::window);
    if (!publishWindow) {
        std::fprintf(stderr, "bms-screenshots: no publish window\n");
        return 1;
    }
    namespace pb = names::publish;
    publishWindow->findChild<QLineEdit *>(pb::urlEdit)->setText(QStringLiteral("mqtts://broker.site.example"));
    publishWindow->findChild<QLineEdit *>(pb::userEdit)->setText(QStringLiteral("site1"));
    publishWindow->findChild<QLineEdit *>(pb::caEdit)->setText(QStringLiteral("/etc/bms/site-ca.crt"));
    for (const auto &[radio, language] : {std::pair{"简体中文单选框", "zh"}, std::pair{"英文单选框", "en"}}) {
        f.click(QString::fromUtf8(radio));
        QTest::qWait(50);
        if (!save(publishWindow, out.filePath(QStringLiteral("publish-%1.png").arg(QLatin1String(language)))))
            return 1;
    }
#endif
    std::printf("bms-screenshots: pictures in %s\n", qPrintable(out.absolutePath()));
    return 0;
}
