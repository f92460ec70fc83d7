#pragma once
// The deferred-update accumulator of a sheet: while the sheet's deferred-update mode is on, a
// paint request only adds its rectangle here; ending the mode paints the collected area once.
// The unit flag says whether the area is kept in device units (1) or logical units (0) and is
// the grow argument of that paint; the off-screen value is its off-screen argument.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CTileSheet;

class CDeferredArea {
public:
    CDeferredArea(CTileSheet* sheet, int32_t unitFlag, int32_t offscreen)
        : sheet_(sheet), unitFlag_(unitFlag), offscreen_(offscreen) {}

    CTileSheet* GetSheet() const { return sheet_; }
    const plat::gfx::Rect& GetArea() const { return area_; }
    int32_t GetUnitFlag() const { return unitFlag_; }
    int32_t GetOffscreen() const { return offscreen_; }
    bool IsWholeWindow() const { return wholeWindow_; }
    void SetWholeWindow() { wholeWindow_ = true; }

    // Unites a rectangle, already in the area's units, into the area; an empty one adds nothing.
    void Unite(const plat::gfx::Rect& rect);

private:
    CTileSheet* sheet_;
    plat::gfx::Rect area_;
    int32_t unitFlag_;
    int32_t offscreen_;
    bool wholeWindow_ = false;
};

}  // namespace vlk
