// The simulated BMC's parameters line by line: reads of the defaults, saves read back,
// refusals out of range and outside setting mode, and what it leaves unanswered. The
// expected words are worked out by hand from the byte layouts.

#include "farsidesession.h"

#include <QTest>

#include <bit>

using namespace bmssim;

namespace {

// "09A00180,00FFFFFF,FFFFFFFF" as the tool sends it and as the BMC answers it.
QByteArray requestLine(const QByteArray &frame)
{
    // 05F5E100 is the number a default BmcSetup answers under. The third field is 6 in a request
    // and 7 in its answer; a frame supplies the ID and two data words.
    return "T,05F5E100,6," + frame + ",";
}
QByteArray replyLine(const QByteArray &frame)
{
    // Lines are compared without CR LF, but the closing comma is part of the comparison.
    return "T,05F5E100,7," + frame + ",";
}

// An answer ID is the request ID plus hex 10001: 09A0001E gives 09A1001F, and 09A00174 gives
// 09A10175. IDs that end in a BIC address add 10100 instead.
const QByteArray enterSettingMode = "09A0001E,00FFFFFF,FFFFFFFF";
// The first byte repeats the selector and AA after it means accepted. A refusal has 55 in the same
// place.
const QByteArray settingModeEntered = "09A1001F,00AAFFFF,FFFFFFFF";

// A function, so that Far can build its model in the member initializer list; the other fields
// keep their defaults.
BmcSetup bmcSetup(bool settingModeAlways)
{
    BmcSetup setup;
    setup.settingModeAlways = settingModeAlways;
    return setup;
}

// One BMC and one relay account, as a run of bms-sim has, with direct-mode sessions.
struct Far {
    explicit Far(bool settingModeAlways = false) : bmcModel(bmcSetup(settingModeAlways)) {}

    // Each call makes a new session on the same model and account. Saved values therefore carry
    // over to the next session, while setting mode does not.
    FarSideSession connect() { return FarSideSession(SessionSetup{LinkMode::Direct}, bmcModel, account); }

    BmcModel bmcModel;
    RelayAccount account{"0"};
};

// The first line that answers `frame`, empty when nothing answers.
QByteArray firstAnswer(FarSideSession &session, const QByteArray &frame)
{
    // value(0) gives an empty array for an empty list, so silence compares equal to "". Further
    // lines, such as the other six of a cell read, are dropped.
    return session.answer(requestLine(frame)).value(0);
}

QList<QByteArray> answerIds(const QList<QByteArray> &lines)
{
    // Field 3 follows T, the BMC number and the type; a shorter line gives an empty ID instead of
    // failing.
    QList<QByteArray> ids;
    for (const QByteArray &line : lines)
        ids.append(line.split(',').value(3));
    return ids;
}

} // namespace

// Drives FarSideSession directly, without sockets or a process, so each answer() call returns its
// lines at once. The exchange tables send fixed requests in order through one session and compare
// the first line of each answer. The catalogue test instead saves back whatever it has just read,
// and the remaining tests follow state across sessions or into measured values. Each test or row
// builds its own BmcModel, so a save cannot leak into another one.
class SimParametersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exchanges_data();
    void exchanges();
    void everyCatalogueReadIsAnsweredAndItsValueSavesBack_data();
    void everyCatalogueReadIsAnsweredAndItsValueSavesBack();
    void settingModeLastsForTheConnection();
    void savesReachTheBicData();
    void factoryCalibration_data();
    void factoryCalibration();
    void factoryBmcNumberIsCarriedByEveryLineAfter();
    void rangeCalibrationScalesTheMeasuredValues();
};

