#include "control/editing/usable_line_search.h"

namespace vlk {

namespace {

// From n up to the last line: the first usable line, passing lines not shown; -1 when a
// refused line or the end comes first.
int32_t FirstUsableUpward(int32_t n, int32_t lastLine, const LineExistsFn& exists, const LineStatusFn& status) {
    for (int32_t m = n < 0 ? 0 : n; m <= lastLine || exists(m); ++m) {
        const int32_t s = status(m);
        if (s == 1) return m;
        if (s < 0) return -1;
    }
    return -1;
}

// From min(n, lastLine) down to 0: the first usable line; -1 when none.
int32_t FirstUsableDownward(int32_t n, int32_t lastLine, const LineStatusFn& status) {
    for (int32_t m = n < lastLine ? n : lastLine; m >= 0; --m) {
        if (status(m) == 1) return m;
    }
    return -1;
}

}  // namespace

int32_t FindUsableLine(int32_t from, int32_t n, bool forwardFirst, int32_t lastLine, const LineExistsFn& exists,
                       const LineStatusFn& status) {
    if (forwardFirst) {
        const int32_t up = FirstUsableUpward(n, lastLine, exists, status);
        if (up >= 0) return up;
        const int32_t down = FirstUsableDownward(n, lastLine, status);
        return down >= 0 ? down : 0;
    }
    const int32_t down = FirstUsableDownward(n, lastLine, status);
    if (down >= 0) return down;
    const int32_t up = FirstUsableUpward(n, lastLine, exists, status);
    return up >= 0 ? up : from;
}

}  // namespace vlk
