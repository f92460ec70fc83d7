#pragma once
// A picture of one paper of the print-image sheet, kept in the sheet's bitmap cache so that a
// spread scrolled back into view is copied instead of drawn again. The picture is a bitmap of
// its own pixels (its memory device context), filled with a colour when made.

#include <cstdint>
#include <memory>

#include "control/view/canvas/device_context.h"
#include "platform/gfx/device.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CRirCanvas;

// The raster operation that copies source pixels.
inline constexpr uint32_t kRopSourceCopy = 0x00CC0020;

class CSheetBitmap {
public:
    CSheetBitmap(int32_t key, int32_t width, int32_t height) : key_(key), width_(width), height_(height) {}
    CSheetBitmap(const CSheetBitmap&) = delete;
    CSheetBitmap& operator=(const CSheetBitmap&) = delete;

    // Makes the bitmap, at the reference device's depth (24 bits without one), filled with the
    // colour. 0 when the size is not positive or cannot be backed; the picture then holds none.
    [[nodiscard]] int Create(const plat::gfx::Device* reference, plat::gfx::Colour colour);

    // Copies the whole picture to the destination at device point (x, y). With a clip rectangle
    // that is not empty, the canvas's origin and clip (device pixels) are set to the given values
    // for the copy and restored afterwards. 0 without a bitmap or when the copy fails.
    [[nodiscard]] int Blit(plat::gfx::Device& dest, int32_t x, int32_t y, CRirCanvas* canvas, plat::gfx::Point origin,
                           const plat::gfx::Rect& clip);

    int32_t GetKey() const { return key_; }
    // The memory device context: the bitmap's device and its pixels; no device before Create.
    DeviceContext GetDC() const;
    plat::gfx::Rect GetRect() const { return {0, 0, width_, height_}; }

private:
    int32_t key_;
    int32_t width_;
    int32_t height_;
    std::unique_ptr<plat::gfx::Device> memory_;
};

}  // namespace vlk
