/*
 * Measures character widths at one fixed font size, so that a width can be scaled to the size of
 * the text. SelectFont takes a font from the device's cache and puts a copy into the platform
 * device, where MeasureWidths and the glyph queries use it; MeasureAlone reads the cache and
 * leaves the selection as it is. A font has to be selected before MeasureWidths, and RestoreFont
 * ends a series of selections.
 */
#include "control/layout/measuring_devices.h"

#include <vector>

#include "platform/text/char_width_class.h"
#include "platform/text/font_service.h"

namespace vlk {

namespace {

constexpr int32_t kMeasuringSize = plat::kFullCell;
constexpr size_t kInlineCodes = 64;

}  // namespace

char16_t MeasuredCodeOf(char16_t code) {
    // Tested ahead of the range up to 9, which would otherwise turn the soft hyphen into a space.
    if (code == 4) return u'-';
    if (code == 0xFFFF) return 10;
    if (code <= 9 || code == 15 || code == 17 || (code >= 19 && code <= 31)) return u' ';
    return code;
}

int32_t CTextMeasuringDevice::SelectFont(int16_t fontId, const plat::FontDescription& description) {
    // Only the id is compared; the description plays no part while the id stays the same.
    if (fontId == selectedId_ && device_.SelectedFont() != nullptr) return 1;
    const plat::MeasuringFont* kept = fonts_.Find(device_, description, kMeasuringSize);
    if (kept == nullptr) return 0;
    // The device takes ownership of what it is given, while the cache keeps its own font and may
    // drop it later, hence the copy.
    std::unique_ptr<plat::MeasuringFont> previous = device_.SelectFont(std::make_unique<plat::MeasuringFont>(*kept));
    // The replaced font may be null when nothing was selected before, so a flag and not the
    // pointer tells whether there is something to restore.
    if (!restoreKept_) {
        restoreFont_ = std::move(previous);
        restoreKept_ = true;
    }
    selectedId_ = fontId;
    return 1;
}

void CTextMeasuringDevice::RestoreFont() {
    if (!restoreKept_) return;
    device_.SelectFont(std::move(restoreFont_));
    restoreKept_ = false;
    // Forgetting the id makes the next SelectFont select anew, even for the same font.
    selectedId_ = kNoFontSelected;
}

bool CTextMeasuringDevice::MeasureWidths(std::u16string_view codes, std::span<int32_t> widths) const {
    if (codes.size() != widths.size() || device_.SelectedFont() == nullptr) return false;
    char16_t inlineCodes[kInlineCodes];
    std::vector<char16_t> heapCodes;
    char16_t* mapped = inlineCodes;
    if (codes.size() > kInlineCodes) {
        heapCodes.resize(codes.size());
        mapped = heapCodes.data();
    }
    for (size_t i = 0; i < codes.size(); ++i) mapped[i] = MeasuredCodeOf(codes[i]);
    return device_.GetCharWidths(std::u16string_view(mapped, codes.size()), widths);
}

int32_t CTextMeasuringDevice::MeasureAlone(const plat::FontDescription& description, char16_t code) {
    const plat::MeasuringFont* font = fonts_.Find(device_, description, kMeasuringSize);
    return font != nullptr ? font->CharWidth(MeasuredCodeOf(code)) : -1;
}

bool CTextMeasuringDevice::IsFullWidth(char16_t code) const {
    const plat::MeasuringFont* font = device_.SelectedFont();
    return font != nullptr ? font->IsFullWidth(code) : plat::IsFullWidthCode(code);
}

bool CTextMeasuringDevice::IsProportional(char16_t code) const {
    const plat::MeasuringFont* font = device_.SelectedFont();
    return font != nullptr && font->IsProportional(code);
}

bool IsVerticalFont(const plat::FontDescription& description) {
    const std::u16string_view face = description.FaceName();
    return !face.empty() && face.front() == u'@';
}

CTextMeasuringDevice& CMeasuringDevice::GetHorizontal() {
    if (!horizontal_) horizontal_ = std::make_unique<CTextMeasuringDevice>(plat::TextDirection::kHorizontal);
    return *horizontal_;
}

CTextMeasuringDevice& CMeasuringDevice::GetVertical() {
    if (!vertical_) vertical_ = std::make_unique<CTextMeasuringDevice>(plat::TextDirection::kVertical);
    return *vertical_;
}

void CMeasuringDevice::SetReferenceFont(const plat::FontDescription& description) {
    // Replaces the object, so a reference obtained earlier from GetReferenceFont no longer holds.
    referenceFont_ = std::make_unique<plat::FontDescription>(description);
}

const plat::FontDescription& CMeasuringDevice::GetReferenceFont() {
    if (!referenceFont_) {
        referenceFont_ = std::make_unique<plat::FontDescription>(
            plat::CurrentFontService().DefaultDescription(plat::DefaultFont::kB));
    }
    return *referenceFont_;
}

}  // namespace vlk
