#include "core/monitor/celldetailmodel.h"

#include "core/protocol/gatewaylines.h"
#include "core/protocol/runtext.h"

namespace bms {

namespace {

enum class FrameShape { Summary, Cells, Sensors };

// The kinds k of the "09A11" + k + BIC frames.
struct CellFrameKind {
    char k;
    FrameShape shape;
    int firstValue; // the first cell or sensor the frame carries
    int group;      // the cell or sensor group it fills; 0 for the summary
};

// clang-format off
constexpr CellFrameKind cellFrameKinds[] = {
    // k, frame, first cell or sensor, group
    {'1', FrameShape::Summary, 0, 0},
    {'2', FrameShape::Cells, 1, 1},
    {'3', FrameShape::Cells, 5, 2},
    {'4', FrameShape::Cells, 9, 3},
    {'5', FrameShape::Cells, 13, 4},
    {'6', FrameShape::Sensors, 1, 5},
    {'7', FrameShape::Sensors, 5, 6},
};
// clang-format on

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

const CellFrameKind *frameKindOf(const HexWord &replyId)
{
    for (const CellFrameKind &kind : cellFrameKinds) {
        if (kind.k == replyId[5])
            return &kind;
    }
    return nullptr;
}

} // namespace

void CellDetailModel::takeFrame(const ReplyWords &reply)
{
    const CellFrameKind *kind = frameKindOf(reply.replyId);
    if (!kind)
        return;
    BicDetail &d = m_detail;
    switch (kind->shape) {
    case FrameShape::Summary:
        d.bic = static_cast<quint32>(gateway::parseHex(reply.replyId.last(2)));
        d.cellCount = static_cast<int>(reply.w1(1, 2));
        d.sensorCount = static_cast<int>(reply.w1(3, 2));
        d.balanceBits = static_cast<quint16>(reply.w1(5, 4));
        d.boardTemperature = runtext::signedByte(reply.w2(1, 2));
        Q_EMIT summaryChanged();
        return;
    case FrameShape::Cells:
        for (int v = 0; v < valuesPerFrame; ++v)
            d.cellMillivolts[kind->firstValue - 1 + v] = static_cast<quint16>(valueAt(reply, cellValueDigits[v]));
        Q_EMIT cellVoltagesChanged(kind->group);
        return;
    case FrameShape::Sensors:
        for (int v = 0; v < valuesPerFrame; ++v)
            d.sensorTemperatures[kind->firstValue - 1 + v] = runtext::signedByte(valueAt(reply, sensorValueDigits[v]));
        Q_EMIT sensorTemperaturesChanged(kind->group);
        return;
    }
}

void CellDetailModel::clearValues()
{
    m_detail.bic.reset();
    m_detail.boardTemperature.reset();
    m_detail.cellMillivolts.fill(0);
    m_detail.sensorTemperatures.fill(0);
    Q_EMIT valuesCleared();
}

} // namespace bms
