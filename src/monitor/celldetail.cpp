#include "monitor/celldetail.h"

#include "app/tool.h"
#include "core/protocol/gatewaylines.h"
#include "monitor/runinfo.h"

#include <QAbstractButton>
#include <QObject>

#include <algorithm>

namespace {

const QString cellReadCheck = QStringLiteral("读取单体信息选择框");
const QString previousBicButton = QStringLiteral("上一个BIC按钮");
const QString nextBicButton = QStringLiteral("下一个BIC按钮");
const QString plannedBicLabel = QStringLiteral("计划读取的BIC编号标签");
const QString liveBicLabel = QStringLiteral("实时返回的BIC编号标签");
const QString boardTemperatureLabel = QStringLiteral("实时返回的BIC电路温度标签");
const QString mainTabs = QStringLiteral("总选择夹");
constexpr int runMonitorPage = 0;

const QColor cellValueBackground(128, 255, 0);
const QColor sensorValueBackground(255, 205, 155);
const QColor balanceOnText(255, 0, 0);
const QColor balanceOffText(0, 0, 0);

const QString noValue = QStringLiteral("*");

QString cellVoltageLabel(int cell) { return QStringLiteral("单体%1电压标签").arg(cell); }
QString cellBalanceLabel(int cell) { return QStringLiteral("单体%1平衡标签").arg(cell); }
QString sensorTemperatureLabel(int sensor) { return QStringLiteral("温度%1标签").arg(sensor); }

enum class FrameShape { Summary, Cells, Sensors };

// The kinds k of the "09A11" + k + BIC frames.
struct CellFrameKind {
    char k;
    FrameShape shape;
    int firstValue;  // the first cell or sensor the frame carries
    int group;       // its cellGroupReceived number; 0 for the summary
};

constexpr CellFrameKind cellFrameKinds[] = {
    // k, frame, first cell or sensor, received group
    {'1', FrameShape::Summary, 0, 0},
    {'2', FrameShape::Cells, 1, 1},
    {'3', FrameShape::Cells, 5, 2},
    {'4', FrameShape::Cells, 9, 3},
    {'5', FrameShape::Cells, 13, 4},
    {'6', FrameShape::Sensors, 1, 5},
    {'7', FrameShape::Sensors, 5, 6},
};

// Where the four values of a group frame sit: word, first digit, digit count.
struct ValueDigits {
    int word;
    int first;
    int count;
};

constexpr int valuesPerFrame = 4;
constexpr ValueDigits cellValueDigits[valuesPerFrame] = {{1, 1, 4}, {1, 5, 4}, {2, 1, 4}, {2, 5, 4}};
// Sensors are signed bytes; digits 3-4 and 7-8 of each word are not used.
constexpr ValueDigits sensorValueDigits[valuesPerFrame] = {{1, 1, 2}, {1, 5, 2}, {2, 1, 2}, {2, 5, 2}};

quint32 valueAt(const ReplyWords &reply, const ValueDigits &at)
{
    return at.word == 1 ? reply.w1(at.first, at.count) : reply.w2(at.first, at.count);
}

// The panel's model, kept by the tool for the life of the program.
class CellView : public QObject
{
    Q_OBJECT
public:
    explicit CellView(Tool &tool) : QObject(&tool) {}

    BicDetail detail;
    BicNumberTexts numbers{noValue, noValue};
};

CellView &cellView(Tool &tool)
{
    if (auto *view = tool.findChild<CellView *>(QString(), Qt::FindDirectChildrenOnly))
        return *view;
    return *new CellView(tool);
}

void showPlannedBic(Tool &tool, const QString &text)
{
    cellView(tool).numbers.planned = text;
    tool.controls().setCaption(plannedBicLabel, text);
}

void showLiveBic(Tool &tool, const QString &text)
{
    cellView(tool).numbers.live = text;
    tool.controls().setCaption(liveBicLabel, text);
}

void setSteppingEnabled(Tool &tool, bool enabled)
{
    tool.controls().setEnabled(previousBicButton, enabled);
    tool.controls().setEnabled(nextBicButton, enabled);
}

void startCellReading(Tool &tool)
{
    showPlannedBic(tool, QString::number(tool.state().selectedBicIndex));
    setSteppingEnabled(tool, true);
}

void showCellVoltages(Tool &tool)
{
    const BicDetail &d = cellView(tool).detail;
    Controls &c = tool.controls();
    for (int i = 1; i <= cellsPerBic; ++i) {
        const QString text = i <= d.cellCount
                                 ? runtext::formatFixed(d.cellMillivolts[i - 1] / 1000.0, 3) + QLatin1Char('V')
                                 : noValue;
        c.setCaption(cellVoltageLabel(i), text);
        c.setBackground(cellVoltageLabel(i), cellValueBackground);
    }
}

void showBalanceStates(Tool &tool)
{
    const BicDetail &d = cellView(tool).detail;
    Controls &c = tool.controls();
    for (int i = 1; i <= cellsPerBic; ++i) {
        const bool balancing = (d.balanceBits >> (i - 1)) & 1u;
        const bool present = i <= d.cellCount;
        c.setCaption(cellBalanceLabel(i),
                     !present ? noValue : (balancing ? QStringLiteral("ON") : QStringLiteral("OFF")));
        c.setTextColour(cellBalanceLabel(i), present && balancing ? balanceOnText : balanceOffText);
    }
}

void showSensorTemperatures(Tool &tool)
{
    const BicDetail &d = cellView(tool).detail;
    Controls &c = tool.controls();
    for (int i = 1; i <= sensorsPerBic; ++i) {
        const QString text = i <= d.sensorCount ? QString::number(d.sensorTemperatures[i - 1]) : noValue;
        c.setCaption(sensorTemperatureLabel(i), text);
        c.setBackground(sensorTemperatureLabel(i), sensorValueBackground);
    }
}

void decodeSummary(Tool &tool, const ReplyWords &reply)
{
    BicDetail &d = cellView(tool).detail;
    showLiveBic(tool, QString::number(gateway::parseHex(reply.replyId.right(2))));
    d.cellCount = static_cast<int>(reply.w1(1, 2));
    d.sensorCount = static_cast<int>(reply.w1(3, 2));
    d.balanceBits = static_cast<quint16>(reply.w1(5, 4));
    showBalanceStates(tool);
    tool.state().bicInfoReceived = true;
    tool.controls().setCaption(boardTemperatureLabel, runtext::signedByteText(reply.word2.left(2)));
}

void decodeCellGroup(Tool &tool, const CellFrameKind &kind, const ReplyWords &reply)
{
    BicDetail &d = cellView(tool).detail;
    for (int v = 0; v < valuesPerFrame; ++v)
        d.cellMillivolts[kind.firstValue - 1 + v] = static_cast<quint16>(valueAt(reply, cellValueDigits[v]));
    showCellVoltages(tool);
    tool.state().cellGroupReceived[kind.group - 1] = true;
}

void decodeSensorGroup(Tool &tool, const CellFrameKind &kind, const ReplyWords &reply)
{
    BicDetail &d = cellView(tool).detail;
    for (int v = 0; v < valuesPerFrame; ++v)
        d.sensorTemperatures[kind.firstValue - 1 + v] = runtext::signedByte(valueAt(reply, sensorValueDigits[v]));
    showSensorTemperatures(tool);
    tool.state().cellGroupReceived[kind.group - 1] = true;
}

const CellFrameKind *frameKindOf(const QByteArray &replyId)
{
    if (replyId.size() < 6)
        return nullptr;
    for (const CellFrameKind &kind : cellFrameKinds) {
        if (kind.k == replyId[5])
            return &kind;
    }
    return nullptr;
}

} // namespace

