/*
 * Keeps a bounded history of eight run-information quantities for plotting over time. Each sample
 * reads the model's current values and appends one entry with the same time to every ring, so the
 * rings stay in step. A value that is absent or not finite is stored as NaN, which marks a gap.
 * Callers must pass times that do not go backwards, because the search by time assumes sorted
 * rings.
 */
#include "core/monitor/trends.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bms {

namespace {

// NaN compares unequal even to itself, so a gap has to be detected with std::isnan, not with ==.
constexpr double gap = std::numeric_limits<double>::quiet_NaN();

double finiteOrGap(double v)
{
    return std::isfinite(v) ? v : gap;
}

// pick runs only when the frame has a value, so it may read the members without checking.
template<typename T, typename Pick>
double fromFrame(const std::optional<T> &frame, Pick pick)
{
    return frame ? finiteOrGap(double(pick(*frame))) : gap;
}

} // namespace

// At least one slot, since append and at take remainders by the capacity.
TrendRing::TrendRing(qsizetype capacity) : m_capacity(std::max<qsizetype>(capacity, 1))
{
}

void TrendRing::append(TrendSample sample)
{
    if (m_size < m_capacity) {
        // Until the ring first fills, the samples lie in order from index 0.
        m_samples.push_back(sample);
        ++m_size;
        return;
    }
    // A full ring overwrites its oldest sample, and the next slot becomes the oldest: with
    // capacity 3 and m_first 2, the start wraps to 0.
    m_samples[std::size_t(m_first)] = sample;
    m_first = (m_first + 1) % m_capacity;
}

void TrendRing::clear()
{
    // The start must return to 0 because append refills the emptied vector from its beginning.
    m_first = 0;
    m_size = 0;
    m_samples.clear();
}

const TrendSample &TrendRing::at(qsizetype i) const
{
    Q_ASSERT(i >= 0 && i < m_size);
    return m_samples[std::size_t((m_first + i) % m_capacity)];
}

// With times 10, 20 and 30, asking for 15 gives 1 and asking for 40 gives 3. That last result
// equals the size, so it must not be passed to at().
qsizetype TrendRing::firstAtOrAfter(qint64 fromMs) const
{
    // Samples are appended in time order, so the ring is sorted from its oldest.
    qsizetype low = 0;
    qsizetype high = m_size;
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        if (at(mid).atMs < fromMs)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

RunTrends::RunTrends(const RunInfoModel &model, qsizetype capacity, QObject *parent)
    : QObject(parent),
      m_model(model), m_series{TrendRing(capacity), TrendRing(capacity), TrendRing(capacity), TrendRing(capacity),
                               TrendRing(capacity), TrendRing(capacity), TrendRing(capacity), TrendRing(capacity)}
{
}

double RunTrends::valueOf(Trend trend, const RunInfoModel &model)
{
    const auto &charge = model.chargeState();
    const auto &pack = model.packMeasurements();
    switch (trend) {
    case Trend::StateOfCharge:
        return fromFrame(charge, [](const auto &s) { return s.stateOfCharge; });
    case Trend::Current:
        return fromFrame(pack, [](const auto &p) { return p.current; });
    case Trend::Voltage:
        return fromFrame(pack, [](const auto &p) { return p.voltage; });
    case Trend::MaxCellVoltage:
        return fromFrame(charge, [](const auto &s) { return s.maxCellVoltage; });
    case Trend::MinCellVoltage:
        return fromFrame(charge, [](const auto &s) { return s.minCellVoltage; });
    case Trend::MaxCellTemperature:
        return fromFrame(charge, [](const auto &s) { return s.maxCellTemperature; });
    case Trend::MinCellTemperature:
        return fromFrame(charge, [](const auto &s) { return s.minCellTemperature; });
    case Trend::Power:
        // Power is kept in kW, while the model's power() gives W.
        return fromFrame(pack, [](const auto &p) { return p.power() / 1000.0; });
    }
    return gap;
}

void RunTrends::sample(qint64 atMs)
{
    // The cast relies on the trends being numbered from 0 without holes, in the same order as the
    // rings.
    for (int t = 0; t < trendCount; ++t)
        m_series[std::size_t(t)].append({atMs, valueOf(Trend(t), m_model)});
    Q_EMIT sampled();
}

void RunTrends::markGap(qint64 atMs)
{
    for (TrendRing &ring : m_series)
        ring.append({atMs, gap});
    Q_EMIT sampled();
}

void RunTrends::clear()
{
    for (TrendRing &ring : m_series)
        ring.clear();
    Q_EMIT sampled();
}

} // namespace bms
