/*
 * Builds a paragraph cursor on the edit root's layout state and keeps the root and range given.
 */
#include "control/keisen/rows/table_para_cursor.h"

#include "control/editing/edit_public.h"

namespace vlk {

CTableParaCursor::CTableParaCursor(CEditPublic& editRoot, const CRangeUnit* range)
    : CParaCursor(editRoot.GetLayoutState()), editRoot_(editRoot), range_(range) {}

CTableParaCursor::~CTableParaCursor() = default;

}  // namespace vlk
