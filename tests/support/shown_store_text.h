#pragma once
// What a text store shows a reader, fields by their results (shown_text.h): in-text items left
// out, hidden parameters hidden, tabs and breaks as spaces.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/shown_text.h"
#include "control/textstore/text_store.h"

namespace test_support {

inline std::u16string ShownStoreText(vlk::CTextStore& store) {
    struct Units final : vlk::IShownTextSource {
        explicit Units(vlk::CTextStore& store) : store(store) {}
        int32_t ReadUnits(int32_t pos, int32_t n, char16_t* units) override {
            // The end mark is no text.
            const int32_t count = std::max(0, std::min(n, store.GetCount() - 1 - pos));
            return count > 0 ? store.GetChars(pos, count, units) : 0;
        }
        vlk::CTextStore& store;
    } units(store);
    std::vector<char16_t> buffer(static_cast<size_t>(store.GetCount()) + 1, 0);
    const int32_t copied = vlk::CopyShownUnits(units, 0, static_cast<int32_t>(buffer.size()), buffer.data());
    return std::u16string(buffer.data(), static_cast<size_t>(copied));
}

}  // namespace test_support
