/*
 * Serves the page-setup properties and sub-objects to macros, and renames or removes a list entry.
 * A layout getter asks WorkingCopy, which returns the held record_ or reloads it through
 * LoadFreshCopy, from the style sheet or, for a list entry, from the list under name_. Initialize
 * takes the hold and fills the font and decoration objects from that same copy; End drops the
 * hold, so later reads follow the stored layout again. When no layout can be loaded, a layout
 * getter leaves its result untouched instead of raising an error.
 */
#include "control/automation/document/page_setup_object.h"

#include <new>
#include <string_view>

#include "common/runtime/macro_error.h"
#include "control/automation/document/font_setup.h"
#include "control/automation/document/page_setup_arguments.h"
#include "control/automation/document/page_setups_object.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_setup_list.h"
#include "platform/util/saturate.h"

namespace vlk {

CPageSetupObject::CPageSetupObject(CVireonControl& control)
    : control_(control), live_(control), record_(std::make_unique<CDocPageLayout>()) {}

// named_ is kept apart from list_: once Orphan(true) clears the list, the object still counts as a
// list entry, so its loads fail instead of falling back to the document's own layout.
CPageSetupObject::CPageSetupObject(CVireonControl& control, CPageSetupList& list, std::u16string_view name,
                                   CPageSetupsObject& collection)
    : control_(control),
      live_(control),
      named_(true),
      list_(&list),
      name_(name),
      collection_(&collection),
      record_(std::make_unique<CDocPageLayout>()) {}

// With listGone false the list pointer stays, and later loads still ask the list for name_; only
// the way back to the collection is cut.
void CPageSetupObject::Orphan(bool listGone) {
    collection_ = nullptr;
    if (listGone) list_ = nullptr;
}

// Macros may still hold the font and decoration objects, so each one made is told that its parent
// is going. The raw pointers are valid here because fontRefs_ and decosRef_ are released only
// after this body has run.
CPageSetupObject::~CPageSetupObject() {
    for (CFontSetup* font : fonts_) {
        if (font != nullptr) font->DetachParent();
    }
    if (decos_ != nullptr) decos_->DetachParent();
}

CPageDecosObject& CPageSetupObject::DecosObject() {
    if (decos_ == nullptr) {
        // The nothrow form gives null on failure, and the lines below rely on the error call not
        // returning. decos_ is the typed pointer to the object that decosRef_ holds, so the two
        // are set together.
        auto* made = new (std::nothrow) CPageDecosObject(&DispatchPart());
        if (made == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
        decosRef_ = kelto::AdoptDispatch(made);
        decos_ = made;
    }
    return *decos_;
}

CFontSetup& CPageSetupObject::FontObject(FontPart part) {
    // The enum value is the slot in both arrays, so a new FontPart needs the size of fonts_ and
    // fontRefs_ raised with it.
    const auto index = static_cast<size_t>(part);
    if (fonts_[index] == nullptr) {
        auto* made = new (std::nothrow) CFontSetup(control_, &DispatchPart());
        if (made == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
        fontRefs_[index] = kelto::AdoptDispatch(made);
        fonts_[index] = made;
    }
    return *fonts_[index];
}

// Writes into the objects already made instead of replacing them, so a font object fetched earlier
// by a macro is the one that receives the new values.
void CPageSetupObject::FillFontObjects(const CDocPageLayout& layout) {
    FontObject(FontPart::kBody).SetValues(FontValuesOf(layout.Body));
    FontObject(FontPart::kFootnote).SetValues(FontValuesOf(layout.FootnoteArea));
    FontObject(FontPart::kPageNumber).SetValues(FontValuesOf(layout.HeaderFooter[CHeaderFooterRecord::kPageNumberArea].Format));
    fontsFilled_ = true;
}

// Hands out the object as it stands: unlike the decorations, the fonts are not refreshed from the
// layout on an unheld read.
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
    // A list entry also needs the document model, because the list reads the entry with the
    // model's font table. The null tests must stay ahead of the calls they guard.
    if (IsListEntry()) {
        return list_ != nullptr && model != nullptr && model->GetFontTable() != nullptr &&
               list_->Get(name_, out, *model->GetFontTable());
    }
    return model != nullptr && model->GetStyleSheet() != nullptr && model->GetStyleSheet()->GetDocPageLayout(out) != 0;
}

const CDocPageLayout* CPageSetupObject::WorkingCopy() {
    if (held_) return record_.get();
    // The load below overwrites record_, so a rebuilt copy still waiting to be stored is given up
    // here together with its page-number text; the flag must not outlive the record it describes.
    ForgetRebuiltCopy();
    return LoadFreshCopy(*record_) ? record_.get() : nullptr;
}

void CPageSetupObject::Initialize(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // Clearing the hold first forces a reload; otherwise a second call would get the copy already
    // held.
    held_ = false;
    const CDocPageLayout* layout = WorkingCopy();
    if (layout == nullptr) return;
    // The hold is taken only after a successful load. A failed one leaves the object unheld and
    // the fonts and decorations as they were.
    held_ = true;
    FillFontObjects(*layout);
    DecosObject().SetValues(PageDecorationsOf(*layout));
}

void CPageSetupObject::End(kelto::CMacroArgs&, kelto::CMacroValue&) { held_ = false; }

void CPageSetupObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (kelto::CDispatchPart* document = control_.GetDocumentObject()) document->MakeSelfValue(result);
}

void CPageSetupObject::GetStartPageNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CDocPageLayout* layout = WorkingCopy()) result.SetLong(layout->StartPageNumber);
}

