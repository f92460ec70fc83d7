/*
 * Records canvas drawing into a picture between OpenPicture and ClosePicture. OpenPicture creates
 * the picture device and remembers rectangle, kind and parameters; ClosePicture hands these out
 * with the finished picture and drops the device. Between the two, mode, mapping and clip calls
 * act directly on that device, and fail when there is none.
 */
#include "control/view/canvas/ssf_canvas.h"

#include "platform/gfx/devices.h"

namespace vlk {

namespace gfx = plat::gfx;

int32_t CSsfCanvas::OpenPicture(const gfx::Rect& rect, int32_t kind, int32_t a, int32_t b, int32_t c) {
    if (GetDevice() || rect.IsEmpty() || (kind == 1 && (b == 0 || c == 0))) return Report(false);
    auto device = gfx::PictureDevice::Create(rect, kind);
    if (!device) return Report(false);
    AdoptDevice(std::move(device));
    rect_ = rect;
    kind_ = kind;
    // Kinds other than 1 store zeros, whatever a, b and c were.
    parameters_ = kind == 1 ? std::array<int32_t, 3>{a, b, c} : std::array<int32_t, 3>{};
    return Report(true);
}

int32_t CSsfCanvas::ClosePicture(PictureRecord& out) {
    auto* device = static_cast<gfx::PictureDevice*>(GetDevice());
    if (!device) return Report(false);
    auto picture = device->EndPicture();
    // On this failure out is untouched and the device stays in place, because the release comes
    // only after the record is filled.
    if (!picture) return Report(false);
    out = PictureRecord{kind_, std::move(picture), parameters_};
    ReleaseFonts();
    (void)Close();
    return Report(true);
}

int32_t CSsfCanvas::DrawPicture(const gfx::Rect& rect, const gfx::Picture& picture) {
    return Report(GetDevice() && GetDevice()->DrawPicture(rect, picture));
}

int32_t CSsfCanvas::SetPictureTransform(int32_t angle, int32_t axisAngle) {
    return Report(GetDevice() && GetDevice()->SetRotation(angle, axisAngle));
}

int32_t CSsfCanvas::PushMode(const CRirMode& mode, bool /*forced*/) {
    gfx::Device* device = GetDevice();
    if (!device) return Report(false);
    // Nothing is saved first and PopMode changes nothing, so these settings last until the next
    // PushMode.
    device->SetRasterOp(mode.rasterOp);
    device->SetBackgroundTransparent(mode.backgroundTransparent != 0);
    device->SetThirdMode(mode.thirdValue);
    device->SetBackgroundColour(mode.background);
    return Report(true);
}

int32_t CSsfCanvas::SetMappingDescriptor(const gfx::MappingDescriptor& descriptor) {
    gfx::Device* device = GetDevice();
    if (!device) return Report(false);
    const bool ok = device->Coordinates().SetDescriptor(descriptor);
    ClearOriginCaches();
    return Report(ok);
}

int32_t CSsfCanvas::SetClipRectLogical(const gfx::Rect& rect, gfx::ClipMode mode, bool /*grow*/, int32_t /*kind*/) {
    gfx::Rect device;
    if (!LogicalToDeviceRect(rect, device)) return 0;
    return Report(GetDevice()->SetClipRect(device, mode));
}

int32_t CSsfCanvas::PopClip(int32_t /*kind*/) {
    gfx::Device* device = GetDevice();
    // The area starts at 0, 0 whatever the recording's own corner: a rectangle from 100 to 400
    // across gives 0 to 300.
    const gfx::Rect whole{0, 0, static_cast<int32_t>(rect_.Width()), static_cast<int32_t>(rect_.Height())};
    return Report(device && device->SetClipRect(whole, gfx::ClipMode::kReplace));
}

}  // namespace vlk
