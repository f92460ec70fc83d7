// Where a reference point stands now, and its page, row and column.

#include "control/editing/edit_refer_point.h"

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos_of_index.h"

namespace vlk {

// A page point is followed by its own charIndex, the other kinds by the CharIndex of the marked
// position. A negative index or a failed lookup gives back the marked position unchanged.
CTextPos CurrentReferPosition(CEditPublic& edit, const CEditReferPoint& point) {
    const int32_t index = point.type == CEditReferPoint::kPage ? point.charIndex : point.position.CharIndex;
    CParaCursor cursor(edit.GetLayoutState());
    CTextPos now;
    if (index >= 0 && TextPosOfIndex(cursor, point.position.TextId, index, false, now)) return now;
    return point.position;
}

CReferPointPlace PlaceOfReferPoint(CEditPublic& edit, const CEditReferPoint& point) {
    const CTextPos position = CurrentReferPosition(edit, point);
    int32_t row = position.Line;
    CParaCursor cursor(edit.GetLayoutState());
    if (position.TextId == CTextPos::kBodyText && cursor.SelectText(position.TextId) != 0 &&
        cursor.SeekPara(position.Line) == position.Line) {
        const int32_t first = cursor.FirstParaOfCurPage();
        if (first >= 0 && first <= position.Line) row = position.Line - first;
    }
    return {position.Page + 1, row + 1, position.Item + 1};
}

}  // namespace vlk
