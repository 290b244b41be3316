/*
 * Drives the command debug group through its boxes and button, and checks the outcome on the wire,
 * in the log and in the window. One fixture linked to bms-sim is set up once and shared by the
 * tests, with its polling held so that a test finds just the lines it caused. Before each test the
 * answer box gets a "*", which tells an untouched box from a cleared one. A mark is taken with
 * syncWithSimulator() before sending, and linesSince() then gives what the simulator received
 * after it. Replies the simulator would not give come from a second fixture with a peer of its
 * own.
 */
#include "app/tool.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "support/wiresync.h"
#include "ui/binders/connectioncolumn.h"

#include <QTest>

#include <memory>

using namespace bms;

namespace {

const QString idBox = QStringLiteral("CANID编辑框");
const QString word1Box = QStringLiteral("前4字节编辑框");
const QString word2Box = QStringLiteral("后4字节编辑框");
const QString answerBox = QStringLiteral("调试命令接收编辑框");
const QString sendButton = QStringLiteral("调试指令发送按钮");
const QString bicCountLabel = QStringLiteral("参数标定界面安装BIC数量显示标签");

// Builds a reply as it comes over the link: the fourth field is the ID, and the third is 7 where
// the requests have 6. The words are passed on unchanged, so a row can use lower-case digits.
QByteArray replyLine(const QByteArray &replyId, const QByteArray &word1, const QByteArray &word2)
{
    return "T,05F5E100,7," + replyId + ',' + word1 + ',' + word2 + ',';
}

} // namespace

// The command debug group: raw requests typed as hex, sent to bms-sim in direct mode,
// and the echo of the reply whose ID is one above the one sent.
class TestCommandDebug : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void typedCommandIsSentUpperCased_data();
    void typedCommandIsSentUpperCased();
    void refusedFieldSendsNothing_data();
    void refusedFieldSendsNothing();
    void onlyTheReplyOneAboveIsEchoed_data();
    void onlyTheReplyOneAboveIsEchoed();
    void simulatorAnswersReachTheirLabelsAndEchoOnlyOneAbove();

private:
    // These three reach the fixture linked to bms-sim; the test with its own peer goes through
    // that fixture directly.
    Controls &controls() { return m_fixture->controls(); }
    ToolState &state() { return m_fixture->tool().state(); }
    Alert &alert() { return m_fixture->tool().alert(); }
    void send(const QString &id, const QString &word1 = QStringLiteral("FFFFFFFF"),
              const QString &word2 = QStringLiteral("FFFFFFFF"));
    int syncWithSimulator();
    QByteArrayList linesSince(int count);

    // Declared before the fixtures, so it is destroyed after them and a link never outlives its
    // simulator.
    SimProcess m_sim;
    std::unique_ptr<ToolFixture> m_fixture;
    // Built by the first row that needs it and kept for the following ones, as opening a link for
    // each row would be slow.
    std::unique_ptr<ToolFixture> m_peerLinked;
    WireSync m_wire;
};

void TestCommandDebug::initTestCase()
{
    // The simulator comes first because the link needs its port. Polling is held last, once the
    // link is up; its requests would otherwise mix with the lines the tests compare exactly.
    QVERIFY(m_sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    m_fixture = std::make_unique<ToolFixture>();
    m_fixture->openDebugWindow();
    QVERIFY(m_fixture->startDirectLink(m_sim.port()));
    m_fixture->holdPolling();
}

void TestCommandDebug::cleanupTestCase()
{
    // The tools are closed while the simulator still runs, so they do not see their link break.
    m_peerLinked.reset();
    m_fixture.reset();
    m_sim.stop();
}

// Runs before each data row as well, so an alert or an echo from one row cannot decide the next.
void TestCommandDebug::init()
{
    alert().clear();
    controls().setText(answerBox, QStringLiteral("*"));
}

void TestCommandDebug::send(const QString &id, const QString &word1, const QString &word2)
{
    // Set, not typed: the boxes take free text, including what the send refuses.
    controls().setText(idBox, id);
    controls().setText(word1Box, word1);
    controls().setText(word2Box, word2);
    m_fixture->click(sendButton);
}

int TestCommandDebug::syncWithSimulator()
{
    return m_wire.mark(*m_fixture, m_sim);
}

QByteArrayList TestCommandDebug::linesSince(int count)
{
    return m_wire.linesSince(*m_fixture, m_sim, count);
}

void TestCommandDebug::typedCommandIsSentUpperCased_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("word1");
    QTest::addColumn<QString>("word2");
    QTest::addColumn<QByteArray>("line");
    // clang-format off
    QTest::newRow("lower-case digits") << "09a00190" << "0000ffff" << "0f1e2d3c"
                                       << QByteArray("T,05F5E100,6,09A00190,0000FFFF,0F1E2D3C,");
    QTest::newRow("an ID outside 09A0") << "18FF50E4" << "01020304" << "FFFFFFFF"
                                        << QByteArray("T,05F5E100,6,18FF50E4,01020304,FFFFFFFF,");
    QTest::newRow("all zeros") << "00000000" << "00000000" << "00000000"
                               << QByteArray("T,05F5E100,6,00000000,00000000,00000000,");
    // clang-format on
}

