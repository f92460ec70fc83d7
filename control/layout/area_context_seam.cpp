// The area context read by the line table's services (see area_context_seam.h).

#include "control/layout/area_context_seam.h"

#include "control/areas/text_area_context.h"
#include "control/layout/area_line_context.h"
#include "control/layout/line_building_services.h"
#include "control/layout/measure_context.h"
#include "control/textstore/code32_item.h"
#include "platform/text/char_width_class.h"
#include "platform/util/word_packing.h"

namespace vlk {

void CAreaContextSeam::LoadParagraph(int32_t pos) {
    // A paragraph that cannot be loaded leaves the page-level answers in force.
    (void)area_.LoadParagraph(pos < 0 ? CTextAreaContext::kNone : pos);
}

void CAreaContextSeam::SetFieldNesting(int32_t pos, int32_t depth) { (void)area_.SetFieldNesting(pos, depth); }

CALineCharScale CAreaContextSeam::GetBaseCharScale() {
    const CCharFormat& base = area_.GetParaCharFormat();
    return {base.CharSize, base.CharSize, base.CharHRatio, base.CharVRatio};
}

CALineCharScale CAreaContextSeam::GetCurrentCharScale() {
    const CCharFormat current = area_.GetCharFormatAt();
    return {current.CharSize, current.CharSize, current.CharHRatio, current.CharVRatio};
}

int32_t CAreaContextSeam::GetStdTextHeight() { return area_.GetCharHeight(); }

int32_t CAreaContextSeam::GetClearance() { return area_.GetLineGapAbsolute(); }

int32_t CAreaContextSeam::GetSpaceAboveLines() { return area_.GetParaTopSpaceLength(); }

int32_t CAreaContextSeam::GetSpaceBelowLines() { return area_.GetParaBottomSpaceLength(); }

int32_t CAreaContextSeam::GetLineAdvance() { return area_.GetCharsPerLine(); }

int32_t CAreaContextSeam::GetCharacterPitch() {
    CALineSettings settings;
    lines_.ReadSettings(false, settings);
    return settings.Pitch;
}

void CAreaContextSeam::GetPitchSpread(int32_t& base, int32_t& extra) {
    CALineSettings settings;
    lines_.ReadSettings(false, settings);
    base = settings.PitchBase;
    extra = settings.PitchExtra;
}

int32_t CAreaContextSeam::GetParaPitchWord() { return area_.GetCharWidth(); }

int32_t CAreaContextSeam::GetCharSize() { return area_.GetCharSize(); }

bool CAreaContextSeam::IsFullWidthCode(uint16_t code) {
    const auto unit = static_cast<char16_t>(code);
    return plat::IsFullWidthCode(unit) && !measure_.IsProportional(unit, area_.GetParaFontForCode(unit));
}

int32_t CAreaContextSeam::NextTabStop(int32_t x) { return area_.NextTabStop(x); }

bool CAreaContextSeam::IsDraftHidden() { return lines_.IsParagraphHidden(); }

int CAreaContextSeam::ReadObjectItem(int32_t pos, int32_t& subKind, int32_t& value) {
    // Object items carry their sub-kind in the first word; the editing engine's overlay marks,
    // code-32 items as well, carry a second word and are no objects of the layout.
    Code32Header header;
    if (area_.ReadCode32ItemHeader(pos, header) == 0 || header.secondWord != 0) return 0;
    subKind = header.firstWord;
    value = plat::LowHalf(header.value);
    return 1;
}

}  // namespace vlk
