#pragma once
// The enumerator of the range collection (IRanges _NewEnum): walks the edit root object's range
// list by index and hands out each range's IRange object. It holds no range: every step reads
// the list the control has at that moment, so a range taken off the list before the current
// index moves the index back with it; a range that edits took away ends the walk, and once the
// control is gone the enumerator hands out nothing.

#include <cstdint>

#include "common/dispatch/macro_enum.h"
#include "control/core/shell/live_control.h"

namespace kelto {
class CMacroValue;
}

namespace vlk {

class CEditRange;
class CVireonControl;

class CRangesEnumerator final : public kelto::CMacroEnumerator {
public:
    explicit CRangesEnumerator(CVireonControl& control, int32_t index = 0) : control_(control), live_(control), index_(index) {}

    // A new enumerator over the control's range list as a plain-interface value that owns its
    // reference.
    static void StoreNew(CVireonControl& control, kelto::CMacroValue& result);

protected:
    [[nodiscard]] bool NextElement(kelto::CMacroValue& out) override;
    uint32_t SkipElements(uint32_t count) override;
    void ResetPosition() override;
    [[nodiscard]] kelto::CMacroEnumerator* CloneEnumerator() override;

private:
    // The control's range list; null once the control is gone or has no edit root object.
    CEditRange* Ranges() const;

    CVireonControl& control_;
    CLiveControlRef live_;
    int32_t index_ = 0;
    // The list's length at the last step: a shorter list moves the index back by the difference.
    int32_t seenCount_ = 0;
};

}  // namespace vlk
