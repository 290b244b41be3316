// The far side's answers line by line: the relay's hello and password exchange and
// the BMC behind it, in the three link modes.

#include "farsidesession.h"

#include <QStringEncoder>
#include <QTest>

using namespace bmssim;

// The mode columns below keep their values in a QVariant, which needs LinkMode as a metatype. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(bmssim::LinkMode)

namespace {

const QByteArray bmc = "05F5E100";
// The first byte of the three words is the password's length, and the other eleven hold its bytes,
// filled up with the character 0 (hex 30). The password "0" is itself 30, so only the length 01
// tells it from the filler. passwordAbc reads 03, then 61 62 63.
const QByteArray passwordZero = "T,05F5E100,SC,01303030,30303030,30303030,";
const QByteArray passwordAbc = "T,05F5E100,SC,03616263,30303030,30303030,";
const QByteArray bicCountQuestion = "T,05F5E100,S6,09A00100,FFFFFFFF,FFFFFFFF,";

// Reduces each line to what tells it apart: the identifier for a type 7 line, otherwise the type.
// "T,05F5E100,7,09A10101,..." gives 09A10101 and "T,05F5E100,B," gives B. value() returns an empty
// array for a field that is not there, so a short line does not stop the test.
QList<QByteArray> lineIds(const QList<QByteArray> &lines)
{
    QList<QByteArray> ids;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(',');
        ids.append(fields.value(2) == "7" ? fields.value(3) : fields.value(2));
    }
    return ids;
}

// The answer to bicCountQuestion comes first, then the five run information lines. A poll gets
// only those five, which the tests write as mid(1).
const QList<QByteArray> bicCountAndRunInformation{"09A10101", "09A10001", "09A10002",
                                                  "09A10003", "09A10004", "09A10005"};

// One BMC and one relay account, as a run of bms-sim has, with sessions for its links.
struct Far {
    // With the default setup the sessions act as a relay whose password is "0". In the
    // initialiser, setup(setup) fills the member from the parameter of the same name.
    explicit Far(QByteArray password = "0", SessionSetup setup = {}) : account(std::move(password)), setup(setup) {}

    // Every session from one Far works on the same account, so a password changed over one
    // connection holds for the next. Login state and the password request belong to the session
    // and start afresh.
    FarSideSession connect() { return FarSideSession(setup, bmcModel, account); }

    BmcModel bmcModel{BmcSetup{}};
    RelayAccount account;
    SessionSetup setup;
};

} // namespace

class SimSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relayLoginGuardsTheBmc();
    void relayAsksForThePasswordOnceAfterTheFirstLine();
    void loginPasswordWords_data();
    void loginPasswordWords();
    void passwordChangeNeedsLoginAndLastsForTheRun();
    void wrongPasswordFaultRejectsTheRightPassword();
    void modesWithoutRelay_data();
    void modesWithoutRelay();
    void remoteMarkerIsOptional_data();
    void remoteMarkerIsOptional();
    void linesThatAreNotGatewayLinesAreIgnored_data();
    void linesThatAreNotGatewayLinesAreIgnored();
};

void SimSessionTest::relayLoginGuardsTheBmc()
{
    Far far;
    FarSideSession session = far.connect();
    QCOMPARE(session.answer("T,05F5E100,S1,"), (QList<QByteArray>{"T,05F5E100,S2,", "T,05F5E100,B,"}));
    // Before login the relay drops questions and polls without a word. The password request is not
    // repeated either, as it went out with the first answer.
    QCOMPARE(session.answer(bicCountQuestion), QList<QByteArray>{});
    QCOMPARE(session.answer("T,05F5E100,S5,"), QList<QByteArray>{});
    // A wrong password is answered with D,0 and leaves the session usable: the BMC stays out of
    // reach, but the next attempt can still succeed.
    QCOMPARE(session.answer(passwordAbc), QList<QByteArray>{"T,05F5E100,D,0,"});
    QCOMPARE(session.answer(bicCountQuestion), QList<QByteArray>{});
    QCOMPARE(session.answer(passwordZero), QList<QByteArray>{"T,05F5E100,D,1,"});
    QCOMPARE(lineIds(session.answer(bicCountQuestion)), bicCountAndRunInformation);
    // This request gets its single answer line with no run information behind it, unlike the BIC
    // count question above.
    QCOMPARE(session.answer("T,05F5E100,S6,09A00012,FFFFFFFF,FFFFFFFF,"),
             QList<QByteArray>{"T,05F5E100,7,09A10013,00000065,FFFFFFFF,"});
}

