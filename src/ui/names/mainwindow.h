#pragma once

#include <QString>

// The texts stand in mainwindow.cpp beside this file. Defined there once, they cost one
// initialiser at start, where inline definitions here cost one in every file that
// includes this header. Being in another file, they may not be ready yet when a
// namespace-scope object elsewhere is initialised: such a table keeps pointers to
// the names (const QString *), not copies.

// The object names of the main window's controls that code reaches by name. The
// layout tables under ui/layout keep their own literals, row for row, except the
// parameter rows, which come from the parameter records; these are the names the
// logic, the start-up and the language switch use.
namespace bms::names::mainwindow {

// The window itself; its caption is the title.
extern const QString window;

// Connection column: language.
extern const QString chineseRadio;
extern const QString englishRadio;
extern const QString updateNoticeLabel;

// Connection column: link settings.
extern const QString serialRadio;
extern const QString serialLamp;
extern const QString serialPortCombo;
extern const QString networkRadio;
extern const QString networkLamp;
extern const QString networkModeCombo;
extern const QString serverAddressEdit;
extern const QString serverPortEdit;
extern const QString bmcNumberEdit;
extern const QString passwordEdit;
extern const QString serialPortsButton;

// Connection column: start/stop, debug window and the traffic counters.
extern const QString errorLampLabel;
extern const QString startStopButton;
extern const QString debugButton;
extern const QString txLabel;
extern const QString txCountLabel;
extern const QString zeroTxCountButton;
extern const QString rxLabel;
extern const QString rxCountLabel;
extern const QString zeroRxCountButton;

// Timers.
extern const QString statusTimer;
extern const QString pollTimer;
extern const QString flashTimer;
extern const QString updateTimer;

// Components that are not controls: the update check's HTTP client and the error
// message box, both children of the main window.
extern const QString updateClient;
extern const QString errorMessageBox;
// The question before an empty new remote-access password is sent.
extern const QString emptyPasswordQuestion;

// The main tab control; page 0 is "运行监视".
extern const QString mainTabs;
inline constexpr int aboutPage = 3;

// The layout's scale, below the tab control while the about page is shown.
extern const QString scaleLabel;
extern const QString scaleCombo;
extern const QString scaleNoteLabel;

// The tool's own windows and notices, in free space (layout/toolstrip.cpp), and
// reconnecting in the connection column.
extern const QString parameterFileButton;
extern const QString chartsButton;
extern const QString logDataButton;
extern const QString recordButton;
// Below the tab control at the right, on every page but the about page (where the
// scale choice stands).
extern const QString reportButton;
// Left of it, giving way likewise: the publish window's button and its state line.
extern const QString publishButton;
extern const QString publishStatusLabel;
extern const QString loggingStatusLabel;
extern const QString noReplyLabel;
extern const QString recordingStatusLabel;
extern const QString reconnectCheck;
extern const QString linkNoteLabel;

// Run monitor, run information page: the value column.
extern const QString stateOfChargeLabel;
extern const QString powerLabel;
extern const QString currentLabel;
extern const QString voltageLabel;
extern const QString maxCellVoltageLabel;
extern const QString minCellVoltageLabel;
extern const QString maxCellTemperatureLabel;
extern const QString minCellTemperatureLabel;
extern const QString chargeLimitLabel;
extern const QString chargePowerLabel;
extern const QString dischargeLimitLabel;
extern const QString dischargePowerLabel;
extern const QString bmcTemperatureLabel;
extern const QString maxBoardTemperatureLabel;
extern const QString minBoardTemperatureLabel;
extern const QString timeEstimateLabel;

// Run monitor, run information page: beside the values.
extern const QString runInfoLamp;
extern const QString stateOfChargeBar;
extern const QString mainContactorLabel;
extern const QString supplyVoltageLabel;

// Run monitor, additional information page.
extern const QString maxCellVoltagePlaceLabel;
extern const QString minCellVoltagePlaceLabel;
extern const QString maxTemperaturePlaceLabel;
extern const QString minTemperaturePlaceLabel;
extern const QString hottestBoardLabel;
extern const QString coldestBoardLabel;
extern const QString firmwareVersionLabel;
extern const QString remainingEnergyLabel;

// Run monitor, remote password page.
extern const QString newPasswordEdit;
extern const QString repeatedPasswordEdit;
extern const QString passwordStatusLabel;
extern const QString changePasswordButton;
extern const QString defaultPasswordHintLabel;

// Run monitor, cell panel. The patterns take the cell or sensor number with arg(),
// cells 1 to 16, sensors 1 to 8.
extern const QString cellReadCheck;
extern const QString installedBicCountLabel;
extern const QString previousBicButton;
extern const QString plannedBicLabel;
extern const QString nextBicButton;
extern const QString liveBicLabel;
extern const QString boardTemperatureLabel;
extern const QString balanceLamp;
extern const QString cellVoltageLabelPattern;
extern const QString cellBalanceLabelPattern;
extern const QString sensorTemperatureLabelPattern;

// About page.
extern const QString aboutEdit;

// Parameter pages: the reminder below them.
extern const QString settingsReminderLabel;

// Parameter page "允许设定": setting mode, command debug, factory calibration and the
// quick settings.
extern const QString methodTwoHintLabel;
extern const QString settingModeAnswerLabel;
extern const QString canIdEdit;
extern const QString firstWordEdit;
extern const QString secondWordEdit;
extern const QString debugSendButton;
extern const QString debugAnswerEdit;
extern const QString factoryCalibrationButton;
extern const QString lithiumIronPhosphateButton;
extern const QString lithiumTitanateButton;
extern const QString ternaryButton;
extern const QString polymerButton;
extern const QString supercapacitorButton;
extern const QString sodiumIonButton;

// Parameter page "BIC": the calibration window's button and the locked detection rows.
extern const QString bicCalibrationButton;
extern const QString readDetectionPeriodButton;
extern const QString saveDetectionPeriodButton;
extern const QString readBreakFaultDifferenceButton;
extern const QString saveBreakFaultDifferenceButton;
extern const QString readBreakWarningDifferenceButton;
extern const QString saveBreakWarningDifferenceButton;

// Parameter page "功率表": the live values and the built-in divider resistors.
extern const QString calibrationVoltageLabel;
extern const QString calibrationCurrentLabel;
extern const QString dividerCheck;
extern const QString dividerResistorAEdit;
extern const QString dividerResistorBEdit;

// Parameter page "整组设置": the rated values.
extern const QString ratedCapacityLabel;
extern const QString ratedVoltageLabel;
extern const QString ratedEnergyLabel;

// Parameter page "GB/T直流充电": the module note, the pack's live values and the notice.
extern const QString chargingModuleNoteLabel;
extern const QString chargingPowerLabel;
extern const QString chargingVoltageLabel;
extern const QString chargingCurrentLabel;
extern const QString chargingNoticeEdit;

} // namespace bms::names::mainwindow
