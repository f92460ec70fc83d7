/*
 * Lends out two measuring fonts made on demand and keeps track of which one is current. Selecting
 * a font remembers the one it displaced, so that releases can unwind to it, newest first. Deleting
 * a font first releases its selection and clears the pointers to it, because current_ and replaced
 * do not own what they point at. FillWidths must run before CharWidth gives real widths.
 */
#include "control/core/shell/text_services_context.h"

#include <algorithm>
#include <new>

#include "platform/base/exceptions.h"
#include "platform/text/measuring_service.h"
#include "platform/text/text_services.h"

namespace vlk {

CTextServicesContext::CTextServicesContext(IDeviceFontHandles* deviceHandles) : deviceHandles_(deviceHandles) {
    widths_.reset(new (std::nothrow) WidthArea);
    if (widths_ == nullptr) throw plat::CMemoryException();
    widths_->first = &widths_->sets[0];
    widths_->context = this;
}

CTextServicesContext::~CTextServicesContext() {
    ReleaseSelections();
    DeleteFont(FontKind::kScreen);
    DeleteFont(FontKind::kDevice);
}

const plat::MeasuringFont& CTextServicesContext::Font(FontKind kind) {
    if (!HasFont(kind)) MakeFont(kind);
    return *Slot(kind).font;
}

void CTextServicesContext::MakeFont(FontKind kind) {
    FontSlot& slot = Slot(kind);
    // Taken before the font is opened, so the failure path below has to give it back; the slot is
    // written only after success.
    const uint32_t handle = kind == FontKind::kDevice && deviceHandles_ != nullptr ? deviceHandles_->Acquire() : 0;
    std::unique_ptr<plat::MeasuringFont> font;
    const plat::FontOpenResult opened = plat::CurrentMeasuringService().OpenFont(
        plat::DefaultTextFontDescription(), kMeasuringSize, plat::TextDirection::kHorizontal, font);
    if (!plat::Opened(opened)) {
        if (handle != 0) deviceHandles_->Return(handle);
        throw plat::CMemoryException();
    }
    slot.font = std::move(font);
    slot.deviceHandle = handle;
}

void CTextServicesContext::DeleteFont(FontKind kind) {
    FontSlot& slot = Slot(kind);
    ReleaseSelection(slot);
    const plat::MeasuringFont* going = slot.font.get();
    if (going == nullptr) return;
    // Nothing may keep pointing at the font that goes.
    if (current_ == going) current_ = nullptr;
    for (FontSlot& other : slots_) {
        if (other.replaced == going) other.replaced = nullptr;
    }
    if (slot.deviceHandle != 0 && deviceHandles_ != nullptr) deviceHandles_->Return(slot.deviceHandle);
    slot.deviceHandle = 0;
    slot.font.reset();
}

uint32_t CTextServicesContext::Select(FontKind kind) {
    const plat::MeasuringFont& font = Font(kind);
    FontSlot& slot = Slot(kind);
    // Selecting again keeps the handle and the replaced font; overwriting replaced here could make
    // the font its own predecessor.
    if (slot.selection == 0) {
        slot.replaced = current_;
        ++lastSelection_;
        // Zero means not selected, so the counter skips it on wrapping.
        if (lastSelection_ == 0) lastSelection_ = 1;
        slot.selection = lastSelection_;
    }
    current_ = &font;
    const plat::FontLineMetrics lines = font.LineMetrics();
    // Clamped to fit the 16-bit measuring value, where -1 is kept for an unselected font.
    const int32_t height = std::clamp(lines.ascent + lines.descent, 0, 0x7FFF);
    slot.measuringValue = static_cast<int16_t>(height);
    return slot.selection;
}

void CTextServicesContext::ReleaseSelection(FontSlot& slot) {
    // A font selected over this one stays current.
    if (slot.selection != 0 && current_ == slot.font.get()) current_ = slot.replaced;
    slot.replaced = nullptr;
    slot.selection = 0;
    slot.measuringValue = -1;
}

void CTextServicesContext::ReleaseSelections() {
    // The later selection gives its replaced font back first, so the first one's comes out on top.
    FontSlot& screen = Slot(FontKind::kScreen);
    FontSlot& device = Slot(FontKind::kDevice);
    // The larger handle is the later selection: with screen 1 and device 2, the device restores
    // the screen font, then the screen restores null.
    if (screen.selection > device.selection) {
        ReleaseSelection(screen);
        ReleaseSelection(device);
    } else {
        ReleaseSelection(device);
        ReleaseSelection(screen);
    }
}

void CTextServicesContext::InformFontChanged() {
    if (!HasFont(FontKind::kDevice)) return;
    DeleteFont(FontKind::kDevice);
    // If this throws, the slot stays empty and the next use of the device font tries again.
    MakeFont(FontKind::kDevice);
}

void CTextServicesContext::FillWidths(bool deviceMetrics) {
    const plat::MeasuringFont& font = Font(deviceMetrics ? FontKind::kDevice : FontKind::kScreen);
    std::unique_ptr<plat::MeasuringFont> vertical;
    const plat::FontOpenResult opened = plat::CurrentMeasuringService().OpenFont(
        font.Description(), kMeasuringSize, plat::TextDirection::kVertical, vertical);
    // Both fonts exist before a width is written, so a throw here leaves earlier widths untouched.
    if (!plat::Opened(opened)) throw plat::CMemoryException();
    for (size_t i = 0; i < kWidthChars; ++i) {
        const char32_t code = kFirstWidthChar + static_cast<char32_t>(i);
        widths_->sets[0][i] = font.CharWidth(code);
        widths_->sets[1][i] = vertical->CharWidth(code);
    }
    widths_->filled = true;
}

int32_t CTextServicesContext::CharWidth(char32_t code) const {
    if (!widths_->filled || code < kFirstWidthChar || code >= kFirstWidthChar + kWidthChars) return -1;
    // The range check keeps this subtraction from wrapping; 'A' (65) reads index 33.
    return (*widths_->first)[code - kFirstWidthChar];
}

}  // namespace vlk
