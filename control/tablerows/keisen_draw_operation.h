#pragma once
// What a drawer reads of the ruled-line operation it carries out: the operation kind, its mode,
// its figure as a list of positions with line attributes, and the switches of a change. The
// operation objects implement it; the drawers hold it borrowed for one execution.

#include <cstdint>
#include <vector>

#include "control/editing/text_pos.h"

namespace vlk {

// A position of the figure (line, line side, column, column side of a CTextPos) with the line
// attributes of the line that reaches it.
struct CKeisenLineElement {
    CTextPos Position;
    int16_t Style = 1;
    uint32_t Color = 0;
    uint32_t Back = 0;
};

// The line attributes a change drawer gives the lines it restyles, and which of them it changes.
struct KeisenChangeSettings {
    int16_t Style = 1;
    uint32_t Color = 0;
    uint32_t Back = 0;
    bool RoundCorner = false;      // the value the corners take
    bool ChangeCorner = false;     // rounded-corner change switch
    bool ChangeStyle = false;      // line-style change switch
    bool ChangeColor = false;      // line-colour change switch (the back colour with it)
    bool WholeLines = false;       // change range 1: every line through the rectangle, whole
};

class IKeisenDrawOperation {
public:
    // Operation kinds with a drawer.
    static constexpr int32_t kKindBox = 1;
    static constexpr int32_t kKindTrace = 2;
    static constexpr int32_t kKindChange = 5;
    static constexpr int32_t kKindLineModify = 6;
    static constexpr int32_t kKindColumnModify = 7;
    // Current modes of a make operation that the drawers tell apart.
    static constexpr int32_t kModeDraw = 1;
    static constexpr int32_t kModeErase = 2;
    static constexpr int32_t kModeCorner = 7;

    virtual ~IKeisenDrawOperation() = default;

    virtual int32_t GetOperationKind() const = 0;
    // A make operation's current mode (kinds 1-5); 0 for the modify kinds.
    virtual int32_t GetCurrentMode() const = 0;
    // 1 when the operation works on the right half of a column: segments then carry code 32.
    virtual int32_t GetColumnSide() const = 0;
    // Whether the corners of a box come out rounded (end flag b during a gesture, else the
    // rounded-corner switch).
    virtual bool IsRoundCorner() const = 0;
    // The figure: element 0 the start, element 1 the current position; for a box then the
    // partitions (GetPartitionCount of them) and the divided-line points, for a trace the
    // corners. 1; 0 with the operation's error when memory runs out.
    [[nodiscard]] virtual int BuildElements(std::vector<CKeisenLineElement>& elements) = 0;
    virtual int32_t GetPartitionCount() const = 0;
    // The start and current position; empty before a gesture started. 1, 0 without memory.
    [[nodiscard]] virtual int GetDrawerPoints(std::vector<CTextPos>& points) = 0;
    // The attributes and switches of a change (kind 5).
    virtual KeisenChangeSettings GetChangeSettings() const = 0;
};

}  // namespace vlk
