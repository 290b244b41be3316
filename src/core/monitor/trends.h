#pragma once

#include "core/monitor/runinfomodel.h"

#include <QObject>
#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

namespace bms {

// One sample of a trend: when (ms since the epoch) and the value, NaN where the BMC
// sent none (the page shows "*") or where no reply came: a gap, never a zero.
struct TrendSample {
    qint64 atMs = 0;
    double value = 0;
};

// When the samples of one or more rings were taken: a bounded ring of times, oldest
// first, of which the rings filled together share one.
class TrendTimes
{
public:
    explicit TrendTimes(qsizetype capacity);

    // Where the sample at `atMs` goes: its slot in the rings' storage.
    qsizetype append(qint64 atMs);
    void clear();

    qsizetype size() const { return m_size; }
    qsizetype capacity() const { return m_capacity; }
    // How many times were ever appended: no two samples, even across a clear, share
    // their place in that count.
    qint64 appended() const { return m_appended; }
    // The storage slot of sample i (0 is the oldest kept).
    qsizetype slot(qsizetype i) const { return (m_first + i) % m_capacity; }
    qint64 atSlot(qsizetype slot) const { return m_times[std::size_t(slot)]; }

private:
    std::vector<qint64> m_times;
    qsizetype m_capacity;
    qsizetype m_first = 0;
    qsizetype m_size = 0;
    qint64 m_appended = 0;
};

// A bounded ring of samples, oldest first. It grows with the samples up to its
// capacity (a tool that never samples holds nothing); when full, each new sample drops
// the oldest, so memory stays flat however long the tool runs. The values are kept as
// the BMC sends them, in single precision.
class TrendRing
{
public:
    // A ring with times of its own, filled by append().
    explicit TrendRing(qsizetype capacity);
    // A ring of the times given, filled by RunTrends as they are.
    explicit TrendRing(const TrendTimes &times);
    TrendRing(const TrendRing &) = delete;
    TrendRing &operator=(const TrendRing &) = delete;

    void append(TrendSample sample);
    void clear();

    qsizetype size() const { return m_times->size(); }
    qsizetype capacity() const { return m_times->capacity(); }
    // i = 0 is the oldest sample kept.
    TrendSample at(qsizetype i) const;
    TrendSample newest() const { return at(size() - 1); }
    // The index of the first sample at or after `fromMs` (size() when none).
    qsizetype firstAtOrAfter(qint64 fromMs) const;
    // Which sample the ring ever took sample i is (size() gives the next one's): the
    // same number is the same sample, whatever was dropped or cleared meanwhile.
    qint64 sequenceOf(qsizetype i) const { return m_times->appended() - size() + i; }

private:
    friend class RunTrends;
    void store(qsizetype slot, double value);

    std::unique_ptr<TrendTimes> m_ownTimes;
    const TrendTimes *m_times;
    std::vector<float> m_values;
};

// The quantities the charts follow, one series each.
enum class Trend {
    StateOfCharge,      // %
    Current,            // A
    Voltage,            // V
    MaxCellVoltage,     // V
    MinCellVoltage,     // V
    MaxCellTemperature, // °C
    MinCellTemperature, // °C
    Power,              // kW
};
inline constexpr int trendCount = 8;

// The run values over time: one sample per series at each complete set of run
// information, and a gap in every series when replies stop. 24 h of samples at one a
// second fit in the default capacity.
class RunTrends : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype defaultCapacity = 26 * 3600;

    explicit RunTrends(const RunInfoModel &model, qsizetype capacity = defaultCapacity, QObject *parent = nullptr);

    // Takes the model's values as they stand now.
    void sample(qint64 atMs);
    // No reply: the lines stop here rather than joining across the silence.
    void markGap(qint64 atMs);
    void clear();

    const TrendRing &series(Trend trend) const { return m_series[std::size_t(trend)]; }

    // The value a series takes from the run information; NaN when it has none.
    static double valueOf(Trend trend, const RunInfoModel &model);

Q_SIGNALS:
    void sampled();

private:
    void append(qint64 atMs, const std::array<double, trendCount> &values);

    const RunInfoModel &m_model;
    // One time per sample set, for all the series.
    TrendTimes m_times;
    std::array<TrendRing, trendCount> m_series;
};

} // namespace bms
