#include "monitor/runinfo.h"

#include "app/tool.h"

namespace runtext {

double floatFromHex(const QByteArray &) { return 0; }
QString signedByteText(const QByteArray &) { return {}; }
QString formatFixed(double, int) { return {}; }
QString currentText(double) { return {}; }
QString powerText(double) { return {}; }

} // namespace runtext

void RunInfo::decodeChargeAcceptance(const ReplyWords &) {}
void RunInfo::decodeDischargeAcceptance(const ReplyWords &) {}
void RunInfo::decodePackMeasurements(const ReplyWords &) {}
void RunInfo::decodeChargeStateAndCells(const ReplyWords &) {}
void RunInfo::decodeStatusAndTemperatures(const ReplyWords &) {}
void RunInfo::decodeFirmwareVersion(const ReplyWords &) {}
void RunInfo::decodeExtremePositions(const ReplyWords &) {}
void RunInfo::decodeExtremeBoards(const ReplyWords &) {}

void RunInfo::resetRunInfoDisplay()
{
    static const char *const starred[] = {
        "电量标签", "电流标签", "功率标签", "总电压标签", "最高单体电压标签", "最低单体电压标签",
        "最高单体温度标签", "最低单体温度标签", "充电控制标签", "放电控制标签", "管理器主机温度标签",
        "最高BIC温度显示标签", "监视界面的安装BIC数量显示标签", "低压供电12V值显示标签",
        "最低BIC温度显示标签", "剩余电量显示标签",
    };
    Controls &c = m_tool.controls();
    for (const char *name : starred)
        c.setCaption(QString::fromUtf8(name), QStringLiteral("*"));
    c.setProgress(QStringLiteral("电量进度条"), 0);
    c.setText(QStringLiteral("新密码编辑框"), QString());
    c.setText(QStringLiteral("重复输入密码编辑框"), QString());
    c.setCaption(QStringLiteral("计划读取的BIC编号标签"), QStringLiteral("*"));
}

void decodeChargeAcceptance(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeChargeAcceptance(reply); }
void decodeDischargeAcceptance(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeDischargeAcceptance(reply); }
void decodePackMeasurements(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodePackMeasurements(reply); }
void decodeChargeStateAndCells(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeChargeStateAndCells(reply); }
void decodeStatusAndTemperatures(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeStatusAndTemperatures(reply); }
void decodeFirmwareVersion(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeFirmwareVersion(reply); }
void decodeExtremePositions(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeExtremePositions(reply); }
void decodeExtremeBoards(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeExtremeBoards(reply); }
