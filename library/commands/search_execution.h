#pragma once
// One string or style search in the active document and the cursor put on what was found. The
// control searches (Document.SearchString, SearchStyle, SearchResult); these procedures choose
// where the search starts, where the cursor goes afterwards and what the user is told.
// Directions: 0 toward the end, 1 toward the start, 2 the whole document (from its start
// toward the end), 3 as 2 without the not-found message. A hilite other than 0 also starts the
// search from the edge of the selection; a zero rectangle is left out of the result's Jump.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

struct SearchRequest {
    int32_t kind = 0;  // 0 string, 1 style
    std::u16string text;
    int32_t useDava = 0;
    int32_t hilite = 0;
    bool reselect = false;
    int32_t style = 0;
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// The search; `direction` is written back (2 and 3 become 0 once the search starts at the top).
int32_t SearchStringStyle(const SearchRequest& request, int32_t& direction);
// Re-selects the last result when asked, or moves the cursor to where the search starts.
int32_t SearchCursorJump(bool reselect, int32_t& direction, int32_t& nextChar);
// The not-found message of a direction.
void ShowNotFound(int32_t direction);

// SRC_STRING_STYLE(kind, text, direction by reference, use dava, hilite, reselect, style, left,
// top, width, height), SEARCH_STRING, SEARCH_STYLE, SRC_CURSORJUMP(reselect, direction, next
// char; both by reference), SRC_GETCURSOR(page, row, column; by reference), SRC_ERR_FOUND(direction).
void SearchStringStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SearchStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SearchStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SearchCursorJumpProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SearchGetCursorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SearchNotFoundProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
