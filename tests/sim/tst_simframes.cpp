// The data words bms-sim puts on the wire, checked against words worked out by hand
// from the frame layouts.

#include "bmcmodel.h"
#include "frameencoders.h"
#include "gatewaylines.h"

#include <QTest>

using namespace bmssim;

// Two kinds of check share this class. Some call an encoder directly with chosen values (floatHex,
// chargeStateFrame, statusFrame, replyIdFor); the others ask a BmcModel for frames through
// answerPoll or answerRequest. Each row builds its own model, so no state passes from one row to
// the next. A frame is an ID and two data words, all as upper-case hex text of eight digits.
class SimFramesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void floatWords_data();
    void floatWords();
    void deterministicRunInformation_data();
    void deterministicRunInformation();
    void chargeStateLayout_data();
    void chargeStateLayout();
    void statusLayout_data();
    void statusLayout();
    void cellFramesOfBic2_data();
    void cellFramesOfBic2();
    void fixedRequestAnswers_data();
    void fixedRequestAnswers();
    void replyIdIsRequestPlus00010001_data();
    void replyIdIsRequestPlus00010001();
    void unansweredRequests_data();
    void unansweredRequests();
    void pollAndBicCountCarryTheFiveRunInformationFrames();
    void livelyProfileMovesWithinBounds();
};

// Words are IEEE 754 singles with the most significant byte first. 400 is 1.5625 x 256, so the
// exponent field is 127 + 8 = 135 and the word is 43C80000.
void SimFramesTest::floatWords_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("word");
    QTest::newRow("100 A") << 100.0f << QByteArray("42C80000");
    QTest::newRow("400 V") << 400.0f << QByteArray("43C80000");
    // 403.2 has no exact binary form; the repeating 9s are rounded up in the last place, hence the
    // final A.
    QTest::newRow("403.2 V") << 403.2f << QByteArray("43C9999A");
    QTest::newRow("150 A") << 150.0f << QByteArray("43160000");
    // The sign is the top bit: 1500 alone would be 44BB8000, and setting that bit gives C4BB8000.
    QTest::newRow("-1500 A") << -1500.0f << QByteArray("C4BB8000");
    QTest::newRow("0.5") << 0.5f << QByteArray("3F000000");
}

void SimFramesTest::floatWords()
{
    QFETCH(float, value);
    QFETCH(QByteArray, word);
    QCOMPARE(floatHex(value), word);
}

// The index column is the position in the poll answer, so these rows fix the order of the five
// frames as well as their contents.
void SimFramesTest::deterministicRunInformation_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("word1");
    QTest::addColumn<QByteArray>("word2");
    // clang-format off
    QTest::newRow("charge acceptance 100 A, 403.2 V") << 0 << QByteArray("09A10001") << QByteArray("42C80000") << QByteArray("43C9999A");
    QTest::newRow("discharge acceptance 150 A, 403.2 V") << 1 << QByteArray("09A10002") << QByteArray("43160000") << QByteArray("43C9999A");
    QTest::newRow("pack 100 A, 400 V") << 2 << QByteArray("09A10003") << QByteArray("42C80000") << QByteArray("43C80000");
    // The same words are taken apart field by field in chargeStateLayout; here they must come from
    // the model's own default values.
    QTest::newRow("relay, SOC 45.9, cells, temperatures") << 3 << QByteArray("09A10004") << QByteArray("81CB0D05") << QByteArray("0CE419FB");
    QTest::newRow("status and board temperatures") << 4 << QByteArray("09A10005") << QByteArray("00001E1C") << QByteArray("15407D46");
    // clang-format on
}

void SimFramesTest::deterministicRunInformation()
{
    QFETCH(int, index);
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, word1);
    QFETCH(QByteArray, word2);
    BmcModel bmc(BmcSetup{});
    const QList<CanFrame> frames = bmc.answerPoll();
    // Also guards the indexing below: a failed QCOMPARE leaves the function, so frames[index] is
    // not reached with a short list.
    QCOMPARE(frames.size(), 5);
    // The extra parentheses keep the commas inside the braces from being taken as macro argument
    // separators.
    QCOMPARE(frames[index], (CanFrame{id, word1, word2}));
}

