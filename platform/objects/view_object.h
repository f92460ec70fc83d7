#pragma once
// The drawing interfaces of an embedded object: it draws an aspect of itself on a device of
// platform/gfx within bounds (logical coordinates of the device), tells one advise sink of
// changes of its view, and reports the extent of an aspect.

#include <cstdint>

#include "platform/com/ole_interfaces.h"
#include "platform/gfx/device.h"

namespace plat {

// {0000010D-0000-0000-C000-000000000046}, {00000127-0000-0000-C000-000000000046}
inline constexpr IID IID_IViewObject{0x0000010D, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IViewObject2{0x00000127, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

inline constexpr HRESULT VIEW_E_DRAW = MakeHResult(0x80040140);

class IViewObject : public IUnknown {
public:
    // Draws the aspect stretched into bounds. DV_E_DVASPECT for an aspect the object does not
    // draw, VIEW_E_DRAW when the device refused a primitive, E_INVALIDARG for empty bounds.
    [[nodiscard]] virtual HRESULT Draw(uint32_t aspect, int32_t index, gfx::Device& device, const gfx::Rect& bounds) = 0;
    // Tells sink (one reference kept; null stops) of changes of the aspects given.
    [[nodiscard]] virtual HRESULT SetAdvise(uint32_t aspects, uint32_t advf, IAdviseSink* sink) = 0;
    // The advise set last; *sink gets a reference (null when none).
    [[nodiscard]] virtual HRESULT GetAdvise(uint32_t* aspects, uint32_t* advf, IAdviseSink** sink) = 0;

protected:
    ~IViewObject() = default;
};

class IViewObject2 : public IViewObject {
public:
    // The extent of the aspect in hundredths of a millimetre.
    [[nodiscard]] virtual HRESULT GetExtent(uint32_t aspect, int32_t index, gfx::Size* size) = 0;

protected:
    ~IViewObject2() = default;
};

}  // namespace plat
