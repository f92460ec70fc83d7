#pragma once
// The editing controller's operations that the engine calls: the controller lies above the
// engine and implements this; with none installed there is no controller object and the
// operations do nothing.

#include <cstdint>
#include <memory>

#include "control/editing/edit_mode_object.h"

namespace vlk {

class IEditControllerSite {
public:
    virtual ~IEditControllerSite() = default;

    // The object a caret mode works through (ruled-line cursor 2, frame unit 3 and 5, range
    // unit 6, mode-7 object 7, zoom frame 11, rectangle unit 12, field editing 15); null when
    // there is none, and the mode then runs without an object. Memory shortage raises.
    virtual std::unique_ptr<IEditModeObject> MakeModeObject(int32_t /*caretMode*/) { return nullptr; }
    // The key tables: the controller's override word (1: tables 283 and 284 whatever the mode).
    virtual int32_t KeyTableOverride() const { return 0; }

    // ---- Caret placement and surroundings ----
    // ---- end of caret placement and surroundings ----

    // ---- Hit-testing and geometry ----
    // ---- end of hit-testing and geometry ----

    // ---- Caret movement ----
    // ---- end of caret movement ----

    // ---- Typing at the caret ----
    // ---- end of typing at the caret ----

    // ---- Relayout and redraw after edits ----
    // ---- end of relayout and redraw after edits ----
};

}  // namespace vlk
