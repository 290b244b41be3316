#pragma once

#include <QList>

#include <optional>

namespace bms::report {

// Smallest, mean, largest and last of a value seen over the observation.
struct Summary {
    int count = 0;
    double min = 0;
    double max = 0;
    double mean = 0;
    double last = 0;

    void add(double value);
};

// How a set of values (the cells of one BIC, its sensors) lies: the quartiles by
// linear interpolation between the sorted values, the spread (max - min) and the
// population standard deviation.
struct Distribution {
    double min = 0;
    double p25 = 0;
    double median = 0;
    double p75 = 0;
    double max = 0;
    double mean = 0;
    double spread = 0;
    double stdDev = 0;
};

std::optional<Distribution> distributionOf(QList<double> values);

// A value that stands out from the others of its set: beyond three standard deviations
// of the others from their mean (the others alone, so that one bad cell does not widen
// the band that judges it; their deviation taken as at least `resolution`, the
// measurement's step), or further than `limit` from the median of the set.
struct Outlier {
    int index = 0; // 0-based position in the set
    double value = 0;
    double deviation = 0; // from the median of the set
    bool beyondSigma = false;
    bool beyondLimit = false;
};

QList<Outlier> outliersOf(const QList<double> &values, double limit, double resolution);

} // namespace bms::report