void CPageSetupObject::GetPageDecos(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // While the copy is held the decorations keep what the host set on them.
    if (!held_) {
        // The one decorations object is refilled on each unheld read, which replaces values set on
        // it since the last one. A failed load returns no object rather than one with old values.
        const CDocPageLayout* layout = WorkingCopy();
        if (layout == nullptr) return;
        DecosObject().SetValues(PageDecorationsOf(*layout));
    }
    result.SetObject(&DecosObject().DispatchPart(), kelto::macro_ref::kAddRef);
}

// The set expression is expanded where layout is in scope, so the value expressions can name its
// fields. Handlers that spell out their own set pass _ as an unused value.
#define VLK_DEFINE_PAGE_SETUP_GETTER(handler, value, set)                                   \
    void CPageSetupObject::handler(kelto::CMacroArgs&, kelto::CMacroValue& result) {        \
        if (const CDocPageLayout* found = WorkingCopy()) {                                  \
            const CDocPageLayout& layout = *found;                                          \
            set;                                                                            \
        }                                                                                   \
    }
// Lengths are stored in hundredths of a millimetre: 21000 is answered as 210.0.
#define VLK_DEFINE_LENGTH(handler, value) \
    VLK_DEFINE_PAGE_SETUP_GETTER(handler, value, result.SetDouble(HundredthsToMillimetres(value)))
#define VLK_DEFINE_SWITCH(handler, value) VLK_DEFINE_PAGE_SETUP_GETTER(handler, value, result.SetShort(value))
#define VLK_DEFINE_NUMBER(handler, value) VLK_DEFINE_PAGE_SETUP_GETTER(handler, value, result.SetLong(value))
// After the three lists come the getters that need more than a plain conversion. Footnote position
// and number are stored from 0 and answered from 1; a gap of kNoBlocks reads as 0.0. Each grid
// getter computes the whole grid anew and limits its 64-bit count to the 32-bit result.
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

void CPageSetupObject::GetStyleName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (IsListEntry()) SetStringResult(result, name_);
}

void CPageSetupObject::PutStyleName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The document's own object returns before the argument is even looked at, so a bad name
    // raises no error there.
    if (!IsListEntry()) return;
    const std::u16string name = PageSetupTextArgument(*args.GetItem(0));
    if (name.empty() || name.size() > CPageSetupList::kMaxNameLength) control_.ThrowIllegalCall(kPageSetupNameLength);
    // A list that is gone counts as a missing entry. Zero is the only success, and the taken name
    // is tested first to give it its own error.
    const int32_t renamed = list_ != nullptr ? list_->Rename(name_, name) : CPageSetupList::kNoEntry;
    if (renamed == CPageSetupList::kNameTaken) control_.ThrowIllegalCall(kPageSetupRenameTaken);
    if (renamed != 0) control_.ThrowIllegalCall(kPageSetupListFailed);
    // name_ is the key for every later load, so it changes only once the list has accepted the new
    // name.
    name_ = name;
}

void CPageSetupObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const bool removed = IsListEntry() && list_ != nullptr && list_->Remove(name_);
    // The collection's reference may be the last: the object is let go only after its answer.
    const plat::ComPtr<kelto::CDispatchPart> self(&DispatchPart());
    if (collection_ != nullptr) {
        // The member drops its pointer before the call, so it no longer refers to the collection
        // while being let go, and a second Delete does not report to it again.
        CPageSetupsObject* collection = collection_;
        collection_ = nullptr;
        collection->ForgetMember(*this);
    }
    result.SetBool(removed ? 1 : 0);
}

void CPageSetupObject::MakeFontInformation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (!IsListEntry()) return;
    // A separate copy keeps record_, its hold and any rebuilt layout undisturbed. The shared font
    // and decoration objects are still overwritten, and 0 is answered only when the load
    // succeeded.
    auto fresh = std::make_unique<CDocPageLayout>();
    if (!LoadFreshCopy(*fresh)) return;
    FillFontObjects(*fresh);
    DecosObject().SetValues(PageDecorationsOf(*fresh));
    result.SetLong(0);
}

}  // namespace vlk