void SimSessionTest::relayAsksForThePasswordOnceAfterTheFirstLine()
{
    Far far;
    FarSideSession session = far.connect();
    // Whatever line comes first triggers the request, not just the hello. The question itself is
    // lost, since nobody is logged in yet. The hello that follows then gets S2 alone.
    QCOMPARE(session.answer(bicCountQuestion), QList<QByteArray>{"T,05F5E100,B,"});
    QCOMPARE(session.answer("T,05F5E100,S1,"), QList<QByteArray>{"T,05F5E100,S2,"});

    // A new connection is asked again, so the memory of having asked must stay in the session and
    // not move into the shared account.
    FarSideSession nextConnection = far.connect();
    QCOMPARE(lineIds(nextConnection.answer("T,05F5E100,S1,")), (QList<QByteArray>{"S2", "B"}));
}

// Each row gives the account's password, the three words sent and whether they must match. The
// words are the length byte followed by eleven bytes of password and filler.
void SimSessionTest::loginPasswordWords_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("default 0") << "0" << QByteArray("01303030,30303030,30303030") << true;
    QTest::newRow("empty") << "" << QByteArray("00303030,30303030,30303030") << true;
    QTest::newRow("abc") << "abc" << QByteArray("03616263,30303030,30303030") << true;
    // The longest password that fits: length 0B is 11, and no filler is left.
    QTest::newRow("eleven bytes") << "abcdefghijk" << QByteArray("0B616263,64656667,68696A6B") << true;
    // The length counts encoded bytes, not characters: two characters make the four GBK bytes C3
    // DC C2 EB, so the last of them falls into the second word.
    QTest::newRow("GBK text") << QString::fromUtf8("密码") << QByteArray("04C3DCC2,EB303030,30303030") << true;
    QTest::newRow("lower-case hex") << "abc" << QByteArray("03616263,30303030,30303030").toLower() << true;
    // Apart from the length these bytes equal the right ones. Length 02 makes the password "00",
    // which must not pass for "0".
    QTest::newRow("filler is not part of the password") << "0" << QByteArray("02303030,30303030,30303030") << false;
    // Length 02 cuts the password to "ab". Comparing only as many bytes as were sent would wrongly
    // accept it.
    QTest::newRow("prefix of the password") << "abc" << QByteArray("02616263,30303030,30303030") << false;
    // Length 0C claims 12 bytes where the words have room for eleven, so it is refused although
    // the eleven bytes are right.
    QTest::newRow("length above eleven") << "abcdefghijk" << QByteArray("0C616263,64656667,68696A6B") << false;
    QTest::newRow("word not hex") << "0" << QByteArray("01303030,3030303G,30303030") << false;
    QTest::newRow("short word") << "0" << QByteArray("01303030,303030,30303030") << false;
    QTest::newRow("missing word") << "0" << QByteArray("01303030,30303030") << false;
}

void SimSessionTest::loginPasswordWords()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, words);
    QFETCH(bool, accepted);
    QStringEncoder toGbk("GBK");
    Far far(toGbk.encode(password));
    FarSideSession session = far.connect();
    // The hello uses up the one-time password request. Without it, that request would turn up in
    // the answer compared below.
    session.answer("T,05F5E100,S1,");
    QCOMPARE(session.answer("T,05F5E100,SC," + words + ","),
             QList<QByteArray>{accepted ? "T,05F5E100,D,1," : "T,05F5E100,D,0,"});
    QCOMPARE(session.loggedIn(), accepted);
}

void SimSessionTest::passwordChangeNeedsLoginAndLastsForTheRun()
{
    const QByteArray changeToAbc = "T,05F5E100,SE,03616263,30303030,30303030,";
    Far far;
    FarSideSession first = far.connect();
    first.answer("T,05F5E100,S1,");
    // The change carries the same three words as a login. Refused with F,0 before login, it must
    // also leave the password alone, which the successful login with the old one shows next.
    QCOMPARE(first.answer(changeToAbc), QList<QByteArray>{"T,05F5E100,F,0,"});
    QCOMPARE(first.answer(passwordZero), QList<QByteArray>{"T,05F5E100,D,1,"});
    QCOMPARE(first.answer(changeToAbc), QList<QByteArray>{"T,05F5E100,F,1,"});

    FarSideSession second = far.connect();
    second.answer("T,05F5E100,S1,");
    QCOMPARE(second.answer(passwordZero), QList<QByteArray>{"T,05F5E100,D,0,"});
    QCOMPARE(second.answer(passwordAbc), QList<QByteArray>{"T,05F5E100,D,1,"});
}

