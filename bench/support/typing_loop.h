#pragma once
// The edit loops of the editing benchmarks: each iteration runs the same edit at the caret a
// number of times (typing a character, a deletion), and a counter gives the mean time of one.
// Given where a page's text ends, the loop also tells apart the edits that moved a line across
// the page's end (the page then ends elsewhere than the edit alone would move it) and gives
// their mean time and count. Typed keys held back at the end are put in outside the timing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "control/editing/edit_public.h"

namespace bench_support {

// Times `edits` calls of `edit` per iteration (each answers whether it did its edit; false
// skips the benchmark with `refusal`). The counter us_per_<name> gives the mean time of one;
// given where a page's text ends and how far one edit moves that end, the edits that moved a
// line across the page's end are told apart: line_moving_<name>s and us_per_line_moving_<name>.
inline bool TimeEdits(benchmark::State& state, int edits, const std::function<bool()>& edit, const char* name,
                      const char* refusal, const std::function<int32_t()>& pageEnd = {}, int32_t endShift = 0) {
    using Clock = std::chrono::steady_clock;
    Clock::duration elapsed{};
    Clock::duration moving{};
    int64_t movingEdits = 0;
    for (auto _ : state) {
        for (int i = 0; i < edits; ++i) {
            const int32_t endBefore = pageEnd ? pageEnd() : 0;
            const Clock::time_point start = Clock::now();
            const bool done = edit();
            const Clock::duration took = Clock::now() - start;
            if (!done) {
                state.SkipWithError(refusal);
                return false;
            }
            elapsed += took;
            if (pageEnd && pageEnd() != endBefore + endShift) {
                moving += took;
                ++movingEdits;
            }
        }
    }
    const std::string suffix(name);
    const double count = static_cast<double>(state.iterations()) * edits;
    state.counters["us_per_" + suffix] = std::chrono::duration<double, std::micro>(elapsed).count() / count;
    if (pageEnd) {
        state.counters["line_moving_" + suffix + "s"] = static_cast<double>(movingEdits);
        state.counters["us_per_line_moving_" + suffix] =
            movingEdits > 0 ? std::chrono::duration<double, std::micro>(moving).count() / static_cast<double>(movingEdits)
                            : 0;
    }
    return true;
}

// One character typed at a time: us_per_keystroke and, with pageEnd, the keys that moved a line
// on to the next page. False, with the benchmark skipped, when a keystroke is refused.
inline bool TimeKeystrokes(benchmark::State& state, vlk::CEditPublic& root, int keystrokes,
                           const std::function<int32_t()>& pageEnd = {}) {
    const char16_t typed = u'字';
    const bool timed = TimeEdits(
        state, keystrokes, [&root, &typed] { return root.TypeText({&typed, 1}, true) == 1; }, "keystroke",
        "a keystroke was refused", pageEnd, 1);
    // The held-back keys go in now, while the document's services still live (not when the
    // program's statics go).
    root.FinishTyping();
    return timed;
}

}  // namespace bench_support
