/*
 * Settles at which text positions a command runs, falling back from the fixed points to the caret,
 * and drops them all outside the command modes.
 */
#include "control/editing/command_places.h"

#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

bool InCommandMode(const CVireonControl& control) {
    const int32_t mode = control.GetFunctionMode();
    return mode == 0 || mode == 1;
}

bool CaretPosition(CEditPublic& edit, CTextPos& position) {
    // On failure position is left unwritten.
    if (edit.GetEditCursor().PrepareCaret(edit.GetCaret()) == 0) return false;
    edit.GetCaret().CopyPos(position);
    return true;
}

std::vector<CTextPos> CommandPlaces(CEditPublic& edit) {
    std::vector<CTextPos> places = edit.GetRanges().TakeCommandPoints();
    if (places.empty()) {
        CTextPos position;
        if (CaretPosition(edit, position)) places.push_back(position);
        return places;
    }
    // TextId and CharIndex both descend: (1, 5), (2, 3), (2, 9) become (2, 9), (2, 3), (1, 5);
    // duplicates stay, in the order they were taken.
    std::stable_sort(places.begin(), places.end(), [](const CTextPos& a, const CTextPos& b) {
        return a.TextId != b.TextId ? a.TextId > b.TextId : a.CharIndex > b.CharIndex;
    });
    return places;
}

std::vector<CTextPos> CommandModePlaces(CEditPublic& edit) {
    std::vector<CTextPos> places = CommandPlaces(edit);
    // Tested after the points are taken, so a command refused for its mode still uses them up.
    if (!InCommandMode(edit.GetControl())) places.clear();
    return places;
}

}  // namespace vlk
