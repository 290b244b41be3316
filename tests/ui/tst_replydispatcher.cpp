/*
 * Feeds single gateway lines into a complete tool built by ToolFixture and checks where they end
 * up. A line enters through feed() and is split and matched against routingTable(); an observer on
 * the dispatcher records the row that fired, while captions, logs and session flags show the
 * effect. Each test builds its own fixture, so no state passes between tests, and a test that
 * feeds lines opens the peer link first. The routing table itself drives two of the tests, so a
 * new row is covered without a new case.
 */
#include "app/tool.h"
#include "core/monitor/replydispatcher.h"
#include "core/monitor/replyrouting.h"
#include "core/protocol/gatewaylines.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"

#include <QTest>

using namespace bms;

namespace {

const QString bmcBox = QStringLiteral("BMC编号编辑框");
// Gates the cell frames: they are dropped until this box is enabled and ticked.
const QString cellReading = QStringLiteral("读取单体信息选择框");

// A reply ID that the row's test accepts: the ID itself, or the prefix completed
// for BIC 1 (the BIC selected at start).
QByteArray replyIdFor(const RouteRow &row)
{
    // Both suffixes end in 01, the BIC number, and fill a prefix of five or six characters up to
    // the eight digits of a full ID.
    switch (row.test) {
    case RouteTest::Exact:
        return row.id;
    case RouteTest::Prefix5:
        return QByteArray(row.id) + "201";
    case RouteTest::Prefix6:
        return QByteArray(row.id) + "01";
    }
    return {};
}

// Builds a complete reply line. Field 2 is the BMC number in hex, 05F5E100 for 100000000, and the
// comma after the second word is part of the format: without it the line routes nowhere, as a case
// below shows.
QByteArray replyLine(const QByteArray &id, const QByteArray &w1 = "00FFFFFF", const QByteArray &w2 = "FFFFFFFF")
{
    return "T,05F5E100,7," + id + "," + w1 + "," + w2 + ",\r";
}

// Controls that the routing table names and that live in windows opened later.
const QStringList inSecondaryWindows = {QStringLiteral("BIC基准电压显示标签"),
                                        QStringLiteral("标定BMC编号回应显示标签")};

} // namespace

class TestReplyDispatcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyRowReachesItsDecoder();
    void leadingDisplaysExist();
    void linesThatRouteNowhere_data();
    void linesThatRouteNowhere();
    void cellFramesOnlyForTheSelectedBicWhileReading();
    void linkLevelLines();
    void bmcNumberIsWrittenBack_data();
    void bmcNumberIsWrittenBack();
    void debugEchoIsTheRawRequestPlusOne();
    void runInfoSetCompletesOnceInAnyOrder();
};

void TestReplyDispatcher::everyRowReachesItsDecoder()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    // Without these two steps the rows for cell frames would not fire and the loop would fail on
    // them.
    f.controls().setEnabled(cellReading, true);
    f.controls().setChecked(cellReading, true);
    QList<int> fired;
    f.tool().dispatcher().setRouteObserver([&](const RouteRow &row) { fired << row.number; });
    for (const RouteRow &row : routingTable()) {
        // Emptied for each row, so the comparison below demands exactly one firing. An ID that a
        // different row takes, or that two rows take, fails too.
        fired.clear();
        QVERIFY(f.feed(replyLine(replyIdFor(row))));
        QCOMPARE(fired, QList<int>{row.number});
    }
    // Pins the table's size, so a row added or lost by accident is noticed. A deliberate change
    // has to update this number.
    QCOMPARE(routingTable().size(), qsizetype(73));
}

void TestReplyDispatcher::leadingDisplaysExist()
{
    ToolFixture f;
    for (const RouteRow &row : routingTable()) {
        const QString name = QString::fromUtf8(row.leadingDisplay);
        // A row may have no leading display, and the controls of windows not opened here cannot be
        // found yet.
        if (name.isEmpty() || inSecondaryWindows.contains(name))
            continue;
        QVERIFY2(f.controls().exists(name), qPrintable(QStringLiteral("row %1: %2").arg(row.number).arg(name)));
    }
}

