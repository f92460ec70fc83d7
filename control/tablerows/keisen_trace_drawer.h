#pragma once
// The drawer of a trace (operation kind 2): a path of horizontal and vertical legs from the
// start through the corners to the current position, drawn (current mode 1) or erased.

#include "control/tablerows/keisen_drawer.h"

namespace vlk {

class CKeisenTraceDrawer : public CKeisenDrawer {
public:
    [[nodiscard]] int Init(CVireonControl& control, IKeisenDrawOperation* operation) override;
    [[nodiscard]] int Execute(CVireonControl& control, IKeisenDrawOperation* operation) override;
    [[nodiscard]] int PrepareLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last) override;
    [[nodiscard]] int ExtendTextTo(const CKeisenHalfPoint& point, int32_t flag) override;
    [[nodiscard]] int SplitLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last, int32_t flag) override;
    [[nodiscard]] int Relayout(int32_t a, int32_t b) override;
    [[nodiscard]] int Redraw(int32_t a, int32_t b) override;

    // The legs of the operation's path: error 1 and false for fewer than two points or a
    // slanted leg (nothing in the lists is used then).
    [[nodiscard]] bool BuildTraceSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal);
};

}  // namespace vlk
