/*
 * Maps printer font numbers to text style ids and back, with a separate cache for each direction.
 * PrinterFontStyle adds a style that is missing, whereas PrinterFontNumber only looks. The list
 * behind PrinterFontNumber is fixed at its first successful lookup and stays so until Clear.
 */
#include "control/recordstreams/printer_font_styles.h"

#include <new>

#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"

namespace vlk {

std::u16string CPrinterFontStyles::StyleName(int32_t n) {
    return std::u16string(u"ﾌﾟﾘﾝﾀﾌｫﾝﾄ") + static_cast<char16_t>(u'0' + n);
}

bool CPrinterFontStyles::PrinterFontStyle(CLayoutStyleSheet& sheet, int32_t n, uint16_t* outId) {
    if (n < 1 || n > kCount) return false;
    int32_t& cached = ids_[static_cast<size_t>(n - 1)];
    // Negative means not looked up yet; the cache is 32 bits wide so that each 16-bit id fits
    // beside -1.
    if (cached < 0) {
        try {
            const std::u16string name = StyleName(n);
            uint16_t id = 0;
            if (sheet.GetTextStyleByName(name, &id, nullptr) == 0) {
                CTextLayoutStyle style{};
                ResetTextLayoutStyle(style);
                style.Kind = CTextLayoutStyle::kUnlistedStyle;
                // The two sheet calls answer in opposite ways: 0 from the lookup means not found,
                // 0 from the add means success.
                if (sheet.AddTextStyle(style, name, &id, CLayoutStyleSheet::kAnyStyleId) != 0) return false;
            }
            cached = id;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    *outId = static_cast<uint16_t>(cached);
    return true;
}

int32_t CPrinterFontStyles::PrinterFontNumber(const CLayoutStyleSheet& sheet, uint16_t id) {
    if (!existing_) {
        try {
            std::vector<std::pair<int32_t, uint16_t>> existing;
            for (int32_t n = 1; n <= kCount; ++n) {
                uint16_t styleId = 0;
                if (sheet.GetTextStyleByName(StyleName(n), &styleId, nullptr) != 0) existing.emplace_back(n, styleId);
            }
            // Set only when the whole list is built, so a memory failure leaves it unset and the
            // next call tries again.
            existing_ = std::move(existing);
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    for (const auto& [n, styleId] : *existing_) {
        if (styleId == id) return n;
    }
    return 0;
}

void CPrinterFontStyles::Clear() {
    ids_ = {-1, -1, -1, -1};
    existing_.reset();
}

}  // namespace vlk