void SimParametersTest::exchanges_data()
{
    // Requests in a row share one session and BMC, so their order matters: later reads show what
    // earlier saves left behind. The next row starts again from the defaults.
    QTest::addColumn<bool>("settingModeAlways");
    QTest::addColumn<QByteArrayList>("requests");
    QTest::addColumn<QByteArrayList>("answers"); // answers[i] answers requests[i]; "" for none

    // clang-format off
    QTest::newRow("setting-mode command, retry start, unknown selector") << false
        << QByteArrayList {enterSettingMode, "09A0001E,01FFFFFF,FFFFFFFF", "09A0001E,02FFFFFF,FFFFFFFF"}
        << QByteArrayList {settingModeEntered, "09A1001F,01AAFFFF,FFFFFFFF", ""};

    // The value fills the first two bytes: 0E42 is 3650 and 0E10 is 3600. After the refused 0 the
    // read still gives 3600, so a refusal must leave the stored value alone.
    QTest::newRow("16-bit value: default, save, read back, 0 refused") << false
        << QByteArrayList {"09A00174,FFFFFFFF,FFFFFFFF", enterSettingMode, "09A00176,0E10FFFF,FFFFFFFF",
                           "09A00174,FFFFFFFF,FFFFFFFF", "09A00176,0000FFFF,FFFFFFFF", "09A00174,FFFFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A10175,0E42FFFF,FFFFFFFF", settingModeEntered, "09A10177,AAFFFFFF,FFFFFFFF",
                           "09A10175,0E10FFFF,FFFFFFFF", "09A10177,55FFFFFF,FFFFFFFF", "09A10175,0E10FFFF,FFFFFFFF"};

    // The same save without the setting-mode command gets 55, and the read still gives the default
    // 3650.
    QTest::newRow("16-bit value outside setting mode") << false
        << QByteArrayList {"09A00176,0E10FFFF,FFFFFFFF", "09A00174,FFFFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A10177,55FFFFFF,FFFFFFFF", "09A10175,0E42FFFF,FFFFFFFF"};

    QTest::newRow("setting mode always: no command needed") << true
        << QByteArrayList {"09A00176,0E10FFFF,FFFFFFFF", "09A00174,FFFFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A10177,AAFFFFFF,FFFFFFFF", "09A10175,0E10FFFF,FFFFFFFF"};

    // A family puts the selector in the first byte and the value in the next two, so 000E42FF is
    // selector 0 with 3650. Selector 7 still reads its own 0D16, 3350, which shows that the save
    // touched one entry.
    QTest::newRow("16-bit family: default, save 3650, 0 refused, other selector kept") << false
        << QByteArrayList {"09A00180,00FFFFFF,FFFFFFFF", enterSettingMode, "09A00182,000E42FF,FFFFFFFF",
                           "09A00180,00FFFFFF,FFFFFFFF", "09A00182,000000FF,FFFFFFFF", "09A00180,07FFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A10181,000E10FF,FFFFFFFF", settingModeEntered, "09A10183,00AAFFFF,FFFFFFFF",
                           "09A10181,000E42FF,FFFFFFFF", "09A10183,0055FFFF,FFFFFFFF", "09A10181,070D16FF,FFFFFFFF"};

    // A refusal repeats the selector too, so 55 stands in the second byte here and not in the
    // first.
    QTest::newRow("16-bit family outside setting mode") << false
        << QByteArrayList {"09A00182,000E42FF,FFFFFFFF", "09A00180,00FFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A10183,0055FFFF,FFFFFFFF", "09A10181,000E10FF,FFFFFFFF"};

    // 08 is one past the eight selectors of the first family and 0C one past the twelve of the
    // second. Setting mode is on, so the silence comes from the selector; a value out of range
    // would get 55.
    QTest::newRow("unknown selector: neither read nor save answered") << true
        << QByteArrayList {"09A00180,08FFFFFF,FFFFFFFF", "09A00182,080E42FF,FFFFFFFF", "09A00190,0CFFFFFF,FFFFFFFF"}
        << QByteArrayList {"", "", ""};

    // The byte is two's complement: 9C is 156 - 256 = -100 and E2 is -30. 79 is 121, one too high.
    // FF is -1, refused for selector 0A although selector 00 takes -100, so the range depends on
    // the selector. 0A still reads 5 afterwards.
    QTest::newRow("signed byte family: -100 saved, 121 and a negative difference refused") << true
        << QByteArrayList {"09A00190,01FFFFFF,FFFFFFFF", "09A00192,009CFFFF,FFFFFFFF", "09A00190,00FFFFFF,FFFFFFFF",
                           "09A00192,0079FFFF,FFFFFFFF", "09A00192,0AFFFFFF,FFFFFFFF", "09A00190,0AFFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A10191,01E2FFFF,FFFFFFFF", "09A10193,00AAFFFF,FFFFFFFF", "09A10191,009CFFFF,FFFFFFFF",
                           "09A10193,0055FFFF,FFFFFFFF", "09A10193,0A55FFFF,FFFFFFFF", "09A10191,0A05FFFF,FFFFFFFF"};

    // The value is an IEEE 754 single in the second data word: 42C80000 is 100.0 and 42480000 is
    // 50.0. BF800000 is -1, 7FC00000 NaN and 7F800000 infinity. NaN fails every ordered
    // comparison, so a range check written as "refuse if value <= 0" would let it in.
    QTest::newRow("single family: 50 saved; 0, -1, NaN, infinity refused") << true
        << QByteArrayList {"09A00130,00FFFFFF,FFFFFFFF", "09A00132,00FFFFFF,42480000", "09A00130,00FFFFFF,FFFFFFFF",
                           "09A00132,00FFFFFF,00000000", "09A00132,00FFFFFF,BF800000", "09A00132,00FFFFFF,7FC00000",
                           "09A00132,00FFFFFF,7F800000"}
        << QByteArrayList {"09A10131,00FFFFFF,42C80000", "09A10133,00AAFFFF,FFFFFFFF", "09A10131,00FFFFFF,42480000",
                           "09A10133,0055FFFF,FFFFFFFF", "09A10133,0055FFFF,FFFFFFFF", "09A10133,0055FFFF,FFFFFFFF",
                           "09A10133,0055FFFF,FFFFFFFF"};

    // Selector 05 accepts 00 and 01, so 02 is the first index past its choices. For the
    // percentage, hex 64 is 100 and 65 is 101.
    QTest::newRow("byte family: NO saved, index 2 refused; SOC 100 saved, 101 refused") << true
        << QByteArrayList {"09A00160,05FFFFFF,FFFFFFFF", "09A00162,0500FFFF,FFFFFFFF", "09A00160,05FFFFFF,FFFFFFFF",
                           "09A00162,0502FFFF,FFFFFFFF", "09A0FA12,0164FFFF,FFFFFFFF", "09A0FA12,0165FFFF,FFFFFFFF"}
        << QByteArrayList {"09A10161,0501FFFF,FFFFFFFF", "09A10163,05AAFFFF,FFFFFFFF", "09A10161,0500FFFF,FFFFFFFF",
                           "09A10163,0555FFFF,FFFFFFFF", "09A1FA13,01AAFFFF,FFFFFFFF", "09A1FA13,0155FFFF,FFFFFFFF"};

    // With no selector the value takes the first byte, and so does the AA or 55. FE is 254 and FD
    // is 253. FF, elsewhere the filler for unused bytes, is a real value for the battery type and
    // must be saved and read as one.
    QTest::newRow("byte of its own ID: BIC count 254 refused, 253 saved; battery type FF") << true
        << QByteArrayList {"09A00100,FFFFFFFF,FFFFFFFF", "09A00102,FEFFFFFF,FFFFFFFF", "09A00102,FDFFFFFF,FFFFFFFF",
                           "09A00100,FFFFFFFF,FFFFFFFF", "09A0012E,FFFFFFFF,FFFFFFFF", "09A0012C,FFFFFFFF,FFFFFFFF",
                           "09A0012E,09FFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A10101,04FFFFFF,FFFFFFFF", "09A10103,55FFFFFF,FFFFFFFF", "09A10103,AAFFFFFF,FFFFFFFF",
                           "09A10101,FDFFFFFF,FFFFFFFF", "09A1012F,AAFFFFFF,FFFFFFFF", "09A1012D,FFFFFFFF,FFFFFFFF",
                           "09A1012F,55FFFFFF,FFFFFFFF"};

    // 43CD4000 is 410.5 and stands in the second word, behind the selector and the 01 byte.
    // 41480000 is 12.5 and stands in the first word, as 09A0FA26 has no selector. The family's
    // selectors run from 0 to 5, so 06 gets no answer.
    QTest::newRow("charger reports: value present, unknown selector") << false
        << QByteArrayList {"09A0FA20,04FFFFFF,FFFFFFFF", "09A0FA20,06FFFFFF,FFFFFFFF", "09A0FA26,FFFFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A1FA21,0401FFFF,43CD4000", "", "09A1FA27,41480000,FFFFFFFF"};

    // The row runs without setting mode and never asks for it. The first byte must be 01, else
    // nothing answers; the second takes 00 or 01, and 02 gets 55.
    QTest::newRow("charger pause and continue need no setting mode") << false
        << QByteArrayList {"09A0FA22,FFFFFFFF,FFFFFFFF", "09A0FA24,0100FFFF,FFFFFFFF", "09A0FA22,FFFFFFFF,FFFFFFFF",
                           "09A0FA24,0102FFFF,FFFFFFFF", "09A0FA24,0201FFFF,FFFFFFFF"}
        << QByteArrayList {"09A1FA23,0101FFFF,FFFFFFFF", "09A1FA25,AAFFFFFF,FFFFFFFF", "09A1FA23,0100FFFF,FFFFFFFF",
                           "09A1FA25,55FFFFFF,FFFFFFFF", ""};

    // 00015180 is 86400 and reads zero after the clear. The subtotals 10 and 500.0 (43FA0000) are
    // cleared too, while the totals read at the end still hold 12345 (3039) and 500.0.
    QTest::newRow("records: run time and energy subtotals cleared, totals kept") << false
        << QByteArrayList {"09A00026,FFFFFFFF,FFFFFFFF", "09A00028,FFFFFFFF,FFFFFFFF", "09A00026,FFFFFFFF,FFFFFFFF",
                           "09A00034,FFFFFFFF,FFFFFFFF", "09A00036,FFFFFFFF,FFFFFFFF", "09A00034,FFFFFFFF,FFFFFFFF",
                           "09A0002E,FFFFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A10027,00015180,FFFFFFFF", "09A10029,AAFFFFFF,FFFFFFFF", "09A10027,00000000,FFFFFFFF",
                           "09A10035,0000000A,43FA0000", "09A10037,AAFFFFFF,FFFFFFFF", "09A10035,00000000,00000000",
                           "09A1002F,00003039,43FA0000"};

    // 41940E17 is about 18.51 and 41140E17 about 9.25: halving the rated capacity from 100.0 to
    // 50.0 halves the energy. The value is therefore worked out when it is read.
    QTest::newRow("energy left follows the rated capacity") << true
        << QByteArrayList {"09A00020,FFFFFFFF,FFFFFFFF", "09A00132,00FFFFFF,42480000", "09A00020,FFFFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A10021,41940E17,FFFFFFFF", "09A10133,00AAFFFF,FFFFFFFF", "09A10021,41140E17,FFFFFFFF"};

    // Four BICs are installed by default, so address 05 gets no answer. Saving 0C, 12 cells, to
    // BIC 3 leaves BIC 1 at hex 10, 16 cells. Hex 11 is 17 and is refused.
    QTest::newRow("addressed BIC rows answer 09A12 + (k + 1) + BIC") << true
        << QByteArrayList {"09A02400,FFFFFFFF,FFFFFFFF", "09A02405,FFFFFFFF,FFFFFFFF", "09A02603,0CFFFFFF,FFFFFFFF",
                           "09A02403,FFFFFFFF,FFFFFFFF", "09A02401,FFFFFFFF,FFFFFFFF", "09A02603,11FFFFFF,FFFFFFFF",
                           "09A02A00,09FFFFFF,FFFFFFFF", "09A02000,FFFFFFFF,FFFFFFFF", "09A02200,00FFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A12500,10FFFFFF,FFFFFFFF", "", "09A12703,AAFFFFFF,FFFFFFFF",
                           "09A12503,0CFFFFFF,FFFFFFFF", "09A12501,10FFFFFF,FFFFFFFF", "09A12703,55FFFFFF,FFFFFFFF",
                           "09A12B00,55FFFFFF,FFFFFFFF", "09A12100,01FFFFFF,FFFFFFFF", "09A12300,55FFFFFF,FFFFFFFF"};

    // The first byte selects what is set and the next two hold millivolts: 09CE is 2510 and 0BB8
    // is 3000. In the last request the fourth byte is the cell counted from 0, so hex 10 is cell
    // 17, one past the sixteen there are.
    QTest::newRow("BIC reference voltage 2510 saved, 3000 refused; cell 17 refused") << true
        << QByteArrayList {"09A02C03,FFFFFFFF,FFFFFFFF", "09A02E03,0009CEFF,FFFFFFFF", "09A02C03,FFFFFFFF,FFFFFFFF",
                           "09A02E03,000BB8FF,FFFFFFFF", "09A02E03,010CE410,FFFFFFFF"}
        << QByteArrayList {"09A12D03,09C4FFFF,FFFFFFFF", "09A12F03,AAFFFFFF,FFFFFFFF", "09A12D03,09CEFFFF,FFFFFFFF",
                           "09A12F03,55FFFFFF,FFFFFFFF", "09A12F03,55FFFFFF,FFFFFFFF"};

    // 3F8147AE is 1.01, a factor on the present range: 3C160129, about 0.0091555, becomes
    // 3C17812C, about 0.0092471. 09A0011A sets the range itself, here to about 0.00618, and
    // refuses 0. Selector 02 names no range and gets no answer.
    QTest::newRow("range calibration: step of 1 %, full range, zero range refused") << true
        << QByteArrayList {"09A0011C,FFFFFFFF,FFFFFFFF", "09A0011E,01FFFFFF,3F8147AE", "09A0011C,FFFFFFFF,FFFFFFFF",
                           "09A0011A,00FFFFFF,3BCA80C2", "09A0011A,00FFFFFF,00000000", "09A0011A,02FFFFFF,3F800000"}
        << QByteArrayList {"09A1011D,3C160129,FFFFFFFF", "09A1011F,AAFFFFFF,FFFFFFFF", "09A1011D,3C17812C,FFFFFFFF",
                           "09A1011B,AAFFFFFF,FFFFFFFF", "09A1011B,55FFFFFF,FFFFFFFF", ""};

    // 4E1F is 19999 and 4E20 is 20000, the value read back afterwards. The automatic request has
    // an ID of its own, 09A0FA1E, and the read that goes with it gives 7FF8, 32760.
    QTest::newRow("sensor zero: 19999 refused, 20000 saved, automatic") << false
        << QByteArrayList {enterSettingMode, "09A00122,014E1FFF,FFFFFFFF", "09A00122,014E20FF,FFFFFFFF",
                           "09A00120,FFFFFFFF,FFFFFFFF", "09A0FA1E,00FFFFFF,FFFFFFFF", "09A0FA1C,FFFFFFFF,FFFFFFFF"}
        << QByteArrayList {settingModeEntered, "09A10123,55FFFFFF,FFFFFFFF", "09A10123,AAFFFFFF,FFFFFFFF",
                           "09A10121,4E20FFFF,FFFFFFFF", "09A1FA1F,AAFFFFFF,FFFFFFFF", "09A1FA1D,7FF8FFFF,FFFFFFFF"};

    // Each read is taken before and after a save. Saving 01 under selector 04 turns the socket's
    // 02 1E 23 into 01 1E with no third byte. Saving 01 under selector 00 turns the port's first
    // byte from 02 to 01 and leaves its 10.0 (41200000) alone.
    QTest::newRow("charging socket and DC port follow the GB/T settings") << true
        << QByteArrayList {"09A0FA30,FFFFFFFF,FFFFFFFF", "09A0FA12,0401FFFF,FFFFFFFF", "09A0FA30,FFFFFFFF,FFFFFFFF",
                           "09A0FA32,FFFFFFFF,FFFFFFFF", "09A0FA12,0001FFFF,FFFFFFFF", "09A0FA32,FFFFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A1FA31,021E23FF,FFFFFFFF", "09A1FA13,04AAFFFF,FFFFFFFF", "09A1FA31,011EFFFF,FFFFFFFF",
                           "09A1FA33,02FFFFFF,41200000", "09A1FA13,00AAFFFF,FFFFFFFF", "09A1FA33,01FFFFFF,41200000"};

    // Seven digits, or a G in the unused second word, make the whole line void: it gets no answer,
    // where a bad value would get 55.
    QTest::newRow("charging fault reset; words that are not eight hex digits") << true
        << QByteArrayList {"09A0FA0E,00FFFFFF,FFFFFFFF", "09A0FA0E,01FFFFFF,FFFFFFFF", "09A00176,0E10FFF,FFFFFFFF",
                           "09A00176,0E10FFFF,FFFFFFFG"}
        << QByteArrayList {"09A1FA0F,00AAFFFF,FFFFFFFF", "", "", ""};
    // clang-format on
}

