/*
 * Translates between the font values macros see and the form a page setup stores: names to font
 * ids, points to hundredths of a millimetre, and 0 to the markers for "not set". Everything works
 * on the values_ member, which the owner loads with SetValues and collects with Values. The
 * document is touched only through its font table, which name lookups use and may extend. A put
 * therefore has no effect on a layout until the owner writes the values back.
 */
#include "control/automation/document/font_setup.h"

#include <cmath>

#include "common/macro_string.h"
#include "control/automation/document/page_setup_values.h"
#include "control/core/shell/automation_helpers.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/special_font_names.h"

namespace vlk {
namespace {

// Points as 0.01 mm, rounded half up and held to the 32-bit range; not-a-number gives 0.
int32_t FontPointsToHundredths(double points) {
    // Must come first: the range tests below are false for not-a-number, and converting it to an
    // integer is undefined.
    if (std::isnan(points)) return 0;
    // An inch is 72 points and 2540 hundredths of a millimetre. 10 points give 352.78, and adding
    // a half before the floor makes 353; 10.5 points give 370.42 and end as 370.
    const double hundredths = std::floor(points * 2540.0 / 72.0 + 0.5);
    if (hundredths >= INT32_MAX) return INT32_MAX;
    if (hundredths <= INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(hundredths);
}

}  // namespace

// Looked up at each call, not kept, so no pointer to a table outlives its model here. Null when
// the control has no model.
CFontTable* CFontSetup::Fonts() const {
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? model->GetFontTable() : nullptr;
}

void CFontSetup::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (parent_ != nullptr) result.SetObject(parent_, kelto::macro_ref::kAddRef);
}

void CFontSetup::GetName(FontSlot slot, kelto::CMacroValue& result) {
    SetStringResult(result, StyledFontNameOfId(Fonts(), values_.ids[static_cast<size_t>(slot)]));
}

void CFontSetup::PutName(FontSlot slot, const kelto::CMacroArgs& args) {
    kelto::CMacroString name;
    args.GetItem(0)->ToString(name);
    // An empty answer means the name does not fit the slot; the old id then stays and the macro
    // gets no error from here.
    if (const std::optional<int16_t> id = FontIdForSlot(Fonts(), slot, name.View())) {
        values_.ids[static_cast<size_t>(slot)] = *id;
    }
}

void CFontSetup::GetJapaneseFontName(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetName(FontSlot::kJapanese, result); }
void CFontSetup::PutJapaneseFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutName(FontSlot::kJapanese, args); }
void CFontSetup::GetKanaFontName(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetName(FontSlot::kKana, result); }
void CFontSetup::PutKanaFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutName(FontSlot::kKana, args); }
void CFontSetup::GetRomanFontName(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetName(FontSlot::kRoman, result); }
void CFontSetup::PutRomanFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutName(FontSlot::kRoman, args); }
void CFontSetup::GetNumericFontName(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetName(FontSlot::kNumeric, result); }
void CFontSetup::PutNumericFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutName(FontSlot::kNumeric, args); }

void CFontSetup::GetSize(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The marker is a huge number, so it is turned into 0 before the conversion to points.
    result.SetDouble(values_.size == kFontSizeNotSet ? 0.0 : HundredthsToPoints(values_.size));
}

void CFontSetup::PutSize(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const double points = args.GetItem(0)->ToDouble();
    values_.size = points == 0.0 ? kFontSizeNotSet : FontPointsToHundredths(points);
}

void CFontSetup::GetVerticalRatio(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The marker 655350 is ten times 65535, the value FontValuesOf yields for a format ratio of
    // 0xFFFF, so such a format reads as 0 here.
    result.SetLong(values_.verticalRatio == kFontRatioNotSet ? 0 : values_.verticalRatio);
}

// Unsetting one ratio affects both on the way back: WriteFontValues writes the ratios only when
// neither is the marker.
void CFontSetup::PutVerticalRatio(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t ratio = args.GetItem(0)->ToLong();
    values_.verticalRatio = ratio == 0 ? kFontRatioNotSet : ratio;
}

void CFontSetup::GetHorizontalRatio(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(values_.horizontalRatio == kFontRatioNotSet ? 0 : values_.horizontalRatio);
}

// The value is in tenths of a per cent and loses its last digit when written to a format: 1005 is
// kept here but written as 100.
void CFontSetup::PutHorizontalRatio(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t ratio = args.GetItem(0)->ToLong();
    values_.horizontalRatio = ratio == 0 ? kFontRatioNotSet : ratio;
}

}  // namespace vlk
