#include "control/editing/text_pos_of_index.h"

#include <algorithm>

#include "control/editing/para_cursor.h"

namespace vlk {

bool TextPosOfLineEnd(CParaCursor& cursor, uint16_t textId, int32_t line, CTextPos& out) {
    if (cursor.SelectText(textId) == 0 || line < 0 || cursor.SeekPara(line) != line) return false;
    out = CTextPos{};
    out.TextId = textId;
    out.Line = line;
    out.Page = cursor.GetParaPage(line);
    out.Item = cursor.GetLastLine(false) + 1;
    const int32_t start = cursor.GetParaStart();
    out.CharIndex = start < 0 ? -1 : start + cursor.GetParaLength();
    return out.CharIndex >= 0;
}

bool TextPosOfIndex(CParaCursor& cursor, uint16_t textId, int32_t index, bool asEnd, CTextPos& out) {
    if (index < 0 || cursor.SelectText(textId) == 0) return false;
    const int32_t line = cursor.SeekCharIndex(index);
    // The search answers the last line for an index past the text.
    if (line < 0 || index > cursor.GetParaStart() + cursor.GetParaLength()) return false;
    if (asEnd && line > 0 && cursor.GetParaStart() == index && cursor.IsKeisenPara() == 0) {
        return TextPosOfLineEnd(cursor, textId, line - 1, out);
    }
    out = CTextPos{};
    out.TextId = textId;
    out.Line = line;
    out.Page = cursor.GetParaPage(line);
    // Item 0 at the line's start, else the item a caret at the index stands before.
    const int32_t item = index == cursor.GetParaStart() ? 0 : cursor.CaretItemAt(index);
    out.Item = std::max(item, 0);
    out.CharIndex = index;
    return true;
}

}  // namespace vlk
