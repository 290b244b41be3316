/*
 * Records the run values as eight series that share one ring of sample times. Sampling reads the
 * values from the model, appends the time once to get a storage slot, and stores each series'
 * value in that same slot, so index i means the same moment in every series. Missing and
 * non-finite values become NaN, which marks a gap. Times and values must therefore be appended and
 * cleared together; sampled() is emitted only once all series are up to date.
 */
#include "core/monitor/trends.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bms {

namespace {

constexpr double gap = std::numeric_limits<double>::quiet_NaN();

double finiteOrGap(double v)
{
    return std::isfinite(v) ? v : gap;
}

template<typename T, typename Pick>
double fromFrame(const std::optional<T> &frame, Pick pick)
{
    // An absent frame and a non-finite value both end up as NaN, so a reader has one case to test.
    return frame ? finiteOrGap(double(pick(*frame))) : gap;
}

} // namespace

// The storage grows an hour of samples at one a second at a time, up to the capacity:
// doubling would leave up to half of it unused.
constexpr std::size_t growthStep = 3600;

template<typename T>
void makeRoom(std::vector<T> &storage, qsizetype capacity)
{
    // Reserves only when the next push_back would reallocate. The minimum trims the last step:
    // with a capacity of 5000 the storage grows to 3600, then to 5000.
    if (storage.size() == storage.capacity())
        storage.reserve(std::min(std::size_t(capacity), storage.size() + growthStep));
}

// At least one slot, since the slot arithmetic takes a remainder by the capacity.
TrendTimes::TrendTimes(qsizetype capacity) : m_capacity(std::max<qsizetype>(capacity, 1))
{
}

qsizetype TrendTimes::append(qint64 atMs)
{
    // Counts on through clear(), because sequence numbers are derived from it and must not repeat.
    ++m_appended;
    if (m_size < m_capacity) {
        // Until the ring first fills, the samples lie in order from slot 0.
        makeRoom(m_times, m_capacity);
        m_times.push_back(atMs);
        return m_size++;
    }
    // Full: the oldest sample's slot is reused and the next one becomes the oldest. With capacity
    // 3 and m_first 0, the new time goes to slot 0 and m_first becomes 1, so indices 0, 1, 2 map
    // to slots 1, 2, 0.
    const qsizetype slot = m_first;
    m_times[std::size_t(slot)] = atMs;
    m_first = (m_first + 1) % m_capacity;
    return slot;
}

void TrendTimes::clear()
{
    m_first = 0;
    m_size = 0;
    m_times.clear();
    m_times.shrink_to_fit();
}

TrendRing::TrendRing(qsizetype capacity) : m_ownTimes(std::make_unique<TrendTimes>(capacity)), m_times(m_ownTimes.get())
{
}

TrendRing::TrendRing(const TrendTimes &times) : m_times(&times)
{
}

void TrendRing::append(TrendSample sample)
{
    // A ring on shared times must not append by itself: that would move the times on without the
    // other series.
    Q_ASSERT(m_ownTimes);
    store(m_ownTimes->append(sample.atMs), sample.value);
}

void TrendRing::store(qsizetype slot, double value)
{
    // A value beyond single precision would draw as infinity: a gap, as one the BMC
    // sent infinite.
    float kept = float(value);
    if (!std::isfinite(kept))
        kept = std::numeric_limits<float>::quiet_NaN();
    // A slot equal to the size is the next unused one, as the times also fill in order from 0; a
    // lower slot is one being reused.
    if (std::size_t(slot) == m_values.size()) {
        makeRoom(m_values, m_times->capacity());
        m_values.push_back(kept);
    } else {
        m_values[std::size_t(slot)] = kept;
    }
}

void TrendRing::clear()
{
    // A ring on shared times drops only its values. Its size() still follows those times, so their
    // owner has to clear them as well.
    if (m_ownTimes)
        m_ownTimes->clear();
    m_values.clear();
    m_values.shrink_to_fit();
}

TrendSample TrendRing::at(qsizetype i) const
{
    Q_ASSERT(i >= 0 && i < size());
    const qsizetype slot = m_times->slot(i);
    return {m_times->atSlot(slot), double(m_values[std::size_t(slot)])};
}

qsizetype TrendRing::firstAtOrAfter(qint64 fromMs) const
{
    // Samples are appended in time order, so the ring is sorted from its oldest.
    qsizetype low = 0;
    // Binary search over logical indices, each mapped to its slot, so a wrapped ring still reads
    // in time order. Among equal times the first is found.
    qsizetype high = size();
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        if (m_times->atSlot(m_times->slot(mid)) < fromMs)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// The rings keep a pointer to m_times, which is declared before m_series and so is constructed
// first and destroyed last.
RunTrends::RunTrends(const RunInfoModel &model, qsizetype capacity, QObject *parent)
    : QObject(parent), m_model(model),
      m_times(capacity), m_series{TrendRing(m_times), TrendRing(m_times), TrendRing(m_times), TrendRing(m_times),
                                  TrendRing(m_times), TrendRing(m_times), TrendRing(m_times), TrendRing(m_times)}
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
        // W to kW. An infinite or NaN factor gives a non-finite product, which becomes a gap.
        return fromFrame(pack, [](const auto &p) { return p.power() / 1000.0; });
    }
    return gap;
}

void RunTrends::append(qint64 atMs, const std::array<double, trendCount> &values)
{
    const qsizetype slot = m_times.append(atMs);
    for (int t = 0; t < trendCount; ++t)
        m_series[std::size_t(t)].store(slot, values[std::size_t(t)]);
    Q_EMIT sampled();
}

void RunTrends::sample(qint64 atMs)
{
    std::array<double, trendCount> values;
    // The enumerators run from 0 without holes, so the loop index serves as both the Trend and the
    // array position. A frame not renewed since the last sample repeats its value.
    for (int t = 0; t < trendCount; ++t)
        values[std::size_t(t)] = valueOf(Trend(t), m_model);
    append(atMs, values);
}

void RunTrends::markGap(qint64 atMs)
{
    std::array<double, trendCount> gaps;
    gaps.fill(gap);
    append(atMs, gaps);
}

void RunTrends::clear()
{
    // Times and values go together; otherwise size() would promise samples whose values are gone.
    m_times.clear();
    for (TrendRing &ring : m_series)
        ring.clear();
    Q_EMIT sampled();
}

} // namespace bms