void TestReplyDispatcher::linesThatRouteNowhere_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("lower-case reply ID") << replyLine("09a10101");
    QTest::newRow("unknown reply ID") << replyLine("09A1FFFF");
    // From here on the ID is mostly the valid 09A10003, so the damage to the rest of the line is
    // what keeps it from routing.
    QTest::newRow("short word") << replyLine("09A10003", "42C8", "43C80000");
    QTest::newRow("non-hex word") << replyLine("09A10003", "42C8000G", "43C80000");
    // Nine digits that begin with the valid 09A10003: a match on the beginning alone would wrongly
    // accept them.
    QTest::newRow("overlong reply ID") << replyLine("09A100030");
    QTest::newRow("word far longer than eight digits") << replyLine("09A10003", QByteArray(4000, '4'), "43C80000");
    QTest::newRow("missing words") << QByteArray("T,05F5E100,7,09A10003,\r");
    QTest::newRow("word with its terminator, no trailing comma")
        << QByteArray("T,05F5E100,7,09A10003,42C80000,43C80000\r");
    QTest::newRow("empty line") << QByteArray("\r");
    QTest::newRow("not a T line") << QByteArray("X,05F5E100,7,09A10003,42C80000,43C80000,\r");
    QTest::newRow("binary") << QByteArray("\xff\xfe,\x01\x02,7,,,\r\n");
}

void TestReplyDispatcher::linesThatRouteNowhere()
{
    QFETCH(QByteArray, line);
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    f.openDebugWindow();
    int fired = 0;
    f.tool().dispatcher().setRouteObserver([&](const RouteRow &) { ++fired; });
    // feed() succeeds for these lines as well, so its result does not tell whether a row matched.
    // The observer's count does.
    QVERIFY(f.feed(line));
    QCOMPARE(fired, 0);
    QCOMPARE(f.controls().caption(QStringLiteral("电流标签")), QStringLiteral("*"));
    // The line is still shown as received.
    QVERIFY(f.rxLog().contains(gateway::fromGbk(line.left(8))));
}

void TestReplyDispatcher::cellFramesOnlyForTheSelectedBicWhileReading()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    QList<int> fired;
    f.tool().dispatcher().setRouteObserver([&](const RouteRow &row) { fired << row.number; });
    // The last two digits of a cell frame's ID are compared with this selection: 09A11203 belongs
    // to BIC 3, 09A11202 to BIC 2.
    f.tool().bicNavigation().select(3);

    QVERIFY(f.feed(replyLine("09A11203"))); // reading off: dropped
    QVERIFY(fired.isEmpty());

    f.controls().setEnabled(cellReading, true);
    f.controls().setChecked(cellReading, true);
    QVERIFY(f.feed(replyLine("09A11202"))); // another BIC: dropped
    QVERIFY(fired.isEmpty());
    QVERIFY(f.feed(replyLine("09A11203")));
    QCOMPARE(fired, QList<int>{51});
    // Index 0 is the group that 09A11203 delivers, so the frame was taken in and not merely
    // routed.
    QVERIFY(f.tool().state().cellGroupReceived[0]);
}

void TestReplyDispatcher::linkLevelLines()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    f.openDebugWindow();
    // A reference into the live session: flags set here are the ones that the fed lines change.
    RelaySession &s = f.tool().session().relaySession();

    // Set by hand in place of a hello that was really sent, so that the S2 line has something to
    // clear.
    s.helloPending = true;
    QVERIFY(f.feed("T,05F5E100,S2,\r"));
    QVERIFY(!s.helloPending);

    QVERIFY(f.feed("T,05F5E100,D,1,\r"));
    QVERIFY(s.loginConfirmed);
    QVERIFY(!f.tool().alert().isPending());

    // A result not followed by "," before the line end does not match.
    s.loginConfirmed = false;
    QVERIFY(f.feed("T,05F5E100,D,0\r\n"));
    QVERIFY(!f.tool().alert().isPending());
    QVERIFY(f.feed("T,05F5E100,D,0,\r"));
    QVERIFY(f.tool().alert().isPending());
    QVERIFY(f.rxLog().contains(QStringLiteral("Password error!")));

    // The refused login ended the link.
    QVERIFY(f.openPeerLink());
    // The refused login left its alert pending; uncleared, it would satisfy the next check
    // whatever the F line did.
    f.tool().alert().clear();
    QVERIFY(f.feed("T,05F5E100,F,0,\r"));
    QVERIFY(f.tool().alert().isPending());
    QCOMPARE(f.controls().caption(QStringLiteral("修改密码状态标签")), QStringLiteral("Error"));
    QVERIFY(f.feed("T,05F5E100,F,1,\r"));
    QCOMPARE(f.controls().caption(QStringLiteral("修改密码状态标签")), QStringLiteral("Done"));

    // So did the password change.
    QVERIFY(f.openPeerLink());
    // A hello from the far side is answered with field 2 upper-cased.
    QVERIFY(f.feed("T,05f5e100,1,\r"));
    QVERIFY(f.txLog().contains(QStringLiteral("T,05F5E100,2,1,")));
}