void TestCommandDebug::typedCommandIsSentUpperCased()
{
    QFETCH(QString, id);
    QFETCH(QString, word1);
    QFETCH(QString, word2);
    QFETCH(QByteArray, line);
    // Has to come before the send: linesSince() gives only what arrived after this mark.
    const int before = syncWithSimulator();

    send(id, word1, word2);
    QVERIFY(!alert().isPending());
    // The ID is kept as a 64-bit number, since an ID such as FFFFFFFF does not fit a signed 32-bit
    // one.
    QCOMPARE(state().lastDebugRequestId, id.toLongLong(nullptr, 16));
    // Compares the whole list, so a second line or a repeated send would fail as well as a wrong
    // one.
    QCOMPARE(linesSince(before), QByteArrayList{line});
    QVERIFY(m_fixture->txLog().contains(QString::fromLatin1(line)));
    // The send writes nothing into the answer box.
    QCOMPARE(controls().text(answerBox), QStringLiteral("*"));
}

// Each row spoils one field and leaves the other two valid. The rows with a letter G, a blank, a
// comma or a Chinese character all have eight characters, so a check of the length alone would let
// them through.
void TestCommandDebug::refusedFieldSendsNothing_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("word1");
    QTest::addColumn<QString>("word2");
    // clang-format off
    QTest::newRow("seven-digit ID") << "09A0019" << "FFFFFFFF" << "FFFFFFFF";
    QTest::newRow("empty ID") << "" << "FFFFFFFF" << "FFFFFFFF";
    QTest::newRow("nine-digit word1") << "09A00190" << "0000FFFF0" << "FFFFFFFF";
    QTest::newRow("G in word2") << "09A00190" << "FFFFFFFF" << "0F1E2D3G";
    QTest::newRow("blank in word1") << "09A00190" << "0000 FFF" << "FFFFFFFF";
    QTest::newRow("a comma would add a field") << "09A00190" << "FFFF,FFF" << "FFFFFFFF";
    QTest::newRow("a Chinese character") << QString::fromUtf8("09A0019中") << "FFFFFFFF" << "FFFFFFFF";
    // clang-format on
}

void TestCommandDebug::refusedFieldSendsNothing()
{
    QFETCH(QString, id);
    QFETCH(QString, word1);
    QFETCH(QString, word2);
    // A valid request first, so that the remembered ID has a known value and a refused send that
    // changed it would show.
    send(QStringLiteral("18FF50E4"));
    QVERIFY(!alert().isPending());
    const int before = syncWithSimulator();
    const QString txBefore = m_fixture->txLog();

    send(id, word1, word2);
    QVERIFY(alert().isPending());
    QCOMPARE(state().lastDebugRequestId, qint64(0x18FF50E4));
    QCOMPARE(m_fixture->txLog(), txBefore);
    // An empty list from the simulator shows that nothing went out, not even a line missing from
    // the tool's own log.
    QCOMPARE(linesSince(before), QByteArrayList());
    QCOMPARE(controls().text(answerBox), QStringLiteral("*"));
    // The typed text must stay as it was, so that the user can correct it.
    QCOMPARE(controls().text(idBox), id);
    QCOMPARE(controls().text(word1Box), word1);
    QCOMPARE(controls().text(word2Box), word2);
}

