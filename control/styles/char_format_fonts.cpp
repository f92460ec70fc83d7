/*
 * Maps font ids with their bold and italic switches to variant ids in the font table, once for the
 * whole format when all slots agree and slot by slot otherwise.
 */
#include "control/styles/char_format_fonts.h"

namespace vlk {

namespace {

constexpr uint32_t kOneVariant = CCharFormat::kOneFont | CCharFormat::kOneBold | CCharFormat::kOneItalic;

int32_t Emphasis(uint8_t slotSwitch) { return slotSwitch == CCharFormat::kSwitchUnset ? -1 : slotSwitch; }

}  // namespace

int16_t ResolveFontVariant(CFontTable& fonts, int16_t id, uint8_t bold, uint8_t italic) {
    int16_t resolved = id;
    // On failure the id given is returned, whatever the call left in resolved.
    return fonts.ResolveStyledFont(id, Emphasis(bold), Emphasis(italic), resolved) ? resolved : id;
}

int16_t ResolveSlotFont(CFontTable& fonts, const CCharFormat& format, int32_t slot) {
    if (slot < 0 || slot >= CCharFormat::kSlotCount) return -1;
    return ResolveFontVariant(fonts, format.FontIds[slot], format.Bold[slot], format.Italic[slot]);
}

void ResolveCharFormat(CFontTable& fonts, const CCharFormat& format, CShortCharFormat& head,
                       int16_t (&ids)[CCharFormat::kSlotCount]) {
    head = ShortFormatWithAbsoluteShift(format);
    // All three bits are needed: one font with differing bold switches still goes slot by slot.
    // When they are set, slot 0 speaks for every slot.
    if ((format.FormatFlags & kOneVariant) == kOneVariant) {
        head.CommonFont = ResolveFontVariant(fonts, format.CommonFont, format.Bold[0], format.Italic[0]);
        for (int16_t& id : ids) id = head.CommonFont;
        return;
    }
    head.CommonFont = -1;
    for (int32_t slot = 0; slot < CCharFormat::kSlotCount; ++slot) ids[slot] = ResolveSlotFont(fonts, format, slot);
}

}  // namespace vlk
