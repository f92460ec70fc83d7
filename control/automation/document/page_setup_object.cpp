#include "control/automation/document/page_setup_object.h"

#include <new>
#include <string_view>

#include "common/runtime/macro_error.h"
#include "control/automation/document/font_setup.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/util/saturate.h"

namespace vlk {

std::array<int16_t, kPageDecorationCount> PageDecorationPositions(const CDocPageLayout& layout) {
    std::array<int16_t, kPageDecorationCount> positions{};
    for (size_t i = 0; i < kPageDecorationCount; ++i) {
        const CHeaderFooterRecord& record = layout.HeaderFooter[i];
        if (record.Visible == 0) continue;
        switch (i) {
            case CHeaderFooterRecord::kPageNumberArea: positions[i] = static_cast<int16_t>(record.Position + 1); break;
            case CHeaderFooterRecord::kOddTop:
            case CHeaderFooterRecord::kEvenTop: positions[i] = 1; break;
            case CHeaderFooterRecord::kOddRight:
            case CHeaderFooterRecord::kEvenRight: positions[i] = 4; break;
            case CHeaderFooterRecord::kOddBottom:
            case CHeaderFooterRecord::kEvenBottom: positions[i] = 2; break;
            default: positions[i] = 3; break;
        }
    }
    return positions;
}

void CPageDecoObject::GetPosition(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(position_); }

void CPageDecosObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t index = args.GetItem(0)->ToLong();
    if (index < 0 || index >= static_cast<int32_t>(kPageDecorationCount)) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
    }
    auto* made = new (std::nothrow) CPageDecoObject(positions_[static_cast<size_t>(index)]);
    if (made == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    const auto deco = kelto::AdoptDispatch(made);
    result.SetObject(deco.Get(), kelto::macro_ref::kAddRef);
}

void CPageDecosObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(kPageDecorationCount));
}

CPageSetupObject::CPageSetupObject(CVireonControl& control)
    : control_(control), live_(control), record_(std::make_unique<CDocPageLayout>()) {}

CPageSetupObject::~CPageSetupObject() {
    for (CFontSetup* font : fonts_) {
        if (font != nullptr) font->DetachParent();
    }
}

CFontSetup& CPageSetupObject::FontObject(FontPart part) {
    const auto index = static_cast<size_t>(part);
    if (fonts_[index] == nullptr) {
        auto* made = new (std::nothrow) CFontSetup(control_, &DispatchPart());
        if (made == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
        fontRefs_[index] = kelto::AdoptDispatch(made);
        fonts_[index] = made;
    }
    return *fonts_[index];
}

namespace {

// The font settings of an area format: ids, size, and the ratios (per cent) in tenths.
template <class Format>
FontSetupValues FontValuesOf(const Format& format) {
    FontSetupValues values;
    for (size_t slot = 0; slot < kFontSlotCount; ++slot) values.ids[slot] = format.FontIds[slot];
    values.size = format.CharSize;
    values.verticalRatio = int32_t{format.CharVRatio} * 10;
    values.horizontalRatio = int32_t{format.CharHRatio} * 10;
    return values;
}

}  // namespace

void CPageSetupObject::FillFontObjects(const CDocPageLayout& layout) {
    FontObject(FontPart::kBody).SetValues(FontValuesOf(layout.Body));
    FontObject(FontPart::kFootnote).SetValues(FontValuesOf(layout.FootnoteArea));
    FontObject(FontPart::kPageNumber).SetValues(FontValuesOf(layout.HeaderFooter[CHeaderFooterRecord::kPageNumberArea].Format));
}

void CPageSetupObject::GetFont(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&FontObject(FontPart::kBody).DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPageSetupObject::GetFootnoteFont(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&FontObject(FontPart::kFootnote).DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPageSetupObject::GetPageNumberFont(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&FontObject(FontPart::kPageNumber).DispatchPart(), kelto::macro_ref::kAddRef);
}

bool CPageSetupObject::LoadFreshCopy(CDocPageLayout& out) const {
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr && model->GetStyleSheet() != nullptr && model->GetStyleSheet()->GetDocPageLayout(out) != 0;
}

const CDocPageLayout* CPageSetupObject::WorkingCopy() {
    if (held_) return record_.get();
    return LoadFreshCopy(*record_) ? record_.get() : nullptr;
}

void CPageSetupObject::Initialize(kelto::CMacroArgs&, kelto::CMacroValue&) {
    held_ = false;
    const CDocPageLayout* layout = WorkingCopy();
    if (layout == nullptr) return;
    held_ = true;
    FillFontObjects(*layout);
}

void CPageSetupObject::End(kelto::CMacroArgs&, kelto::CMacroValue&) { held_ = false; }

void CPageSetupObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (kelto::CDispatchPart* document = control_.GetDocumentObject()) document->MakeSelfValue(result);
}

void CPageSetupObject::GetStartPageNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CDocPageLayout* layout = WorkingCopy()) result.SetLong(layout->StartPageNumber);
}

