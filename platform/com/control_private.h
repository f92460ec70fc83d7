#pragma once
// The private interface that the word processor's own embedded controls offer their container.
// A container reads three answers of it to decide whether such a control may take the user
// interface in place; the rest of the interface belongs to the controls.

#include <cstdint>
#include <string>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace plat {

// {C1D69035-0852-11CF-96E0-0020AFD806F4}
inline constexpr IID IID_IControlPrivate{0xC1D69035, 0x0852, 0x11CF, {0x96, 0xE0, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};

class IControlPrivate : public IUnknown {
public:
    // A text the control is editing outside the container; empty when none.
    [[nodiscard]] virtual HRESULT GetPendingText(std::u16string* text) = 0;
    // How the control runs: 1 when it runs without a user interface of its own.
    [[nodiscard]] virtual HRESULT GetRunMode(int32_t* mode) = 0;
    // Non-zero while the control refuses to be activated.
    virtual int32_t IsActivationLocked() = 0;

protected:
    ~IControlPrivate() = default;
};

}  // namespace plat
