// Any bytes as a parameter file, through the loader's checks. A file that loads must
// write back to one that loads the same entries with no problem, and every problem
// must name the file.
#include "fuzzinput.h"

#include "core/params/parameterfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace bms;

namespace {

void expect(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_parameter_file: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.json");
    const params::LoadedFile loaded = params::parseParameterFile(input, name, 100000000);
    expect(loaded.problems.size() == loaded.chineseProblems.size(), "a problem is missing in one language");
    for (const QString &problem : loaded.problems)
        expect(problem.startsWith(name), "a problem does not name the file");
    if (!loaded.file)
        return 0;
    for (const params::FileEntry &entry : loaded.file->entries)
        expect(params::saveRequestOf(*params::recordById(entry.id), entry.value).has_value(),
               "a loaded value cannot be saved");
    const params::LoadedFile again = params::parseParameterFile(params::toJson(*loaded.file), name, 100000000);
    expect(again.file && again.problems.isEmpty(), "the file written back does not load cleanly");
    expect(again.file->entries.size() == loaded.file->entries.size(), "the file written back lost entries");
    for (qsizetype i = 0; i < again.file->entries.size(); ++i)
        expect(again.file->entries[i].value == loaded.file->entries[i].value, "a value changed on the way back");
    params::compareWithBmc(*loaded.file, {});
    return 0;
}