void TestReplyDispatcher::bmcNumberIsWrittenBack_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("shown");
    // The number shown comes from field 2 read as hex, not from the reply's words: 05F5E100 gives
    // 100000000 and 075bcd15 gives 123456789. A field that is absent or not hex is written back as
    // 0.
    QTest::newRow("reply") << replyLine("09A10101", "04FFFFFF") << "100000000";
    QTest::newRow("lower-case hex") << QByteArray("T,075bcd15,S2,\r") << "123456789";
    QTest::newRow("line of T and the terminator") << QByteArray("T,\r") << "0";
    QTest::newRow("field 2 not hex") << QByteArray("T,ZZ,7,\r") << "0";
}

void TestReplyDispatcher::bmcNumberIsWrittenBack()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, shown);
    ToolFixture f;
    // The box starts with a number that no case expects, so a line that leaves it untouched fails.
    QVERIFY(f.openPeerLink(ToolFixture::Ticks::Held, QStringLiteral("555555555")));
    QVERIFY(f.feed(line));
    QCOMPARE(f.controls().text(bmcBox), shown);
}

void TestReplyDispatcher::debugEchoIsTheRawRequestPlusOne()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    const QString echo = QStringLiteral("调试命令接收编辑框");
    const QString before = f.controls().text(echo);
    // The reply awaited is this ID plus one, 09A00101. The reply 09A10101 differs in its fifth
    // digit and must leave the echo box alone.
    f.tool().state().lastDebugRequestId = 0x09A00100;
    QVERIFY(f.feed(replyLine("09A10101", "04FFFFFF")));
    QCOMPARE(f.controls().text(echo), before);
    QVERIFY(f.feed(replyLine("09A00101", "12345678", "9ABCDEF0")));
    // The echo holds the ID and both words with their trailing commas, without the leading fields
    // and the line end.
    QCOMPARE(f.controls().text(echo), QStringLiteral("09A00101,12345678,9ABCDEF0,"));
}

void TestReplyDispatcher::runInfoSetCompletesOnceInAnyOrder()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    ToolState &s = f.tool().state();
    const QByteArray float100 = "42C80000";
    // Five replies but only four different IDs, since 09A10001 comes twice. A plain count of
    // replies would call the set complete here, one ID too early.
    for (const char *id : {"09A10003", "09A10001", "09A10002", "09A10004", "09A10001"}) {
        QVERIFY(f.feed(replyLine(id, float100, float100)));
        QVERIFY(!s.runInfoComplete);
    }
    QVERIFY(f.feed(replyLine("09A10013", "00000065"))); // other replies between
    QVERIFY(!s.runInfoComplete);
    // The one ID still outstanding completes the set.
    QVERIFY(f.feed(replyLine("09A10005", "00001E1C", "15407D46")));
    QVERIFY(s.runInfoComplete);
    // Completion clears the marks of what has arrived, so the next set has to gather its replies
    // afresh.
    const auto &received = f.tool().dispatcher().runInfoReceived();
    QVERIFY(std::none_of(received.begin(), received.end(), [](bool b) { return b; }));
}

// The test class is declared in a .cpp file, so its moc output must be included after it.
QTEST_MAIN(TestReplyDispatcher)
#include "tst_replydispatcher.moc"
