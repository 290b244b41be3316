/*
 * Logs the run information as CSV rows, one for each set reported, and the cell details as one row
 * per round in a second file beside it. A round begins with a cell summary and ends with group 6,
 * or at the next summary if that group never came. The values are read from the two models at the
 * moment of writing, so the models must be updated before the take functions are called. A failed
 * write closes both files and is signalled once.
 */
#include "core/logging/runlog.h"

#include "core/protocol/runtext.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

namespace bms {

namespace {

using runtext::formatFixed;

// A number as the page shows it, without its unit; empty where the page shows "*".
QString fixed(double v, int decimals)
{
    // NaN and infinity become an empty field, so the row keeps its width.
    return std::isfinite(v) ? formatFixed(v, decimals) : QString();
}

// Applies `text` only when the frame has arrived; until then the field is empty, which keeps "not
// received" apart from a real zero.
template<typename T, typename Text>
QString ofFrame(const std::optional<T> &frame, Text text)
{
    return frame ? text(*frame) : QString();
}

// The order matters: the voltage is dereferenced only after both range checks have said no.
QString supplyText(const runinfo::Status &s)
{
    if (s.supplyBelowRange())
        return QStringLiteral("<8");
    if (s.supplyAboveRange())
        return QStringLiteral(">30");
    return formatFixed(*s.supplyVolts(), 1);
}

// One column of the run file. Headers, values and the empty row all walk the same table, so a new
// entry extends them together and they cannot drift apart. The value is a plain function pointer,
// so its lambda can capture nothing and must get everything from the model.
struct RunColumn {
    const char *chinese;
    const char *english;
    QString (*value)(const RunInfoModel &m);
};

// clang-format off
const RunColumn runColumns[] = {
    // Chinese header, English header, value
    {"预计电量 (%)", "SOC (%)", [](const RunInfoModel &m) {
         return ofFrame(m.chargeState(), [](const auto &s) { return fixed(s.stateOfCharge, 1); }); }},
    {"电流 (A)", "Current (A)", [](const RunInfoModel &m) {
         return ofFrame(m.packMeasurements(), [](const auto &p) { return fixed(p.current, 3); }); }},
    {"总电压 (V)", "Voltage (V)", [](const RunInfoModel &m) {
         return ofFrame(m.packMeasurements(), [](const auto &p) { return fixed(p.voltage, 1); }); }},
    {"功率 (kW)", "Power (kW)", [](const RunInfoModel &m) {
         // Divided by 1000 for the kW column: 12345 is written as 12.345.
         return ofFrame(m.packMeasurements(), [](const auto &p) { return fixed(p.power() / 1000.0, 3); }); }},
    {"最高单体电压 (V)", "Max cell voltage (V)", [](const RunInfoModel &m) {
         return ofFrame(m.chargeState(), [](const auto &s) { return fixed(s.maxCellVoltage, 3); }); }},
    {"最低单体电压 (V)", "Min cell voltage (V)", [](const RunInfoModel &m) {
         return ofFrame(m.chargeState(), [](const auto &s) { return fixed(s.minCellVoltage, 3); }); }},
    {"最高单体温度 (°C)", "Max cell temperature (°C)", [](const RunInfoModel &m) {
         return ofFrame(m.chargeState(), [](const auto &s) { return QString::number(s.maxCellTemperature); }); }},
    {"最低单体温度 (°C)", "Min cell temperature (°C)", [](const RunInfoModel &m) {
         return ofFrame(m.chargeState(), [](const auto &s) { return QString::number(s.minCellTemperature); }); }},
    {"主接触器", "Main contactor", [](const RunInfoModel &m) {
         return ofFrame(m.chargeState(), [](const auto &s) {
             return s.mainContactorClosed ? QStringLiteral("ON") : QStringLiteral("OFF"); }); }},
    {"充电接受能力 (A)", "Charge current limit (A)", [](const RunInfoModel &m) {
         return ofFrame(m.chargeAcceptance(), [](const auto &a) { return fixed(a.currentLimit, 3); }); }},
    {"充电电压 (V)", "Charge voltage (V)", [](const RunInfoModel &m) {
         return ofFrame(m.chargeAcceptance(), [](const auto &a) { return fixed(a.voltage, 1); }); }},
    {"放电接受能力 (A)", "Discharge current limit (A)", [](const RunInfoModel &m) {
         return ofFrame(m.dischargeAcceptance(), [](const auto &a) { return fixed(a.currentLimit, 3); }); }},
    {"放电电压 (V)", "Discharge voltage (V)", [](const RunInfoModel &m) {
         return ofFrame(m.dischargeAcceptance(), [](const auto &a) { return fixed(a.voltage, 1); }); }},
    {"管理器主机温度 (°C)", "BMC temperature (°C)", [](const RunInfoModel &m) {
         return ofFrame(m.status(), [](const auto &s) { return QString::number(s.bmcTemperature); }); }},
    {"最高BIC电路板温度 (°C)", "Max BIC board temperature (°C)", [](const RunInfoModel &m) {
         return ofFrame(m.status(), [](const auto &s) { return QString::number(s.maxBoardTemperature); }); }},
    {"最低BIC电路板温度 (°C)", "Min BIC board temperature (°C)", [](const RunInfoModel &m) {
         return ofFrame(m.status(), [](const auto &s) { return QString::number(s.minBoardTemperature); }); }},
    {"12V供电电源 (V)", "12 V supply (V)", [](const RunInfoModel &m) {
         return ofFrame(m.status(), [](const auto &s) { return supplyText(s); }); }},
    {"预计", "Estimate", [](const RunInfoModel &m) {
         return ofFrame(m.status(), [](const auto &s) {
             // Without a valid estimate both this column and the minutes are empty. The words stay
             // English whatever the header language.
             if (!s.estimate.valid)
                 return QString();
             return s.estimate.charging ? QStringLiteral("charge") : QStringLiteral("discharge"); }); }},
    {"预计时间 (分钟)", "Estimated time (min)", [](const RunInfoModel &m) {
         return ofFrame(m.status(), [](const auto &s) {
             return s.estimate.valid ? QString::number(s.estimate.minutes) : QString(); }); }},
    // Eight binary digits, most significant first: the lamps from right to left.
    {"故障位 (Other Set Contact INSUL PCC Cell-T Cell-V BIC)", "Fault bits (Other Set Contact INSUL PCC Cell-T Cell-V BIC)",
     [](const RunInfoModel &m) {
         return ofFrame(m.status(), [](const auto &s) { return runinfo::bitsText(s.faults); }); }},
    {"预警位 (Other Set Contact INSUL PCC Cell-T Cell-V BIC)", "Warning bits (Other Set Contact INSUL PCC Cell-T Cell-V BIC)",
     [](const RunInfoModel &m) {
         return ofFrame(m.status(), [](const auto &s) { return runinfo::bitsText(s.warnings); }); }},
};
// clang-format on

QStringList timeHeaders(Language language)
{
    // These two must match the two fields of timeFields(), which start each row in both files.
    return {inLanguage(language, "时间", "Time"), inLanguage(language, "开始后秒数 (s)", "Seconds since start (s)")};
}

} // namespace

RunLog::RunLog(const RunInfoModel &runInfo, const CellDetailModel &cells, QObject *parent)
    : QObject(parent), m_runInfo(runInfo), m_cells(cells)
{
}

QString RunLog::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/bms-tool/logs");
}

