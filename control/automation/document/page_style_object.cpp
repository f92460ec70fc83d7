/*
 * Holds a private copy of one page layout style and answers a host's property reads from it. Load
 * and LoadRecord replace that copy and then push its values into the font and decorations objects,
 * which live as long as this object or longer if the host keeps them. Most getters are generated
 * from the field lists in the header; the others convert units or compute the character grid on
 * each call.
 */
#include "control/automation/document/page_style_object.h"

#include <new>

#include "common/runtime/macro_error.h"
#include "control/automation/document/font_setup.h"
#include "control/automation/document/page_setup_values.h"
#include "control/core/shell/automation_helpers.h"
#include "control/styles/page_layout_style.h"
#include "platform/print/printer_info.h"
#include "platform/text/code_page_932.h"
#include "platform/util/saturate.h"

namespace vlk {

CPageStyleObject::CPageStyleObject(CVireonControl& control)
    : live_(control), record_(std::make_unique<CPageLayoutStyle>()) {
    // The record needs its defaults before the LoadRecord at the end of the constructor fills the
    // two child objects from it.
    ResetPageLayoutStyle(*record_, 1, 1, 1);
    auto* font = new (std::nothrow) CFontSetup(control, &DispatchPart());
    if (font == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    fontRef_ = kelto::AdoptDispatch(font);
    font_ = font;
    auto* decos = new (std::nothrow) CPageDecosObject(&DispatchPart());
    if (decos == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    decosRef_ = kelto::AdoptDispatch(decos);
    decos_ = decos;
    LoadRecord(*record_);
}

CPageStyleObject::~CPageStyleObject() {
    // A host may still hold the font or decorations object, and both were given a pointer to this
    // one. Neither pointer is null here, since the constructor raises an error when a child cannot
    // be made.
    font_->DetachParent();
    decos_->DetachParent();
}

void CPageStyleObject::Load(const CPageLayoutStyle& record, uint16_t id, std::u16string_view name) {
    id_ = id;
    name_ = name;
    LoadRecord(record);
}

void CPageStyleObject::LoadRecord(const CPageLayoutStyle& record) {
    // The constructor passes the object's own record, which needs no copy, only the refill below.
    // The refill overwrites whatever the host had set on the font and decorations.
    if (&record != record_.get()) CopyPageLayoutStyle(*record_, record);
    font_->SetValues(FontValuesOf(record_->Body));
    decos_->SetValues(PageDecorationsOf(*record_));
}

void CPageStyleObject::GetFont(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&font_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPageStyleObject::GetPageDecos(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&decos_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPageStyleObject::GetStyleId(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The 16 bits are kept but shown as signed: an id of 40000 reads as -25536.
    result.SetShort(static_cast<int16_t>(id_));
}

void CPageStyleObject::GetStyleName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetStringResult(result, name_); }

void CPageStyleObject::GetPaperName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The name is code page 932 text; if the conversion gives no value, the host gets an empty
    // string.
    const std::string_view name = plat::PaperNameOfBlock(record_->PrintSetup);
    SetStringResult(result, plat::Cp932ToUtf16(name, plat::Cp932Invalid::kReplace).value_or(u""));
}

// The local must be called `style`, because the expressions in the header's lists and in the
// getters below refer to it by that name. Getters that pass their own full expression give `_` for
// the value.
#define VLK_DEFINE_PAGE_STYLE_GETTER(handler, value, set)                               \
    void CPageStyleObject::handler(kelto::CMacroArgs&, kelto::CMacroValue& result) {    \
        const CPageLayoutStyle& style = *record_;                                       \
        set;                                                                            \
    }
// A stored 21000 is shown as 210.0 mm.
#define VLK_DEFINE_LENGTH(handler, value) \
    VLK_DEFINE_PAGE_STYLE_GETTER(handler, value, result.SetDouble(HundredthsToMillimetres(value)))
#define VLK_DEFINE_SWITCH(handler, value) VLK_DEFINE_PAGE_STYLE_GETTER(handler, value, result.SetShort(value))
#define VLK_DEFINE_NUMBER(handler, value) VLK_DEFINE_PAGE_STYLE_GETTER(handler, value, result.SetLong(value))
// The same lists declare these getters in the class, so a new line in a list adds both declaration
// and definition. Of the getters written out below, the counts come from the 64-bit grid and are
// held to the 32-bit range. A block gap of kNoBlocks shows 0.0, as it would otherwise read as
// 21474836.47 mm. A tab width of 850 shows 8.5 when the tab unit is 1, and 850.0 otherwise.
VLK_PAGE_STYLE_LENGTHS(VLK_DEFINE_LENGTH)
VLK_PAGE_STYLE_SWITCHES(VLK_DEFINE_SWITCH)
VLK_PAGE_STYLE_NUMBERS(VLK_DEFINE_NUMBER)
VLK_DEFINE_PAGE_STYLE_GETTER(GetTabWidth, _,
                             result.SetDouble(style.Body.TabUnit == 1 ? HundredthsToMillimetres(style.Body.TabWidth)
                                                                      : static_cast<double>(style.Body.TabWidth)))
VLK_DEFINE_PAGE_STYLE_GETTER(GetCharCount, _, result.SetLong(plat::SaturateInt32(ComputePageGrid(style).charCount)))
VLK_DEFINE_PAGE_STYLE_GETTER(GetLineCount, _, result.SetLong(plat::SaturateInt32(ComputePageGrid(style).lineCount)))
VLK_DEFINE_PAGE_STYLE_GETTER(GetCharPitch, _, result.SetDouble(HundredthsToMillimetres(ComputePageGrid(style).charPitch)))
VLK_DEFINE_PAGE_STYLE_GETTER(GetLinePitch, _, result.SetDouble(HundredthsToMillimetres(ComputePageGrid(style).linePitch)))
VLK_DEFINE_PAGE_STYLE_GETTER(GetBlock2CharGap, _,
                             result.SetDouble(style.Block2CharGap == kNoBlocks ? 0.0 : HundredthsToMillimetres(style.Block2CharGap)))
VLK_DEFINE_PAGE_STYLE_GETTER(GetBlock3CharGap, _,
                             result.SetDouble(style.Block3CharGap == kNoBlocks ? 0.0 : HundredthsToMillimetres(style.Block3CharGap)))
VLK_DEFINE_PAGE_STYLE_GETTER(GetBlock2CharPitch, _,
                             result.SetDouble(HundredthsToMillimetres(ComputePageGrid(style).block2CharPitch)))
VLK_DEFINE_PAGE_STYLE_GETTER(GetBlock3CharPitch, _,
                             result.SetDouble(HundredthsToMillimetres(ComputePageGrid(style).block3CharPitch)))
VLK_DEFINE_PAGE_STYLE_GETTER(GetBlock2CharCount, _,
                             result.SetLong(plat::SaturateInt32(ComputePageGrid(style).block2CharCount)))
VLK_DEFINE_PAGE_STYLE_GETTER(GetBlock3CharCount, _,
                             result.SetLong(plat::SaturateInt32(ComputePageGrid(style).block3CharCount)))
#undef VLK_DEFINE_NUMBER
#undef VLK_DEFINE_SWITCH
#undef VLK_DEFINE_LENGTH
#undef VLK_DEFINE_PAGE_STYLE_GETTER

}  // namespace vlk
