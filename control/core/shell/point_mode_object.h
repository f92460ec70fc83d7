#pragma once
// The object of the point mode: the commands that pick a point with the mouse hold one on the
// control while the mode runs (CVireonControl::SetPointModeObject). Deleting it ends the mode:
// it lets the mouse go, clears status flag 129 and fires xvlLock (FALSE, FALSE). The commands
// derive from it for the state they keep.

#include <cstdint>

namespace vlk {

class CVireonControl;

class CPointModeObject {
public:
    // The status flag that is set while the mode holds the control.
    static constexpr int32_t kPointModeFlag = 129;

    explicit CPointModeObject(CVireonControl& control) : control_(control) {}
    virtual ~CPointModeObject();
    CPointModeObject(const CPointModeObject&) = delete;
    CPointModeObject& operator=(const CPointModeObject&) = delete;

    CVireonControl& GetControl() const { return control_; }
    // A key command of the point mode's table (the steps by point, the finish and the cancel of
    // the mode, the object's own command): 1 when the object acted on it. The base acts on none.
    virtual int32_t RunKeyCommand(uint32_t /*command*/, int32_t /*step*/) { return 0; }

private:
    CVireonControl& control_;
};

}  // namespace vlk
