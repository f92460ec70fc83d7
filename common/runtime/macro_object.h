#pragma once
// What the runtime needs of automation objects held in values: the one Nothing object, and the
// default value of an object. An object whose interface pointer also derives from
// IMacroDefaultValue has a default value (its default member); any other object has none.

#include "platform/com/unknown.h"

namespace kelto {

class CMacroValue;

class IMacroDefaultValue {
public:
    // Writes the value of the default member into `out` (an empty value); false when there is
    // none.
    [[nodiscard]] virtual bool GetDefaultValue(CMacroValue* out) = 0;

protected:
    ~IMacroDefaultValue() = default;
};

namespace runtime {

// The runtime's Nothing object: reference counting does nothing, every query fails, and it
// answers "Nothing" to IsNotNothing.
plat::IUnknown* NothingObject();
// The not-Nothing test: false for null and for the Nothing object.
bool IsNotNothing(plat::IUnknown* object);

}  // namespace runtime
}  // namespace kelto
