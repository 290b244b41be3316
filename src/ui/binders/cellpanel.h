#pragma once

#include "core/monitor/celldetailmodel.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class QColor;
class QLabel;

namespace bms {

class BicNavigation;
class Controls;
struct ToolState;

// The cell panel of the run-monitoring page (`分组框1`): one BIC at a time, its
// sixteen cells with their balance states, its eight sensors and its board
// temperature, and the stepping between the BICs the BMC reports.

// What the BIC calibration window mirrors on every tick of its
// `与主窗口IC详情状态同步时钟`: the captions of the main window's `实时返回的BIC编号标签`
// (live: the BIC that last sent a summary frame, the one the window calibrates) and
// `计划读取的BIC编号标签` (planned). They are kept here rather than read back from the
// labels, because the calibration window has labels of the same names.
struct BicNumberTexts {
    QString live;
    QString planned;
};
inline constexpr int cellViewSyncPeriodMs = 100;

// The panel bound to the cell-detail model: its values as texts and colours.
class CellPanel : public QObject
{
    Q_OBJECT
public:
    CellPanel(Controls &controls, CellDetailModel &model, BicNavigation &bics, ToolState &state);

    // Connects the panel's check box and its "<" / ">" buttons, once the window is built.
    void wireControls();

    // "<" and ">" of the main window and of the BIC calibration window: step the BIC
    // whose cells the next poll asks for, within the BICs installed. Nothing is sent.
    void selectPreviousBic();
    void selectNextBic();

    // Click on `读取单体信息选择框`, after the box has changed state.
    void onCellCheckBoxClicked();

    // Every value of the panel back to "*", the cell and sensor values to 0.
    void clearCellView();

    // Cell reading off and locked until the BMC reports its BICs again.
    void resetBicNavigation();

    // `切换至BIC单体查看按钮` of the BIC calibration window: the run-monitoring page to the
    // front, and cell reading on if the BIC count is known.
    void switchToCellView();

    BicNumberTexts numbers() const { return m_numbers; }

private:
    void showPlannedBic(const QString &text);
    void startCellReading();
    void setSteppingEnabled(bool enabled);
    void showLiveBic(const QString &text);
    void showCellVoltages();
    void showBalanceStates();
    void showSensorTemperatures();
    void showSummary();
    void showCellGroup(int group);
    void showSensorGroup(int group);
    void showCleared();

    // A value label of the panel and what it was last given, so that a frame that
    // repeats a value costs a comparison rather than a lookup by name and a formatting.
    struct ShownValue {
        QPointer<QLabel> label;
        std::optional<int> value; // nullopt: "*"
        QString text;
    };
    QLabel *labelOf(ShownValue &shown, QString (*nameOf)(int index), int index);
    // False when the label already shows `value`: its colours are then as they were set.
    bool showValue(ShownValue &shown, QString (*nameOf)(int index), int index, std::optional<int> value,
                   QString (*textOf)(int value));

    Controls &m_controls;
    CellDetailModel &m_model;
    BicNavigation &m_bics;
    ToolState &m_state; // the freshness flags the status tick flashes
    BicNumberTexts m_numbers{QStringLiteral("*"), QStringLiteral("*")};
    std::array<ShownValue, cellsPerBic> m_cellVoltages;
    std::array<ShownValue, cellsPerBic> m_balanceStates;
    std::array<ShownValue, sensorsPerBic> m_sensorTemperatures;
};

} // namespace bms