void SimParametersTest::exchanges()
{
    QFETCH(bool, settingModeAlways);
    QFETCH(QByteArrayList, requests);
    QFETCH(QByteArrayList, answers);
    // Guards the indexing below: a row with a missing answer fails here instead of reading past
    // the list.
    QCOMPARE(requests.size(), answers.size());
    Far far(settingModeAlways);
    FarSideSession session = far.connect();
    for (qsizetype i = 0; i < requests.size(); ++i) {
        // "" stands for silence and must not go through replyLine, which would wrap it into
        // "T,05F5E100,7,,".
        const QByteArray expected = answers[i].isEmpty() ? QByteArray() : replyLine(answers[i]);
        QCOMPARE(firstAnswer(session, requests[i]), expected);
    }
}

void SimParametersTest::everyCatalogueReadIsAnsweredAndItsValueSavesBack_data()
{
    QTest::addColumn<QByteArray>("readId");
    QTest::addColumn<int>("selectors"); // 0: the ID names one parameter
    QTest::addColumn<QByteArray>("replyId");
    QTest::addColumn<QByteArray>("saveId"); // empty: read only
    QTest::addColumn<QByteArray>("saveReplyId");
    // The read ID doubles as the row name. Leaving out the last two arguments makes the row read
    // only.
    const auto row = [](const char *readId, int selectors, const char *replyId, const char *saveId = "",
                        const char *saveReplyId = "") {
        QTest::addRow("%s", readId)
            << QByteArray(readId) << selectors << QByteArray(replyId) << QByteArray(saveId) << QByteArray(saveReplyId);
    };
    row("09A00174", 0, "09A10175", "09A00176", "09A10177");
    row("09A00178", 0, "09A10179", "09A0017A", "09A1017B");
    row("09A00180", 8, "09A10181", "09A00182", "09A10183");
    row("09A00190", 12, "09A10191", "09A00192", "09A10193");
    row("09A00100", 0, "09A10101", "09A00102", "09A10103");
    row("09A00104", 0, "09A10105", "09A00106", "09A10107");
    // In the 09A02 rows the last two digits are the BIC address, so they return unchanged in the
    // reply ID: address 02 below gives 09A12902.
    row("09A02000", 0, "09A12100", "09A02200", "09A12300");
    row("09A02400", 0, "09A12500", "09A02600", "09A12700");
    row("09A02802", 0, "09A12902", "09A02A02", "09A12B02");
    row("09A00130", 8, "09A10131", "09A00132", "09A10133");
    row("09A0012C", 0, "09A1012D", "09A0012E", "09A1012F");
    row("09A00160", 6, "09A10161", "09A00162", "09A10163");
    row("09A0FA10", 5, "09A1FA11", "09A0FA12", "09A1FA13");
    row("09A0FA20", 6, "09A1FA21");
    row("09A0FA22", 0, "09A1FA23", "09A0FA24", "09A1FA25");
    row("09A0FA26", 0, "09A1FA27");
    row("09A0FA32", 0, "09A1FA33");
    row("09A0FA30", 0, "09A1FA31");
    row("09A00042", 0, "09A10043");
    row("09A00044", 0, "09A10045");
    row("09A00012", 0, "09A10013");
    row("09A00020", 0, "09A10021");
    row("09A00022", 0, "09A10023");
    row("09A00024", 0, "09A10025");
    row("09A00026", 0, "09A10027");
    row("09A0002A", 0, "09A1002B");
    row("09A0002E", 0, "09A1002F");
    row("09A00030", 0, "09A10031");
    row("09A00034", 0, "09A10035");
    row("09A00038", 0, "09A10039");
    row("09A0003A", 0, "09A1003B");
    row("09A0003E", 0, "09A1003F");
    row("09A0011C", 0, "09A1011D");
    row("09A00120", 0, "09A10121");
    row("09A00118", 0, "09A10119");
    row("09A0FA18", 0, "09A1FA19");
    row("09A0FA1C", 0, "09A1FA1D");
    row("09A02C04", 0, "09A12D04");
}

