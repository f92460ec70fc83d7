#pragma once
// The typing loop of the editing benchmarks: each iteration types the same character at the
// caret a number of times, and the counter us_per_keystroke gives the mean time of one key.
// Given where a page's text ends, the loop also tells apart the keys that moved a line on to
// the next page (the page then ends elsewhere than one unit later) and gives their mean time
// and count (us_per_line_moving_keystroke, line_moving_keystrokes). The keys held back at the
// end are put in outside the timing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "control/editing/edit_public.h"

namespace bench_support {

// False, with the benchmark skipped, when a keystroke is refused.
inline bool TimeKeystrokes(benchmark::State& state, vlk::CEditPublic& root, int keystrokes,
                           const std::function<int32_t()>& pageEnd = {}) {
    using Clock = std::chrono::steady_clock;
    const char16_t typed = u'字';
    Clock::duration elapsed{};
    Clock::duration moving{};
    int64_t movingKeys = 0;
    for (auto _ : state) {
        for (int i = 0; i < keystrokes; ++i) {
            const int32_t endBefore = pageEnd ? pageEnd() : 0;
            const Clock::time_point start = Clock::now();
            const int32_t typedKeys = root.TypeText({&typed, 1}, true);
            const Clock::duration took = Clock::now() - start;
            if (typedKeys != 1) {
                state.SkipWithError("a keystroke was refused");
                return false;
            }
            elapsed += took;
            if (pageEnd && pageEnd() != endBefore + 1) {
                moving += took;
                ++movingKeys;
            }
        }
    }
    // The held-back keys go in now, while the document's services still live (not when the
    // program's statics go).
    root.FinishTyping();
    const double keys = static_cast<double>(state.iterations()) * keystrokes;
    state.counters["us_per_keystroke"] = std::chrono::duration<double, std::micro>(elapsed).count() / keys;
    if (pageEnd) {
        state.counters["line_moving_keystrokes"] = static_cast<double>(movingKeys);
        state.counters["us_per_line_moving_keystroke"] =
            movingKeys > 0 ? std::chrono::duration<double, std::micro>(moving).count() / static_cast<double>(movingKeys) : 0;
    }
    return true;
}

}  // namespace bench_support
