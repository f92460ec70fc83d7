#pragma once
// Raw unit runs of in-text items, written out by hand so that the tests check the writers
// against the layout rather than against themselves, and a fixture with one text store.

#include <gtest/gtest.h>

#include <string>

#include "control/textstore/text_store.h"

namespace vlk::item_test {

inline std::u16string Units(std::initializer_list<char16_t> units) { return std::u16string(units); }

inline std::u16string Joined(uint32_t value) {
    return Units({static_cast<char16_t>(value & 0xFFFF), static_cast<char16_t>(value >> 16)});
}

// A framed item: 0x1C, type, length, body, length, type, 0x1F.
inline std::u16string Item(char16_t type, const std::u16string& body) {
    const auto length = static_cast<uint32_t>(body.size() + 8);
    return Units({0x1C, type}) + Joined(length) + body + Joined(length) + Units({type, 0x1F});
}

inline std::u16string FieldItem(char16_t kind, uint32_t flags, const std::u16string& data = u"",
                                char16_t word = 0xFFFF) {
    return Item(0, Units({kind, word}) + Joined(flags) + data);
}

inline std::u16string ParamHeader(char16_t key, char16_t flags) { return Units({0x1C, 1, 7, 0, key, flags, 0x1D}); }

inline const std::u16string kEndMark = Units({0x1E, 5, 0, 1, 0x1F});

inline std::u16string Param(char16_t key, char16_t flags, const std::u16string& text) {
    return ParamHeader(key, flags) + text + kEndMark;
}

// A store apart from any document, so that nothing is journaled or reported.
class StoreTest : public ::testing::Test {
protected:
    void Fill(const std::u16string& text) {
        ASSERT_EQ(store.InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
    }
    // Every unit but the end-of-text unit.
    std::u16string Text() {
        std::u16string text(static_cast<size_t>(store.GetCount() - 1), u'\0');
        EXPECT_EQ(store.GetChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        return text;
    }

    CTextStore store{nullptr, 2, false};
};

}  // namespace vlk::item_test
