/*
 * Tests a proposed point, page or box against the caret's rule word. A rule applies only while its
 * bit is set, so a word with none of these bits accepts everything. The three tests are
 * independent, and passing one says nothing about the others.
 */
#include "control/editing/point_restriction.h"

#include "control/editing/caret_placement_state.h"
#include "control/editing/edit_caret.h"
#include "control/editing/para_cursor.h"

namespace vlk {

namespace {

constexpr int32_t kNoteBoxKind = 3;
constexpr int32_t kNoteBoxKind17 = 17;
constexpr int32_t kBoxKind4 = 4;
constexpr int32_t kPageBoundClass = 9;

bool Has(const CEditCaret& caret, uint16_t bit) { return (caret.GetRuleWord() & bit) != 0; }

}  // namespace

bool CPointRestriction::AcceptsPoint(const CEditCaret& caret, const CALayoutPoint& point) {
    const CALayoutPoint& at = caret.GetPoint();
    if (Has(caret, caret_rule::kKeepLine) && at.Y != point.Y) return false;
    // Coordinates must match exactly; with both bits set only the caret's own point passes.
    return !Has(caret, caret_rule::kKeepItem) || at.X == point.X;
}

bool CPointRestriction::AcceptsPage(const CEditCaret& caret, int32_t page) {
    return !Has(caret, caret_rule::kStayOnPage) || page == caret.GetPosition().Page;
}

bool CPointRestriction::AcceptsBox(CEditCaret& caret, const CALayoutKey& key, int32_t page) {
    if (Has(caret, caret_rule::kNoNoteBoxes) && (key.Kind == kNoteBoxKind || key.Kind == kNoteBoxKind17)) return false;
    if (Has(caret, caret_rule::kNoKind4Boxes) && key.Kind == kBoxKind4) return false;
    // The class depends on the page, so a negative page skips this rule and the box is accepted.
    if (Has(caret, caret_rule::kNoPageBoundBoxes) && page >= 0 &&
        caret.GetCursor().GetTextAccess().GetBoxClass(key, page) == kPageBoundClass) {
        return false;
    }
    return true;
}

}  // namespace vlk
