#pragma once

#include <chrono>
#include <cstdio>

namespace dravik::bench {

// Milliseconds on a steady clock from an arbitrary start.
inline double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// One measurement for scripts/bench, which gathers the repetitions of each
// name into its median and 90th percentile.
inline void report(const char *name, double value)
{
    std::printf("SAMPLE %s %.4f\n", name, value);
    std::fflush(stdout);
}

} // namespace dravik::bench