void SimSessionTest::wrongPasswordFaultRejectsTheRightPassword()
{
    // The last value turns on the fault: the account's password is "0" and the right words are
    // sent, yet the login fails and the BMC stays silent.
    Far far("0", SessionSetup{LinkMode::Relay, bmc, true});
    FarSideSession session = far.connect();
    session.answer("T,05F5E100,S1,");
    QCOMPARE(session.answer(passwordZero), QList<QByteArray>{"T,05F5E100,D,0,"});
    QCOMPARE(session.answer(bicCountQuestion), QList<QByteArray>{});
}

void SimSessionTest::modesWithoutRelay_data()
{
    QTest::addColumn<LinkMode>("mode");
    QTest::newRow("direct") << LinkMode::Direct;
    QTest::newRow("serial") << LinkMode::Serial;
}

// Only the BMC answers: no hello answer, no password request, no login needed.
void SimSessionTest::modesWithoutRelay()
{
    QFETCH(LinkMode, mode);
    // A number other than the usual one, to show that the answers carry the number from the setup.
    Far far("0", SessionSetup{mode, "075BCD15"});
    FarSideSession session = far.connect();
    // Hello, login and the type 2 line are relay matters, so with no relay they go unanswered. The
    // question and the poll below are answered without any login.
    QCOMPARE(session.answer("T,075BCD15,1,"), QList<QByteArray>{});
    QCOMPARE(session.answer("T,075BCD15,C,01303030,30303030,30303030,"), QList<QByteArray>{});
    QCOMPARE(session.answer("T,075BCD15,2,1,"), QList<QByteArray>{});
    const QList<QByteArray> answer = session.answer("T,075BCD15,6,09A00100,FFFFFFFF,FFFFFFFF,");
    QCOMPARE(lineIds(answer), bicCountAndRunInformation);
    QCOMPARE(answer.first(), QByteArray("T,075BCD15,7,09A10101,04FFFFFF,FFFFFFFF,"));
    QCOMPARE(lineIds(session.answer("T,075BCD15,5,")), bicCountAndRunInformation.mid(1));
}

void SimSessionTest::remoteMarkerIsOptional_data()
{
    QTest::addColumn<LinkMode>("mode");
    QTest::addColumn<QByteArray>("poll");
    QTest::newRow("relay, marked") << LinkMode::Relay << QByteArray("T,05F5E100,S5,");
    QTest::newRow("relay, plain") << LinkMode::Relay << QByteArray("T,05F5E100,5,");
    QTest::newRow("direct, plain") << LinkMode::Direct << QByteArray("T,05F5E100,5,");
    QTest::newRow("direct, marked") << LinkMode::Direct << QByteArray("T,05F5E100,S5,");
    QTest::newRow("serial, marked, no final comma") << LinkMode::Serial << QByteArray("T,05F5E100,S5");
}

void SimSessionTest::remoteMarkerIsOptional()
{
    QFETCH(LinkMode, mode);
    QFETCH(QByteArray, poll);
    Far far("0", SessionSetup{mode, bmc});
    FarSideSession session = far.connect();
    // Behind a relay the poll is answered only after login. Hello and login are sent without the S
    // here, so these types too are covered in their plain form.
    if (mode == LinkMode::Relay) {
        session.answer("T,05F5E100,1,");
        session.answer("T,05F5E100,C,01303030,30303030,30303030,");
    }
    QCOMPARE(lineIds(session.answer(poll)), bicCountAndRunInformation.mid(1));
}

void SimSessionTest::linesThatAreNotGatewayLinesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("marker only") << QByteArray("T");
    QTest::newRow("no type") << QByteArray("T,05F5E100");
    QTest::newRow("wrong marker") << QByteArray("X,05F5E100,5,");
    QTest::newRow("lower-case marker") << QByteArray("t,05F5E100,5,");
    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end: 2 junk bytes and 13 of the line make 15.
    QTest::newRow("junk before the marker") << QByteArray("\x00\xFFT,05F5E100,5,", 15);
    QTest::newRow("unknown type") << QByteArray("T,05F5E100,9,");
    QTest::newRow("request without words") << QByteArray("T,05F5E100,6,09A00100,");
    // Type 7 is what the far side itself sends. Coming from the tool, it must not be taken for a
    // request.
    QTest::newRow("reply type from the tool") << QByteArray("T,05F5E100,7,09A10101,04FFFFFF,FFFFFFFF,");
}

void SimSessionTest::linesThatAreNotGatewayLinesAreIgnored()
{
    QFETCH(QByteArray, line);
    // Direct mode makes the silence mean something. A relay would answer the first line with its
    // password request and hold back the BMC's answers for want of a login.
    Far far("0", SessionSetup{LinkMode::Direct, bmc});
    FarSideSession session = far.connect();
    QCOMPARE(session.answer(line), QList<QByteArray>{});
}

QTEST_GUILESS_MAIN(SimSessionTest)
#include "tst_simsession.moc"
