/*
 * Serves a host's collection of page styles, either the document's or the system file's, told
 * apart by whether system_ is set. Lookups go through FindStyle and Sheet, and the style found is
 * copied into one shared scratch object, which is what the host receives. A later Change works
 * from that scratch and its id, so the order of the host's calls decides which style is stored.
 * Font numbers are translated on the way from the system file's sheet to the scratch and back.
 * Lookups that fail leave the result empty and the scratch as it was.
 */
#include "control/automation/document/page_styles_object.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/collection_index.h"
#include "control/automation/document/page_layout_refresh.h"
#include "control/automation/document/page_setup_arguments.h"
#include "control/automation/document/page_setup_object.h"
#include "control/automation/document/page_style_object.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/layout_font_translation.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/system_page_styles.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

// The delegated constructor has made the scratch by the time this body runs, which
// LoadDocumentLayout needs. If the layout cannot be read, the scratch stays as it was made.
CPageStylesObject::CPageStylesObject(CVireonControl& control) : CPageStylesObject(control, nullptr, nullptr) {
    // A Change before any Item rebuilds the document's layout from what the scratch shows: it
    // starts as that layout, so that its decorations and fonts are not lost to the defaults.
    static_cast<void>(LoadDocumentLayout(false));
}

CPageStylesObject::CPageStylesObject(CVireonControl& control, kelto::CDispatchPart* parent,
                                     std::unique_ptr<CSystemPageStyles> system)
    : control_(control), live_(control), parent_(parent), system_(std::move(system)) {
    auto* made = new (std::nothrow) CPageStyleObject(control);
    if (made == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    // scratchRef_ owns the object; scratch_ is the same object under its own type and holds no
    // reference, so it is valid as long as scratchRef_ is.
    scratchRef_ = kelto::AdoptDispatch(made);
    scratch_ = made;
}

// Defined here because the header only declares CSystemPageStyles and CPageLayoutStyle, and the
// unique_ptr members need the full types to delete them.
CPageStylesObject::~CPageStylesObject() = default;

// Looked up on each call and not kept. In the system file's collection it is not null; in the
// document's it is null while there is no model, so callers test it.
CLayoutStyleSheet* CPageStylesObject::Sheet() const {
    if (system_ != nullptr) return &system_->Sheet();
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? model->GetStyleSheet() : nullptr;
}

CFontTable* CPageStylesObject::DocumentFonts() const {
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? model->GetFontTable() : nullptr;
}

// Does nothing in the document's collection, whose styles already use the document's fonts, or
// when the document has no font table. ToSheetFonts is the same step in the other direction.
void CPageStylesObject::ToShownFonts(CPageLayoutStyle& style) const {
    CFontTable* shown = DocumentFonts();
    if (system_ != nullptr && shown != nullptr) TranslateLayoutFonts(style, system_->Fonts(), *shown);
}

void CPageStylesObject::ToSheetFonts(CPageLayoutStyle& style) const {
    const CFontTable* shown = DocumentFonts();
    if (system_ != nullptr && shown != nullptr) TranslateLayoutFonts(style, *shown, system_->Fonts());
}

// Asks the document's model for the sheet instead of calling Sheet(), which in the system file's
// collection would give the wrong one. On false the scratch is untouched.
bool CPageStylesObject::LoadDocumentLayout(bool keepNameAndId) {
    CDocumentModel* model = GetDocumentModel(control_);
    CLayoutStyleSheet* sheet = model != nullptr ? model->GetStyleSheet() : nullptr;
    auto style = std::make_unique<CPageLayoutStyle>();
    // Without copies of the texts the record names the layout's own decoration stores, which
    // the scratch only reads.
    if (sheet == nullptr || sheet->DocLayoutToPageStyle(*style, false) == 0) return false;
    if (keepNameAndId) {
        scratch_->LoadRecord(*style);
    } else {
        scratch_->Load(*style, 0, u"");
    }
    return true;
}

std::optional<uint16_t> CPageStylesObject::FindStyle(const kelto::CMacroValue& indexOrName) const {
    CLayoutStyleSheet* sheet = Sheet();
    if (sheet == nullptr) return std::nullopt;
    uint16_t id = 0;
    // A text is looked up as a name even when it looks like a number: "2" finds the style named 2,
    // not the second one.
    if (IsNameValue(indexOrName)) {
        kelto::CMacroString name;
        indexOrName.ToString(name);
        if (sheet->GetPageStyleByName(name.View(), &id, nullptr) == 0) return std::nullopt;
        return id;
    }
    if (!IsPositionValue(indexOrName)) return std::nullopt;
    const int32_t position = indexOrName.ToLong();
    // Positions start at 1 and the sheet's indexes at 0, so 3 reads index 2. The test for less
    // than 1 must come first, since 0 less 1 would wrap to a huge size_t.
    if (position < 1 || sheet->GetPageStyleAt(static_cast<size_t>(position) - 1, &id, nullptr, nullptr) == 0) {
        return std::nullopt;
    }
    return id;
}

void CPageStylesObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (system_ != nullptr) {
        // After DetachParent the pointer is null and the result stays empty.
        if (parent_ != nullptr) result.SetObject(parent_, kelto::macro_ref::kAddRef);
        return;
    }
    if (kelto::CDispatchPart* document = control_.GetDocumentObject()) document->MakeSelfValue(result);
}

void CPageStylesObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CLayoutStyleSheet* sheet = Sheet();
    // The count is held to 32767 before it is narrowed; 40000 would otherwise reach the host as
    // -25536.
    result.SetShort(static_cast<int16_t>(sheet != nullptr ? std::min<size_t>(sheet->GetPageStyleCount(), INT16_MAX) : 0));
}

void CPageStylesObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& index = *args.GetItem(0);
    const bool isText = IsNameValue(index);
    kelto::CMacroString name;
    if (isText) index.ToString(name);
    // The number is read once IsPositionValue has accepted the argument, so another type is not
    // taken for 0; it goes to FindStyle, which finds nothing for it.
    const bool documentLayout = isText ? name.View().empty() : IsPositionValue(index) && index.ToLong() == 0;
    if (documentLayout && system_ != nullptr) {
        // defaultStyle_ must be set before a host can reach this. Its fonts are already the
        // document's, so no translation follows.
        scratch_->Load(*defaultStyle_, 0, u"");
    } else if (documentLayout) {
        if (!LoadDocumentLayout(false)) return;
    } else {
        const std::optional<uint16_t> id = FindStyle(index);
        auto record = std::make_unique<CPageLayoutStyle>();
        std::u16string styleName;
        // An id from FindStyle means that Sheet() is not null, and the test of id comes first, so
        // the sheet needs no test of its own.
        if (!id || Sheet()->GetPageStyleById(*id, record.get(), &styleName) == 0) return;
        ToShownFonts(*record);
        scratch_->Load(*record, *id, styleName);
    }
    // The host gets the same object each time, so a reference kept from an earlier Item shows the
    // newly loaded style too.
    result.SetObject(&scratch_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPageStylesObject::GetPageStyleNamebyID(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (system_ != nullptr) return;
    const CLayoutStyleSheet* sheet = Sheet();
    std::u16string name;
    // The id travels as a signed short: a host's -1 becomes 65535, and an id above 32767 that
    // GetCaretPageStyleID gave out as negative turns back into itself.
    const auto id = static_cast<uint16_t>(args.GetItem(0)->ToShort());
    if (sheet != nullptr && sheet->GetPageStyleById(id, nullptr, &name) != 0) SetStringResult(result, name);
}

void CPageStylesObject::GetCaretPageStyleID(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CALayoutManager* manager = GetLayoutManager(control_);
    if (system_ != nullptr || manager == nullptr || GetEditRoot(control_) == nullptr) return;
    result.SetShort(static_cast<int16_t>(manager->GetPageStyleNumber(CaretPage(control_))));
}

// Replaces the scratch's settings but not its target. After Item gives style 2, a call with 5
// followed by Change stores the settings of style 5 under style 2.
void CPageStylesObject::SetPageStylebyID(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto id = static_cast<uint16_t>(args.GetItem(0)->ToShort());
    if (id == 0) {
        if (!LoadDocumentLayout(true)) return;
    } else {
        CLayoutStyleSheet* sheet = Sheet();
        auto record = std::make_unique<CPageLayoutStyle>();
        if (sheet == nullptr || sheet->GetPageStyleById(id, record.get(), nullptr) == 0) return;
        ToShownFonts(*record);
        scratch_->LoadRecord(*record);
    }
    result.SetObject(&scratch_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPageStylesObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CDocumentModel* model = GetDocumentModel(control_);
    CLayoutStyleSheet* sheet = Sheet();
    // The decoration stores must come from the same owner as the sheet that will hold the style:
    // the system file's with its sheet, the document's with the model's.
    CDocTextStores* stores = system_ != nullptr ? &system_->Stores() : model != nullptr ? model->GetTextStores() : nullptr;
    if (sheet == nullptr || stores == nullptr) {
        result.SetLong(kPageSetupStoreFailed);
        return;
    }
    auto record = std::make_unique<CPageLayoutStyle>();
    ResetPageLayoutStyle(*record, 1, 1, 1);
    // The new style owns nine decoration stores of its own; the sheet releases them when it
    // refuses the style.
    if (CreateHeaderFooterStores(record->HeaderFooter, *stores) == 0) {
        static_cast<void>(ReleaseHeaderFooterStores(record->HeaderFooter, *stores));
        result.SetLong(-2);
        return;
    }
    uint16_t id = 0;
    const int32_t added =
        sheet->AddPageStyle(*record, PageSetupTextArgument(*args.GetItem(0)), &id, CLayoutStyleSheet::kAnyStyleId);
    // The scratch is loaded when the sheet took the style; otherwise it keeps what it showed
    // before. Change reads the empty name given here as a sign to skip the layout check.
    if (added == 0) {
        ToShownFonts(*record);
        scratch_->Load(*record, id, u"");
    }
    result.SetLong(added);
}

void CPageStylesObject::Remove(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::optional<uint16_t> id = FindStyle(*args.GetItem(0));
    if (!id) {
        result.SetLong(kPageStyleNotFound);
        return;
    }
    // The system file's styles are on no page.
    if (const CALayoutManager* manager = system_ == nullptr ? GetLayoutManager(control_) : nullptr) {
        // Pages 0 to the page count are those the pagination reached.
        for (int32_t page = 0; page <= manager->GetPageCount(); ++page) {
            const CALayoutPage* record = manager->GetPage(page);
            // Pages not set up are passed over, so their Style value does not block the removal.
            // One page in use is enough to refuse it.
            if (record != nullptr && record->IsSetUp() && record->Style == *id) {
                result.SetLong(kPageStyleInUse);
                return;
            }
        }
    }
    result.SetLong(Sheet()->RemovePageStyle(*id) != 0 ? 0 : kPageSetupStoreFailed);
}

void CPageStylesObject::GetNameList(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CLayoutStyleSheet* sheet = Sheet();
    // The array is made before the sheet is tested, so that a host gets an empty array, not an
    // empty value, when there is no sheet.
    result.MakeArray();
    if (sheet == nullptr) return;
    kelto::MacroArray& names = *result.GetArray();
    for (size_t index = 0; index < sheet->GetPageStyleCount(); ++index) {
        std::u16string name;
        // Each name goes to the slot of its sheet index, so slot 0 holds the name of the style
        // that Item(1) finds. A style that cannot be read leaves its slot unset and does not shift
        // the later ones.
        if (sheet->GetPageStyleAt(index, nullptr, nullptr, &name) != 0) {
            SetStringResult(names.Slot(static_cast<int32_t>(index)), name);
        }
    }
}

}  // namespace vlk
