#pragma once
// The drawer of a box (operation kind 1): draws (current mode 1) or erases (mode 2) the
// rectangle from the start to the current position with its partitions and divided lines, and
// draws the regular forms at a position.

#include <cstdint>

#include "control/tablerows/keisen_drawer.h"

namespace vlk {

class CTextPos;

class CKeisenBoxDrawer : public CKeisenDrawer {
public:
    [[nodiscard]] int Init(CVireonControl& control, IKeisenDrawOperation* operation) override;
    [[nodiscard]] int Execute(CVireonControl& control, IKeisenDrawOperation* operation) override;
    [[nodiscard]] int PrepareLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last) override;
    [[nodiscard]] int ExtendTextTo(const CKeisenHalfPoint& point, int32_t flag) override;
    [[nodiscard]] int SplitLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last, int32_t flag) override;
    // Only when b is -1 or at least a; else 1 with nothing done.
    [[nodiscard]] int Refresh(int32_t a, int32_t b) override;
    [[nodiscard]] int Relayout(int32_t a, int32_t b) override;
    [[nodiscard]] int Redraw(int32_t a, int32_t b) override;

    // Init without an operation for a form: draw mode, square corners.
    [[nodiscard]] virtual int InitForm(CVireonControl& control, const CKeisenFormMargins& form);
    // Draws regular form formId of lineCount lines and columnCount columns in colour at the
    // line of position. false on a line that is already a table line, when the columns would
    // not be wider than one cell, or when a step fails.
    [[nodiscard]] virtual bool DrawForm(CVireonControl& control, int32_t formId, int32_t lineCount, int32_t columnCount,
                                        uint32_t color, const CTextPos& position);

    // The segments of the operation's box, divided lines and partitions.
    [[nodiscard]] bool BuildSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal);
};

}  // namespace vlk
