// The no-reply count on a test clock: nothing before 5 s of silence, then whole
// seconds counting up, gone with the next line or when the link closes.
#include "core/link/noreplywatch.h"

#include <QSignalSpy>
#include <QTest>

using namespace bms;

class TestNoReplyWatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void countsFromFiveSecondsAndGoesWithTheNextLine();
    void linesKeepTheCheckAhead();
    void closedLinkShowsNothing();
};

void TestNoReplyWatch::countsFromFiveSecondsAndGoesWithTheNextLine()
{
    qint64 now = 100000;
    NoReplyWatch watch([&] { return now; });
    QSignalSpy changes(&watch, &NoReplyWatch::silenceChanged);
    watch.linkOpened();
    QCOMPARE(watch.msUntilNextChange(), 5000);

    now += 4999;
    watch.update();
    QCOMPARE(watch.silentSeconds(), 0);
    QCOMPARE(watch.msUntilNextChange(), 1);
    now += 1;
    watch.update();
    QCOMPARE(watch.silentSeconds(), 5);
    now += 1500;
    watch.update();
    QCOMPARE(watch.silentSeconds(), 6);
    QCOMPARE(watch.msUntilNextChange(), 500);

    watch.lineReceived();
    QCOMPARE(watch.silentSeconds(), 0);
    QCOMPARE(watch.msUntilNextChange(), 5000);
    // Lines keep coming: no change is reported between them.
    for (int i = 0; i < 10; ++i) {
        now += 1000;
        watch.lineReceived();
        watch.update();
    }
    const QList<int> reported = [&] {
        QList<int> seconds;
        for (const QList<QVariant> &change : changes)
            seconds << change.first().toInt();
        return seconds;
    }();
    QCOMPARE(reported, (QList<int>{5, 6, 0}));
}

// A link answering its polls must not wake the tool for the watch: each line leaves
// the check due after the next line, and the last line's silence still shows at 5 s.
void TestNoReplyWatch::linesKeepTheCheckAhead()
{
    for (const qint64 spacing : {10, 300, 1000, 3900}) {
        qint64 now = 0;
        NoReplyWatch watch([&] { return now; });
        watch.linkOpened();
        for (int line = 0; line < 40; ++line) {
            now += spacing;
            watch.lineReceived();
            QVERIFY2(watch.checkDueMs() > now + spacing, qPrintable(QString::number(spacing)));
            QVERIFY(watch.checkDueMs() <= now + NoReplyWatch::noticeAfterMs);
        }
        const qint64 lastLine = now;
        while (watch.silentSeconds() == 0) {
            now = watch.checkDueMs();
            watch.update();
        }
        QCOMPARE(now, lastLine + NoReplyWatch::noticeAfterMs);
        QCOMPARE(watch.silentSeconds(), 5);
    }
}

void TestNoReplyWatch::closedLinkShowsNothing()
{
    qint64 now = 0;
    NoReplyWatch watch([&] { return now; });
    watch.linkOpened();
    now += 7000;
    watch.update();
    QCOMPARE(watch.silentSeconds(), 7);
    watch.linkClosed();
    QCOMPARE(watch.silentSeconds(), 0);
    QCOMPARE(watch.msUntilNextChange(), -1);
    now += 60000;
    watch.update();
    QCOMPARE(watch.silentSeconds(), 0);
}

QTEST_GUILESS_MAIN(TestNoReplyWatch)
#include "tst_noreplywatch.moc"
