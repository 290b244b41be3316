/*
 * Moves a pack and its BICs on by one poll per step call, keeping the starting values as the
 * centre that currents, voltages, cells and temperatures stay near. The order inside step matters:
 * the state of charge sets the charging direction that current, voltage and estimate then use, and
 * the extremes are taken from cells and sensors only after those have moved. The poll counter,
 * charging flag and warning countdown carry over between calls.
 */
#include "lively.h"

#include <algorithm>
#include <climits>

namespace bmssim {

namespace {

constexpr int pollsPerSocStep = 3;
constexpr int pollsPerTemperatureStep = 10;
constexpr int warningChanceOneIn = 25;
constexpr int shortestWarningPolls = 6;
constexpr int extraWarningPolls = 7;
constexpr float chargingCurrent = -80.0f; // A; positive pack current means discharging
// Minutes per 0.1 % of charge. At 600 tenths, discharging gives int(600 * 0.2723) = 163 minutes,
// and charging the remaining 400 tenths gives int(400 * 0.3404) = 136.
constexpr double minutesPerSocTenthDischarging = 125.0 / 459.0;
constexpr double minutesPerSocTenthCharging = minutesPerSocTenthDischarging * 100.0 / 80.0;

} // namespace

LivelyDrift::LivelyDrift(const PackValues &startPack, const std::vector<BicValues> &startBics, quint32 seed)
    : m_random(seed), m_basePack(startPack), m_baseBics(startBics)
{
}

void LivelyDrift::step(PackValues &pack, std::vector<BicValues> &bics)
{
    ++m_pollCount;
    driftStateOfCharge(pack);
    driftCurrentAndVoltage(pack);
    updateEstimate(pack);
    driftCells(bics);
    driftTemperatures(bics);
    deriveExtremes(pack, bics);
    updateTransientWarning(pack);
}

void LivelyDrift::driftStateOfCharge(PackValues &pack)
{
    if (m_pollCount % pollsPerSocStep != 0)
        return;
    pack.stateOfChargeTenths += m_charging ? 1 : -1;
    // The direction changes only at the two limits; between them it is kept, so the charge swings
    // back and forth instead of flickering around one value.
    if (pack.stateOfChargeTenths <= lowestSocTenths)
        m_charging = true;
    else if (pack.stateOfChargeTenths >= highestSocTenths)
        m_charging = false;
}

void LivelyDrift::driftCurrentAndVoltage(PackValues &pack)
{
    const float centre = m_charging ? chargingCurrent : m_basePack.packCurrent;
    pack.packCurrent = centre + float(jitter(3.0));
    // Measured from the starting charge, not added to the last voltage, so errors and jitter do
    // not pile up. 100 tenths below the start lowers the voltage by 2 V.
    const double socShift = (pack.stateOfChargeTenths - m_basePack.stateOfChargeTenths) * 0.02;
    pack.packVoltage = float(m_basePack.packVoltage + socShift + (m_charging ? 2.0 : 0.0) + jitter(0.2));
}

void LivelyDrift::updateEstimate(PackValues &pack) const
{
    const int soc = pack.stateOfChargeTenths;
    pack.estimateCharging = m_charging;
    pack.estimateMinutes = m_charging ? int((1000 - soc) * minutesPerSocTenthCharging)
                                      : int(soc * minutesPerSocTenthDischarging);
}

void LivelyDrift::driftCells(std::vector<BicValues> &bics)
{
    // Every cell slot moves, including those beyond cellCount. The caller must pass as many BICs
    // as the constructor got, since m_baseBics is read with the same index.
    for (std::size_t b = 0; b < bics.size(); ++b)
        for (int c = 0; c < maxCellsPerBic; ++c)
            bics[b].cellMillivolts[c] = wander(bics[b].cellMillivolts[c], m_baseBics[b].cellMillivolts[c],
                                               cellWanderMillivolts);
}

void LivelyDrift::driftTemperatures(std::vector<BicValues> &bics)
{
    if (m_pollCount % pollsPerTemperatureStep != 0)
        return;
    for (std::size_t b = 0; b < bics.size(); ++b) {
        for (int s = 0; s < maxSensorsPerBic; ++s)
            bics[b].sensorCelsius[s] = wander(bics[b].sensorCelsius[s], m_baseBics[b].sensorCelsius[s],
                                              sensorWanderCelsius);
        bics[b].boardCelsius = wander(bics[b].boardCelsius, m_baseBics[b].boardCelsius, sensorWanderCelsius);
    }
}

void LivelyDrift::updateTransientWarning(PackValues &pack)
{
    // A warning shows on the poll that raises it and until the countdown reaches 0, which is 6 to
    // 12 polls in all. The poll that clears it draws no new one, so two warnings never overlap.
    if (m_warningPollsLeft > 0) {
        if (--m_warningPollsLeft == 0)
            m_transientWarning = 0;
    } else if (m_random.bounded(warningChanceOneIn) == 0) {
        m_transientWarning = quint8(1u << m_random.bounded(8));
        m_warningPollsLeft = shortestWarningPolls + int(m_random.bounded(extraWarningPolls));
    }
    // Rebuilt from the base bits on each poll, so ending the transient warning cannot clear a bit
    // that the profile itself sets.
    pack.warningBits = m_basePack.warningBits | m_transientWarning;
}

void LivelyDrift::deriveExtremes(PackValues &pack, const std::vector<BicValues> &bics)
{
    int maxMv = INT_MIN, minMv = INT_MAX, maxT = INT_MIN, minT = INT_MAX;
    int hottestBoard = INT_MIN, coldestBoard = INT_MAX;
    for (const BicValues &bic : bics) {
        for (int c = 0; c < std::min(bic.cellCount, maxCellsPerBic); ++c) {
            maxMv = std::max(maxMv, bic.cellMillivolts[c]);
            minMv = std::min(minMv, bic.cellMillivolts[c]);
        }
        for (int s = 0; s < std::min(bic.sensorCount, maxSensorsPerBic); ++s) {
            maxT = std::max(maxT, bic.sensorCelsius[s]);
            minT = std::min(minT, bic.sensorCelsius[s]);
        }
        hottestBoard = std::max(hottestBoard, bic.boardCelsius);
        coldestBoard = std::min(coldestBoard, bic.boardCelsius);
    }
    // With no BICs the extremes would still be INT_MIN and INT_MAX, so the pack keeps its earlier
    // values.
    if (bics.empty())
        return;
    pack.maxCellMillivolts = maxMv;
    pack.minCellMillivolts = minMv;
    pack.maxCellCelsius = maxT;
    pack.minCellCelsius = minT;
    pack.hottestBicCelsius = hottestBoard;
    pack.coldestBicCelsius = coldestBoard;
}

// One random step of -1, 0 or +1, kept within `reach` of `base`.
int LivelyDrift::wander(int value, int base, int reach)
{
    const int stepped = value + int(m_random.bounded(3)) - 1;
    return std::clamp(stepped, base - reach, base + reach);
}

double LivelyDrift::jitter(double reach)
{
    // generateDouble gives 0 up to but not including 1, so the result runs from -reach to just
    // below +reach.
    return (m_random.generateDouble() * 2.0 - 1.0) * reach;
}

} // namespace bmssim
