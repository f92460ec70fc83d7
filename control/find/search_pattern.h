#pragma once
// The request and the result of one search: the search string and its options in, the hit out.
// A value object that lives on the caller's stack for one operation; strings of any length.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/modules/module_table.h"

namespace vlk {

class CEditPublic;

struct CSearchPattern {
    // ---- the request ----
    std::u16string searchString;
    int32_t direction = 0;      // 0 forward, else backward
    int32_t nextCharMode = 0;   // 0: the walk starts behind the caret; 1, 2: at the caret
    int32_t useExpression = 1;  // 0: the library's fuzzy rules are off for this search
    int32_t styleCode = 0;      // style search: the style code (1-20) and its detail (-1 any)
    int32_t styleDetail = 0;
    CEditPublic* editRoot = nullptr;
    plat::ModuleWord engine = 0;  // the document's search-expression library handle
    bool stopFlag = false;        // poll for Esc between chunks
    // The Esc poll (EscPressed); tests inject their own.
    std::function<bool()> escPoll;

    // ---- the result ----
    int32_t found = 0;
    int32_t errorPosition = 0;  // 1-based position of the first error of a bad expression
    int32_t matchedStyle = 0;
    int32_t matchedDetail = 0;
    uint16_t textId = 0;
    int32_t start = 0;                   // first character of the hit
    int32_t end = 0;                     // last character of the hit (inclusive)
    int32_t length = 0;                  // units the hit matched
    std::u16string string1;              // the library's text of the hit (an item's name)
    std::u16string string2;              // the document text matched
    std::u16string string3;              // the text of a matched in-text item
    std::vector<std::u16string> groups;  // the wildcard groups, in group order

    // Clears the result fields (not the request).
    void ClearResult();
    bool StopRequested() const { return stopFlag && escPoll && escPoll(); }
};

}  // namespace vlk