// Word 1 holds the relay flag in its top bit, the charge in tenths and the highest cell voltage;
// word 2 holds the lowest cell voltage and two signed temperature bytes. For the first row, 459 is
// 1CB, which with the relay bit gives 81CB, and 3333 mV is 0D05. Then 3300 mV is 0CE4, 25 is 19
// and -5 is FB.
void SimFramesTest::chargeStateLayout_data()
{
    QTest::addColumn<bool>("relayClosed");
    QTest::addColumn<int>("socTenths");
    QTest::addColumn<int>("maxMv");
    QTest::addColumn<int>("minMv");
    QTest::addColumn<int>("maxCelsius");
    QTest::addColumn<int>("minCelsius");
    QTest::addColumn<QByteArray>("word1");
    QTest::addColumn<QByteArray>("word2");
    // clang-format off
    QTest::newRow("deterministic") << true << 459 << 3333 << 3300 << 25 << -5 << QByteArray("81CB0D05") << QByteArray("0CE419FB");
    // Only the top bit differs from the row above, 81CB becoming 01CB, so the relay flag must not
    // disturb the charge value beside it.
    QTest::newRow("relay open") << false << 459 << 3333 << 3300 << 25 << -5 << QByteArray("01CB0D05") << QByteArray("0CE419FB");
    // 1023 is 3FF, ten bits all set; together with the relay bit this gives 83FF.
    QTest::newRow("SOC field full scale") << true << 1023 << 3333 << 3300 << 25 << -5 << QByteArray("83FF0D05") << QByteArray("0CE419FB");
    // 127 and -128 are the ends of a signed byte, 7F and 80. The cell voltages 4200 and 2500 mV
    // become 1068 and 09C4.
    QTest::newRow("extreme cells and temperatures") << true << 0 << 4200 << 2500 << 127 << -128 << QByteArray("80001068") << QByteArray("09C47F80");
    // clang-format on
}

void SimFramesTest::chargeStateLayout()
{
    QFETCH(bool, relayClosed);
    QFETCH(int, socTenths);
    QFETCH(int, maxMv);
    QFETCH(int, minMv);
    QFETCH(int, maxCelsius);
    QFETCH(int, minCelsius);
    QFETCH(QByteArray, word1);
    QFETCH(QByteArray, word2);
    // Fields not set here keep the defaults of PackValues. A layout that reads a further field
    // needs a column for it, or the rows will depend on that default.
    PackValues pack;
    pack.relayClosed = relayClosed;
    pack.stateOfChargeTenths = socTenths;
    pack.maxCellMillivolts = maxMv;
    pack.minCellMillivolts = minMv;
    pack.maxCellCelsius = maxCelsius;
    pack.minCellCelsius = minCelsius;
    QCOMPARE(chargeStateFrame(pack), (CanFrame{"09A10004", word1, word2}));
}

// Word 1 is four bytes: faults, warnings, board temperature and hottest BIC. Word 2 starts with
// the coldest BIC, then the estimate flags, the minutes and the supply voltage. In the first row
// 30, 28 and 21 degrees are 1E, 1C and 15, and 125 minutes is 7D.
void SimFramesTest::statusLayout_data()
{
    QTest::addColumn<int>("faultBits");
    QTest::addColumn<int>("warningBits");
    QTest::addColumn<int>("bmcCelsius");
    QTest::addColumn<int>("hottestBic");
    QTest::addColumn<int>("coldestBic");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("charging");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("supplyDecivolts");
    QTest::addColumn<QByteArray>("word1");
    QTest::addColumn<QByteArray>("word2");
    // clang-format off
    QTest::newRow("deterministic") << 0x00 << 0x00 << 30 << 28 << 21 << true << false << 125 << 135 << QByteArray("00001E1C") << QByteArray("15407D46");
    QTest::newRow("fault bit 0, warning bit 1") << 0x01 << 0x02 << 30 << 28 << 21 << true << false << 125 << 135 << QByteArray("01021E1C") << QByteArray("15407D46");
    // The supply byte is the voltage in tenths less 65. So 8.0 V gives 80 - 65 = 15, or 0F, 13.5 V
    // gives 70, or 46, and 30.0 V gives 235, or EB. Without the offset, 300 would not fit in a
    // byte.
    QTest::newRow("supply 8.0 V") << 0 << 0 << 30 << 28 << 21 << true << false << 125 << 80 << QByteArray("00001E1C") << QByteArray("15407D0F");
    QTest::newRow("supply 30.0 V") << 0 << 0 << 30 << 28 << 21 << true << false << 125 << 300 << QByteArray("00001E1C") << QByteArray("15407DEB");
    // A valid estimate sets 40 and charging adds 80, so the flag byte is C0; 61 minutes is 3D.
    QTest::newRow("charging 61 minutes") << 0 << 0 << 30 << 28 << 21 << true << true << 61 << 135 << QByteArray("00001E1C") << QByteArray("15C03D46");
    // Clearing the valid flag turns 40 into 00 but leaves the minutes in the frame, still 7D.
    QTest::newRow("estimate not valid") << 0 << 0 << 30 << 28 << 21 << false << false << 125 << 135 << QByteArray("00001E1C") << QByteArray("15007D46");
    // Negative temperatures go out as two's complement bytes: -1 is FF, -128 is 80 and -5 is FB.
    QTest::newRow("negative temperatures") << 0 << 0 << -1 << -128 << -5 << true << false << 125 << 135 << QByteArray("0000FF80") << QByteArray("FB407D46");
    // clang-format on
}

