/*
 * Keeps the selected BIC, the planned number on the cell panel and the stepping buttons in step.
 * Clicks arrive through the connections made in wireCellDetail, and switchToCellView starts
 * reading by the same steps as a click on the box. The reply dispatcher looks at the same check
 * box before it accepts a cell frame.
 */
#include "monitor/celldetail.h"

#include "app/tool.h"

#include <QAbstractButton>
#include <QObject>

namespace {

const QString cellReadCheck = QStringLiteral("读取单体信息选择框");
const QString previousBicButton = QStringLiteral("上一个BIC按钮");
const QString nextBicButton = QStringLiteral("下一个BIC按钮");
const QString mainTabs = QStringLiteral("总选择夹");
constexpr int runMonitorPage = 0;

void setSteppingEnabled(Tool &tool, bool enabled)
{
    tool.controls().setEnabled(previousBicButton, enabled);
    tool.controls().setEnabled(nextBicButton, enabled);
}

void startCellReading(Tool &tool)
{
    tool.cellPanel().showPlannedBic(QString::number(tool.bicNavigation().selected()));
    setSteppingEnabled(tool, true);
}

} // namespace

void selectPreviousBic(Tool &tool)
{
    tool.bicNavigation().selectPrevious();
    tool.cellPanel().showPlannedBic(QString::number(tool.bicNavigation().selected()));
}

void selectNextBic(Tool &tool)
{
    tool.bicNavigation().selectNext();
    tool.cellPanel().showPlannedBic(QString::number(tool.bicNavigation().selected()));
}

void onCellCheckBoxClicked(Tool &tool)
{
    if (tool.controls().isChecked(cellReadCheck)) {
        startCellReading(tool);
        return;
    }
    // Switching off also returns to the first BIC, so the next start plans that one and not the
    // last one viewed.
    clearCellView(tool);
    setSteppingEnabled(tool, false);
    tool.bicNavigation().selectFirst();
}

void clearCellView(Tool &tool)
{
    tool.cellDetailModel().clearValues();
}

void resetBicNavigation(Tool &tool)
{
    setSteppingEnabled(tool, false);
    tool.bicNavigation().selectFirst();
    tool.controls().setEnabled(cellReadCheck, false);
    tool.controls().setChecked(cellReadCheck, false);
}

void switchToCellView(Tool &tool)
{
    Controls &c = tool.controls();
    c.setCurrentPage(mainTabs, runMonitorPage);
    // The page has already come to the front; a locked box only keeps cell reading from starting.
    if (!c.isEnabled(cellReadCheck))
        return;
    c.setChecked(cellReadCheck, true);
    // The click handler hangs on clicked, which Qt does not emit for setChecked(), so the start
    // steps are called here.
    startCellReading(tool);
}

const BicDetail &bicDetail(Tool &tool)
{
    return tool.cellDetailModel().detail();
}

BicNumberTexts cellViewNumbers(Tool &tool)
{
    return tool.cellPanel().numbers();
}

void wireCellDetail(Tool &tool)
{
    const auto onClick = [&tool](const QString &name, void (*handler)(Tool &)) {
        // A name that is missing or not a button connects nothing. With the tool as context, the
        // connection ends when the tool is destroyed, so the captured reference does not outlive
        // it.
        if (auto *button = qobject_cast<QAbstractButton *>(tool.controls().widget(name)))
            QObject::connect(button, &QAbstractButton::clicked, &tool, [&tool, handler] { handler(tool); });
    };
    onClick(cellReadCheck, onCellCheckBoxClicked);
    onClick(previousBicButton, selectPreviousBic);
    onClick(nextBicButton, selectNextBic);
}

