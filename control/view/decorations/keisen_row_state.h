#pragma once
// What the ruled-line drawing carries from one table row to the next (the row cache's content)
// and the look of ruled lines taken from the view settings.

#include <cstdint>

#include "control/view/decorations/keisen_cells.h"
#include "control/view/decorations/keisen_entries.h"
#include "control/view/decorations/keisen_line_context.h"

namespace vlk {

class CViewSettings;
struct KeisenRuleRecord;

// markFlags bits that change how ruled lines are drawn.
namespace keisen_mark {
inline constexpr uint32_t kDisplayType = 0x4000;  // every visible ruled line with kind 1
inline constexpr uint32_t kNullLines = 0x80000;   // null ruled lines shown in their colour
}  // namespace keisen_mark

// The current block's values that ruled lines are drawn with.
struct KeisenLook {
    uint32_t markFlags = 0;
    uint32_t nullColour = 0;
    uint32_t background = 0xFFFFFF;
    uint32_t charColour = 0;
    int32_t widthRate = 100;  // per cent of the base character size

    static KeisenLook From(const CViewSettings& settings);
    // The pen of a ruled line of the given width; hidden: a null line that is not shown.
    CRirPenTriple PenOf(const KeisenRuleRecord& record, int32_t width, bool& hidden) const;
};

// A row's lines kept for the next row.
struct KeisenRowState {
    KeisenHorizontals upperHorizontals;
    KeisenHorizontals lowerHorizontals;
    KeisenVerticals lowerVerticals;
    KeisenCells cells;
    KeisenCells pendingCells;
    CKeisenLineContext line;  // the context of the row they came from

    bool IsEmpty() const {
        return upperHorizontals.empty() && lowerHorizontals.empty() && lowerVerticals.empty() && cells.empty() &&
               pendingCells.empty();
    }
};

// Draws what a row cache holds, as at the end of a stage: pending segments of all cells, the
// upper horizontals, then the lower horizontals joined with the lower verticals above them,
// then those verticals. The state is left as it was drawn; the caller releases it.
void FlushRowState(KeisenRowState& state, IKeisenPainter& painter);

}  // namespace vlk
