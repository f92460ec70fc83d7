#pragma once
// The mode objects that the editing controller makes for the caret modes, and the command entry
// they share: the key tables of a mode hand their mode commands to the mode's object.

#include <cstdint>
#include <memory>

#include "control/automation/edit/keisen_cursor_engine.h"
#include "control/editing/edit_mode_object.h"

namespace vlk {

class CEditPublic;

// What a mode object does with a command of its mode's key tables (the ruled-line track, the zoom
// frame's, the rectangle unit's and the field-edit object's completion and cancel).
class IModeCommandTarget {
public:
    virtual ~IModeCommandTarget() = default;
    // 1 done, 0 refused or not a command of this object. A command that ends the mode deletes
    // the object before it returns.
    [[nodiscard]] virtual int32_t RunCommand(uint32_t /*command*/) { return 0; }
};

class CModeObject : public IEditModeObject, public IModeCommandTarget {};

// The object of a caret mode for the edit root object: the ruled-line cursor (2), the frame unit
// (3 creation, 5 selection), the range mode object (6), the box-paste position object (7), the
// zoom frame (11), the rectangle unit (12), the field-edit object (15); null for the modes that
// run without one. The ruled-line cursor starts its engines with the maker. Memory shortage
// raises std::bad_alloc (the caret then refuses the mode).
std::unique_ptr<IEditModeObject> MakeEditModeObject(CEditPublic& root, int32_t caretMode,
                                                    const KeisenEngineMaker& keisenEngines);

// The control returns to function mode 1 (which deletes the caret's mode object) and the caret
// is placed again where it stands.
void ReturnToNormalMode(CEditPublic& root);

// The caret's current mode object as one of the controller's objects (null when the caret has
// none, or an object of another class).
template <class T>
T* CurrentModeObject(CEditPublic& root);

}  // namespace vlk
