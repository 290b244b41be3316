/*
 * Builds cell, sensor and board readings from a fixed formula over the 1-based BIC index, so the
 * same count gives the same data.
 */
#include "profile.h"

namespace bmssim {

BicValues deterministicBic(int index)
{
    BicValues bic;
    for (int j = 1; j <= maxCellsPerBic; ++j) {
        // BIC 2, cell 4: 3300 + 20 + 4 = 3324 mV.
        bic.cellMillivolts[j - 1] = 3300 + 10 * index + j;
        if (j % 4 == 0)
            bic.balanceBits |= quint16(1u << (j - 1));
    }
    for (int s = 1; s <= maxSensorsPerBic; ++s)
        bic.sensorCelsius[s - 1] = 20 + index + s;
    bic.boardCelsius = 25 + index;
    return bic;
}

std::vector<BicValues> deterministicBics(int bicCount)
{
    std::vector<BicValues> bics;
    for (int i = 1; i <= bicCount; ++i)
        bics.push_back(deterministicBic(i));
    return bics;
}

} // namespace bmssim