void SimFramesTest::statusLayout()
{
    QFETCH(int, faultBits);
    QFETCH(int, warningBits);
    QFETCH(int, bmcCelsius);
    QFETCH(int, hottestBic);
    QFETCH(int, coldestBic);
    QFETCH(bool, valid);
    QFETCH(bool, charging);
    QFETCH(int, minutes);
    QFETCH(int, supplyDecivolts);
    QFETCH(QByteArray, word1);
    QFETCH(QByteArray, word2);
    PackValues pack;
    // The columns are plain ints, so the bit sets are narrowed to the byte they occupy in the
    // frame.
    pack.faultBits = quint8(faultBits);
    pack.warningBits = quint8(warningBits);
    pack.bmcCelsius = bmcCelsius;
    pack.hottestBicCelsius = hottestBic;
    pack.coldestBicCelsius = coldestBic;
    pack.estimateValid = valid;
    pack.estimateCharging = charging;
    pack.estimateMinutes = minutes;
    pack.supplyDecivolts = supplyDecivolts;
    QCOMPARE(statusFrame(pack), (CanFrame{"09A10005", word1, word2}));
}

// One request brings seven frames. The last two digits of each ID repeat the BIC number, while the
// pair before them counts from 11 to 17.
void SimFramesTest::cellFramesOfBic2_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("word1");
    QTest::addColumn<QByteArray>("word2");
    // BIC 2: cell j = 3320 + j mV, balancing on cells 4, 8, 12, 16, sensor s = 22 + s °C,
    // board 27 °C.
    QTest::newRow("summary") << 0 << QByteArray("09A11102") << QByteArray("10088888") << QByteArray("1BFFFFFF");
    // Cells are 16-bit millivolts, two to a word: cell 1 is 3321, or 0CF9, and cell 2 is 3322, or
    // 0CFA.
    QTest::newRow("cells 1-4") << 1 << QByteArray("09A11202") << QByteArray("0CF90CFA") << QByteArray("0CFB0CFC");
    QTest::newRow("cells 5-8") << 2 << QByteArray("09A11302") << QByteArray("0CFD0CFE") << QByteArray("0CFF0D00");
    QTest::newRow("cells 9-12") << 3 << QByteArray("09A11402") << QByteArray("0D010D02") << QByteArray("0D030D04");
    QTest::newRow("cells 13-16") << 4 << QByteArray("09A11502") << QByteArray("0D050D06") << QByteArray("0D070D08");
    // Each sensor takes one byte followed by FF. Sensor 1 is 23 degrees, or 17, and sensor 4 is
    // 26, or 1A.
    QTest::newRow("sensors 1-4") << 5 << QByteArray("09A11602") << QByteArray("17FF18FF") << QByteArray("19FF1AFF");
    QTest::newRow("sensors 5-8") << 6 << QByteArray("09A11702") << QByteArray("1BFF1CFF") << QByteArray("1DFF1EFF");
}