void decodeCellFrame(Tool &tool, const ReplyWords &reply)
{
    const CellFrameKind *kind = frameKindOf(reply.replyId);
    if (!kind)
        return;
    switch (kind->shape) {
    case FrameShape::Summary:
        decodeSummary(tool, reply);
        break;
    case FrameShape::Cells:
        decodeCellGroup(tool, *kind, reply);
        break;
    case FrameShape::Sensors:
        decodeSensorGroup(tool, *kind, reply);
        break;
    }
}

void selectPreviousBic(Tool &tool)
{
    int &index = tool.state().selectedBicIndex;
    index = std::max(index - 1, 1);
    showPlannedBic(tool, QString::number(index));
}

void selectNextBic(Tool &tool)
{
    // With no BIC installed the result is 0, and the poll asks for "09A01000".
    int &index = tool.state().selectedBicIndex;
    index = std::min(index + 1, tool.state().installedBicCount);
    showPlannedBic(tool, QString::number(index));
}

void onCellCheckBoxClicked(Tool &tool)
{
    if (tool.controls().isChecked(cellReadCheck)) {
        startCellReading(tool);
        return;
    }
    clearCellView(tool);
    setSteppingEnabled(tool, false);
    tool.state().selectedBicIndex = 1;
}

void clearCellView(Tool &tool)
{
    BicDetail &d = cellView(tool).detail;
    Controls &c = tool.controls();
    showPlannedBic(tool, noValue);
    showLiveBic(tool, noValue);
    c.setCaption(boardTemperatureLabel, noValue);
    d.cellMillivolts.fill(0);
    d.sensorTemperatures.fill(0);
    for (int i = 1; i <= cellsPerBic; ++i) {
        c.setCaption(cellVoltageLabel(i), noValue);
        c.setBackground(cellVoltageLabel(i), cellValueBackground);
        c.setCaption(cellBalanceLabel(i), noValue);
        c.setTextColour(cellBalanceLabel(i), balanceOffText);
        c.setBackground(cellBalanceLabel(i), cellValueBackground);
    }
    for (int i = 1; i <= sensorsPerBic; ++i) {
        c.setCaption(sensorTemperatureLabel(i), noValue);
        c.setBackground(sensorTemperatureLabel(i), sensorValueBackground);
    }
}

void resetBicNavigation(Tool &tool)
{
    setSteppingEnabled(tool, false);
    tool.state().selectedBicIndex = 1;
    tool.controls().setEnabled(cellReadCheck, false);
    tool.controls().setChecked(cellReadCheck, false);
}

void switchToCellView(Tool &tool)
{
    Controls &c = tool.controls();
    c.setCurrentPage(mainTabs, runMonitorPage);
    if (!c.isEnabled(cellReadCheck))
        return;
    c.setChecked(cellReadCheck, true);
    startCellReading(tool);
}

const BicDetail &bicDetail(Tool &tool)
{
    return cellView(tool).detail;
}

BicNumberTexts cellViewNumbers(Tool &tool)
{
    return cellView(tool).numbers;
}

void wireCellDetail(Tool &tool)
{
    cellView(tool);
    const auto onClick = [&tool](const QString &name, void (*handler)(Tool &)) {
        if (auto *button = qobject_cast<QAbstractButton *>(tool.controls().widget(name)))
            QObject::connect(button, &QAbstractButton::clicked, &tool, [&tool, handler] { handler(tool); });
    };
    onClick(cellReadCheck, onCellCheckBoxClicked);
    onClick(previousBicButton, selectPreviousBic);
    onClick(nextBicButton, selectNextBic);
}

#include "celldetail.moc"
