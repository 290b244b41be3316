/*
 * Turns a commissioning record into its readable forms: a chart of cell voltages, an HTML report,
 * and that report as a PDF or as a standalone HTML file. recordHtml builds the markup once for
 * both outputs, and they differ only in where the chart's image comes from: a resource name for
 * the PDF, embedded PNG data for the HTML file. The small helpers turn values into text, with a
 * dash for what is missing, and the tables at the top hold the wording in both languages. The
 * record is only read here, so its results and file hashes must be filled in beforehand.
 */
#include "export/reportrender/recordpages.h"

#include "core/params/parameterrecords.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cmath>

namespace bms::report {

namespace {

// Holds plain pointers to literals so that the tables can be constexpr; a QString is made only
// when `in` is called.
struct Texts {
    const char *chinese;
    const char *english;
    QString in(Language language) const { return inLanguage(language, chinese, english); }
};

// clang-format off
constexpr Texts categoryTexts[8] = {
    {"BIC通信", "BIC communication"}, {"单体电压", "Cell voltage"}, {"温度", "Cell temperature"},
    {"预充电(PCC)", "Pre-charge (PCC)"}, {"绝缘", "Insulation"}, {"触点", "Contact"},
    {"参数", "Parameter"}, {"其他", "Other"},
};

// Ties a check's id to its caption. An id without an entry is not an error: checkNameOf shows the
// id itself.
struct CheckText {
    const char *id;
    Texts name;
};
constexpr CheckText checkTexts[] = {
    {"settings", {"设定值与模板一致", "Settings match the template"}},
    {"firmwareVersion", {"BMC主机版本", "BMC firmware version"}},
    {"bicsRead", {"读到单体信息的BIC", "BICs whose cells were read"}},
    {"cellSpread", {"单体电压压差（每个BIC）", "Cell voltage spread (per BIC)"}},
    {"cellDeviation", {"单体电压偏离中位数", "Cell voltage off the median"}},
    {"temperatureSpread", {"温度差（每个BIC）", "Temperature spread (per BIC)"}},
    {"temperatureDeviation", {"温度偏离中位数", "Temperature off the median"}},
    {"calibrationRead", {"标定值已读回", "Calibration values read back"}},
    {"faults", {"故障", "Faults"}},
    {"warnings", {"预警", "Warnings"}},
};

// Ties a run value's key to its caption. recordHtml falls back to the key when there is no entry.
struct RunValueText {
    const char *key;
    Texts name;
};
constexpr RunValueText runValueTexts[] = {
    {"stateOfCharge", {"预计电量", "State of charge"}},
    {"packVoltage", {"总电压", "Total voltage"}},
    {"packCurrent", {"电流", "Current"}},
    {"packPower", {"功率", "Power"}},
    {"maxCellVoltage", {"最高单体电压", "Max cell voltage"}},
    {"minCellVoltage", {"最低单体电压", "Min cell voltage"}},
    {"maxCellTemperature", {"最高单体温度", "Max cell temperature"}},
    {"minCellTemperature", {"最低单体温度", "Min cell temperature"}},
    {"bmcTemperature", {"管理器主机温度", "BMC temperature"}},
    {"supplyVoltage", {"12V供电电源", "BMS 12V voltage"}},
    {"chargeCurrentLimit", {"充电接受能力", "Charge acceptance"}},
    {"dischargeCurrentLimit", {"放电接受能力", "Discharge acceptance"}},
};
// clang-format on

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// The one place for the verdict's wording, shared by the table cells, the headline of the report
// and the public resultText.
QString resultWord(bool pass, Language language)
{
    return pass ? inLanguage(language, "合格", "PASS") : inLanguage(language, "不合格", "FAIL");
}

// Returns a complete cell, tags included, which row() recognises and does not wrap again.
QString resultCell(bool pass, Language language)
{
    return QStringLiteral("<td><span style=\"color:%1; font-weight:bold\">%2</span></td>")
        .arg(pass ? QStringLiteral("#1a7f37") : QStringLiteral("#c62828"), resultWord(pass, language));
}

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString jsonText(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("—");
    if (value.isDouble()) {
        const double d = value.toDouble();
        return d == std::floor(d) ? QString::number(qint64(d)) : QString::number(d, 'f', 1);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

QString checkNameOf(const QString &id, Language language)
{
    for (const CheckText &text : checkTexts) {
        if (id == QLatin1String(text.id))
            return text.name.in(language);
    }
    return id;
}

// Gives "≤ 30 mV" for a "<=" check with threshold 30 and unit mV. A comparison other than "any"
// and "<=" is shown with an equals sign, so a new kind of comparison needs its own case here.
QString thresholdText(const Check &check, Language language)
{
    if (check.comparison == QLatin1String("any"))
        return inLanguage(language, "不限", "any");
    const QString unit = check.unit.isEmpty() ? QString() : QLatin1Char(' ') + check.unit;
    return (check.comparison == QLatin1String("<=") ? QStringLiteral("≤ ") : QStringLiteral("= "))
           + jsonText(check.threshold) + unit;
}

// The unit is left out when nothing was measured, so the dash stands alone. A measured 12.34 in mV
// at "BIC 2" reads "12.3 mV (BIC 2)".
QString measuredText(const Check &check)
{
    const QString unit = check.unit.isEmpty() || check.measured.isNull() ? QString() : QLatin1Char(' ') + check.unit;
    QString text = jsonText(check.measured) + unit;
    if (!check.where.isEmpty())
        text += QStringLiteral(" (%1)").arg(check.where);
    return text;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when SettingResult grows. The return below it covers values outside the enumeration.
QString settingResultText(SettingResult result, Language language)
{
    switch (result) {
    case SettingResult::Equal:
        return inLanguage(language, "一致", "Equal");
    case SettingResult::Differs:
        return inLanguage(language, "不一致", "Differs");
    case SettingResult::NotRead:
        return inLanguage(language, "未读到", "Not read");
    }
    return {};
}

// The trailing "t" in the format prints the time zone, so a time in the report can be read without
// knowing where it was taken.
QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t")) : QStringLiteral("—");
}

// Serial and replay links are told apart by "transport"; anything else is written as a network
// link with host and port. Among those, a "mode" other than "remote" reads as a direct link.
QString linkText(const recording::Header &link, Language language)
{
    if (link.value(QStringLiteral("transport")) == QLatin1String("serial"))
        return inLanguage(language, "串口/485/CAN ", "Serial ") + link.value(QStringLiteral("device"));
    if (link.value(QStringLiteral("transport")) == QLatin1String("replay"))
        return inLanguage(language, "回放 ", "Replay ") + link.value(QStringLiteral("file"));
    const bool remote = link.value(QStringLiteral("mode")) == QLatin1String("remote");
    return (remote ? inLanguage(language, "远程网络 ", "Remote network ")
                   : inLanguage(language, "直连网络 ", "Direct network "))
           + link.value(QStringLiteral("host")) + QLatin1Char(':') + link.value(QStringLiteral("port"));
}

// Builds one table row. A cell that already starts with "<td" is taken as it is, and the `header`
// flag has no effect on it. Other cells are wrapped but not escaped, so free text has to go
// through esc() first, which also turns a leading "<" into "&lt;" and keeps it from being taken
// for a ready cell.
QString row(const QStringList &cells, bool header = false)
{
    QString html = QStringLiteral("<tr>");
    for (const QString &cell : cells) {
        if (cell.startsWith(QLatin1String("<td")))
            html += cell;
        else
            html += (header ? QStringLiteral("<th>") : QStringLiteral("<td>")) + cell
                    + (header ? QStringLiteral("</th>") : QStringLiteral("</td>"));
    }
    return html + QStringLiteral("</tr>\n");
}

// Fills seven columns: the six values in the list and the standard deviation. Their order must
// match statsHeader in recordHtml. Without a distribution, one cell spans all seven so that the
// columns after it stay under their headings. The standard deviation keeps two decimals whatever
// `decimals` is.
QString distributionCells(const std::optional<Distribution> &d, int decimals)
{
    if (!d)
        return QStringLiteral("<td colspan=\"7\">—</td>");
    QString cells;
    for (double value : {d->min, d->p25, d->median, d->p75, d->max, d->spread})
        cells += QStringLiteral("<td>%1</td>").arg(number(value, decimals));
    return cells + QStringLiteral("<td>%1</td>").arg(number(d->stdDev, 2));
}

// Indexes count from 0 and are shown from 1, and a positive deviation gets a plus sign while a
// negative one brings its own minus. Index 4 with a deviation of 12.34 and one decimal gives "5
// (+12.3)".
QString outlierText(const QList<Outlier> &outliers, int decimals)
{
    QStringList parts;
    for (const Outlier &o : outliers)
        parts.append(QStringLiteral("%1 (%2%3)")
                         .arg(o.index + 1)
                         .arg(o.deviation > 0 ? QStringLiteral("+") : QString())
                         .arg(number(o.deviation, decimals)));
    return parts.isEmpty() ? QStringLiteral("—") : parts.join(QStringLiteral(", "));
}

// Takes the first family of the list that is installed, so that Chinese text has glyphs in both
// the picture and the pages. If none is there, the system's general font is used, which may or may
// not have them.
QString cjkFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const char *family : {"SimSun", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "PingFang SC"}) {
        if (families.contains(QLatin1String(family)))
            return QLatin1String(family);
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// Not a file on disk: recordPdf registers the chart in the document under this name and passes the
// same name as the image source.
constexpr char barsResource[] = "cellbars.png";

// A choice as its item in the record's language ("02" is "02-BMC测量值" or "02-BMC"),
// anything else as it stands.
QString shownValue(const params::ParameterRecord *parameter, const QString &value, Language language)
{
    // Only choices are translated; a null parameter, another type or a value without a matching
    // item comes back unchanged.
    if (!parameter || parameter->type != params::ValueType::Choice)
        return value;
    const std::optional<QString> item = params::itemOf(*parameter, value);
    if (!item)
        return value;
    // The two item lists are matched by position. When the English list is too short to have that
    // position, the item from the first list is shown instead.
    const qsizetype index = params::itemsOf(*parameter).indexOf(*item);
    const QStringList english = params::englishItemsOf(*parameter);
    return language == Language::Chinese || index < 0 || index >= english.size() ? *item : english[index];
}

} // namespace

// This function and the three after it give other code the report's own wording. They return plain
// text, so a caller that builds HTML from it has to escape it.
QString checkName(const QString &id, Language language)
{
    return checkNameOf(id, language);
}

QString checkThresholdText(const Check &check, Language language)
{
    return thresholdText(check, language);
}

QString checkMeasuredText(const Check &check)
{
    return measuredText(check);
}

QString resultText(bool pass, Language language)
{
    return resultWord(pass, language);
}

// Draws one row of bars for each BIC that has cell voltages. BICs without them are left out here,
// although recordHtml still lists them in its table.
QImage cellBarsPicture(const CommissioningRecord &record, Language language)
{
    // Points into record.bics, which stays unchanged while the picture is drawn.
    QList<const BicObservation *> shown;
    for (const BicObservation &bic : record.bics) {
        if (!bic.cellMillivolts.isEmpty())
            shown.append(&bic);
    }
    const int width = 1600;
    const int rowHeight = 170;
    // A heading of 40 pixels and 170 for each row, so three BICs give a height of 550. At least
    // one row is reserved, as the "No cells read" message needs the room.
    QImage image(width, 40 + rowHeight * int(qMax<qsizetype>(1, shown.size())), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(cjkFamily());
    // A size in pixels keeps the text in proportion to the fixed layout, whatever resolution the
    // image reports.
    font.setPixelSize(26);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(10, 5, width - 20, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     inLanguage(language, "单体电压（mV），最低蓝、最高橙、异常红，B = 均衡",
                                "Cell voltages (mV): lowest blue, highest orange, outliers red, B = balancing"));
    if (shown.isEmpty()) {
        painter.drawText(QRect(0, 40, width, rowHeight), Qt::AlignCenter,
                         inLanguage(language, "没有读到单体", "No cells read"));
        return image;
    }
    // One scale for the whole pack, so that BICs can be compared by eye.
    double low = 1e9, high = -1e9;
    // `cells` is read without a test, here and below, so a BIC with cell voltages must also have
    // its distribution filled in.
    for (const BicObservation *bic : shown) {
        low = std::min(low, bic->cells->min);
        high = std::max(high, bic->cells->max);
    }
    // At least 5 mV on each side keeps `high - low` at 10 or more, so the height below never
    // divides by zero, and it gives the lowest cell a visible bar. Cells from 3300 to 3340 mV get
    // a margin of 5 and a scale from 3295 to 3345.
    const double margin = std::max(5.0, (high - low) * 0.1);
    low -= margin;
    high += margin;
    const int left = 130;
    const int plotWidth = width - left - 20;
    for (int r = 0; r < shown.size(); ++r) {
        const BicObservation &bic = *shown[r];
        const int top = 40 + r * rowHeight;
        const int barTop = top + 30;
        const int barBottom = top + rowHeight - 30;
        painter.setPen(Qt::black);
        painter.drawText(QRect(5, top, left - 10, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("BIC %1").arg(bic.bic));
        painter.drawText(QRect(left, top + 2, plotWidth, 26), Qt::AlignLeft | Qt::AlignVCenter,
                         inLanguage(language, "压差 %1 mV，平均 %2 mV", "spread %1 mV, mean %2 mV")
                             .arg(number(bic.cells->spread, 1), number(bic.cells->mean, 1)));
        const int count = int(bic.cellMillivolts.size());
        // `count` can't be zero, because BICs without cells were left out of `shown`.
        const double slot = double(plotWidth) / count;
        for (int i = 0; i < count; ++i) {
            const double mv = bic.cellMillivolts[i];
            // Bars have 110 pixels of height to use. On a scale from 3295 to 3345 mV, 3300 is 5/50
            // of that, or 11 pixels, and 3340 is 45/50, or 99 pixels. The axis does not start at
            // zero, so the heights show differences and not proportions.
            const int height = int((mv - low) / (high - low) * (barBottom - barTop));
            const bool outlier = std::any_of(bic.cellOutliers.begin(), bic.cellOutliers.end(),
                                             [i](const Outlier &o) { return o.index == i; });
            QColor colour(0x4c, 0xaf, 0x50);
            // The later tests win: an outlier is red even when it is also the lowest or highest
            // cell, and when all cells are equal they are orange. The comparison is exact, so min
            // and max have to be the cells' own values, not rounded ones.
            if (mv == bic.cells->min)
                colour = QColor(0x1e, 0x88, 0xe5);
            if (mv == bic.cells->max)
                colour = QColor(0xfb, 0x8c, 0x00);
            if (outlier)
                colour = QColor(0xc6, 0x28, 0x28);
            // The bar takes the middle 70 percent of its slot, which leaves a gap of 15 percent on
            // each side.
            const QRectF bar(left + i * slot + slot * 0.15, barBottom - height, slot * 0.7, height);
            painter.fillRect(bar, colour);
            painter.setPen(Qt::black);
            // Outliers are matched by the index from 0, but balancingCells holds cell numbers from
            // 1, hence the `i + 1` in the lookup as well as in the label.
            painter.drawText(QRectF(left + i * slot, barBottom + 2, slot, 24), Qt::AlignCenter,
                             QString::number(i + 1)
                                 + (bic.balancingCells.contains(i + 1) ? QStringLiteral(" B") : QString()));
        }
    }
    return image;
}

// The markup has to suit both a browser and QTextDocument, which knows only a subset of HTML and
// CSS. That is the reason to stay with simple tables, inline colours and the few style rules at
// the top. `barsSource` goes into a quoted attribute as given, so it must not contain a double
// quote.
QString recordHtml(const CommissioningRecord &record, Language language, const QString &barsSource)
{
    QString html;
    // The three texts are filled in by one arg() call, so a "%1" inside one of them would not be
    // replaced in turn.
    html += QStringLiteral(
                "<html><head><meta charset=\"utf-8\"><title>%1 %2</title>"
                "<style>body{font-family:'%3',sans-serif;} table{border-collapse:collapse; margin-bottom:8px;} "
                "th,td{border:1px solid #999; padding:2px 6px; font-size:9pt;} th{background:#e8e8e8;} "
                "h1{font-size:18pt;} h2{font-size:12pt; margin-top:12px;} .small{font-size:8pt;}"
                "</style></head><body>\n")
                .arg(inLanguage(language, "调试报告", "Commissioning report"), QString::number(record.bmc),
                     cjkFamily());
    html += QStringLiteral("<h1>%1 — BMC %2</h1>\n")
                .arg(inLanguage(language, "调试报告", "Commissioning report"))
                .arg(record.bmc);
    html += QStringLiteral("<p style=\"font-size:16pt; font-weight:bold; color:%1\">%2: %3</p>\n")
                .arg(record.pass ? QStringLiteral("#1a7f37") : QStringLiteral("#c62828"),
                     inLanguage(language, "总体结果", "Overall result"), resultWord(record.pass, language));

    html += QStringLiteral("<h2>%1</h2><table>\n").arg(inLanguage(language, "标识", "Identity"));
    // Escapes the value itself, so the calls below pass plain text. Passing text that is already
    // escaped would show its entities.
    const auto identity = [&](const char *chinese, const char *english, const QString &value) {
        html += row({inLanguage(language, chinese, english), esc(value)});
    };
    identity("BMC编号", "BMC number", QString::number(record.bmc));
    // The dash stands for a version that was not read; a version of 0 would be printed as "0".
    identity("BMC主机版本", "BMC firmware version",
             record.firmwareVersion ? QString::number(*record.firmwareVersion) : QStringLiteral("—"));
    identity("工具版本", "Tool version", record.toolVersion);
    identity("开始时间", "Started", timeText(record.startedAt));
    identity("结束时间", "Finished", timeText(record.finishedAt));
    identity("时区", "Time zone", record.timeZone);
    identity("调试人员", "Technician", record.technician.isEmpty() ? QStringLiteral("—") : record.technician);
    identity("现场", "Site", record.site.isEmpty() ? QStringLiteral("—") : record.site);
    identity("连接", "Link", linkText(record.link, language));
    identity("安装BIC数量", "Installed BICs",
             record.installedBics ? QString::number(*record.installedBics) : QStringLiteral("—"));
    html += QStringLiteral("</table>\n");

    html += QStringLiteral("<h2>%1</h2><table>\n").arg(inLanguage(language, "检查项", "Checks"));
    html += row({inLanguage(language, "检查", "Check"), inLanguage(language, "限值", "Threshold"),
                 inLanguage(language, "测量值", "Measured"), inLanguage(language, "结果", "Result")},
                true);
    for (const Check &check : record.checks)
        html += row({esc(checkNameOf(check.id, language)), esc(thresholdText(check, language)),
                     esc(measuredText(check)), resultCell(check.pass, language)});
    // The overall verdict comes from record.pass and is not worked out from the rows above, so
    // whoever fills the record must keep the two in step.
    html += row({QStringLiteral("<b>%1</b>").arg(inLanguage(language, "总体结果", "Overall result")), QString(),
                 QString(), resultCell(record.pass, language)});
    html += QStringLiteral("</table>\n");

    html +=
        QStringLiteral("<h2>%1</h2>\n").arg(inLanguage(language, "设定值与模板对比", "Settings against the template"));
    html += QStringLiteral("<p class=\"small\">%1 %2 / %3 · %4 %5</p><table>\n")
                .arg(inLanguage(language, "读到参数", "Parameters read"))
                .arg(record.parametersRead)
                .arg(record.parametersAsked)
                .arg(inLanguage(language, "模板", "Template"), esc(record.templateFile.name));
    html += row({inLanguage(language, "参数", "Parameter"), inLanguage(language, "单位", "Unit"),
                 inLanguage(language, "模板值", "Approved"), inLanguage(language, "BMC值", "BMC"),
                 inLanguage(language, "结果", "Result")},
                true);
    for (const SettingRow &setting : record.settings) {
        // An id that is not known gives a null pointer. The row is still written, with the id as
        // its caption and the values as they stand.
        const params::ParameterRecord *parameter = params::recordById(setting.id);
        const QString caption = parameter ? params::captionOf(*parameter, language) : setting.id;
        // Only an equal setting is green; one that could not be read is red like one that differs.
        const bool equal = setting.result == SettingResult::Equal;
        html += row({esc(caption) + QStringLiteral(" <span class=\"small\">%1</span>").arg(esc(setting.id)),
                     esc(setting.unit), esc(shownValue(parameter, setting.approved, language)),
                     esc(setting.read ? shownValue(parameter, *setting.read, language) : QStringLiteral("—")),
                     QStringLiteral("<td><span style=\"color:%1; font-weight:bold\">%2</span></td>")
                         .arg(equal ? QStringLiteral("#1a7f37") : QStringLiteral("#c62828"),
                              settingResultText(setting.result, language))});
    }
    html += QStringLiteral("</table>\n");

    html += QStringLiteral("<h2>%1</h2>\n")
                .arg(inLanguage(language, "观察期间的运行值", "Run values during the observation"));
    html += QStringLiteral("<p class=\"small\">%1 %2 s: %3 – %4</p><table>\n")
                .arg(inLanguage(language, "观察时间", "Observed for"))
                .arg(record.observationSeconds)
                .arg(timeText(record.observationStart), timeText(record.observationEnd));
    html += row({inLanguage(language, "值", "Value"), inLanguage(language, "单位", "Unit"),
                 inLanguage(language, "最小", "Min"), inLanguage(language, "平均", "Mean"),
                 inLanguage(language, "最大", "Max"), inLanguage(language, "样本", "Samples")},
                true);
    for (const RunValue &value : record.runValues) {
        // Starts as the key and is replaced if a caption is found, so a value without one still
        // gets its row.
        QString name = value.key;
        for (const RunValueText &text : runValueTexts) {
            if (value.key == QLatin1String(text.key))
                name = text.name.in(language);
        }
        html += row({esc(name), esc(value.unit), number(value.summary.min, 3), number(value.summary.mean, 3),
                     number(value.summary.max, 3), QString::number(value.summary.count)});
    }
    html += QStringLiteral("</table>\n");

    html += QStringLiteral("<h2>%1</h2><table width=\"100%\">\n")
                .arg(inLanguage(language, "单体电压（mV）", "Cell voltages (mV)"));
    // Shared by the voltage and temperature tables. After the BIC column come the seven columns of
    // distributionCells in the same order, so a change to one needs the same change to the other.
    const QStringList statsHeader{QStringLiteral("BIC"),
                                  inLanguage(language, "最小", "Min"),
                                  QStringLiteral("P25"),
                                  inLanguage(language, "中位数", "Median"),
                                  QStringLiteral("P75"),
                                  inLanguage(language, "最大", "Max"),
                                  inLanguage(language, "压差", "Spread"),
                                  inLanguage(language, "标准差", "Std dev")};
    html += row(statsHeader
                    + QStringList{inLanguage(language, "异常单体", "Outlier cells"),
                                  inLanguage(language, "均衡单体", "Balancing")},
                true);
    for (const BicObservation &bic : record.bics) {
        QStringList balancing;
        for (int cell : bic.balancingCells)
            balancing.append(QString::number(cell));
        // The second placeholder takes all seven statistics cells at once. With the BIC number
        // before them and two cells after, the row has the ten columns of its header.
        html += QStringLiteral("<tr><td>%1</td>%2<td>%3</td><td>%4</td></tr>\n")
                    .arg(bic.bic)
                    .arg(distributionCells(bic.cells, 1), outlierText(bic.cellOutliers, 1),
                         balancing.isEmpty() ? QStringLiteral("—") : balancing.join(QStringLiteral(", ")));
    }
    html += QStringLiteral("</table>\n");
    // The picture is 1600 pixels wide and shown at 500, so the extra detail is there for print and
    // for zooming in.
    html += QStringLiteral("<p><img src=\"%1\" width=\"500\"></p>\n").arg(barsSource);

    html += QStringLiteral("<h2>%1</h2><table width=\"100%\">\n")
                .arg(inLanguage(language, "传感器温度（°C）", "Sensor temperatures (°C)"));
    html += row(statsHeader
                    + QStringList{inLanguage(language, "异常传感器", "Outlier sensors"),
                                  inLanguage(language, "电路板温度", "Board")},
                true);
    for (const BicObservation &bic : record.bics)
        html += QStringLiteral("<tr><td>%1</td>%2<td>%3</td><td>%4</td></tr>\n")
                    .arg(bic.bic)
                    .arg(distributionCells(bic.sensors, 1), outlierText(bic.sensorOutliers, 1),
                         bic.boardCelsius ? QString::number(*bic.boardCelsius) : QStringLiteral("—"));
    html += QStringLiteral("</table>\n");

    html += QStringLiteral("<h2>%1</h2><table>\n").arg(inLanguage(language, "标定", "Calibration"));
    // Six significant digits without trailing zeros: 500 gives "500" and 0.1234567 gives
    // "0.123457".
    const auto optional = [](const std::optional<double> &value) {
        return value ? QString::number(*value, 'g', 6) : QStringLiteral("—");
    };
    html += row({inLanguage(language, "总电压量程", "Total voltage range"), optional(record.totalVoltageRange)});
    html += row({inLanguage(language, "总电流量程", "Total current range"), optional(record.totalCurrentRange)});
    html += row({inLanguage(language, "电流传感器零位", "Current sensor zero"),
                 record.currentSensorZero ? QString::number(*record.currentSensorZero) : QStringLiteral("—")});
    // The live readings stand next to the calibration values they depend on. Both rows are written
    // even without data; the sample count is tested because a minimum and maximum over no samples
    // mean nothing.
    for (const char *key : {"packCurrent", "packVoltage"}) {
        const RunValue *value = record.runValue(QLatin1String(key));
        const bool current = QLatin1String(key) == QLatin1String("packCurrent");
        html += row({current ? inLanguage(language, "实时电流", "Live current")
                             : inLanguage(language, "实时总电压", "Live total voltage"),
                     value && value->summary.count > 0
                         ? QStringLiteral("%1 … %2 %3 (%4 %5)")
                               .arg(number(value->summary.min, 3), number(value->summary.max, 3), value->unit,
                                    inLanguage(language, "平均", "mean"), number(value->summary.mean, 3))
                         : QStringLiteral("—")});
    }
    html += QStringLiteral("</table>\n");

    html += QStringLiteral("<h2>%1</h2>\n").arg(inLanguage(language, "出现过的故障和预警", "Faults and warnings seen"));
    if (record.conditions.isEmpty()) {
        html += QStringLiteral("<p>%1</p>\n").arg(inLanguage(language, "无", "None"));
    } else {
        html += QStringLiteral("<table>\n");
        html += row({inLanguage(language, "类型", "Kind"), inLanguage(language, "类别", "Category"),
                     inLanguage(language, "首次", "First seen"), inLanguage(language, "最后", "Last seen"),
                     inLanguage(language, "帧数", "Frames")},
                    true);
        // `bit` indexes the eight category texts without a range test, so a condition in the
        // record must have a bit from 0 to 7. The order of that table is part of the same rule.
        for (const ConditionSeen &condition : record.conditions)
            html += row(
                {condition.fault ? inLanguage(language, "故障", "Fault") : inLanguage(language, "预警", "Warning"),
                 categoryTexts[condition.bit].in(language), timeText(condition.first), timeText(condition.last),
                 QString::number(condition.frames)});
        html += QStringLiteral("</table>\n");
    }

    html += QStringLiteral("<h2>%1</h2><table>\n").arg(inLanguage(language, "文件", "Files"));
    html += row({inLanguage(language, "文件", "File"), QStringLiteral("SHA-256")}, true);
    // Prints the hash the record carries and does not compute it, so writeRecordFolder sets it
    // before asking for the pages. The PDF and HTML have no row here, since a file can't contain
    // its own hash.
    const auto fileRow = [&](const char *chinese, const char *english, const FileFact &file) {
        html += row({inLanguage(language, chinese, english) + QStringLiteral(": ") + esc(file.name),
                     QStringLiteral("<span class=\"small\">%1</span>").arg(file.sha256)});
    };
    fileRow("参数文件", "Parameter file", record.parameterFile);
    fileRow("模板", "Template", record.templateFile);
    if (record.recording)
        fileRow("通信录制", "Recording", *record.recording);
    html += QStringLiteral("</table>\n<p class=\"small\">%1</p>\n")
                .arg(inLanguage(language, "record.json 含本报告PDF和HTML的SHA-256；用 bms-cli report verify 校验。",
                                "record.json holds the SHA-256 of this report's PDF and HTML; check them with bms-cli "
                                "report verify."));
    html += QStringLiteral("</body></html>\n");
    return html;
}

// Lays the HTML out as one long document and paints it page by page, with a footer on each. An
// empty result means that painting could not start, and writeRecordFolder reports it as an error.
QByteArray recordPdf(const CommissioningRecord &record, Language language)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Page size, margins and resolution are set before painting begins, because the layout below
    // is computed from them.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 18), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(inLanguage(language, "调试报告", "Commissioning report")
                    + QStringLiteral(" BMC %1").arg(record.bmc));
    writer.setCreator(QStringLiteral("bms-tool ") + record.toolVersion);

    QTextDocument document;
    QFont font(cjkFamily());
    font.setPointSizeF(9);
    document.setDefaultFont(font);
    // Registered before setHtml, so that the image is found by name and its size is known when the
    // pages are laid out.
    document.addResource(QTextDocument::ImageResource, QUrl(QLatin1String(barsResource)),
                         cellBarsPicture(record, language));
    document.setHtml(recordHtml(record, language, QLatin1String(barsResource)));

    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    // Laid out on the page's own size in device pixels: the document's points are
    // scaled by the writer's resolution.
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    // An A4 page less its margins is 180 by 264 mm, about 2126 by 3118 pixels at 300 dpi. Divided
    // by 300 / 72 that is about 510 by 748 units, and taking off the footer's 20 leaves about 728
    // units of text height.
    const double scale = writer.resolution() / 72.0;
    const double footerPoints = 20;
    const QSizeF pageInPoints(page.width() / scale, page.height() / scale - footerPoints);
    // Has to come before pageCount(), as the page size decides where the text breaks.
    document.setPageSize(pageInPoints);
    const int pages = document.pageCount();
    QFont footer(cjkFamily());
    footer.setPointSizeF(7.5);
    // Begins 6 units below the text and is 14 high, converted to pixels. It starts at x = 0
    // because the painter's origin already lies inside the margins.
    const QRectF footerRect(0, (pageInPoints.height() + 6) * scale, page.width(), (footerPoints - 6) * scale);
    for (int i = 0; i < pages; ++i) {
        // Beginning to paint opens the first page, so a call for page 0 would leave a blank sheet
        // in front.
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        // Follows the scaling, so the shift counts in document units: page 2 moves the document up
        // by one page height and brings its second slice to the origin.
        painter.translate(0, -i * pageInPoints.height());
        const QRectF clip(0, i * pageInPoints.height(), pageInPoints.width(), pageInPoints.height());
        QAbstractTextDocumentLayout::PaintContext context;
        // The context's clip tells the layout which part to draw, and the painter's clip cuts off
        // what reaches over the page's edge into the footer or the next page. Both are in document
        // coordinates, since the transform is already set.
        context.clip = clip;
        painter.setClipRect(clip);
        document.documentLayout()->draw(&painter, context);
        // Drops the scale, the shift and the clip together; with the clip still in place the
        // footer would not show.
        painter.restore();
        // The footer in the writer's own pixels, where a point-sized font has its size.
        painter.setFont(footer);
        painter.setPen(Qt::darkGray);
        painter.drawText(footerRect, Qt::AlignLeft | Qt::AlignBottom,
                         inLanguage(language, "调试报告", "Commissioning report")
                             + QStringLiteral(" · BMC %1 · %2").arg(record.bmc).arg(timeText(record.startedAt)));
        painter.drawText(footerRect, Qt::AlignRight | Qt::AlignBottom,
                         inLanguage(language, "第 %1 页 / 共 %2 页", "Page %1 of %2").arg(i + 1).arg(pages));
    }
    // Ending the painter completes the PDF, so the buffer must not be read before this.
    painter.end();
    return buffer.data();
}

// Embeds the chart as base64 PNG data, so the report is a single file that can be moved alone and
// whose SHA-256 covers the picture too.
QByteArray recordHtmlFile(const CommissioningRecord &record, Language language)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    cellBarsPicture(record, language).save(&buffer, "PNG");
    const QString source = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    return recordHtml(record, language, source).toUtf8();
}

} // namespace bms::report
