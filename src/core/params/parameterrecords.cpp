#include "core/params/parameterrecords.h"

#include "core/monitor/runtext.h"
#include "core/params/inputchecks.h"
#include "core/protocol/gatewaylines.h"

#include <cmath>
#include <cstring>

namespace bms {

namespace params {

namespace {

using T = ValueType;

constexpr char noYes[] = "NO|YES";

// clang-format off
constexpr ParameterRecord records[] = {
    // id, page, code, name label, Chinese, English, unit, type, Read button, Save button, display label, items, scope
    // Page "单体电压"
    {"cell.maxLimitVoltage", "单体电压页", "V1", "最高极限电压标记标签", "最高极限电压", "Maximum Limit Cell Voltage", "mV", T::Integer,
     "读最高极限电压按钮", "保存最高极限电压按钮", "最高极限电压显示标签"},
    {"cell.minLimitVoltage", "单体电压页", "V2", "最低极限电压标记标签", "最低极限电压", "Minimum Limit Cell Voltage", "mV", T::Integer,
     "读最低极限电压按钮", "保存最低极限电压按钮", "最低极限电压显示标签"},
    {"cell.chargeEndVoltage", "单体电压页", "V3", "充电终止电压标记标签", "充电终止电压", "Stop charging voltage", "mV", T::Integer,
     "读充电终止电压按钮", "保存充电终止电压按钮", "充电终止电压显示标签"},
    {"cell.chargeResumeVoltage", "单体电压页", "V4", "恢复充电电压标记标签", "恢复充电电压", "Restore charging voltage", "mV", T::Integer,
     "读恢复充电电压按钮", "保存恢复充电电压按钮", "恢复充电电压显示标签"},
    {"cell.chargeDeratingVoltage", "单体电压页", "V5", "降电流充电电压标记标签", "降电流充电电压", "Charge derating voltage", "mV", T::Integer,
     "读降电流充电电压按钮", "保存降电流充电电压按钮", "降电流充电电压显示标签"},
    {"cell.dischargeDeratingVoltage", "单体电压页", "V6", "降电流放电电压标记标签", "降电流放电电压", "Discharge derating voltage", "mV", T::Integer,
     "读降电流放电电压按钮", "保存降电流放电电压按钮", "降电流放电电压显示标签"},
    {"cell.dischargeResumeVoltage", "单体电压页", "V7", "恢复放电电压标记标签", "恢复放电电压", "Restore discharge voltage", "mV", T::Integer,
     "读恢复放电电压按钮", "保存恢复放电电压按钮", "恢复放电电压显示标签"},
    {"cell.dischargeEndVoltage", "单体电压页", "V8", "放电终止电压标记标签", "放电终止电压", "Stop discharge voltage", "mV", T::Integer,
     "读放电终止电压按钮", "保存放电终止电压按钮", "放电终止电压显示标签"},
    {"cell.balanceStartDifference", "单体电压页", "V9", "均衡开启压差标记标签", "均衡开启压差", "Balance ON voltage diff", "mV", T::Integer,
     "读均衡开启压差按钮", "保存均衡开启压差按钮", "均衡开启压差显示标签"},
    {"cell.balanceStartVoltage", "单体电压页", "V10", "开始均衡电压标记标签", "开始均衡电压", "Start Balance voltage", "mV", T::Integer,
     "读开始均衡电压按钮", "保存开始均衡电压按钮", "开始均衡电压显示标签"},

    // Page "温度"
    {"temperature.limitHigh", "温度页", "C1", "极限高温保护标记标签", "极限高温保护", "Limit high temperature protection", "°C", T::Integer,
     "读极限高温保护按钮", "保存极限高温保护按钮", "极限高温保护显示标签"},
    {"temperature.limitLow", "温度页", "C2", "极限低温保护标记标签", "极限低温保护", "Limit low temperature protection", "°C", T::Integer,
     "读极限低温保护按钮", "保存极限低温保护按钮", "极限低温保护显示标签"},
    {"temperature.chargeHigh", "温度页", "C3", "充电高温保护标记标签", "充电高温保护", "Charge high temperature protection", "°C", T::Integer,
     "读充电高温保护按钮", "保存充电高温保护按钮", "充电高温保护显示标签"},
    {"temperature.chargeDeratingHigh", "温度页", "C4", "降电流充电高温值标记标签", "降电流充电高温值", "Charge derating high temperature", "°C", T::Integer,
     "读降电流充电高温值按钮", "保存降电流充电高温值按钮", "降电流充电高温值显示标签"},
    {"temperature.chargeDeratingLow", "温度页", "C5", "降电流充电低温值标记标签", "降电流充电低温值", "Charge derating low temperature", "°C", T::Integer,
     "读降电流充电低温值按钮", "保存降电流充电低温值按钮", "降电流充电低温值显示标签"},
    {"temperature.chargeLow", "温度页", "C6", "充电低温保护标记标签", "充电低温保护", "Charge low temperature protection", "°C", T::Integer,
     "读充电低温保护按钮", "保存充电低温保护按钮", "充电低温保护显示标签"},
    {"temperature.dischargeHigh", "温度页", "C7", "放电高温保护标记标签", "放电高温保护", "Discharge high temperature protection", "°C", T::Integer,
     "读放电高温保护按钮", "保存放电高温保护按钮", "放电高温保护显示标签"},
    {"temperature.dischargeDeratingHigh", "温度页", "C8", "降电流放电高温值标记标签", "降电流放电高温值", "Discharge derating high temperature", "°C", T::Integer,
     "读降电流放电高温值按钮", "保存降电流放电高温值按钮", "降电流放电高温值显示标签"},
    {"temperature.dischargeDeratingLow", "温度页", "C9", "降电流放电低温值标记标签", "降电流放电低温值", "Discharge derating low temperature", "°C", T::Integer,
     "读降电流放电低温值按钮", "保存降电流放电低温值按钮", "降电流放电低温值显示标签"},
    {"temperature.dischargeLow", "温度页", "C10", "放电低温保护标记标签", "放电低温保护", "Discharge low temperature protection", "°C", T::Integer,
     "读放电低温保护按钮", "保存放电低温保护按钮", "放电低温保护显示标签"},
    {"temperature.recoveryHysteresis", "温度页", "C11", "温度恢复回差标记标签", "温度恢复回差", "Temp recovery return difference", "°C", T::Integer,
     "读温度恢复回差按钮", "保存温度恢复回差按钮", "温度恢复回差显示标签"},
    {"temperature.balanceDifference", "温度页", "C12", "允许均衡温差标记标签", "允许均衡温差", "Allowable balance temp-diff", "°C", T::Integer,
     "读允许均衡温差按钮", "保存允许均衡温差按钮", "允许均衡温差显示标签"},

    // Page "BIC"
    {"bic.installedCount", "BIC页", "S1", "安装BIC数量标记标签", "安装BIC数量", "Number of installed BICs", "", T::Integer,
     "读安装BIC数量按钮", "保存安装BIC数量按钮", "参数标定界面安装BIC数量显示标签"},
    {"bic.thermistorType", "BIC页", "S5", "热敏电阻类型标记标签", "热敏电阻类型", "Thermistor type", "", T::Integer,
     "读热敏电阻类型按钮", "保存热敏电阻类型按钮", "热敏电阻类型显示标签"},
    {"board.address", "BIC页", "Q1", "BIC地址标记标签", "BIC地址", "BIC address", "", T::Integer,
     "读取BIC地址按钮", "保存BIC地址按钮", "BIC地址显示标签", "", Scope::Board},
    {"board.cellCount", "BIC页", "Q2", "安装单体数量标记标签", "安装单体数量", "Number of installed cells", "", T::Integer,
     "读BIC单体数量按钮", "保存BIC单体数量按钮", "BIC安装单体数量显示标签", "", Scope::Board},
    {"board.sensorCount", "BIC页", "Q3", "温度传感器数量标记标签", "温度传感器数量", "Number of installed Temp sensors", "", T::Integer,
     "读BIC温感数量按钮", "保存BIC温感数量按钮", "BIC温度传感器数量显示标签", "", Scope::Board},

    // Page "整组设置"
    {"pack.ratedCapacity", "整组设置页", "", "额定容量标记标签", "电池组容量", "Battery capacity", "Ah", T::Decimal,
     "读取额定容量按钮", "保存额定容量按钮", "额定容量Ah显示标签"},
    {"pack.ratedVoltage", "整组设置页", "", "额定总电压标记标签", "额定总电压", "Rated total voltage", "V", T::Decimal,
     "读取额定总电压按钮", "保存额定总电压按钮", "额定总电压显示标签"},
    {"pack.maxChargeVoltage", "整组设置页", "", "最高充电总电压标记标签", "最高充电总电压", "Max charging voltage", "V", T::Decimal,
     "读取最高充电总电压按钮", "保存最高充电总电压按钮", "最高充电总电压显示标签"},
    {"pack.maxChargeCurrent", "整组设置页", "", "最大充电电流标记标签", "最大充电电流", "Max charging current", "A", T::Decimal,
     "读取最大充电电流按钮", "保存最大充电电流按钮", "最大充电电流显示标签"},
    {"pack.minChargeCurrent", "整组设置页", "", "最小充电电流标记标签", "最小充电电流", "Min charging current", "A", T::Decimal,
     "读取最小充电电流按钮", "保存最小充电电流按钮", "最小充电电流显示标签"},
    {"pack.minDischargeVoltage", "整组设置页", "", "最低放电总电压标记标签", "最低放电总电压", "Min discharge voltage", "V", T::Decimal,
     "读最低放电总电压按钮", "保存最低放电总电压按钮", "最低放电总电压显示标签"},
    {"pack.maxDischargeCurrent", "整组设置页", "", "最大放电电流标记标签", "最大放电电流", "Max discharge current", "A", T::Decimal,
     "读最大放电电流按钮", "保存最大放电电流按钮", "最大放电电流显示标签"},
    {"pack.minDischargeCurrent", "整组设置页", "", "最小放电电流标记标签", "最小放电电流", "Min discharge current", "A", T::Decimal,
     "读最小放电电流按钮", "保存最小放电电流按钮", "最小放电电流显示标签"},

    // Page "特性": the item text is what the save sends.
    {"battery.type", "特性页", "TY1", "电池类型标记标签", "电池类型", "Battery type", "", T::Choice,
     "读电池类型按钮", "保存电池类型按钮", "电池类型显示标签", "01|02|03|04|05|06|07|08|FF"},

    // Page "信号"
    {"signal.autoDischarge", "信号页", "F1", "自动开启放电标记标签", "自动开启放电", "Automatic start discharge", "", T::Choice,
     "读自动开启放电按钮", "保存自动开启放电按钮", "自动开启放电显示标签", noYes},
    {"signal.dischargeWakeUp", "信号页", "F2", "放电唤醒信号标记标签", "放电唤醒信号", "Wakeup signal for discharge", "", T::Choice,
     "读放电唤醒信号按钮", "保存放电唤醒信号按钮", "放电唤醒信号显示标签", "Turn ON/OFF|Only Turn ON"},
    {"signal.buzzer", "信号页", "F3", "是否打开蜂鸣器标记标签", "是否打开蜂鸣器", "Enable buzzer", "", T::Choice,
     "读是否打开蜂鸣器按钮", "保存是否打开蜂鸣器按钮", "是否打开蜂鸣器显示标签", noYes},
    {"module.precharge", "信号页", "F4", "是否安装PCC标记标签", "是否安装预充电控制模块", "Precharge control module installed", "", T::Choice,
     "读是否安装PCC按钮", "保存是否安装PCC按钮", "是否安装PCC显示标签", noYes},
    {"module.leakageDetection", "信号页", "F5", "是否安装漏电检测模块标记标签", "是否安装漏电检测模块", "Leakage detection module installed", "", T::Choice,
     "读是否安装漏电检测模块按钮", "保存是否安装漏电检测模块按钮", "是否安装漏电检测模块显示标签", noYes},
    {"module.weldDetection", "信号页", "F6", "是否安装烧结检测模块标记标签", "是否安装接触器烧结检测模块", "Contactor weld detection installed", "", T::Choice,
     "读是否安装烧结检测模块按钮", "保存是否安装烧结检测模块按钮", "是否安装烧结检测模块显示标签", noYes},

    // Page "GB/T直流充电", sub-page "基础设置"
    {"gbt.currentSource", "基础设置页", "", "测量电流值来源标记标签", "测量电流值来源", "Current measured by", "", T::Choice,
     "读测量电流值来源按钮", "保存测量电流值来源按钮", "测量电流值来源显示标签", "00-充电机测量值|01-独立的电流检测|02-BMC测量值",
     Scope::Pack, "00-Charger|01-Separate sensor|02-BMC"},
    {"gbt.maxReportedSoc", "基础设置页", "", "报告给充电机最高的SOC标记标签", "报告给充电机最高的SOC", "Max SOC reported to charger", "%", T::Integer,
     "读报告给充电机最高的SOC按钮", "保存报告给充电机最高的SOC按钮", "报告给充电机最高的SOC显示标签"},
    {"gbt.socketProtectionTemperature", "基础设置页", "", "充电插座温度保护值标记标签", "充电插座温度保护值", "Socket temp protection", "°C", T::Integer,
     "读充电插座温度保护值按钮", "保存充电插座温度保护值按钮", "充电插座温度保护值显示标签"},
    {"gbt.socketWarningTemperature", "基础设置页", "", "充电插座温度预警值标记标签", "充电插座温度预警值", "Socket temp warning", "°C", T::Integer,
     "读充电插座温度预警值按钮", "保存充电插座温度预警值按钮", "充电插座温度预警值显示标签"},
    {"gbt.socketSensorCount", "基础设置页", "", "充电插座温度传感器数量标记标签", "充电插座温度传感器数量", "Socket temp sensors", "", T::Choice,
     "读充电插座温度传感器数量按钮", "保存充电插座温度传感器数量按钮", "充电插座温度传感器数量显示标签", "不使用温感|1个温感|2个温感",
     Scope::Pack, "No sensor|1 sensor|2 sensors"},
};
// clang-format on

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const RequestRow *requestRowNamed(const char *button)
{
    for (const RequestRow &row : mainWindowRequests()) {
        if (std::strcmp(row.button, button) == 0)
            return &row;
    }
    return nullptr;
}

// The reply to a fixed request is the request ID plus 00010001.
QByteArray replyIdOf(const QByteArray &requestId)
{
    const quint32 id = gateway::parseHex(requestId) + 0x00010001u;
    return QByteArray::number(id, 16).toUpper().rightJustified(8, '0');
}

// The named digits of the reply, as far as the word goes.
QByteArray digitsOf(const ReplyWords &reply, replies::Digits d)
{
    const HexWord &word = d.word == 2 ? reply.word2 : reply.word1;
    return word.toByteArray().mid(d.first - 1, d.count);
}

// The shortest decimal text that reads back as the same single, so that the value
// saved again is the value read, bit for bit.
QString decimalText(float x)
{
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const QString text = QString::number(double(x), 'f', decimals);
        if (textToSingle(text) == x)
            return text;
    }
    return QString::number(double(x), 'f', 9);
}

bool passesTypeCheck(Check check, const QString &text)
{
    switch (check) {
    case Check::None:
        return true;
    case Check::SignedInteger:
        return isSignedIntegerText(text);
    case Check::UnsignedInteger:
        return isUnsignedIntegerText(text);
    case Check::PositiveInteger:
        return isPositiveIntegerText(text);
    case Check::Decimal:
    case Check::Number:
        return isDecimalText(text);
    case Check::Selection:
        return true;
    }
    return false;
}

QString typeName(Check check, bool chinese)
{
    switch (check) {
    case Check::SignedInteger:
        return chinese ? QStringLiteral("整数") : QStringLiteral("a whole number");
    case Check::UnsignedInteger:
        return chinese ? QStringLiteral("不小于0的整数") : QStringLiteral("a whole number of 0 or more");
    case Check::PositiveInteger:
        return chinese ? QStringLiteral("不小于1的整数") : QStringLiteral("a whole number of 1 or more");
    case Check::Decimal:
    case Check::Number:
        return chinese ? QStringLiteral("小数") : QStringLiteral("a decimal number");
    case Check::None:
    case Check::Selection:
        break;
    }
    return chinese ? QStringLiteral("数值") : QStringLiteral("a value");
}

QString rangeText(const Range &range, bool chinese)
{
    const auto number = [](double x) { return QString::number(x, 'g', 7); };
    const bool lowBound = std::isfinite(range.low);
    const bool highBound = std::isfinite(range.high);
    if (lowBound && highBound)
        return (chinese ? QStringLiteral("%1 至 %2") : QStringLiteral("%1 to %2"))
            .arg(number(range.low), number(range.high));
    if (lowBound && range.lowOpen)
        return (chinese ? QStringLiteral("大于 %1") : QStringLiteral("above %1")).arg(number(range.low));
    if (lowBound)
        return (chinese ? QStringLiteral("不小于 %1") : QStringLiteral("%1 or more")).arg(number(range.low));
    if (highBound)
        return (chinese ? QStringLiteral("不大于 %1") : QStringLiteral("%1 or less")).arg(number(range.high));
    return chinese ? QStringLiteral("数据字能容纳的值") : QStringLiteral("what its data word holds");
}

std::optional<SourceValue> sourceValueOf(const ParameterRecord &record, const QString &typed)
{
    SourceValue value;
    if (record.type == ValueType::Choice) {
        const int index = int(itemsOf(record).indexOf(typed));
        if (index < 0)
            return std::nullopt;
        value.inputs.append({typed, index});
    } else {
        value.inputs.append({typed, -1});
    }
    return value;
}

} // namespace

std::span<const ParameterRecord> parameterRecords()
{
    return records;
}

QList<const ParameterRecord *> packRecords()
{
    QList<const ParameterRecord *> list;
    for (const ParameterRecord &record : records) {
        if (record.scope == Scope::Pack)
            list.append(&record);
    }
    return list;
}

const ParameterRecord *recordById(QStringView id)
{
    for (const ParameterRecord &record : records) {
        if (id == QLatin1String(record.id))
            return &record;
    }
    return nullptr;
}

const RequestRow *readRowOf(const ParameterRecord &record)
{
    return requestRowNamed(record.readButton);
}

const RequestRow *saveRowOf(const ParameterRecord &record)
{
    return requestRowNamed(record.saveButton);
}

QStringList itemsOf(const ParameterRecord &record)
{
    return name(record.items).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QStringList englishItemsOf(const ParameterRecord &record)
{
    return *record.englishItems ? name(record.englishItems).split(QLatin1Char('|'), Qt::SkipEmptyParts)
                                : itemsOf(record);
}

QString itemCodeOf(const ParameterRecord &record, const QString &typed)
{
    const int index = int(itemsOf(record).indexOf(typed));
    if (index < 0)
        return {};
    const RequestRow *save = saveRowOf(record);
    if (save && (save->word1.value == Encoding::ItemText || save->word2.value == Encoding::ItemText))
        return typed;
    return QString::number(index, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

std::optional<QString> itemOf(const ParameterRecord &record, const QString &codeOrText)
{
    const QStringList items = itemsOf(record);
    for (const QString &item : items) {
        if (itemCodeOf(record, item) == codeOrText)
            return item;
    }
    if (items.contains(codeOrText))
        return codeOrText;
    const int english = int(englishItemsOf(record).indexOf(codeOrText));
    if (english >= 0 && english < items.size())
        return items[english];
    return std::nullopt;
}

QString captionOf(const ParameterRecord &record, bool chinese)
{
    return name(chinese ? record.chinese : record.english);
}

std::optional<ReadAnswer> readAnswerOf(const ParameterRecord &record)
{
    const RequestRow *read = readRowOf(record);
    if (!read || read->action != Action::Read || read->address != Address::Fixed)
        return std::nullopt;
    const QByteArray replyId = replyIdOf(read->requestId);
    const QByteArray selector = QByteArray(read->word1.lead).left(2);
    for (const replies::ReplyFamily &family : replies::replyFamilies()) {
        if (replyId != family.readReply)
            continue;
        for (const replies::FamilyMember &member : family.members) {
            if (selector == member.selector && std::strcmp(member.label, record.label) == 0)
                return ReadAnswer{replyId, selector, &member.reading};
        }
        return std::nullopt;
    }
    for (const replies::ReplyRow &row : replies::replyRows()) {
        if (replyId == row.id && std::strcmp(row.label, record.label) == 0)
            return ReadAnswer{replyId, {}, &row.reading};
    }
    return std::nullopt;
}

std::optional<CanRequest> readRequestOf(const ParameterRecord &record)
{
    const RequestRow *read = readRowOf(record);
    if (!read)
        return std::nullopt;
    return buildRequest(*read, SourceValue{}, read->address == Address::Fixed ? QByteArrayView() : "00");
}

bool answersRead(const ParameterRecord &record, const ReplyWords &reply)
{
    const std::optional<ReadAnswer> answer = readAnswerOf(record);
    if (!answer || reply.replyId.view() != answer->replyId)
        return false;
    return answer->selector.isEmpty() || digitsOf(reply, replies::w1(1, 2)) == answer->selector;
}

std::optional<QString> typedValueOf(const ParameterRecord &record, const ReplyWords &reply)
{
    const std::optional<ReadAnswer> answer = readAnswerOf(record);
    if (!answer || !answersRead(record, reply))
        return std::nullopt;
    const replies::Reading &reading = *answer->reading;
    const QByteArray digits = digitsOf(reply, reading.value.digits);
    // The number the reply carries; a choice's is its item's index, read from the
    // tested digits when the reply shows a text for it.
    qint64 number = 0;
    switch (reading.value.kind) {
    case replies::ValueKind::Hex:
        number = gateway::parseHex(digits);
        break;
    case replies::ValueKind::Signed:
        number = runtext::signedByteText(digits).toLongLong();
        break;
    case replies::ValueKind::Single:
        return decimalText(float(runtext::floatFromHex(digits)));
    case replies::ValueKind::Raw: {
        const QString text = QString::fromLatin1(digits);
        if (record.type == ValueType::Choice && !itemsOf(record).contains(text))
            return std::nullopt;
        return text;
    }
    case replies::ValueKind::None:
        number = gateway::parseHex(digitsOf(reply, reading.tested));
        break;
    case replies::ValueKind::Energy:
    case replies::ValueKind::SocketTemperatures:
        return std::nullopt;
    }
    if (record.type != ValueType::Choice)
        return QString::number(number);
    const QStringList items = itemsOf(record);
    if (number < 0 || number >= items.size())
        return std::nullopt;
    return items[number];
}

QString refusalOf(const ParameterRecord &record, const QString &typed, bool chinese)
{
    const RequestRow *save = saveRowOf(record);
    if (!save)
        return chinese ? QStringLiteral("该参数不能保存") : QStringLiteral("the parameter cannot be saved");
    const std::optional<SourceValue> value = sourceValueOf(record, typed);
    const QString items = itemsOf(record).join(chinese ? QStringLiteral("、") : QStringLiteral(", "));
    if (!value)
        return (chinese ? QStringLiteral("“%1”不是 %2 之一") : QStringLiteral("\"%1\" is not one of %2"))
            .arg(typed, items);
    if (!passesTypeCheck(save->check, typed))
        return (chinese ? QStringLiteral("“%1”不是%2") : QStringLiteral("\"%1\" is not %2"))
            .arg(typed, typeName(save->check, chinese));
    if (!passesCheck(*save, *value) || !buildRequest(*save, *value))
        return (chinese ? QStringLiteral("%1 超出范围（%2）") : QStringLiteral("%1 is outside its range (%2)"))
            .arg(typed, rangeText(save->range, chinese));
    return {};
}

std::optional<CanRequest> saveRequestOf(const ParameterRecord &record, const QString &typed)
{
    const RequestRow *save = saveRowOf(record);
    const std::optional<SourceValue> value = sourceValueOf(record, typed);
    if (!save || !value || !passesCheck(*save, *value))
        return std::nullopt;
    return buildRequest(*save, *value, save->address == Address::Fixed ? QByteArrayView() : "00");
}

bool sameValue(const ParameterRecord &record, const QString &a, const QString &b)
{
    const std::optional<CanRequest> first = saveRequestOf(record, a);
    const std::optional<CanRequest> second = saveRequestOf(record, b);
    if (!first || !second)
        return a == b;
    return first->requestId == second->requestId && first->word1 == second->word1 && first->word2 == second->word2;
}

} // namespace params

} // namespace bms
