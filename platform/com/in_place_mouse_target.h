#pragma once
// The stand-in's interface of a windowless object active in place that takes the mouse over its
// place: the container hands it the mouse messages there, with the point and the place both in
// the container window's client coordinates.

#include <cstdint>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"
#include "platform/gfx/geometry.h"

namespace plat {

// {3A8E51D2-6C0B-4E7F-A4D9-2F1B7C90E613}
inline constexpr IID IID_IInPlaceMouseTarget{0x3A8E51D2, 0x6C0B, 0x4E7F, {0xA4, 0xD9, 0x2F, 0x1B, 0x7C, 0x90, 0xE6, 0x13}};

class IInPlaceMouseTarget : public IUnknown {
public:
    // S_OK when the object took the message, S_FALSE when the container goes on with it.
    [[nodiscard]] virtual HRESULT OnMouseMessage(uint32_t message, uintptr_t keys, gfx::Point point,
                                                 const gfx::Rect& place) = 0;

protected:
    ~IInPlaceMouseTarget() = default;
};

}  // namespace plat