void SimFramesTest::cellFramesOfBic2()
{
    QFETCH(int, index);
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, word1);
    QFETCH(QByteArray, word2);
    BmcModel bmc(BmcSetup{});
    // The request addresses BIC 2 through the last digits of its ID; both data words are filled
    // with F.
    const QList<CanFrame> frames = bmc.answerRequest("09A01002", "FFFFFFFF", "FFFFFFFF");
    QCOMPARE(frames.size(), 7);
    QCOMPARE(frames[index], (CanFrame{id, word1, word2}));
}

void SimFramesTest::fixedRequestAnswers_data()
{
    QTest::addColumn<int>("bics");
    QTest::addColumn<QByteArray>("requestId");
    QTest::addColumn<QByteArray>("replyId");
    QTest::addColumn<QByteArray>("word1");
    QTest::addColumn<QByteArray>("word2");
    // clang-format off
    QTest::newRow("BIC count 4") << 4 << QByteArray("09A00100") << QByteArray("09A10101") << QByteArray("04FFFFFF") << QByteArray("FFFFFFFF");
    QTest::newRow("BIC count 12") << 12 << QByteArray("09A00100") << QByteArray("09A10101") << QByteArray("0CFFFFFF") << QByteArray("FFFFFFFF");
    // The version takes the whole word as a number, 101 being 65 in the last byte, so it is padded
    // with zeros and not with F.
    QTest::newRow("firmware version 101") << 4 << QByteArray("09A00012") << QByteArray("09A10013") << QByteArray("00000065") << QByteArray("FFFFFFFF");
    QTest::newRow("extreme positions, 4 BICs") << 4 << QByteArray("09A00042") << QByteArray("09A10043") << QByteArray("04100101") << QByteArray("04080101");
    // With 12 BICs only the leading byte of each word changes, from 04 to 0C; the other digits
    // match the row for 4.
    QTest::newRow("extreme positions, 12 BICs") << 12 << QByteArray("09A00042") << QByteArray("09A10043") << QByteArray("0C100101") << QByteArray("0C080101");
    QTest::newRow("extreme boards, 4 BICs") << 4 << QByteArray("09A00044") << QByteArray("09A10045") << QByteArray("0401FFFF") << QByteArray("FFFFFFFF");
    // Hex digits of a request may be in either case, but the reply ID must still come out in upper
    // case.
    QTest::newRow("lower-case request ID") << 4 << QByteArray("09a00012") << QByteArray("09A10013") << QByteArray("00000065") << QByteArray("FFFFFFFF");
    // clang-format on
}

void SimFramesTest::fixedRequestAnswers()
{
    QFETCH(int, bics);
    QFETCH(QByteArray, requestId);
    QFETCH(QByteArray, replyId);
    QFETCH(QByteArray, word1);
    QFETCH(QByteArray, word2);
    BmcModel bmc(BmcSetup{bics});
    const QList<CanFrame> frames = bmc.answerRequest(requestId, "FFFFFFFF", "FFFFFFFF");
    QVERIFY(!frames.isEmpty());
    // Only the first frame is compared, because a BIC count request is answered with run
    // information frames after it.
    QCOMPARE(frames.first(), (CanFrame{replyId, word1, word2}));
}

void SimFramesTest::replyIdIsRequestPlus00010001_data()
{
    QTest::addColumn<quint32>("requestId");
    QTest::addColumn<QByteArray>("replyId");
    QTest::newRow("BIC count") << quint32(0x09A00100) << QByteArray("09A10101");
    QTest::newRow("parameter read") << quint32(0x09A00192) << QByteArray("09A10193");
    QTest::newRow("high family") << quint32(0x09A0FA0E) << QByteArray("09A1FA0F");
    // The rule is a plain addition over the whole ID, not a change of single digits: 09A0FFFF + 1
    // carries to 09A10000, and the remaining 10000 makes 09A20000.
    QTest::newRow("carry into the third digit") << quint32(0x09A0FFFF) << QByteArray("09A20000");
}

void SimFramesTest::replyIdIsRequestPlus00010001()
{
    QFETCH(quint32, requestId);
    QFETCH(QByteArray, replyId);
    QCOMPARE(replyIdFor(requestId), replyId);
}

