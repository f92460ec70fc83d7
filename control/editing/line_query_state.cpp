/*
 * Fills and answers a cache of one span record, matched by area and line.
 */
#include "control/editing/line_query_state.h"

namespace vlk {

bool CLineQueryState::FindSpan(const CAAreaLayout* area, int32_t line, CParaSpanRecord& out) const {
    // The empty and disabled markers are both negative, so one test covers both.
    if (spanLine_ < 0 || spanArea_ != area || spanLine_ != line) return false;
    out = span_;
    return true;
}

void CLineQueryState::StoreSpan(const CAAreaLayout* area, const CParaSpanRecord& record) {
    if (spanLine_ == kDisabled) return;
    spanArea_ = area;
    spanLine_ = record.Line;
    span_ = record;
}

}  // namespace vlk