// Every read of the catalogue is answered with its reply ID (a family with the selector
// first), and saving the value just read is acknowledged and reads back the same, so the
// save takes the value where the read answer puts it.
void SimParametersTest::everyCatalogueReadIsAnsweredAndItsValueSavesBack()
{
    QFETCH(QByteArray, readId);
    QFETCH(int, selectors);
    QFETCH(QByteArray, replyId);
    QFETCH(QByteArray, saveId);
    QFETCH(QByteArray, saveReplyId);
    // Setting mode always on, so the saves need no command first.
    Far far(true);
    FarSideSession session = far.connect();
    // A count of 0 still has to run once, for an ID that names a single parameter.
    for (int s = 0; s < std::max(1, selectors); ++s) {
        // Selectors go out as two uppercase hex digits, so the twelfth one, 11, is 0B.
        const QByteArray sel = QByteArray::number(s, 16).toUpper().rightJustified(2, '0');
        const QByteArray read = readId + (selectors ? "," + sel + "FFFFFF" : QByteArray(",FFFFFFFF")) + ",FFFFFFFF";
        // Split at the commas, field 3 is the ID and fields 4 and 5 are the data words.
        const QList<QByteArray> answer = session.answer(requestLine(read)).value(0).split(',');
        QCOMPARE(answer.value(3), replyId);
        if (selectors)
            QCOMPARE(answer.value(4).left(2), sel);
        if (saveId.isEmpty())
            continue;
        // Both words go back exactly as they came, selector and filler included. A save that
        // looked for its value in another place would be refused or would change the second read.
        const QByteArray words = answer.value(4) + "," + answer.value(5);
        const QList<QByteArray> saved = session.answer(requestLine(saveId + "," + words)).value(0).split(',');
        QCOMPARE(saved.value(3), saveReplyId);
        // The AA follows the selector in a family and comes first otherwise.
        QCOMPARE(saved.value(4), selectors ? sel + "AAFFFF" : QByteArray("AAFFFFFF"));
        QCOMPARE(session.answer(requestLine(read)).value(0).split(',').mid(4, 2), words.split(','));
    }
}

