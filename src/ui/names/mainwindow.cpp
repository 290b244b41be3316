#include "ui/names/mainwindow.h"

#include "core/params/parametertable.h"

// The texts of the names mainwindow.h declares, in its order and groups.
namespace bms::names::mainwindow {

// The window itself; its caption is the title.
const QString window = QStringLiteral("主窗口");

// Connection column: language.
const QString chineseRadio = QStringLiteral("简体中文单选框");
const QString englishRadio = QStringLiteral("英文单选框");
const QString updateNoticeLabel = QStringLiteral("新版提示");

// Connection column: link settings.
const QString serialRadio = QStringLiteral("串口通信单选框");
const QString serialLamp = QStringLiteral("串口状态显示");
const QString serialPortCombo = QStringLiteral("串口号选择框");
const QString networkRadio = QStringLiteral("网络通信单选框");
const QString networkLamp = QStringLiteral("网络状态显示");
const QString networkModeCombo = QStringLiteral("网络模式选择框");
const QString serverAddressEdit = QStringLiteral("服务器地址编辑框");
const QString serverPortEdit = QStringLiteral("服务器端口编辑框");
const QString bmcNumberEdit = QStringLiteral("BMC编号编辑框");
const QString passwordEdit = QStringLiteral("远程密码编辑框");
const QString serialPortsButton = QStringLiteral("串口列表按钮");

// Connection column: start/stop, debug window and the traffic counters.
const QString errorLampLabel = QStringLiteral("错误指示灯标签");
const QString startStopButton = QStringLiteral("通信按钮");
const QString debugButton = QStringLiteral("Debug按钮");
const QString txLabel = QStringLiteral("TX标签");
const QString txCountLabel = QStringLiteral("发送计数标签");
const QString zeroTxCountButton = QStringLiteral("清零发送计数按钮");
const QString rxLabel = QStringLiteral("RX标签");
const QString rxCountLabel = QStringLiteral("接收计数标签");
const QString zeroRxCountButton = QStringLiteral("清零接收计数按钮");

// Timers.
const QString statusTimer = QStringLiteral("系统状态刷新定时器");
const QString pollTimer = QStringLiteral("通信控制定时器");
const QString flashTimer = QStringLiteral("警告标签闪烁控制定时器");
const QString updateTimer = QStringLiteral("升级查询控制定时器");

// Components that are not controls: the update check's HTTP client and the error
// message box, both children of the main window.
const QString updateClient = QStringLiteral("升级查询客户端");
const QString errorMessageBox = QStringLiteral("错误信息框");
// The question before an empty new remote-access password is sent.
const QString emptyPasswordQuestion = QStringLiteral("空密码确认框");

// The main tab control; page 0 is "运行监视".
const QString mainTabs = QStringLiteral("总选择夹");

// The layout's scale, below the tab control while the about page is shown.
const QString scaleLabel = QStringLiteral("界面缩放标签");
const QString scaleCombo = QStringLiteral("界面缩放选择框");
const QString scaleNoteLabel = QStringLiteral("界面缩放说明标签");

// The tool's own windows and notices, in free space (layout/toolstrip.cpp), and
// reconnecting in the connection column.
const QString parameterFileButton = QStringLiteral("参数文件按钮");
const QString chartsButton = QStringLiteral("图表按钮");
const QString logDataButton = QStringLiteral("记录数据按钮");
const QString recordButton = QStringLiteral("录制按钮");
// Below the tab control at the right, on every page but the about page (where the
// scale choice stands).
const QString reportButton = QStringLiteral("调试报告按钮");
// Left of it, giving way likewise: the publish window's button and its state line.
const QString publishButton = QStringLiteral("发布按钮");
const QString publishStatusLabel = QStringLiteral("发布状态标签");
const QString loggingStatusLabel = QStringLiteral("数据记录状态标签");
const QString noReplyLabel = QStringLiteral("无应答提示标签");
const QString recordingStatusLabel = QStringLiteral("录制状态标签");
const QString reconnectCheck = QStringLiteral("自动重连选择框");
const QString linkNoteLabel = QStringLiteral("链路状态说明标签");

// Run monitor, run information page: the value column.
const QString stateOfChargeLabel = QStringLiteral("电量标签");
const QString powerLabel = QStringLiteral("功率标签");
const QString currentLabel = QStringLiteral("电流标签");
const QString voltageLabel = QStringLiteral("总电压标签");
const QString maxCellVoltageLabel = QStringLiteral("最高单体电压标签");
const QString minCellVoltageLabel = QStringLiteral("最低单体电压标签");
const QString maxCellTemperatureLabel = QStringLiteral("最高单体温度标签");
const QString minCellTemperatureLabel = QStringLiteral("最低单体温度标签");
const QString chargeLimitLabel = QStringLiteral("充电控制标签");
const QString chargePowerLabel = QStringLiteral("最大充电功率标签");
const QString dischargeLimitLabel = QStringLiteral("放电控制标签");
const QString dischargePowerLabel = QStringLiteral("最大放电功率标签");
const QString bmcTemperatureLabel = QStringLiteral("管理器主机温度标签");
const QString maxBoardTemperatureLabel = QStringLiteral("最高BIC温度显示标签");
const QString minBoardTemperatureLabel = QStringLiteral("最低BIC温度显示标签");
const QString timeEstimateLabel = QStringLiteral("充放电预计时间标签");

// Run monitor, run information page: beside the values.
const QString runInfoLamp = QStringLiteral("运行信息指示灯");
const QString stateOfChargeBar = QStringLiteral("电量进度条");
const QString mainContactorLabel = QStringLiteral("分压继电器指示灯");
const QString supplyVoltageLabel = QStringLiteral("低压供电12V值显示标签");

// Run monitor, additional information page.
const QString maxCellVoltagePlaceLabel = QStringLiteral("最高单体电压位置显示标签");
const QString minCellVoltagePlaceLabel = QStringLiteral("最低单体电压位置显示标签");
const QString maxTemperaturePlaceLabel = QStringLiteral("最高温度点位置显示标签");
const QString minTemperaturePlaceLabel = QStringLiteral("最低温度点位置显示标签");
const QString hottestBoardLabel = QStringLiteral("最高温度的BIC电路板显示标签");
const QString coldestBoardLabel = QStringLiteral("最低温度的BIC电路板显示标签");
const QString firmwareVersionLabel = QStringLiteral("BMC主机版本显示");
const QString remainingEnergyLabel = QStringLiteral("剩余电量显示标签");

// Run monitor, remote password page.
const QString newPasswordEdit = QStringLiteral("新密码编辑框");
const QString repeatedPasswordEdit = QStringLiteral("重复输入密码编辑框");
const QString passwordStatusLabel = QStringLiteral("修改密码状态标签");
const QString changePasswordButton = QStringLiteral("修改密码按钮");
const QString defaultPasswordHintLabel = QStringLiteral("恢复默认密码提示标签");

// Run monitor, cell panel. The patterns take the cell or sensor number with arg(),
// cells 1 to 16, sensors 1 to 8.
const QString cellReadCheck = QStringLiteral("读取单体信息选择框");
const QString installedBicCountLabel = QStringLiteral("监视界面的安装BIC数量显示标签");
const QString previousBicButton = QStringLiteral("上一个BIC按钮");
const QString plannedBicLabel = QStringLiteral("计划读取的BIC编号标签");
const QString nextBicButton = QStringLiteral("下一个BIC按钮");
const QString liveBicLabel = QStringLiteral("实时返回的BIC编号标签");
const QString boardTemperatureLabel = QStringLiteral("实时返回的BIC电路温度标签");
const QString balanceLamp = QStringLiteral("均衡详情指示灯");
const QString cellVoltageLabelPattern = QStringLiteral("单体%1电压标签");
const QString cellBalanceLabelPattern = QStringLiteral("单体%1平衡标签");
const QString sensorTemperatureLabelPattern = QStringLiteral("温度%1标签");

// About page.
const QString aboutEdit = QStringLiteral("关于本软件说明信息编辑框");

// Parameter pages: the reminder below them.
const QString settingsReminderLabel = QStringLiteral("设置提示信息标签");

// Parameter page "允许设定": setting mode, command debug, factory calibration and the
// quick settings.
const QString methodTwoHintLabel = QStringLiteral("方法2提示");
const QString settingModeAnswerLabel = QStringLiteral("BMC响应设定模式命令的标签");
const QString canIdEdit = QStringLiteral("CANID编辑框");
const QString firstWordEdit = QStringLiteral("前4字节编辑框");
const QString secondWordEdit = QStringLiteral("后4字节编辑框");
const QString debugSendButton = QStringLiteral("调试指令发送按钮");
const QString debugAnswerEdit = QStringLiteral("调试命令接收编辑框");
const QString factoryCalibrationButton = QStringLiteral("打开出厂标定功能按钮");
const QString lithiumIronPhosphateButton = QStringLiteral("磷酸铁锂按钮");
const QString lithiumTitanateButton = QStringLiteral("钛酸锂按钮");
const QString ternaryButton = QStringLiteral("三元按钮");
const QString polymerButton = QStringLiteral("聚合物按钮");
const QString supercapacitorButton = QStringLiteral("超级电容按钮");
const QString sodiumIonButton = QStringLiteral("钠离子按钮");

// Parameter page "BIC": the calibration window's button and the locked detection rows.
const QString bicCalibrationButton = QStringLiteral("BIC校准按钮");
const QString readDetectionPeriodButton = QStringLiteral("读BIC检测周期按钮");
const QString saveDetectionPeriodButton = QStringLiteral("保存BIC检测周期按钮");
const QString readBreakFaultDifferenceButton = QStringLiteral("读BIC断线故障压差按钮");
const QString saveBreakFaultDifferenceButton = QStringLiteral("保存BIC断线故障压差按钮");
const QString readBreakWarningDifferenceButton = QStringLiteral("读BIC断线预警压差按钮");
const QString saveBreakWarningDifferenceButton = QStringLiteral("保存BIC断线预警压差按钮");

// Parameter page "功率表": the live values and the built-in divider resistors.
const QString calibrationVoltageLabel = QStringLiteral("参数标定界面实时总电压值标签");
const QString calibrationCurrentLabel = QStringLiteral("参数标定界面实时电流值标签");
const QString dividerCheck = QStringLiteral("修改内置分压电阻选择框");
const QString dividerResistorAEdit = QStringLiteral("内置电阻RA编辑框");
const QString dividerResistorBEdit = QStringLiteral("内置电阻RB编辑框");

// Parameter page "整组设置": the rated values.
const QString ratedCapacityLabel = QString::fromUtf8(params::labelOf("pack.ratedCapacity"));
const QString ratedVoltageLabel = QString::fromUtf8(params::labelOf("pack.ratedVoltage"));
const QString ratedEnergyLabel = QStringLiteral("额定kWh显示标签");

// Parameter page "GB/T直流充电": the module note, the pack's live values and the notice.
const QString chargingModuleNoteLabel = QStringLiteral("标签53");
const QString chargingPowerLabel = QStringLiteral("直流充电界面电池组当前功率显示值标签");
const QString chargingVoltageLabel = QStringLiteral("直流充电界面BMS当前电压显示值标签");
const QString chargingCurrentLabel = QStringLiteral("直流充电界面BMS当前电流显示值标签");
const QString chargingNoticeEdit = QStringLiteral("编辑框2");

} // namespace bms::names::mainwindow
