#pragma once

#include "profile.h"

#include <QRandomGenerator>

namespace bmssim {

// The lively profile: on every poll the state of charge drifts (discharging down to
// 20 %, then charging up to 95 % and back), the current and the cells wander a little
// around their starting values, and now and then one warning bit is raised for a few
// polls, so the tool has moving values and a flashing warning lamp to show.
class LivelyDrift
{
public:
    LivelyDrift(const PackValues &startPack, const std::vector<BicValues> &startBics, quint32 seed);

    void step(PackValues &pack, std::vector<BicValues> &bics);

    static constexpr int cellWanderMillivolts = 20;
    static constexpr int sensorWanderCelsius = 3;
    static constexpr int lowestSocTenths = 200;
    static constexpr int highestSocTenths = 950;

private:
    void driftStateOfCharge(PackValues &pack);
    void driftCurrentAndVoltage(PackValues &pack);
    void updateEstimate(PackValues &pack) const;
    void driftCells(std::vector<BicValues> &bics);
    void driftTemperatures(std::vector<BicValues> &bics);
    void updateTransientWarning(PackValues &pack);
    static void deriveExtremes(PackValues &pack, const std::vector<BicValues> &bics);

    int wander(int value, int base, int reach);
    double jitter(double reach);

    QRandomGenerator m_random;
    PackValues m_basePack;
    std::vector<BicValues> m_baseBics;
    int m_pollCount = 0;
    bool m_charging = false;
    quint8 m_transientWarning = 0;
    int m_warningPollsLeft = 0;
};

} // namespace bmssim
