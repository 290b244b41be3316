#pragma once

#include "core/language.h"
#include "export/report/commissioningrecord.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace bms::report {

// The pages of a commissioning record in one language: the same HTML for the HTML
// file and, laid out by QTextDocument, for the PDF.

// The cells of every BIC as bars (lowest and highest of each BIC in their own colours,
// outliers red, balancing cells marked), with the spread above each BIC.
QImage cellBarsPicture(const CommissioningRecord &record, Language language);

// `barsSource`: what the picture's <img> points at (a data: URL for the HTML file, a
// document resource name for the PDF).
QString recordHtml(const CommissioningRecord &record, Language language, const QString &barsSource);

// A4 PDF with the CJK font embedded and "page n / N" on every page; empty on failure.
QByteArray recordPdf(const CommissioningRecord &record, Language language);

// The texts of one check and of a result, as the pages show them.
QString checkName(const QString &id, Language language);
QString checkThresholdText(const Check &check, Language language);
QString checkMeasuredText(const Check &check);
QString resultText(bool pass, Language language);

// A self-contained HTML file (the picture inlined).
QByteArray recordHtmlFile(const CommissioningRecord &record, Language language);

} // namespace bms::report