// Only finds a name that is free now and creates nothing. When the plain stem is taken the suffix
// counts from 2: stem.csv, stem-2.csv, stem-3.csv.
QString RunLog::freshFileName(const QString &folder, const QDateTime &at, const QString &bmcNumber)
{
    const QString stem = at.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('-') + bmcNumber;
    const QDir dir(folder);
    QString name = stem + QStringLiteral(".csv");
    for (int n = 2; dir.exists(name); ++n)
        name = stem + QStringLiteral("-%1.csv").arg(n);
    return dir.filePath(name);
}

QStringList RunLog::runHeaders(Language language)
{
    QStringList headers = timeHeaders(language);
    for (const RunColumn &column : runColumns)
        headers << inLanguage(language, column.chinese, column.english);
    return headers;
}

QStringList RunLog::runValues(const RunInfoModel &model)
{
    QStringList values;
    for (const RunColumn &column : runColumns)
        values << column.value(model);
    return values;
}

QStringList RunLog::cellHeaders(Language language)
{
    QStringList headers = timeHeaders(language);
    headers << QStringLiteral("BIC") << inLanguage(language, "单体数", "Cells")
            << inLanguage(language, "传感器数", "Sensors")
            << inLanguage(language, "电路板温度 (°C)", "Board temperature (°C)");
    for (int cell = 1; cell <= cellsPerBic; ++cell)
        headers << inLanguage(language, "单体%1 (V)", "Cell %1 (V)").arg(cell);
    headers << inLanguage(language, "均衡单体", "Balancing cells");
    for (int sensor = 1; sensor <= sensorsPerBic; ++sensor)
        headers << inLanguage(language, "温度%1 (°C)", "Sensor %1 (°C)").arg(sensor);
    return headers;
}

