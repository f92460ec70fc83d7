#pragma once
// Runs a merge-data decoder over a whole input as a merge-data source does: a window of at most
// `window` units from the input, room for `capacity` values, the unconsumed rest carried to the
// next call.

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vlk::test {

struct WindowedDecode {
    std::u16string values;
    int32_t result = 1;     // the first result other than 1, if any
    bool stalled = false;   // a call took nothing and gave nothing
};

// decode(out, produced, in, consumed) -> result.
template <class Unit, class Decode>
WindowedDecode DecodeInWindows(std::span<const Unit> data, size_t window, size_t capacity, Decode decode) {
    WindowedDecode run;
    std::vector<char16_t> out(capacity);
    size_t position = 0;
    while (position < data.size()) {
        const std::span<const Unit> in = data.subspan(position, std::min(window, data.size() - position));
        size_t produced = 0;
        size_t consumed = 0;
        run.result = decode(std::span<char16_t>(out), produced, in, consumed);
        run.values.append(out.data(), produced);
        if (run.result != 1) break;
        if (consumed == 0 && produced == 0) {
            run.stalled = true;
            break;
        }
        position += consumed;
    }
    return run;
}

inline std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace vlk::test
