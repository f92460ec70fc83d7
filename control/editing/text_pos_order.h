#pragma once
// The order of two text positions of one text: by line (equal lines by the line half) or by
// item (equal items by the column half). A position is neither after nor before itself.

#include "control/editing/text_pos.h"

namespace vlk {

inline bool IsAfterByPara(const CTextPos& a, const CTextPos& b) {
    return a.Line != b.Line ? a.Line > b.Line : a.LineHalf > b.LineHalf;
}
inline bool IsBeforeByPara(const CTextPos& a, const CTextPos& b) { return IsAfterByPara(b, a); }
inline bool IsAfterByLine(const CTextPos& a, const CTextPos& b) {
    return a.Item != b.Item ? a.Item > b.Item : a.ColumnHalf > b.ColumnHalf;
}
inline bool IsBeforeByLine(const CTextPos& a, const CTextPos& b) { return IsAfterByLine(b, a); }

}  // namespace vlk
