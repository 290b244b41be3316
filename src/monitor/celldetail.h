#pragma once

#include "ui/cellpanel.h"

class Tool;

// The stepping between the BICs the BMC reports and the cell reading of the cell
// panel (`分组框1`), whose texts ui/cellpanel.h shows.

// "<" and ">" of the main window and of the BIC calibration window: step the BIC
// whose cells the next poll asks for, within the BICs installed. Nothing is sent.
void selectPreviousBic(Tool &tool);
void selectNextBic(Tool &tool);

// Click on `读取单体信息选择框`, after the box has changed state.
void onCellCheckBoxClicked(Tool &tool);

// Every value of the panel back to "*", the cell and sensor values to 0.
void clearCellView(Tool &tool);

// Cell reading off and locked until the BMC reports its BICs again.
void resetBicNavigation(Tool &tool);

// `切换至BIC单体查看按钮` of the BIC calibration window: the run-monitoring page to the
// front, and cell reading on if the BIC count is known.
void switchToCellView(Tool &tool);

const BicDetail &bicDetail(Tool &tool);

BicNumberTexts cellViewNumbers(Tool &tool);
inline constexpr int cellViewSyncPeriodMs = 100;

// Connects the cell panel's check box and its "<" / ">" buttons.
void wireCellDetail(Tool &tool);
