#pragma once
// What the document printer asks of the control's window side, which lies above it: the
// default view settings of the panes, which a print takes its ruled-line width and pick-outs
// from, and the print merge's record, which the print moves between copies and puts back at its
// end. The control's window-side objects implement it.

#include <cstdint>

namespace vlk {

class CViewSettings;
class CVireonControl;

class IPrintPanes {
public:
    // The panes' default view settings; null when there are none.
    virtual const CViewSettings* DefaultViewSettings() const = 0;
    // Moves the document's merge list `step` records on (back when negative).
    virtual void StepMergeRecord(int32_t step) = 0;
    // Moves the merge list to record `index`: 1; 0 without a merge list.
    [[nodiscard]] virtual int32_t JumpMergeRecord(int32_t index) = 0;

protected:
    ~IPrintPanes() = default;
};

// The control's window-side objects as the printer reaches them; null when the control has none
// (or is null).
IPrintPanes* GetPrintPanes(const CVireonControl* control);

}  // namespace vlk