void SimParametersTest::settingModeLastsForTheConnection()
{
    const QByteArray save = requestLine("09A00176,0E10FFFF,FFFFFFFF");
    Far far;
    FarSideSession first = far.connect();
    // The whole list is compared here, so an extra line would fail too.
    QCOMPARE(first.answer(requestLine(enterSettingMode)), QList<QByteArray>{replyLine(settingModeEntered)});
    QCOMPARE(first.answer(save), QList<QByteArray>{replyLine("09A10177,AAFFFFFF,FFFFFFFF")});

    // A second session on the same BMC, opened while the first still exists. The save below gets
    // 55, so setting mode belongs to the session.
    FarSideSession next = far.connect();
    QCOMPARE(next.answer(save), QList<QByteArray>{replyLine("09A10177,55FFFFFF,FFFFFFFF")});
    // The 3600 saved through the first session is still there, so values belong to the BMC.
    QCOMPARE(next.answer(requestLine("09A00174,FFFFFFFF,FFFFFFFF")),
             QList<QByteArray>{replyLine("09A10175,0E10FFFF,FFFFFFFF")});
}

// The BIC configuration saves change what the cell read reports.
void SimParametersTest::savesReachTheBicData()
{
    Far far(true);
    FarSideSession session = far.connect();
    session.answer(requestLine("09A02603,0CFFFFFF,FFFFFFFF")); // BIC 3: 12 cells
    session.answer(requestLine("09A02E03,010CE400,FFFFFFFF")); // BIC 3, cell 1 is 3300 mV
    const QList<QByteArray> cells = session.answer(requestLine("09A01003,FFFFFFFF,FFFFFFFF"));
    // The cell read is answered by several lines. The first begins with the cell count, 0C for the
    // 12 just saved, and the second starts the voltages.
    QCOMPARE(answerIds(cells).mid(0, 2), (QList<QByteArray>{"09A11103", "09A11203"}));
    QVERIFY2(cells[0].startsWith("T,05F5E100,7,09A11103,0C08"), cells[0].constData());
    // Two bytes to a cell: 0CE4 is the 3300 set for cell 1, and 0D04, 3332, is cell 2.
    QVERIFY2(cells[1].startsWith("T,05F5E100,7,09A11203,0CE40D04,"), cells[1].constData());

    session.answer(requestLine("09A00102,02FFFFFF,FFFFFFFF")); // two BICs installed
    // With two BICs left, address 3 falls silent although it answered above, while address 2 still
    // gives its seven lines.
    QCOMPARE(session.answer(requestLine("09A01003,FFFFFFFF,FFFFFFFF")), QList<QByteArray>{});
    QCOMPARE(answerIds(session.answer(requestLine("09A01002,FFFFFFFF,FFFFFFFF"))).size(), 7);
}