void CPageSetupObject::GetPageDecos(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CDocPageLayout* layout = WorkingCopy();
    if (layout == nullptr) return;
    auto* made = new (std::nothrow) CPageDecosObject(PageDecorationPositions(*layout));
    if (made == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    const auto decos = kelto::AdoptDispatch(made);
    result.SetObject(decos.Get(), kelto::macro_ref::kAddRef);
}

#define VLK_DEFINE_PAGE_SETUP_GETTER(handler, value, set)                                   \
    void CPageSetupObject::handler(kelto::CMacroArgs&, kelto::CMacroValue& result) {        \
        if (const CDocPageLayout* found = WorkingCopy()) {                                  \
            const CDocPageLayout& layout = *found;                                          \
            set;                                                                            \
        }                                                                                   \
    }
#define VLK_DEFINE_LENGTH(handler, value) \
    VLK_DEFINE_PAGE_SETUP_GETTER(handler, value, result.SetDouble(HundredthsToMillimetres(value)))
#define VLK_DEFINE_SWITCH(handler, value) VLK_DEFINE_PAGE_SETUP_GETTER(handler, value, result.SetShort(value))
#define VLK_DEFINE_NUMBER(handler, value) VLK_DEFINE_PAGE_SETUP_GETTER(handler, value, result.SetLong(value))
VLK_PAGE_SETUP_LENGTHS(VLK_DEFINE_LENGTH)
VLK_PAGE_SETUP_SWITCHES(VLK_DEFINE_SWITCH)
VLK_PAGE_SETUP_NUMBERS(VLK_DEFINE_NUMBER)
VLK_DEFINE_PAGE_SETUP_GETTER(GetCharSize, _, result.SetDouble(HundredthsToPoints(layout.Body.CharSize)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetFootNotePosition, _, result.SetDouble(layout.FootNotePosition + 1))
VLK_DEFINE_PAGE_SETUP_GETTER(GetFootNoteNumber, _, result.SetDouble(layout.FootNoteNumber + 1))
VLK_DEFINE_PAGE_SETUP_GETTER(GetBlock2ColumnGap, _,
                             result.SetDouble(layout.Block2CharGap == kNoBlocks ? 0.0 : HundredthsToMillimetres(layout.Block2CharGap)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetBlock3ColumnGap, _,
                             result.SetDouble(layout.Block3CharGap == kNoBlocks ? 0.0 : HundredthsToMillimetres(layout.Block3CharGap)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetHeadForbiddenChar, _, SetStringResult(result, ForbiddenCharsView(layout.HeadForbiddenChars)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetTailForbiddenChar, _, SetStringResult(result, ForbiddenCharsView(layout.TailForbiddenChars)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetLinePitch, _, result.SetDouble(HundredthsToMillimetres(ComputePageGrid(layout).linePitch)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetCharPitch, _, result.SetDouble(HundredthsToMillimetres(ComputePageGrid(layout).charPitch)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetLineCount, _, result.SetLong(plat::SaturateInt32(ComputePageGrid(layout).lineCount)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetCharCount, _, result.SetLong(plat::SaturateInt32(ComputePageGrid(layout).charCount)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetBlock2CharCount, _,
                             result.SetLong(plat::SaturateInt32(ComputePageGrid(layout).block2CharCount)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetBlock3CharCount, _,
                             result.SetLong(plat::SaturateInt32(ComputePageGrid(layout).block3CharCount)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetBlock2CharPitch, _,
                             result.SetDouble(HundredthsToMillimetres(ComputePageGrid(layout).block2CharPitch)))
VLK_DEFINE_PAGE_SETUP_GETTER(GetBlock3CharPitch, _,
                             result.SetDouble(HundredthsToMillimetres(ComputePageGrid(layout).block3CharPitch)))
#undef VLK_DEFINE_NUMBER
#undef VLK_DEFINE_SWITCH
#undef VLK_DEFINE_LENGTH
#undef VLK_DEFINE_PAGE_SETUP_GETTER

void CPageSetupObject::GetStyleName(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Clear(); }

void CPageSetupObject::PutStyleName(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CPageSetupObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }

void CPageSetupObject::MakeFontInformation(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Clear(); }

}  // namespace vlk
