// A click on any request button of the catalogues (main window, measurement
// calibration, BIC calibration window) with any text its boxes can hold. Either the
// check refuses (the error signal, nothing sent) or one well-formed request line goes
// out; a value sent in a byte or a 16-bit word is the value the check passed, not a
// wrapped one, and the value the range was tested on is the value sent.
//
// Input: the first byte picks the row; the rest holds the texts of the row's source
// boxes in the order the row names them, separated by newlines, then one more text
// for the BIC address (ticked when not empty) and the calibrated BIC's label. A combo
// box takes the first byte of its text as the item (0 meaning none selected). A text
// that the box's validator would not let a user type or paste ends the input.
#include "toolharness.h"

#include "app/tool.h"
#include "core/alert.h"
#include "core/link/linksession.h"
#include "core/monitor/bicnavigation.h"
#include "core/monitor/celldetailmodel.h"
#include "core/monitor/replydispatcher.h"
#include "core/monitor/runinfomodel.h"
#include "core/params/calibrationcatalogue.h"
#include "core/params/inputchecks.h"
#include "core/params/requestcatalogue.h"
#include "core/protocol/gatewaylines.h"
#include "ui/binders/linesender.h"
#include "ui/binders/requestactions.h"
#include "ui/windows/debugwindow.h"

#include <QByteArrayList>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace bms;

namespace {

using namespace fuzzharness;
using params::Encoding;
using params::RequestRow;

// What the request buttons act with, over the tool's controls (its boxes and
// windows) but with a link session and an alert of the fuzzer's own: the line the
// session sends, open link or not, and a refusal are read where they happen.
struct RequestRig {
    explicit RequestRig(Controls &controls)
        : log(
            controls, [] { return 0; }, [] { return 0; }, nullptr),
          parts{controls, alert, sender, log, [] { return QByteArray(); }}
    {
        QObject::connect(&session, &LinkSession::lineSent, [this](const QByteArray &line) { sent = line.trimmed(); });
    }

    RunInfoModel runInfo;
    CellDetailModel cells;
    BicNavigation bics;
    ReplyDispatcher dispatcher{runInfo, cells};
    LinkSession session{dispatcher, bics};
    LineSender sender{session};
    Alert alert;
    DebugLog log;
    RequestParts parts;
    QByteArray sent;
};

RequestRig &rig(Controls &controls)
{
    static RequestRig *instance = new RequestRig(controls);
    return *instance;
}

const std::vector<const RequestRow *> &allRows()
{
    static const std::vector<const RequestRow *> rows = [] {
        std::vector<const RequestRow *> all;
        for (const auto &table : {params::mainWindowRequests(), params::measurementCalibrationRequests(),
                                  params::bicCalibrationRequests()}) {
            for (const RequestRow &row : table)
                all.push_back(&row);
        }
        return all;
    }();
    return rows;
}

QStringList namesIn(const char *names)
{
    return QString::fromUtf8(names).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// Puts the text into the box as a user could; false when the box would refuse it.
bool enter(Controls &c, const QString &box, const QByteArray &text)
{
    const int items = c.itemCount(box);
    if (items > 0) {
        const int pick = text.isEmpty() ? 0 : quint8(text[0]) % (items + 1);
        c.setSelectedIndex(box, pick - 1);
        return true;
    }
    QString value = QString::fromUtf8(text);
    if (auto *edit = qobject_cast<QLineEdit *>(c.widget(box)); edit && edit->validator()) {
        int position = 0;
        if (edit->validator()->validate(value, position) == QValidator::Invalid)
            return false;
    }
    c.setText(box, value);
    return true;
}

bool isWellFormedRequest(const QByteArray &line)
{
    static const QRegularExpression shape(QStringLiteral("^T,[0-9A-F]{8},6,[0-9A-F]{8},[0-9A-F]{8},[0-9A-F]{8},$"));
    return shape.match(QString::fromLatin1(line)).hasMatch();
}

// A byte or 16-bit word carries the value the check passed: within what its digits
// hold (negative values as two's complement), and equal to the range's reading.
void checkValueWord(const RequestRow &row, const params::WordLayout &layout, const QByteArray &word,
                    const QString &source, QByteArrayView input)
{
    if (layout.value != Encoding::Byte && layout.value != Encoding::Word16)
        return;
    const bool isByte = layout.value == Encoding::Byte;
    const qint64 value = params::textToInt(source);
    const qint64 low = isByte ? -128 : -32768;
    const qint64 high = isByte ? 255 : 65535;
    expect(value >= low && value <= high, "a value beyond its word's digits was sent wrapped", input);
    const QByteArray digits = word.mid(qstrlen(layout.lead), isByte ? 2 : 4);
    expect(gateway::parseHex(digits) == (quint64(value) & (isByte ? 0xFF : 0xFFFF)),
           "the digits sent are not the value typed", input);
    if (row.check == params::Check::Number) {
        const double ranged = params::textToDouble(source);
        expect(std::abs(ranged - double(value)) < 1, "the value sent is not the value the range accepted", input);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const RequestRow &row = *allRows()[data[0] % allRows().size()];
    const QByteArrayList texts = input.sliced(1).toByteArray().split('\n');

    beginInput(InputSetup{});
    Controls &c = tool().controls();
    RequestRig &r = rig(c);
    r.alert.clear();
    r.sent.clear();

    const QStringList sources = namesIn(row.source);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (!enter(c, sources[i], texts.value(i))) {
            finishInput();
            return 0;
        }
    }
    const QByteArray bic = texts.value(sources.size());
    c.setChecked(QString::fromUtf8(params::bicTargetCheck), !bic.isEmpty());
    if (!enter(c, QString::fromUtf8(params::bicTargetEdit), bic)) {
        finishInput();
        return 0;
    }
    c.setCaption(QString::fromUtf8(params::calibratedBicLabel), QString::fromUtf8(bic));

    params::runRequest(r.parts, row);
    const bool sent = !r.sent.isEmpty();
    const bool refused = r.alert.isPending();
    expect(!(sent && refused), "a refused request was sent", input);
    if (sent) {
        const QByteArray &line = r.sent;
        expect(isWellFormedRequest(line), "the request line is not T,<bmc>,6,<id>,<word1>,<word2>,", input);
        const QByteArrayList fields = line.split(',');
        const QString first = sources.isEmpty() ? QString() : c.text(sources[0]);
        checkValueWord(row, row.word1, fields.value(4), first, input);
        checkValueWord(row, row.word2, fields.value(5), first, input);
    }
    finishInput();
    return 0;
}