// A reply is echoed only if its ID, taken as a number, is the sent one plus 1: 18FF50E4 is
// answered by 18FF50E5. The BMC's own answer to 09A00100 is 09A10101, higher by 00010001, and so
// is not echoed. In the last row FFFFFFFF plus 1 is 100000000 in hex; a 32-bit sum would wrap to 0
// and wrongly match the reply 00000000.
void TestCommandDebug::onlyTheReplyOneAboveIsEchoed_data()
{
    QTest::addColumn<QString>("sentId");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("echo"); // empty: the box keeps "*"
    QTest::newRow("one above")
        << "18FF50E4" << replyLine("18FF50E5", "01020304", "0a0b0c0d") << "18FF50E5,01020304,0a0b0c0d,";
    QTest::newRow("the sent ID itself") << "18FF50E4" << replyLine("18FF50E4", "01020304", "0A0B0C0D") << "";
    QTest::newRow("two above") << "18FF50E4" << replyLine("18FF50E6", "01020304", "0A0B0C0D") << "";
    QTest::newRow("compared as numbers, shown as received")
        << "09A00190" << replyLine("09a00191", "00aaffff", "FFFFFFFF") << "09a00191,00aaffff,FFFFFFFF,";
    QTest::newRow("the BMC's own answer is not one above")
        << "09A00100" << replyLine("09A10101", "04FFFFFF", "FFFFFFFF") << "";
    QTest::newRow("a raw 09A00100 is answered by 09A00101")
        << "09A00100" << replyLine("09A00101", "04FFFFFF", "FFFFFFFF") << "09A00101,04FFFFFF,FFFFFFFF,";
    QTest::newRow("nothing is one above FFFFFFFF") << "FFFFFFFF" << replyLine("00000000", "FFFFFFFF", "FFFFFFFF") << "";
}

void TestCommandDebug::onlyTheReplyOneAboveIsEchoed()
{
    QFETCH(QString, sentId);
    QFETCH(QByteArray, line);
    QFETCH(QString, echo);
    // The reply comes from the fixture's own peer, which sends nothing else.
    if (!m_peerLinked) {
        m_peerLinked = std::make_unique<ToolFixture>();
        QVERIFY(m_peerLinked->openPeerLink());
    }
    ToolFixture &f = *m_peerLinked;
    // init() resets only the fixture linked to the simulator, so this one is reset here for each
    // row.
    f.tool().alert().clear();
    f.controls().setText(answerBox, QStringLiteral("*"));
    const QString shown = echo.isEmpty() ? QStringLiteral("*") : echo;
    f.sendRequest(sentId.toLatin1(), "FFFFFFFF", "FFFFFFFF");
    QVERIFY(!f.tool().alert().isPending());

    QVERIFY(f.feed(line));
    QCOMPARE(f.controls().text(answerBox), shown);
    // A later send does not clear it.
    f.sendRequest(sentId.toLatin1(), "FFFFFFFF", "FFFFFFFF");
    QCOMPARE(f.controls().text(answerBox), shown);
}

// bms-sim answers a request with its ID + 00010001, so a raw request of a catalogued ID
// is decoded but not echoed; a raw ID one below a catalogued answer echoes that answer,
// which its own label shows as well.
void TestCommandDebug::simulatorAnswersReachTheirLabelsAndEchoOnlyOneAbove()
{
    // The label gets a "*" so that the 4 can only come from the answer to this request.
    controls().setCaption(bicCountLabel, QStringLiteral("*"));
    int before = syncWithSimulator();
    send(QStringLiteral("09A00100"));
    // value(0) gives an empty line if nothing arrived, so the comparison fails with a message
    // instead of an index out of range.
    QCOMPARE(linesSince(before).value(0), QByteArray("T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,"));
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(bicCountLabel), QStringLiteral("4"), 10000);
    // Checked after the label has changed, so the reply has been handled by then and the untouched
    // box is not just early. Its ID 09A10101 is not 09A00101, the one that would be echoed.
    QCOMPARE(controls().text(answerBox), QStringLiteral("*"));

    controls().setCaption(bicCountLabel, QStringLiteral("*"));
    before = syncWithSimulator();
    // The raw ID is one below the catalogued answer 09A10101. The button then sends the regular
    // request 09A00100, whose answer is that very ID. The echo also shows that the button's
    // request did not replace the remembered debug ID.
    send(QStringLiteral("09A10100"));
    m_fixture->click(QStringLiteral("读安装BIC数量按钮"));
    QCOMPARE(linesSince(before),
             (QByteArrayList{"T,05F5E100,6,09A10100,FFFFFFFF,FFFFFFFF,", "T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,"}));
    QTRY_COMPARE_WITH_TIMEOUT(controls().text(answerBox), QStringLiteral("09A10101,04FFFFFF,FFFFFFFF,"), 10000);
    // The one reply serves both places: its first byte, 04, is the count shown in the label, while
    // the box has the whole of it.
    QCOMPARE(controls().caption(bicCountLabel), QStringLiteral("4"));
    QVERIFY(!alert().isPending());
}

QTEST_MAIN(TestCommandDebug)
#include "tst_commanddebug.moc"
