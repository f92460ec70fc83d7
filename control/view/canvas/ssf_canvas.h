#pragma once
// A canvas that records its drawing into a picture (page snapshots). Modes are set without a
// stack, a device context is never attached, and popping a clip opens the whole recorded area.

#include <array>
#include <cstdint>
#include <memory>

#include "control/view/canvas/rir_canvas.h"
#include "platform/gfx/picture.h"

namespace vlk {

// What ending a recording hands out: the picture kind, the picture and, for kind 1, the three
// parameters it was opened with.
struct PictureRecord {
    int32_t kind = 0;
    std::unique_ptr<plat::gfx::Picture> picture;
    std::array<int32_t, 3> parameters{};
};

class CSsfCanvas : public CRirCanvas {
public:
    // Starts recording a picture of kind over rect; kind 1 needs b and c not 0. Refused while a
    // device exists or for an empty rectangle.
    [[nodiscard]] int32_t OpenPicture(const plat::gfx::Rect& rect, int32_t kind, int32_t a, int32_t b, int32_t c);
    // Ends recording: the record, the fonts released and the device gone.
    [[nodiscard]] int32_t ClosePicture(PictureRecord& out);
    // Plays a recorded picture into a logical rectangle.
    [[nodiscard]] int32_t DrawPicture(const plat::gfx::Rect& rect, const plat::gfx::Picture& picture);
    // 0 and 90 degrees leave the picture as it is.
    [[nodiscard]] int32_t SetPictureTransform(int32_t angle, int32_t axisAngle);

    [[nodiscard]] int32_t Open(const plat::gfx::Size*, const plat::gfx::Rect*) override { return Report(false); }
    [[nodiscard]] int32_t PushMode(const CRirMode& mode, bool forced) override;
    [[nodiscard]] int32_t PopMode(bool) override { return Report(true); }
    [[nodiscard]] int32_t AttachDC(const DeviceContext&) override { return Report(true); }
    int32_t DetachDC() override { return Report(true); }
    [[nodiscard]] int32_t GetScale(int32_t&, int32_t&) override { return Report(false); }
    [[nodiscard]] int32_t SetMappingDescriptor(const plat::gfx::MappingDescriptor& descriptor) override;
    [[nodiscard]] int32_t SetClipRectLogical(const plat::gfx::Rect& rect, plat::gfx::ClipMode mode, bool grow,
                                             int32_t kind) override;
    [[nodiscard]] int32_t PopClip(int32_t kind) override;
    [[nodiscard]] int32_t GetClipRectLogical(plat::gfx::Rect&) override { return Report(false); }

private:
    int32_t kind_ = 0;
    std::array<int32_t, 3> parameters_{};
    plat::gfx::Rect rect_;
};

}  // namespace vlk
