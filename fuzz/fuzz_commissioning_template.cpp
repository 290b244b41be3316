// Any bytes as a commissioning template, through the template's checks. A template that
// loads must write back to one that loads the same settings and limits with no problem,
// and every problem must name the file.
#include "fuzzinput.h"

#include "export/report/commissioningtemplate.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace bms;

namespace {

// Prints the broken property and aborts; libFuzzer treats the abort as a crash and saves the input
// that caused it.
void expect(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_commissioning_template: %s\n", what);
        std::abort();
    }
}

// Compares exactly, with no tolerance. A limit added to the template needs a term here, or its
// loss in the round trip goes unnoticed.
bool sameLimits(const report::Limits &a, const report::Limits &b)
{
    return a.cellSpreadMaxMv == b.cellSpreadMaxMv && a.cellDeviationMaxMv == b.cellDeviationMaxMv
           && a.temperatureSpreadMaxC == b.temperatureSpreadMaxC
           && a.temperatureDeviationMaxC == b.temperatureDeviationMaxC && a.faultsAllowed == b.faultsAllowed
           && a.warningsAllowed == b.warningsAllowed && a.firmwareVersion == b.firmwareVersion;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.json");
    const report::LoadedTemplate loaded = report::parseTemplate(input, name);
    // Runs before the early return, so the problems of a refused template are checked too.
    for (const QString &problem : loaded.problems)
        expect(problem.startsWith(name), "a problem does not name the file");
    if (!loaded.commissioningTemplate)
        return 0;
    // The first load may report problems and still give a template; the second may not.
    const report::LoadedTemplate again = report::parseTemplate(report::toJson(*loaded.commissioningTemplate), name);
    // Has to precede the checks below, which dereference the second template.
    expect(again.commissioningTemplate && again.problems.isEmpty(), "the template written back does not load cleanly");
    expect(sameLimits(again.commissioningTemplate->limits, loaded.commissioningTemplate->limits),
           "a limit changed on the way back");
    // Equal sizes keep the index in the loop below within both lists.
    expect(again.commissioningTemplate->settings.size() == loaded.commissioningTemplate->settings.size(),
           "the template written back lost settings");
    // Settings are paired by position, so order counts: values 1, 2 coming back as 2, 1 fail at i
    // = 0.
    for (qsizetype i = 0; i < again.commissioningTemplate->settings.size(); ++i)
        expect(again.commissioningTemplate->settings[i].value == loaded.commissioningTemplate->settings[i].value,
               "a value changed on the way back");
    return 0;
}
