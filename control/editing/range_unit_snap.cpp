// Snapping a range unit's ends to its type: the start back to the start of its line,
// paragraph, page or box, word or text; the end forward to the end of its unit or of the text.
#include <algorithm>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_boundary_search.h"
#include "control/editing/text_pos_of_index.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

namespace {

}  // namespace

// Const only in name for the cursor: selecting a text changes the state of cursor_, and the seeks
// and page queries that follow answer for the text selected last. That is why the snap methods
// select before they seek.
bool CRangeUnit::SelectText(uint16_t textId) const {
    return cursor_ != nullptr && cursor_->SelectText(textId) != 0;
}

// The text id and line come in by value, so a caller may pass fields of the same position it gets
// back, as SnapStart does; clearing out cannot spoil them. A refused seek leaves out untouched,
// while a negative start index leaves it filled with the answer false.
bool CRangeUnit::LineStartPos(uint16_t textId, int32_t line, CTextPos& out) const {
    if (!SelectText(textId) || line < 0 || cursor_->SeekPara(line) != line) return false;
    out = CTextPos{};
    out.TextId = textId;
    out.Line = line;
    out.Page = cursor_->GetParaPage(line);
    out.CharIndex = cursor_->GetParaStart();
    return out.CharIndex >= 0;
}

bool CRangeUnit::LineEndPos(uint16_t textId, int32_t line, CTextPos& out) const {
    return cursor_ != nullptr && TextPosOfLineEnd(*cursor_, textId, line, out);
}

bool CRangeUnit::PositionOfIndex(uint16_t textId, int32_t index, bool asEnd, CTextPos& out) {
    return cursor_ != nullptr && TextPosOfIndex(*cursor_, textId, index, asEnd, out);
}

bool CRangeUnit::SnapStart(CTextPos& pos) {
    // The seek is more than a check: GetGroupFirstPara takes no line and answers for the line the
    // cursor stands on.
    if (cursor_ == nullptr || !SelectText(pos.TextId) || cursor_->SeekPara(pos.Line) != pos.Line) return false;
    int32_t line = pos.Line;
    switch (type_) {
        case kTypeLines:
        case kTypeToTextEnd:
            break;
        case kTypeParagraphs:
            line = cursor_->GetGroupFirstPara();
            break;
        case kTypePages: {
            const CALayoutKey key = cursor_->GetParaLayoutKey(line);
            if (pos.TextId == CTextPos::kBodyText && key.Kind == layout_kind::kBody) {
                line = cursor_->FirstParaOfPage(cursor_->GetParaPage(line));
            } else {
                // The box's first line: back while the line before lies in the same box.
                while (line > 0) {
                    const CALayoutKey before = cursor_->GetParaLayoutKey(line - 1);
                    if (CParaCursor::SameLayoutKey(&before, &key) == 0) break;
                    --line;
                }
            }
            break;
        }
        case kTypeWholeText:
            line = 0;
            break;
        default:
            // Other types, characters and words among them, keep their start; it only has to have
            // a character index already.
            return pos.CharIndex >= 0;
    }
    return LineStartPos(pos.TextId, line, pos);
}

bool CRangeUnit::SnapEnd(CTextPos& pos) {
    if (cursor_ == nullptr || !SelectText(pos.TextId) || cursor_->SeekPara(pos.Line) != pos.Line) return false;
    int32_t line = pos.Line;
    switch (type_) {
        case kTypeCharacters: {
            // The item kept within the line; the character index recomputed from it.
            const int32_t count = cursor_->GetLastLine(false) + 1;
            // One past the last index is still allowed, as the end behind the last item. If
            // GetLastLine answers 9, Item 14 becomes 10 and Item 10 stays. A character index that
            // is already set is kept; only a negative one is computed.
            if (pos.Item > count) pos.Item = count;
            if (pos.CharIndex < 0) {
                const int32_t at = cursor_->GetPosInLine(pos.Item, pos.Element, false);
                pos.CharIndex = at;
            }
            return pos.CharIndex >= 0;
        }
        case kTypeLines:
            break;
        case kTypeParagraphs:
            line = cursor_->GetGroupLastPara();
            break;
        case kTypePages: {
            const CALayoutKey key = cursor_->GetParaLayoutKey(line);
            line = pos.TextId == CTextPos::kBodyText && key.Kind == layout_kind::kBody
                       ? cursor_->LastParaOfPage(cursor_->GetParaPage(line))
                       : cursor_->GetBlockLastPara();
            // Without a last line for the page or box, the end falls back to its own line and
            // still snaps to that line's end.
            if (line < 0) line = pos.Line;
            break;
        }
        default:
            return SnapToTextEnd(pos);
    }
    return LineEndPos(pos.TextId, line, pos);
}

bool CRangeUnit::SnapToTextEnd(CTextPos& pos) {
    if (!SelectText(pos.TextId)) return false;
    const int32_t last = cursor_->GetTable().GetTextLastPara();
    if (last < 0 || cursor_->SeekPara(last) != last) return false;
    // Saved first, because the reset on the next line wipes the id. The item index below is read
    // from the line sought above, so the seek has to come before it.
    const uint16_t textId = pos.TextId;
    pos = CTextPos{};
    pos.TextId = textId;
    pos.Line = last;
    pos.Page = cursor_->GetParaPage(last);
    pos.Item = cursor_->GetLastLineIndex();
    pos.Element = 0;
    pos.CharIndex = cursor_->GetPosInLine(pos.Item, 0, false);
    return pos.CharIndex >= 0;
}

bool CRangeUnit::SnapWords(CTextPos& start, CTextPos& end) {
    if (cursor_ == nullptr || start.CharIndex < 0 || end.CharIndex < 0 || !SelectText(start.TextId)) return false;
    CTextBoundarySearch search(*cursor_);
    int32_t from = start.CharIndex;
    std::vector<int32_t> starts;
    // The + 1 lets a start that is already on a word start find itself. With words starting at 0,
    // 6 and 12, index 8 goes back to 6 and 6 stays at 6.
    if (search.WordStartsBefore(from + 1, starts) && !starts.empty()) from = starts.back();
    int32_t to = end.CharIndex;
    if (to > from) {
        std::vector<int32_t> endStarts;
        // An end already on a word start stays; else it goes on to the next word start.
        if (!(search.WordStartsBefore(to + 1, endStarts) && !endStarts.empty() && endStarts.back() == to)) {
            const int32_t next = search.NextWordStart(to);
            if (next >= 0) to = next;
        }
    } else {
        // Reached when the end is not past the snapped start, as with both at 6: the range then
        // takes the whole word, 6 to 12. Both at 8 go the other way, since the start has moved
        // back to 6, and give 6 to 12 too.
        const int32_t next = search.NextWordStart(from);
        if (next < 0) return false;
        to = next;
    }
    // The range never shrinks below the word where it began.
    if (firstWordStart_ < 0) {
        // Stored once, while firstWordStart_ is negative, and then used as the least extent of
        // later snaps. After a first word of 6 to 12, a snap to 12 to 18 gives 6 to 18, and one to
        // 0 to 6 gives 0 to 12.
        const int32_t wordEnd = search.NextWordStart(from);
        firstWordStart_ = from;
        firstWordEnd_ = wordEnd < 0 ? to : wordEnd;
    }
    from = std::min(from, firstWordStart_);
    to = std::max(to, firstWordEnd_);
    return PositionOfIndex(start.TextId, from, false, start) && PositionOfIndex(start.TextId, to, true, end);
}

}  // namespace vlk
