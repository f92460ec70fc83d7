#pragma once
// What the document keeps of the last search, select-all or replacement: the state behind the
// search result object (ISearchResult). Every operation hands it one record (Fill).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vlk {

struct CSearchResultRecord {
    int32_t status = 0;
    std::u16string string1;
    std::u16string string2;
    std::u16string string3;
    int32_t style = -1;
    uint16_t textId = 0;
    int32_t start = 0;
    int32_t end = 0;
    int32_t length = 0;
    std::vector<std::u16string> groups;
    int32_t errorPosition = 0;
    int32_t replaceCount = 0;
    // What the span [start, end] must hold for a replacement of the hit: the matched text unless
    // given; a hit without matched text (a style or item hit) is not checked.
    std::optional<std::u16string> spanText;
};

struct CSearchResultState {
    int32_t style = 0;
    int32_t status = 0;
    int32_t errorPosition = 0;
    int32_t start = 0;
    int32_t length = 0;
    uint16_t textId = 0;
    std::vector<std::u16string> groups;
    int32_t end = 0;  // last character of the hit (xvlEndTDP reports end + 1)
    std::u16string string1;
    std::u16string string2;
    std::u16string string3;
    int32_t replaceCount = 0;
    int32_t page = 0;
    int32_t row = 0;
    int32_t column = 0;
    int32_t stringStatus = 0;
    int32_t styleStatus = 0;
    int32_t searchKind = 0;  // 1 after a string hit, 2 after a style hit
    // The text the stored span must still hold for a replacement of the hit; none: not checked.
    std::optional<std::u16string> spanText;

    // Stores the record; a found record sets the string or style status and the search kind, any
    // other clears that status and keeps the kind.
    void Fill(CSearchResultRecord record);
};

}  // namespace vlk
