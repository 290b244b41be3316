/*
 * Feeds tables of button names and inputs to the request code and compares what would be sent. One
 * test runs passesCheck and buildRequest on a row with its inputs; the other goes through
 * decideRequest, which also weighs the confirmation code and the BIC target. Both flatten the
 * result to "ID,word1,word2", where an empty text stands for a refusal, so a table row states the
 * whole outcome in one string.
 */
#include "core/params/calibrationcatalogue.h"
#include "core/params/requestbuilder.h"

#include <QTest>

#include <cstring>

using namespace bms;

// Catalogue rows made into requests without a window: what a row sends for the
// texts and selections of its sources, or that it refuses them.
namespace {

using params::Input;
using params::RequestRow;
using params::SourceValue;

// The first match wins, with main window rows searched before calibration rows. The pointer leads
// into a range held by a loop variable, so the rows themselves must live in storage that outlasts
// the loop. Null means no such button, which both tests catch with QVERIFY(row) before using it.
const RequestRow *rowOf(const char *button)
{
    for (auto rows : {params::mainWindowRequests(), params::measurementCalibrationRequests()}) {
        for (const RequestRow &row : rows) {
            if (std::strcmp(row.button, button) == 0)
                return &row;
        }
    }
    return nullptr;
}

// Every input gets index -1, meaning no item selected. A test of a selection row has to set the
// index afterwards.
SourceValue texts(const QStringList &values)
{
    SourceValue value;
    for (const QString &text : values)
        value.inputs.append(Input{text, -1});
    return value;
}

} // namespace

class TestRequestBuilder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsBuildTheirRequest_data();
    void rowsBuildTheirRequest();
    void clickIsDecidedFromWhatItsButtonFinds_data();
    void clickIsDecidedFromWhatItsButtonFinds();
};

void TestRequestBuilder::rowsBuildTheirRequest_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("selected"); // the combo box item, for a selection row
    QTest::addColumn<QByteArray>("bic");
    QTest::addColumn<QByteArray>("request"); // "ID,word1,word2", or empty: refused

    // The order of the streamed values must follow the addColumn calls above, as QTest matches
    // them by position and type.
    const auto row = [](const char *name, const char *button, QStringList inputs, int selected, const char *bic,
                        const char *request) {
        QTest::newRow(name) << QByteArray(button) << inputs << selected << QByteArray(bic) << QByteArray(request);
    };
    row("read", "读充电终止电压按钮", {}, -1, "", "09A00180,00FFFFFF,FFFFFFFF");
    // 3650 is 0x0E42, so the word is selector 00, then 0E42, then FF as filler.
    row("save a word", "保存充电终止电压按钮", {"3650"}, -1, "", "09A00182,000E42FF,FFFFFFFF");
    row("save below the range", "保存充电终止电压按钮", {"0"}, -1, "", "");
    row("save a decimal into an integer row", "保存充电终止电压按钮", {"3.5"}, -1, "", "");
    // 70000 is above 65535, the most a 16-bit word holds; it is refused rather than cut.
    row("save a value too wide for its word", "保存充电终止电压按钮", {"70000"}, -1, "", "");
    row("save a byte", "保存BIC地址按钮", {"7"}, -1, "", "09A02200,07FFFFFF,FFFFFFFF");
    // The input text is empty, so the 03 sent can come from item index 2 alone.
    row("save the text of the selected item", "保存电池类型按钮", {""}, 2, "", "09A0012E,03FFFFFF,FFFFFFFF");
    row("save with no item selected", "保存电池类型按钮", {""}, -1, "", "");
    // The BIC fills the last two digits of the ID: 09A024 and 0C give 09A0240C.
    row("read addressed to a BIC", "读BIC单体数量按钮", {}, -1, "0C", "09A0240C,FFFFFFFF,FFFFFFFF");
    // The fraction is dropped, not rounded: 30000.7 gives 30000, which is 0x7530. The next row has
    // the same magnitude as "3e4" and is refused for its notation.
    row("sensor zero, decimal text", "手动设置电流传感器零位按钮", {"30000.7"}, -1, "", "09A00122,017530FF,FFFFFFFF");
    row("sensor zero, exponent text", "手动设置电流传感器零位按钮", {"3e4"}, -1, "", "");
}