// Factory calibration requests are the marker followed by a code, answered with
// "09A130" + (code + 1) whatever the marker, and need no setting mode.
void SimParametersTest::factoryCalibration_data()
{
    // Without a marker the model has no factory requests at all, so this column tells silence of
    // that kind from a refusal with 55.
    QTest::addColumn<bool>("withMarker");
    QTest::addColumn<QByteArrayList>("requests");
    QTest::addColumn<QByteArrayList>("answers"); // answers[i] answers requests[i]; "" for none

    // clang-format off
    QTest::newRow("working time and energies written and read back") << true
        << QByteArrayList {"09A03002,00000E10,FFFFFFFF", "09A00024,FFFFFFFF,FFFFFFFF", "09A03004,0000012C,41480000",
                           "09A0002E,FFFFFFFF,FFFFFFFF", "09A03006,00000000,00000000", "09A00038,FFFFFFFF,FFFFFFFF"}
        << QByteArrayList {"09A13003,AAFFFFFF,FFFFFFFF", "09A10025,00000E10,FFFFFFFF", "09A13005,AAFFFFFF,FFFFFFFF",
                           "09A1002F,0000012C,41480000", "09A13007,AAFFFFFF,FFFFFFFF", "09A10039,00000000,00000000"};

    // BF800000 is -1 and 7F800000 infinity. The totals still read 12345 and 500.0, so a refused
    // request writes neither of its two words. 05F5E0FF is 99999999, one below the smallest
    // nine-digit number.
    QTest::newRow("refused: negative or infinite thousandths, an eight-digit BMC number") << true
        << QByteArrayList {"09A03004,00000001,BF800000", "09A03006,00000001,7F800000", "09A0002E,FFFFFFFF,FFFFFFFF",
                           "09A03000,05F5E0FF,FFFFFFFF"}
        << QByteArrayList {"09A13005,55FFFFFF,FFFFFFFF", "09A13007,55FFFFFF,FFFFFFFF", "09A1002F,00003039,43FA0000",
                           "09A13001,55FFFFFF,FFFFFFFF"};

    // Codes 01 and 08 lie outside the even codes 00 to 06 used in this table, and 09A031 differs
    // from the marker in its last digit.
    QTest::newRow("unanswered: other codes, other markers, data words that are not hex") << true
        << QByteArrayList {"09A03001,00000001,FFFFFFFF", "09A03008,00000001,FFFFFFFF", "09A03102,00000001,FFFFFFFF",
                           "09A03002,0000000G,FFFFFFFF"}
        << QByteArrayList {"", "", "", ""};

    // The read still gives 0012D687, 1234567, so the unanswered write changed nothing.
    QTest::newRow("unanswered without a marker") << false
        << QByteArrayList {"09A03002,00000E10,FFFFFFFF", "09A00024,FFFFFFFF,FFFFFFFF"}
        << QByteArrayList {"", "09A10025,0012D687,FFFFFFFF"};
    // clang-format on
}