// Gives the same number of fields whatever the BIC reports, in the order of cellHeaders() after
// its time columns. A missing BIC number or board temperature leaves its field empty instead of
// shifting the rest.
QStringList RunLog::cellValues(const BicDetail &d)
{
    QStringList values;
    values << (d.bic ? QString::number(*d.bic) : QString()) << QString::number(d.cellCount)
           << QString::number(d.sensorCount) << (d.boardTemperature ? QString::number(*d.boardTemperature) : QString());
    // Cells and sensors beyond the BIC's counts carry nothing.
    QStringList balancing;
    for (int cell = 1; cell <= cellsPerBic; ++cell) {
        const bool present = cell <= d.cellCount;
        // Cells count from 1 and the array from 0. 3300 mV is written as 3.300.
        values << (present ? formatFixed(d.cellMillivolts[std::size_t(cell - 1)] / 1000.0, 3) : QString());
        if (present && d.isBalancing(cell))
            balancing << QString::number(cell);
    }
    // Joined by spaces, so that cells 3 and 7 make the single field "3 7" and need no quoting for
    // a comma.
    values << balancing.join(QLatin1Char(' '));
    for (int sensor = 1; sensor <= sensorsPerBic; ++sensor)
        values
            << (sensor <= d.sensorCount ? QString::number(d.sensorTemperatures[std::size_t(sensor - 1)]) : QString());
    return values;
}

QString RunLog::cellPath() const
{
    // "run.csv" and "run.CSV" both lead to "run-cells.csv"; a path with another ending keeps it,
    // so "run.txt" gives "run.txt-cells.csv".
    const QString run = m_runFile.path();
    return run.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? run.chopped(4) + QStringLiteral("-cells.csv")
                                                                     : run + QStringLiteral("-cells.csv");
}

bool RunLog::start(const QString &path, Language headers, QString *error)
{
    // Ends a log still running before the run path changes, so a pending cell round goes into the
    // old cell file and not the new one.
    stop();
    m_headers = headers;
    if (!m_runFile.create(path, error))
        return false;
    if (!m_runFile.writeRow(runHeaders(m_headers), error)) {
        m_runFile.close();
        return false;
    }
    // The zero of the seconds column, taken only once the header row is written.
    m_startedAt = m_clock();
    m_cellRoundPending = false;
    m_rows = 0;
    m_cellRows = 0;
    return true;
}

void RunLog::stop()
{
    // An unfinished round is still written, but only into a cell file that is already open:
    // stopping never creates one.
    if (m_cellRoundPending && m_cellFile.isOpen())
        writeCellRound();
    m_runFile.close();
    m_cellFile.close();
    m_cellRoundPending = false;
}

QStringList RunLog::timeFields(const QDateTime &start, const QDateTime &now)
{
    // 1500 ms after the start is written as "1.500".
    return {now.toString(Qt::ISODateWithMs), formatFixed(double(start.msecsTo(now)) / 1000.0, 3)};
}

QStringList RunLog::silentRunValues()
{
    // One empty field per run column, so a row without values still lines up with the headers.
    return QStringList(qsizetype(std::size(runColumns)), QString());
}

QStringList RunLog::timeFields()
{
    return timeFields(m_startedAt, m_clock());
}

void RunLog::takeRunInfoSet()
{
    if (!isLogging())
        return;
    QString error;
    if (!m_runFile.writeRow(timeFields() + runValues(m_runInfo), &error)) {
        fail(error);
        return;
    }
    // Counted before the signal, so the first row reports 1. The header row is not counted.
    Q_EMIT rowWritten(++m_rows);
}

void RunLog::takeCellSummary()
{
    if (!isLogging())
        return;
    // The previous round never reached group 6. Its row is written now with what the model holds
    // at this call.
    if (m_cellRoundPending)
        writeCellRound();
    m_cellRoundPending = true;
}

void RunLog::takeCellGroup(int group)
{
    // Groups without a summary before them are ignored, so a log started in the middle of a round
    // waits for the next summary.
    if (!isLogging() || !m_cellRoundPending)
        return;
    // Writing ends the round, so a repeated group 6 adds no second row.
    if (group == 6)
        writeCellRound();
}

void RunLog::writeCellRound()
{
    m_cellRoundPending = false;
    QString error;
    // The cell file is created with the first row it has to hold, so a run without cell rounds
    // leaves none behind. The header is tried only if the file could be created, and uses the
    // language given at the start.
    if (!m_cellFile.isOpen()) {
        if (!m_cellFile.create(cellPath(), &error) || !m_cellFile.writeRow(cellHeaders(m_headers), &error)) {
            fail(error);
            return;
        }
    }
    // The time is that of the writing, not of the summary that opened the round.
    if (!m_cellFile.writeRow(timeFields() + cellValues(m_cells.detail()), &error)) {
        fail(error);
        return;
    }
    ++m_cellRows;
}

void RunLog::fail(const QString &reason)
{
    m_cellRoundPending = false;
    m_runFile.close();
    m_cellFile.close();
    // Signalled last, so that a listener finds both files closed.
    Q_EMIT failed(reason);
}

} // namespace bms
