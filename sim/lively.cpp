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
constexpr float chargingCurrent = -80.0f;  // A; positive pack current means discharging
constexpr double minutesPerSocTenthDischarging = 125.0 / 459.0;
constexpr double minutesPerSocTenthCharging = minutesPerSocTenthDischarging * 100.0 / 80.0;

}  // namespace

LivelyDrift::LivelyDrift(const PackValues &startPack, const std::vector<BicValues> &startBics, quint32 seed)
    : random_(seed), basePack_(startPack), baseBics_(startBics)
{
}

void LivelyDrift::step(PackValues &pack, std::vector<BicValues> &bics)
{
    ++pollCount_;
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
    if (pollCount_ % pollsPerSocStep != 0)
        return;
    pack.stateOfChargeTenths += charging_ ? 1 : -1;
    if (pack.stateOfChargeTenths <= lowestSocTenths)
        charging_ = true;
    else if (pack.stateOfChargeTenths >= highestSocTenths)
        charging_ = false;
}

void LivelyDrift::driftCurrentAndVoltage(PackValues &pack)
{
    const float centre = charging_ ? chargingCurrent : basePack_.packCurrent;
    pack.packCurrent = centre + float(jitter(3.0));
    const double socShift = (pack.stateOfChargeTenths - basePack_.stateOfChargeTenths) * 0.02;
    pack.packVoltage = float(basePack_.packVoltage + socShift + (charging_ ? 2.0 : 0.0) + jitter(0.2));
}

void LivelyDrift::updateEstimate(PackValues &pack) const
{
    const int soc = pack.stateOfChargeTenths;
    pack.estimateCharging = charging_;
    pack.estimateMinutes = charging_ ? int((1000 - soc) * minutesPerSocTenthCharging)
                                     : int(soc * minutesPerSocTenthDischarging);
}

void LivelyDrift::driftCells(std::vector<BicValues> &bics)
{
    for (std::size_t b = 0; b < bics.size(); ++b)
        for (int c = 0; c < maxCellsPerBic; ++c)
            bics[b].cellMillivolts[c] = wander(bics[b].cellMillivolts[c], baseBics_[b].cellMillivolts[c],
                                               cellWanderMillivolts);
}

void LivelyDrift::driftTemperatures(std::vector<BicValues> &bics)
{
    if (pollCount_ % pollsPerTemperatureStep != 0)
        return;
    for (std::size_t b = 0; b < bics.size(); ++b) {
        for (int s = 0; s < maxSensorsPerBic; ++s)
            bics[b].sensorCelsius[s] = wander(bics[b].sensorCelsius[s], baseBics_[b].sensorCelsius[s],
                                              sensorWanderCelsius);
        bics[b].boardCelsius = wander(bics[b].boardCelsius, baseBics_[b].boardCelsius, sensorWanderCelsius);
    }
}

void LivelyDrift::updateTransientWarning(PackValues &pack)
{
    if (warningPollsLeft_ > 0) {
        if (--warningPollsLeft_ == 0)
            transientWarning_ = 0;
    } else if (random_.bounded(warningChanceOneIn) == 0) {
        transientWarning_ = quint8(1u << random_.bounded(8));
        warningPollsLeft_ = shortestWarningPolls + int(random_.bounded(extraWarningPolls));
    }
    pack.warningBits = basePack_.warningBits | transientWarning_;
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
    const int stepped = value + int(random_.bounded(3)) - 1;
    return std::clamp(stepped, base - reach, base + reach);
}

double LivelyDrift::jitter(double reach) { return (random_.generateDouble() * 2.0 - 1.0) * reach; }

}  // namespace bmssim
