#pragma once
// A paragraph cursor on the text of a range's start, made for one call on the edit root object,
// with that text's accessor and fields.

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

struct CRangeTextCursor {
    CRangeTextCursor(CEditPublic& root, const CRangeUnit& range) : cursor(root.GetLayoutState()) {
        if (cursor.SelectText(range.GetStartPos().TextId) == 0) return;
        accessor = cursor.GetTextAccessor();
        fields = accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
    }
    // False when the range's text cannot be had.
    bool Ready() const { return fields != nullptr; }

    CParaCursor cursor;
    CTextAccessor* accessor = nullptr;
    CTextFieldAccess* fields = nullptr;
};

}  // namespace vlk
