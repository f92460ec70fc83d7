/*
 * Aligns cell text over a range of lines through an aligner that the cursor keeps as its work
 * object. AlignColumnText gets that aligner, binds it to one row after another from the bottom up,
 * and notes the lowest and highest line changed. Layout is redone once at the end, over that span
 * only.
 */
#include "control/tablerows/style_para_cursor_ex.h"

#include <algorithm>
#include <memory>

#include "control/editing/style_para_cursor.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/keisen_text_aligner.h"

namespace vlk {

CKeisenTextAligner* EnsureAligner(CStyleParaCursorEx& cursor) {
    // An existing work object is never replaced. If it is of another type the cast gives null, and
    // the caller sees a failure.
    if (IKeisenParaWork* work = cursor.GetKeisenWork()) return dynamic_cast<CKeisenTextAligner*>(work);
    auto aligner = std::make_unique<CKeisenTextAligner>();
    if (!aligner->Bind(cursor)) return nullptr;
    CKeisenTextAligner* made = aligner.get();
    // Ownership passes to the cursor only after Bind has succeeded; before that the unique_ptr
    // frees the aligner on the early return.
    cursor.SetKeisenWork(aligner.release());
    return made;
}

int AlignColumnText(CStyleParaCursorEx& cursor, int32_t mode, int32_t firstLine, int32_t lastLine, int32_t first,
                    int32_t end, int32_t& highest) {
    highest = -1;
    CKeisenTextAligner* aligner = EnsureAligner(cursor);
    CAAreaLayout* area = cursor.GetAreaLayout();
    if (aligner == nullptr || area == nullptr || firstLine < 0) return 0;
    int32_t lowest = -1;
    int result = 1;
    // An empty range, with lastLine below firstLine, skips the loop and returns 1 with highest at
    // -1.
    for (int32_t line = std::min(lastLine, area->GetLastLineIndex()); line >= firstLine; --line) {
        if (cursor.SeekPara(line) != line || !aligner->BindRow(line, aligner->GetHalfCount(), false)) {
            result = 0;
            break;
        }
        // Clearing the mark for each row makes HasChanged below speak of this line alone.
        aligner->ClearChanged();
        // A failing replay leaves the aligner's error; the other lines are still aligned.
        static_cast<void>(aligner->AlignInColumns(mode, first, end));
        aligner->Finish();
        if (aligner->HasChanged()) {
            highest = std::max(highest, line);
            lowest = line;
        }
    }
    if (highest >= 0 && cursor.SeekPara(lowest) == lowest) static_cast<void>(cursor.RelayoutTo(highest));
    return result;
}

}  // namespace vlk
