/*
 * Judges whether a frame anchor may go in at the caret, by the kind of layout box that holds the
 * caret's line, and whether that line still has width left. Both questions build their own
 * paragraph cursor and bring it to the caret's line through one shared seek. They are independent:
 * the box check doesn't measure the line, so a caller that needs both answers must ask for both.
 */
#include "control/clipboard/frame_anchor_check.h"

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

namespace {

namespace anchor_code = frame_anchor_code;

constexpr int16_t kCharacterAnchor = 0;
constexpr int16_t kParagraphAnchor = 1;
constexpr int16_t kPageAnchor = 2;
// The layout kinds of boxes that hold anchors: the body, header and footer areas and frame boxes
// (2-4), and the texts of kind 9.
constexpr int32_t kBodyBox = 2;
constexpr int32_t kLastTextBox = 4;
constexpr int32_t kCharacterOnlyBox = 9;

// Seeks the cursor to the caret's line: false when its text or line cannot be reached.
bool SeekCaretLine(CEditPublic& root, CParaCursor& cursor) {
    // The text id is tested for a negative value before the cast, as -1 would otherwise become
    // text 65535.
    const CEditCaret& caret = root.GetCaret();
    const int32_t line = caret.GetParaIndex();
    return line >= 0 && caret.GetTextId() >= 0 && cursor.SelectText(static_cast<uint16_t>(caret.GetTextId())) != 0 &&
           cursor.SeekPara(line) == line;
}

}  // namespace

// No value means that a character anchor passed the box test and the decision is left to the
// caller. In a box of kind 9, type 0 gives no value, while types 1 and 2 are refused.
std::optional<int32_t> CheckAnchorAtCaret(CEditPublic& root, int16_t type) {
    if (!root.HasControl()) return anchor_code::kNoCaret;
    CParaCursor cursor(root.GetLayoutState());
    if (!SeekCaretLine(root, cursor)) return anchor_code::kNoRoom;
    const int32_t line = cursor.GetCurrentPara();
    // Tested before the box kind, so this refusal wins for every anchor type.
    if (cursor.GetTable().TestParaBit3(line) != 0) return anchor_code::kParagraphRefuses;
    const int32_t kind = cursor.GetParaLayoutKey(line).Kind;
    const bool textBox = kind >= kBodyBox && kind <= kLastTextBox;
    switch (type) {
        case kParagraphAnchor: return textBox ? 0 : anchor_code::kNotParagraphBox;
        case kPageAnchor: return kind == kBodyBox ? 0 : anchor_code::kNotPageBox;
        case kCharacterAnchor:
            if (!textBox && kind != kCharacterOnlyBox) return anchor_code::kNotCharacterBox;
            return std::nullopt;
        default: return 0;
    }
}

bool CaretLineHasRoom(CEditPublic& root) {
    CParaCursor cursor(root.GetLayoutState());
    if (!root.HasControl() || !SeekCaretLine(root, cursor)) return false;
    const CAAreaLayout* area = cursor.GetAreaLayout();
    const CALayoutLine* line = area != nullptr ? area->GetLine(cursor.GetCurrentPara()) : nullptr;
    const CALineSegment* last = line != nullptr && line->SegmentCount() > 0 ? line->GetSegment(line->SegmentCount() - 1) : nullptr;
    // The comparison is strict: text that ends exactly at the segment's right edge leaves no room,
    // and neither does a line without segments.
    return last != nullptr && last->TextRight < last->Right;
}

}  // namespace vlk
