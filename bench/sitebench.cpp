/*
 * Measures what one bms-cli site process costs when it polls 100 simulated packs each second and
 * publishes their values to an MQTT broker. measureSite starts the broker and one simulator per
 * pack, then calls runSite for a single pack and again for all of them, so that the memory of the
 * process itself can be subtracted. runSite starts a subscriber and the site, lets them warm up,
 * samples /proc around the measured window and works out delays from the subscriber's output. A
 * failure at any of these stages puts its error on all three rows.
 */
#include "sitebench.h"

#include "ratiotable.h"
#include "support/brokerprocess.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <csignal>
#include <unistd.h>

namespace bms {

namespace {

constexpr int packs = 100;
constexpr int warmUpSeconds = 10;
constexpr int measuredSeconds = 30;

const std::string cpuRow = "site of 100 packs at 1 s polls: CPU, % of a core";
const std::string memoryRow = "site of 100 packs: resident memory per pack, MB";
const std::string delayRow = "site: reply to subscriber, p99, ms";

// Waits in an event loop, not a sleep, so that QProcess keeps delivering the subscriber's output
// meanwhile.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// bms-sim as a pack, without its trace: nothing to read after its address.
struct Sim {
    QProcess process;
    quint16 port = 0;

    bool start(quint64 bmc)
    {
        process.start(QStringLiteral(BMS_SIM_PATH), {QStringLiteral("--mode"), QStringLiteral("direct"),
                                                     QStringLiteral("--bmc"), QString::number(bmc)});
        QDeadlineTimer deadline(20000);
        QByteArray out;
        while (!deadline.hasExpired() && process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            out += process.readAllStandardOutput();
            const qsizetype at = out.indexOf("listening on 127.0.0.1:");
            if (at >= 0 && out.indexOf('\n', at) > 0) {
                port = quint16(out.mid(at + 23, out.indexOf('\n', at) - at - 23).trimmed().toUInt());
                return port != 0;
            }
        }
        return false;
    }
    // Asks the simulator to end, kills it after five seconds, then waits again so that the process
    // is reaped.
    ~Sim()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(2000);
    }
};

// utime + stime of a process, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which ends at the last ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // The split starts at the state, field 3 of the stat line, so utime (field 14) is at index 11
    // and stime (field 15) at 12. Both are in clock ticks: 250 + 50 at 100 ticks a second give 3
    // s.
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The kernel gives VmRSS in kB, so 20480 becomes 20 MB; -1 means that it could not be read.
double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The figures count only while `error` is empty.
struct SiteRun {
    double cpuPercent = 0;
    double residentMb = 0;
    std::vector<double> delaysMs;
    std::string error;
};

// One site of `count` packs for the warm-up and the measured window.
SiteRun runSite(int count, const BrokerProcess &broker, std::vector<std::unique_ptr<Sim>> &sims)
{
    SiteRun run;
    QTemporaryDir dir;
    QByteArray text;
    // Each BMC number must equal the one measureSite gave the simulator at the same index, and
    // `sims` must hold at least `count` entries.
    for (int i = 0; i < count; ++i)
        text += "--relay 127.0.0.1:" + QByteArray::number(sims[size_t(i)]->port) + " --bmc "
                + QByteArray::number(100000000 + i) + "\n";
    QFile file(dir.filePath(QStringLiteral("site.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        run.error = "cannot write the site file";
        return run;
    }
    // Closing flushes the buffered text to disk before bms-cli opens the file.
    file.close();

    QProcess subscriber;
    QByteArray received;
    QObject::connect(&subscriber, &QProcess::readyReadStandardOutput, &subscriber,
                     [&] { received += subscriber.readAllStandardOutput(); });
    // The + matches one topic level, so a single subscription covers every pack. Each output line
    // is the arrival time in Unix seconds with a fraction, a space and the payload.
    subscriber.start(BrokerProcess::executable(QStringLiteral("mosquitto_sub")),
                     {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                      QString::number(broker.port()), QStringLiteral("-t"), QStringLiteral("bms/+/run/soc"),
                      QStringLiteral("-F"), QStringLiteral("%U %p")});
    QProcess site;
    site.setStandardErrorFile(dir.filePath(QStringLiteral("site.log")));
    site.start(QStringLiteral(BMS_BENCH_CLI), {QStringLiteral("site"), file.fileName(), QStringLiteral("--mqtt"),
                                               QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.port()),
                                               QStringLiteral("--interval"), QStringLiteral("1")});
    if (!subscriber.waitForStarted(10000) || !site.waitForStarted(10000)) {
        run.error = "bms-cli site or mosquitto_sub did not start";
        return run;
    }
    runEventsFor(warmUpSeconds * 1000);
    const double cpuBefore = cpuSeconds(site.processId());
    // Drops the values of the warm-up, so that only the measured window's delays are counted.
    received.clear();
    QElapsedTimer window;
    window.start();
    runEventsFor(measuredSeconds * 1000);
    const double cpuAfter = cpuSeconds(site.processId());
    // Divides by the time that really passed, which may exceed the nominal 30 s: 1.5 CPU seconds
    // over 30 s are 5 %.
    run.cpuPercent = 100.0 * (cpuAfter - cpuBefore) / (window.elapsed() / 1000.0);
    // Read before the SIGTERM below, since the /proc entry's memory figures go away with the
    // process.
    run.residentMb = residentMb(site.processId());
    ::kill(pid_t(site.processId()), SIGTERM);
    site.waitForFinished(10000);
    subscriber.terminate();
    subscriber.waitForFinished(5000);
    if (cpuBefore < 0 || cpuAfter < 0 || run.residentMb < 0)
        run.error = "cannot read bms-cli's /proc entries";

    for (const QByteArray &line : received.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            continue;
        // Both times come from this machine, so they can be subtracted: an arrival at 12.025 s for
        // a value stamped 12.010 s is a delay of 15 ms.
        const double receivedMs = line.left(space).toDouble() * 1000.0;
        const QString time = QJsonDocument::fromJson(line.mid(space + 1)).object().value("time").toString();
        const QDateTime stamped = QDateTime::fromString(time, Qt::ISODateWithMs);
        if (stamped.isValid())
            run.delaysMs.push_back(receivedMs - double(stamped.toMSecsSinceEpoch()));
    }
    // At one value per pack and second, half of those expected must arrive: 1500 for 100 packs, 15
    // for one. An earlier error is kept.
    if (run.error.empty() && run.delaysMs.size() < size_t(count) * measuredSeconds / 2)
        run.error = "only " + std::to_string(run.delaysMs.size()) + " values reached the subscriber";
    return run;
}

// Takes the nearest rank of a sorted copy. For 3000 values and p = 0.99, 0.99 * 2999 + 0.5 is
// 2969.51, so index 2969 is returned; no values give 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

void measureSite(benchmark::State &state)
{
    for (auto _ : state) {
        state.SetIterationTime(1);
        const auto fail = [](const std::string &error) {
            for (const std::string &row : {cpuRow, memoryRow, delayRow})
                setRowError(row, error);
        };
        BrokerProcess broker;
        if (!broker.start()) {
            fail("mosquitto did not start (scripts/setup --test installs it)");
            return;
        }
        // Held by pointer because a QProcess member can be neither copied nor moved when the
        // vector grows.
        std::vector<std::unique_ptr<Sim>> sims;
        for (int i = 0; i < packs; ++i) {
            sims.push_back(std::make_unique<Sim>());
            if (!sims.back()->start(100000000 + i)) {
                fail("bms-sim " + std::to_string(i + 1) + " did not start");
                return;
            }
        }
        const SiteRun one = runSite(1, broker, sims);
        const SiteRun all = runSite(packs, broker, sims);
        if (!all.error.empty() || !one.error.empty()) {
            fail(all.error.empty() ? one.error : all.error);
            return;
        }
        char note[96];
        RowResult cpu;
        cpu.unit = "% core";
        cpu.tool = all.cpuPercent;
        cpu.plainFigure = true;
        std::snprintf(note, sizeof note, "%.3f %% a pack; goal 10", all.cpuPercent / packs);
        cpu.note = note;
        setRow(cpuRow, cpu);

        RowResult memory;
        memory.unit = "MB";
        // The difference cancels what the process needs for any site: 60 MB at 100 packs and 20.4
        // MB at one leave 39.6 MB over 99 packs, 0.4 MB each.
        memory.tool = (all.residentMb - one.residentMb) / (packs - 1);
        memory.plainFigure = true;
        std::snprintf(note, sizeof note, "%.1f MB at 100, %.1f at 1; goal 1", all.residentMb, one.residentMb);
        memory.note = note;
        setRow(memoryRow, memory);

        RowResult delay;
        delay.unit = "ms";
        delay.tool = percentile(all.delaysMs, 0.99);
        delay.plainFigure = true;
        std::snprintf(note, sizeof note, "p50 %.1f, %zu values; goal 50", percentile(all.delaysMs, 0.5),
                      all.delaysMs.size());
        delay.note = note;
        setRow(delayRow, delay);
    }
}

} // namespace

void registerSiteBenchmark()
{
    // A single iteration, since its two site runs alone take at least 80 s of warm-up and
    // measuring.
    benchmark::RegisterBenchmark("site", measureSite)->Iterations(1)->UseManualTime();
}

} // namespace bms
