// libFuzzer writes a crashing, leaking or slow input into the current folder unless
// told otherwise; run by hand from the repository root, that is the source tree.
// Without an -artifact_prefix of its own, a fuzzer writes them into the build
// folder's crashes/ instead.

#include <cstring>
#include <vector>

namespace {

bool hasArtifactPrefix(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-artifact_prefix=", 17) == 0)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (hasArtifactPrefix(*argc, *argv))
        return 0;
    static char prefix[] = "-artifact_prefix=" BMS_FUZZ_ARTIFACT_DIR "/";
    // argv is the program's own and lives as long as the run: a copy with one more
    // flag, kept for as long.
    static std::vector<char *> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1, prefix);
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}