void TestRequestBuilder::rowsBuildTheirRequest()
{
    QFETCH(QByteArray, button);
    QFETCH(QStringList, inputs);
    QFETCH(int, selected);
    QFETCH(QByteArray, bic);
    QFETCH(QByteArray, request);
    const RequestRow *row = rowOf(button.constData());
    QVERIFY(row);
    SourceValue value = texts(inputs);
    // Read rows have no inputs, hence the guard; a selection applies to the first input.
    if (!value.inputs.isEmpty())
        value.inputs[0].index = selected;

    std::optional<params::CanRequest> built;
    // A row may refuse in passesCheck or in buildRequest; both leave built empty, and the table
    // does not tell them apart.
    if (params::passesCheck(*row, value))
        built = params::buildRequest(*row, value, bic);
    const QByteArray sent = built ? built->requestId + ',' + built->word1 + ',' + built->word2 : QByteArray();
    QCOMPARE(sent, request);
}

// The click of a button as a function of what it finds: its source, the confirmation
// code, the BIC it is addressed to.
void TestRequestBuilder::clickIsDecidedFromWhatItsButtonFinds_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("target"); // empty: "指定BIC地址" unticked
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("clears");
    QTest::addColumn<bool>("reports");

    const auto row = [](const char *name, const char *button, const char *source, const char *confirmation,
                        const char *target, const char *request, bool clears = false, bool reports = false) {
        QTest::newRow(name) << QByteArray(button) << QString::fromUtf8(source) << QString::fromUtf8(confirmation)
                            << QString::fromUtf8(target) << QByteArray(request) << clears << reports;
    };
    row("setting mode", "发送进入设定模式的按钮", "", "", "", "09A0001E,00FFFFFF,FFFFFFFF");
    row("addressed, unticked: BIC 00", "读BIC单体数量按钮", "", "", "", "09A02400,FFFFFFFF,FFFFFFFF");
    // The target is typed in decimal and sent in hex: 12 becomes 0C.
    row("addressed to BIC 12", "读BIC单体数量按钮", "", "", "12", "09A0240C,FFFFFFFF,FFFFFFFF");
    row("addressed to no number", "读BIC单体数量按钮", "", "", "abc", "");
    // A typed 0 is refused, although an unticked target sends BIC 00 two rows up.
    row("addressed to BIC 0", "保存BIC单体数量按钮", "16", "", "0", "");
    row("save addressed", "保存BIC单体数量按钮", "16", "", "3", "09A02603,10FFFFFF,FFFFFFFF");
    row("save refused before the target", "保存BIC单体数量按钮", "0", "", "3", "");
    row("guarded, right code", "清时间小计1按钮", "", "795", "", "09A00028,FFFFFFFF,FFFFFFFF", true);
    // The code is compared as exact text: a trailing blank or a leading zero makes it wrong.
    // Whether the refusal is reported depends on the button's row.
    row("guarded, wrong code, reported", "清时间小计1按钮", "", "795 ", "", "", false, true);
    row("guarded, wrong code, not reported", "重新尝试启动按钮", "", "0795", "", "");
}

void TestRequestBuilder::clickIsDecidedFromWhatItsButtonFinds()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, source);
    QFETCH(QString, confirmation);
    QFETCH(QString, target);
    QFETCH(QByteArray, request);
    QFETCH(bool, clears);
    QFETCH(bool, reports);
    const RequestRow *row = rowOf(button.constData());
    QVERIFY(row);
    params::RequestInputs inputs;
    // An empty source column becomes no input at all, not one blank input, so this table cannot
    // express a field left blank.
    inputs.source = texts(source.isEmpty() ? QStringList() : QStringList{source});
    inputs.confirmation = confirmation;
    inputs.bicTargetTicked = !target.isEmpty();
    inputs.bicTarget = target;
    const params::RequestDecision decision = params::decideRequest(*row, inputs);
    const QByteArray sent = decision.request ? decision.request->requestId + ',' + decision.request->word1 + ','
                                                   + decision.request->word2
                                             : QByteArray();
    QCOMPARE(sent, request);
    QCOMPARE(decision.clearsConfirmation, clears);
    QCOMPARE(decision.reportsRefusal, reports);
}

QTEST_APPLESS_MAIN(TestRequestBuilder)
#include "tst_requestbuilder.moc"
