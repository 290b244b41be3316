#pragma once

#include "core/monitor/trends.h"

#include <QList>
#include <QPointF>

#include <vector>

namespace bms {

// The points a trend's line is drawn with: its runs of samples from a time on, without
// the gaps, thinned to about a number of points by keeping each bucket's lowest and
// highest value. The buckets already complete are kept from one call to the next, so
// that while the span starts at the same sample and the buckets keep their size, a new
// sample costs its own bucket rather than all the samples of the span again.
class TrendThinning
{
public:
    QList<QList<QPointF>> runs(const TrendRing &ring, qint64 fromMs, int maxPoints);

private:
    // What a bucket adds to its run: up to two points, and whether a gap ends the run.
    struct Bucket {
        QPointF points[2];
        int count = 0;
        bool broken = false;
    };
    static Bucket bucketOf(const TrendRing &ring, qsizetype start, qsizetype end);

    const TrendRing *m_ring = nullptr;
    qint64 m_firstSequence = -1;
    qsizetype m_bucketSize = 0;
    std::vector<Bucket> m_complete;
};

} // namespace bms
