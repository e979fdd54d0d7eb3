// libFuzzer entry for the settings reader (built with -DDRAVIK_FUZZ=ON and
// clang). Each input is read on its own and with itself appended, which
// repeats every section and key it has.
#include "IniInvariants.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype entriesChecked = 0;
    const QString failure = dravik::testing::IniInvariants::violation(text, text, entriesChecked);
    if (!failure.isEmpty()) {
        // libFuzzer saves the input that made the target abort.
        std::fprintf(stderr, "settings reader invariant broken: %s\n", qPrintable(failure));
        std::abort();
    }
    return 0;
}