void SimParametersTest::factoryCalibration()
{
    QFETCH(bool, withMarker);
    QFETCH(QByteArrayList, requests);
    QFETCH(QByteArrayList, answers);
    BmcSetup setup;
    // Without this the optional stays empty, which is not the same as a marker of 0.
    if (withMarker)
        setup.factoryMarker = 0x09A030;
    // Built by hand because Far can set nothing but settingModeAlways.
    BmcModel bmc(setup);
    RelayAccount account{"0"};
    FarSideSession session(SessionSetup{LinkMode::Direct}, bmc, account);
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const QByteArray expected = answers[i].isEmpty() ? QByteArray() : replyLine(answers[i]);
        QCOMPARE(firstAnswer(session, requests[i]), expected);
    }
}

// The BMC answers as its new self, and so does every line after, on any connection.
void SimParametersTest::factoryBmcNumberIsCarriedByEveryLineAfter()
{
    BmcSetup setup;
    setup.factoryMarker = 0x09A030;
    BmcModel bmc(setup);
    RelayAccount account{"0"};
    FarSideSession session(SessionSetup{LinkMode::Relay}, bmc, account);
    QCOMPARE(session.answer("T,05F5E100,1,"), (QList<QByteArray>{"T,05F5E100,S2,", "T,05F5E100,B,"}));
    // The login data is a length byte and the password's characters, filled up with 30, the
    // character 0. Here 01 is the length and the first 30 the password "0".
    session.answer("T,05F5E100,C,01303030,30303030,30303030,");
    QVERIFY(session.loggedIn());
    // The request goes to the old number, but its own acknowledgement already carries the new one:
    // 075BCD15 is 123456789.
    QCOMPARE(firstAnswer(session, "09A03000,075BCD15,FFFFFFFF"),
             QByteArray("T,075BCD15,7,09A13001,AAFFFFFF,FFFFFFFF,"));
    // This request still names the old number; it is answered under the new one.
    QCOMPARE(firstAnswer(session, "09A00012,FFFFFFFF,FFFFFFFF"),
             QByteArray("T,075BCD15,7,09A10013,00000065,FFFFFFFF,"));
    // The number is kept in the shared model, so a new session starts with it and takes a greeting
    // under it.
    FarSideSession next(SessionSetup{LinkMode::Relay}, bmc, account);
    QCOMPARE(next.answer("T,075BCD15,1,").value(0), QByteArray("T,075BCD15,S2,"));
}

