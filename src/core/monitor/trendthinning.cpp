/*
 * Reduces a ring's samples to line points, bucket by bucket, and splits them into runs at gaps.
 * Each call finds the span's first sample, derives a bucket size, reuses the cached full buckets
 * if both are unchanged, and adds those filled since.
 */
#include "core/monitor/trendthinning.h"

#include <algorithm>
#include <cmath>

namespace bms {

TrendThinning::Bucket TrendThinning::bucketOf(const TrendRing &ring, qsizetype start, qsizetype end)
{
    Bucket bucket;
    qsizetype low = -1;
    qsizetype high = -1;
    double lowValue = 0;
    double highValue = 0;
    for (qsizetype i = start; i < end; ++i) {
        const double v = ring.at(i).value;
        if (std::isnan(v)) {
            // The gap ends the run after this bucket's points, wherever in the bucket it lay.
            bucket.broken = true;
            continue;
        }
        if (low < 0 || v < lowValue) {
            low = i;
            lowValue = v;
        }
        if (high < 0 || v > highValue) {
            high = i;
            highValue = v;
        }
    }
    if (low < 0)
        return bucket;
    // In the order they were taken, once when one sample is both.
    for (const qsizetype i : {std::min(low, high), std::max(low, high)}) {
        const TrendSample s = ring.at(i);
        bucket.points[bucket.count++] = QPointF(double(s.atMs), s.value);
        if (low == high)
            break;
    }
    return bucket;
}

QList<QList<QPointF>> TrendThinning::runs(const TrendRing &ring, qint64 fromMs, int maxPoints)
{
    const qsizetype first = ring.firstAtOrAfter(fromMs);
    // For 3600 samples and 1000 points a bucket holds (7200 + 999) / 1000 = 8 samples: 450
    // buckets, at most 900 points.
    const qsizetype count = ring.size() - first;
    // Two points (lowest, highest) per bucket.
    const qsizetype size = std::max<qsizetype>(1, (2 * count + maxPoints - 1) / std::max(maxPoints, 2));
    const qint64 firstSequence = ring.sequenceOf(first);
    // Compares sequence numbers, not indices: once the ring drops samples, an index stands for a
    // different sample.
    if (&ring != m_ring || firstSequence != m_firstSequence || size != m_bucketSize) {
        m_ring = &ring;
        m_firstSequence = firstSequence;
        m_bucketSize = size;
        m_complete.clear();
    }
    qsizetype start = first + qsizetype(m_complete.size()) * size;
    for (; start + size <= ring.size(); start += size)
        m_complete.push_back(bucketOf(ring, start, start + size));

    QList<QList<QPointF>> runs;
    QList<QPointF> run;
    const auto add = [&](const Bucket &bucket) {
        for (int i = 0; i < bucket.count; ++i)
            run << bucket.points[i];
        // The empty check keeps successive gap buckets from adding empty runs.
        if (bucket.broken && !run.isEmpty()) {
            runs << run;
            run.clear();
        }
    };
    for (const Bucket &bucket : m_complete)
        add(bucket);
    // The unfinished last bucket is recomputed on each call and not cached, as new samples may
    // still change it.
    if (start < ring.size())
        add(bucketOf(ring, start, ring.size()));
    if (!run.isEmpty())
        runs << run;
    return runs;
}

} // namespace bms
