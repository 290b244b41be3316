/*
 * Computes descriptive figures for measured values. Summary::add folds in one value at a time
 * without keeping it, while distributionOf sorts a whole set and derives its figures from that.
 * outliersOf uses the median of the whole set for one test and recomputes mean and deviation
 * without the judged value for the other. The helpers divide by or index with the list's size, so
 * their callers make sure it is not empty.
 */
#include "export/report/statistics.h"

#include <algorithm>
#include <cmath>

namespace bms::report {

void Summary::add(double value)
{
    if (count == 0) {
        min = max = value;
    } else {
        min = std::min(min, value);
        max = std::max(max, value);
    }
    // Updates the mean without a stored sum: with one value of 2 seen, adding 4 gives 2 + (4 - 2)
    // / 2 = 3.
    mean += (value - mean) / ++count;
    last = value;
}

namespace {

double quantile(const QList<double> &sorted, double q)
{
    // For 10, 20, 30, 40 and q = 0.25 the position is 0.75, which gives 10 + 10 * 0.75 = 17.5.
    const double position = q * double(sorted.size() - 1);
    const auto below = qsizetype(std::floor(position));
    // Keeps the upper index inside the list when it holds a single value.
    const auto above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (position - double(below));
}

double meanOf(const QList<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / double(values.size());
}

double stdDevOf(const QList<double> &values, double mean)
{
    double squares = 0;
    for (double value : values)
        squares += (value - mean) * (value - mean);
    return std::sqrt(squares / double(values.size()));
}

} // namespace

std::optional<Distribution> distributionOf(QList<double> values)
{
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    Distribution d;
    d.min = values.first();
    d.max = values.last();
    d.p25 = quantile(values, 0.25);
    d.median = quantile(values, 0.5);
    d.p75 = quantile(values, 0.75);
    d.mean = meanOf(values);
    d.spread = d.max - d.min;
    d.stdDev = stdDevOf(values, d.mean);
    return d;
}

QList<Outlier> outliersOf(const QList<double> &values, double limit, double resolution)
{
    QList<Outlier> outliers;
    const std::optional<Distribution> all = distributionOf(values);
    if (!all)
        return outliers;
    for (qsizetype i = 0; i < values.size(); ++i) {
        Outlier outlier{int(i), values[i], values[i] - all->median, false, false};
        outlier.beyondLimit = std::abs(outlier.deviation) > limit;
        // With fewer than three values at most one other remains, whose deviation is 0, so only
        // the limit test applies.
        if (values.size() >= 3) {
            QList<double> others = values;
            others.removeAt(i);
            const double mean = meanOf(others);
            // If the others are all 5 and the resolution is 1, the value must lie more than 3 away
            // to stand out; without this floor the smallest step would.
            const double sigma = std::max(stdDevOf(others, mean), resolution);
            outlier.beyondSigma = std::abs(values[i] - mean) > 3 * sigma;
        }
        if (outlier.beyondSigma || outlier.beyondLimit)
            outliers.append(outlier);
    }
    return outliers;
}

} // namespace bms::report