// Measured values follow the range per count they are read with.
void SimParametersTest::rangeCalibrationScalesTheMeasuredValues()
{
    // Asks for the measured values and looks through the answer for the given frame. word is 1 or
    // 2 and counts the data words after the ID; the eight hex digits are the bits of a float, not
    // an integer, hence the bit_cast.
    const auto measured = [](FarSideSession &session, const char *frameId, int word) {
        for (const QByteArray &line : session.answer("T,05F5E100,5,")) {
            const QList<QByteArray> fields = line.split(',');
            if (fields.value(3) == frameId)
                return double(std::bit_cast<float>(fields.value(3 + word).toUInt(nullptr, 16)));
        }
        // Reached when the frame is absent; none of the expected values is negative, so the
        // comparison then fails.
        return -1.0;
    };
    Far far(true);
    FarSideSession session = far.connect();
    QCOMPARE(measured(session, "09A10003", 1), 100.0);
    QCOMPARE(measured(session, "09A10003", 2), 400.0);

    session.answer(requestLine("09A0011E,01FFFFFF,3F8CCCCD")); // current range x 1.1
    session.answer(requestLine("09A0011A,01FFFFFF,3F7D70A4")); // voltage range x 0.99
    // The factors 1.1 and 0.99 are rounded as singles, so the results are compared with a
    // tolerance, while the unscaled 100.0 and 400.0 above are exact.
    QVERIFY(qAbs(measured(session, "09A10003", 1) - 110.0) < 0.001);
    QVERIFY(qAbs(measured(session, "09A10003", 2) - 396.0) < 0.001);

    // 3C960129 is 3C160129 with its exponent one higher, which is twice the value, so the port's
    // 10.0 becomes 20.0.
    session.answer(requestLine("09A0FA1A,00FFFFFF,3C960129")); // DC port range doubled
    const QList<QByteArray> port = firstAnswer(session, "09A0FA32,FFFFFFFF,FFFFFFFF").split(',');
    QVERIFY(qAbs(std::bit_cast<float>(port.value(5).toUInt(nullptr, 16)) - 20.0f) < 0.001f);
}

QTEST_GUILESS_MAIN(SimParametersTest)
#include "tst_simparameters.moc"
