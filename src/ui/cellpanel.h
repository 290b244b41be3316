#pragma once

#include "core/monitor/celldetailmodel.h"

#include <QObject>
#include <QString>

class Controls;
struct ToolState;

// The cell panel of the run-monitoring page (`分组框1`): one BIC at a time, its
// sixteen cells with their balance states, its eight sensors and its board
// temperature.

// What the BIC calibration window mirrors on every tick of its
// `与主窗口IC详情状态同步时钟`: the captions of the main window's `实时返回的BIC编号标签`
// (live: the BIC that last sent a summary frame, the one the window calibrates) and
// `计划读取的BIC编号标签` (planned). They are kept here rather than read back from the
// labels, because the calibration window has labels of the same names.
struct BicNumberTexts {
    QString live;
    QString planned;
};

// The panel bound to the cell-detail model: its values as texts and colours.
class CellPanel : public QObject
{
    Q_OBJECT
public:
    CellPanel(Controls &controls, CellDetailModel &model, ToolState &state);

    void showPlannedBic(const QString &text);
    BicNumberTexts numbers() const { return m_numbers; }

private:
    void showLiveBic(const QString &text);
    void showCellVoltages();
    void showBalanceStates();
    void showSensorTemperatures();
    void showSummary();
    void showCellGroup(int group);
    void showSensorGroup(int group);
    void showCleared();

    Controls &m_controls;
    CellDetailModel &m_model;
    ToolState &m_state;  // the freshness flags the status tick flashes
    BicNumberTexts m_numbers{QStringLiteral("*"), QStringLiteral("*")};
};