// Unknown, out-of-range and malformed IDs all get an empty list, not an error frame. BIC numbers
// start at 1 and end at the configured count, here 4.
void SimFramesTest::unansweredRequests_data()
{
    QTest::addColumn<QByteArray>("requestId");
    QTest::newRow("unknown request") << QByteArray("09A00998");
    QTest::newRow("cell read of BIC 0") << QByteArray("09A01000");
    QTest::newRow("cell read of BIC 5 of 4") << QByteArray("09A01005");
    QTest::newRow("not hex") << QByteArray("09A0010G");
    // Read as a number this equals the BIC count request 09A00100, so the length of the text must
    // be checked as well as its value.
    QTest::newRow("seven digits") << QByteArray("9A00100");
    QTest::newRow("empty") << QByteArray();
}

void SimFramesTest::unansweredRequests()
{
    QFETCH(QByteArray, requestId);
    BmcModel bmc(BmcSetup{4});
    QVERIFY(bmc.answerRequest(requestId, "FFFFFFFF", "FFFFFFFF").isEmpty());
}

// A BIC count request is answered with its own reply first and then the same five IDs, in the same
// order, as a poll. Only IDs are compared here.
void SimFramesTest::pollAndBicCountCarryTheFiveRunInformationFrames()
{
    const QList<QByteArray> runInformationIds{"09A10001", "09A10002", "09A10003", "09A10004", "09A10005"};
    const auto idsOf = [](const QList<CanFrame> &frames) {
        QList<QByteArray> ids;
        for (const CanFrame &frame : frames)
            ids.append(frame.id);
        return ids;
    };
    BmcModel bmc(BmcSetup{});
    QCOMPARE(idsOf(bmc.answerPoll()), runInformationIds);
    QCOMPARE(idsOf(bmc.answerRequest("09A00100", "FFFFFFFF", "FFFFFFFF")),
             QList<QByteArray>{"09A10101"} + runInformationIds);
}

// Over a long run the lively values change, go through a discharge and a charge phase,
// raise and clear warnings, and stay within their ranges.
void SimFramesTest::livelyProfileMovesWithinBounds()
{
    constexpr int bicCount = 4;
    BmcModel bmc(BmcSetup{bicCount, Profile::Lively, 0x00, 0x00, 42});
    // The deterministic values are the centre for the cell check: the wander is measured from this
    // fixed start and not from the previous poll, so a slow drift away also fails.
    const std::vector<BicValues> start = deterministicBics(bicCount);
    QSet<QByteArray> currentWords;
    bool sawCharging = false, sawWarning = false, sawWarningCleared = false;

    for (int poll = 0; poll < 3000; ++poll) {
        // Asking for the poll answer is what moves the model on, so the pack and cell values below
        // are read after it, once per round.
        const QList<CanFrame> frames = bmc.answerPoll();
        // Frame 2 is the pack frame and its first word the current. Collecting the encoded words
        // in a set shows later whether the current really varied on the wire.
        currentWords.insert(frames[2].word1);
        const PackValues &pack = bmc.pack();
        QVERIFY(pack.stateOfChargeTenths >= LivelyDrift::lowestSocTenths);
        QVERIFY(pack.stateOfChargeTenths <= LivelyDrift::highestSocTenths);
        // At most one warning bit may be up at a time.
        QVERIFY(qPopulationCount(pack.warningBits) <= 1);
        // Both signs of charging must agree in the same poll: the estimate says charging and the
        // pack current is negative.
        sawCharging |= pack.estimateCharging && pack.packCurrent < 0;
        // Turns true only on a poll without warnings that follows one with a warning, so a run
        // that never raises any cannot pass.
        sawWarningCleared |= sawWarning && pack.warningBits == 0;
        sawWarning |= pack.warningBits != 0;
        for (int b = 0; b < bicCount; ++b)
            for (int c = 0; c < maxCellsPerBic; ++c)
                QVERIFY(qAbs(bmc.bics()[b].cellMillivolts[c] - start[b].cellMillivolts[c])
                        <= LivelyDrift::cellWanderMillivolts);
    }
    // These three checks keep the bounds above from passing on a model that stands still.
    QVERIFY(currentWords.size() > 10);
    QVERIFY(sawCharging);
    QVERIFY(sawWarningCleared);
}

// The guiless main supplies a core application without any GUI, which is enough for encoders and a
// model that are called directly.
QTEST_GUILESS_MAIN(SimFramesTest)
#include "tst_simframes.moc"
