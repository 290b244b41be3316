#pragma once

#include "core/protocol/replywords.h"

#include <QObject>

#include <array>
#include <optional>

namespace bms {

inline constexpr int cellsPerBic = 16;
inline constexpr int sensorsPerBic = 8;

// The last values received for the watched BIC. The counts and the balance bits
// change only with summary frames; clearing zeroes the values and keeps them.
struct BicDetail {
    std::optional<quint32> bic;          // the BIC that sent the last summary frame
    std::optional<int> boardTemperature; // °C
    int cellCount = 0;
    int sensorCount = 0;
    quint16 balanceBits = 0; // bit i-1 belongs to cell i
    std::array<quint16, cellsPerBic> cellMillivolts{};
    std::array<int, sensorsPerBic> sensorTemperatures{};

    bool isBalancing(int cell) const { return (balanceBits >> (cell - 1)) & 1u; }
};

// The cell frames "09A11" + k + BIC of the watched BIC as numbers.
class CellDetailModel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A frame of the BIC being watched (the dispatcher has checked that it is for the
    // selected BIC while cell reading is on); a kind k it does not know is ignored.
    void takeFrame(const ReplyWords &reply);
    void clearValues();

    const BicDetail &detail() const { return m_detail; }

Q_SIGNALS:
    // The BIC, its counts, balance bits and board temperature.
    void summaryChanged();
    // Group 1..4: cells 1-4 .. 13-16; group 5..6: sensors 1-4, 5-8.
    void cellVoltagesChanged(int group);
    void sensorTemperaturesChanged(int group);
    void valuesCleared();

private:
    BicDetail m_detail;
};

} // namespace bms
