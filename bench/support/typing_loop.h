#pragma once
// The typing loop of the editing benchmarks: each iteration types the same character at the
// caret a number of times, and the counter us_per_keystroke gives the mean time of one key.
// The keys held back at the end are put in outside the timing.

#include <benchmark/benchmark.h>

#include <chrono>

#include "control/editing/edit_public.h"

namespace bench_support {

// False, with the benchmark skipped, when a keystroke is refused.
inline bool TimeKeystrokes(benchmark::State& state, vlk::CEditPublic& root, int keystrokes) {
    using Clock = std::chrono::steady_clock;
    const char16_t typed = u'字';
    Clock::duration elapsed{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < keystrokes; ++i) {
            if (root.TypeText({&typed, 1}, true) != 1) {
                state.SkipWithError("a keystroke was refused");
                return false;
            }
        }
        elapsed += Clock::now() - start;
    }
    // The held-back keys go in now, while the document's services still live (not when the
    // program's statics go).
    root.FinishTyping();
    const double keys = static_cast<double>(state.iterations()) * keystrokes;
    state.counters["us_per_keystroke"] = std::chrono::duration<double, std::micro>(elapsed).count() / keys;
    return true;
}

}  // namespace bench_support
