/*
 * Collects what a ruler shows for the caret's paragraph by steering one cursor through the layout.
 * It first finds the paragraph, its box and writing direction, then tests the paragraph itself,
 * and last moves to the first paragraph of its group to read indents and tabs. The order matters
 * because the cursor's answers depend on where it stands. Results are built in local copies and
 * handed over together at the end, so a failure on the way leaves the caller's values untouched.
 */
#include "control/window/sheets/ruler_caret_paragraph.h"

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/style_para_cursor.h"

namespace vlk {

namespace {

// The object lines (their item-line marks) that carry no indents: section and page marks.
constexpr int32_t kMarksWithoutIndents[] = {0, 1, 16, 32, 33, 34, 48, 49, 64, 65, 80, 81, 96, 97};

bool MarkHidesIndents(int32_t mark) {
    for (const int32_t hiding : kMarksWithoutIndents) {
        if (mark == hiding) return true;
    }
    return false;
}

}  // namespace

bool ReadRulerCaret(CEditPublic& edit, bool verticalRuler, bool draft, RulerCaretPlace& place, RulerParagraph& paragraph) {
    CEditCaret& caret = edit.GetCaret();
    CStyleParaCursorEx cursor(edit.GetLayoutState());
    CParaSpan span;
    if (!cursor.CaretParaSpan(caret, span)) return false;
    RulerCaretPlace read;
    read.para = span.first;
    read.line = caret.GetPosition().Line;
    read.textId = caret.GetPosition().TextId;
    if (cursor.GetParaKeyOf(read.para, read.key, read.page) == 0) return false;
    if (cursor.GetTextAccess().GetBoxInnerRect(&read.key, read.page, read.area) == 0) return false;
    read.verticalText = cursor.GetTextAccess().IsVerticalAt(read.key, read.page, false) != 0;
    if (cursor.SeekPara(read.para) < 0) return false;
    // These two tests must come before the seek to the group's first paragraph, which need not be
    // a table row or mark line itself.
    const bool tableRow = cursor.IsKeisenPara() != 0;
    const bool markLine = MarkHidesIndents(cursor.GetParaTextId());
    const int32_t group = cursor.GetGroupFirstPara();
    if (group < 0 || cursor.SeekPara(group) < 0) return false;
    const AreaContextPtr context = char_attr_record::ContextAt(cursor, cursor.GetParaStart());
    if (context == nullptr) return false;

    RulerParagraph made;
    // The draft view lays every text's lines along its horizontal ruler.
    const bool along = draft ? !verticalRuler : verticalRuler == read.verticalText;
    // In the draft view the extent follows the text's own direction: vertical text takes the
    // area's height even though its lines are laid along the horizontal ruler.
    const bool alongHeight = draft ? read.verticalText : verticalRuler;
    const int32_t alongArea = alongHeight ? read.area.Height() : read.area.Width();
    made.indentsShown = along && !tableRow && !markLine;
    made.start = 0;
    // A context without a line length of its own falls back to the area's extent along the line.
    made.end = context->GetLineLength() > 0 ? context->GetLineLength() : alongArea;
    made.pitch = std::max(context->GetHalfPitch(), 0);
    const IndentSet indents = context->GetIndentSet().Value;
    // Any nonzero mode counts as kind 1. The indent values are filled in even when indentsShown is
    // false, so a reader has to check that flag.
    made.indentKind = indents.Mode != 0 ? 1 : 0;
    made.head = indents.Head;
    made.endIndent = indents.End;
    made.headShift = indents.HeadShiftBase;
    made.endShift = indents.EndShiftBase;
    // Tabs are read whenever the text runs along the ruler, table rows and mark lines included;
    // otherwise the list stays empty.
    if (along) {
        const TabStops stops = context->GetTabStops();
        made.tabKind = stops.Absolute ? 1 : 0;
        // The count is held within the fixed array, so a negative or too large one cannot make the
        // copy run past it.
        const int32_t count = std::clamp(stops.Count, 0, TabStops::kMax);
        made.tabs.assign(stops.Positions, stops.Positions + count);
    }
    place = read;
    paragraph = std::move(made);
    return true;
}

}  // namespace vlk
