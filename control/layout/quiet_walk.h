#pragma once
// Walking a table's text for a query without disturbing a walk in progress: the walker's
// state and content summary are kept while the guard lives and put back when it ends, and the
// pending lists collect nothing unless the query switches one on.

#include <cstdint>

#include "control/layout/line_records.h"

namespace vlk {

class CAQuietWalk {
public:
    explicit CAQuietWalk(CALineTableFields& table);
    ~CAQuietWalk();
    CAQuietWalk(const CAQuietWalk&) = delete;
    CAQuietWalk& operator=(const CAQuietWalk&) = delete;

private:
    CALineTableFields& table_;
    int32_t stepKind_, depthChange_, enteredField_, firstItem_, firstItem2_, lastField_;
    int32_t paragraphLimit_, softHyphen_, tableMarker_;
    CALineContentSummary summary_;
    int32_t anchorsCollecting_ = 0;
    int32_t marksCollecting_ = 0;
};

}  // namespace vlk
