#pragma once
// A caret place of the ruled-line cursor (the editing engine's CTextPos read as line, line
// side, column and column side) as the ruled-line manager names it, and back.

#include "control/editing/text_pos.h"
#include "control/keisen/keisen_edit_site.h"

namespace vlk {

inline KeisenTextPos ToKeisenTextPos(const CTextPos& p) {
    return KeisenTextPos{p.TextId, p.Page, p.Line, p.Item, p.ColumnHalf, p.LineHalf};
}

inline CTextPos FromKeisenTextPos(const KeisenTextPos& p) {
    CTextPos place;
    place.TextId = p.TextId;
    place.Page = p.Page;
    place.Line = p.Para;
    place.Item = p.Column;
    place.ColumnHalf = p.Half;
    place.LineHalf = p.BottomSide;
    place.CharIndex = CTextPos::kUnknownIndex;
    return place;
}

}  // namespace vlk
