// The system file's page styles (control/styles/system_page_styles.h) as an IPageStyles
// collection: made by ISystemFile.PageStyles, with its page-style file and its default style;
// and AddSys_Doc, the copy of a style between the document's sheet and the system file's.

#include <memory>
#include <new>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "control/automation/document/document_name_resolver.h"
#include "control/automation/document/page_setup_arguments.h"
#include "control/automation/document/page_setup_object.h"
#include "control/automation/document/page_style_object.h"
#include "control/automation/document/page_styles_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fileio/file_results.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_layout_conversion.h"
#include "control/styles/layout_font_translation.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/system_page_styles.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {
namespace {

// The object a property of `object` holds, read by name as a host reads it; null when it has
// none.
plat::ComPtr<kelto::CDispatchPart> ObjectProperty(kelto::CDispatchPart& object, std::u16string_view name) {
    kelto::CMacroValue value;
    CDocumentNameResolver reader;
    if (!reader.ReadProperty(&object, name, value) || value.GetObject() == nullptr) return nullptr;
    kelto::CDispatchPart* part = nullptr;
    if (plat::Failed(value.GetObject()->QueryInterface(kelto::IID_IMacroDispatch, reinterpret_cast<void**>(&part)))) {
        return nullptr;
    }
    return plat::ComPtr<kelto::CDispatchPart>::Attach(part);
}

// The system file's page styles of the control (made when they are not yet): reached as a
// host reaches them, IVLKelto.SystemFile.PageStyles.
CSystemPageStyles* SystemFilePageStyles(const CVireonControl& control) {
    kelto::CDispatchPart* kelto = control.GetKeltoObject();
    const plat::ComPtr<kelto::CDispatchPart> systemFile = kelto != nullptr ? ObjectProperty(*kelto, u"SystemFile") : nullptr;
    const plat::ComPtr<kelto::CDispatchPart> styles =
        systemFile.Get() != nullptr ? ObjectProperty(*systemFile.Get(), u"PageStyles") : nullptr;
    auto* collection = styles.Get() != nullptr ? dynamic_cast<CPageStylesObject*>(styles->GetOuterObject()) : nullptr;
    return collection != nullptr ? collection->SystemStyles() : nullptr;
}

}  // namespace

CPageStylesObject* CPageStylesObject::CreateSystem(CVireonControl& control, kelto::CDispatchPart* parent) {
    std::unique_ptr<CSystemPageStyles> system;
    auto defaultStyle = std::unique_ptr<CPageLayoutStyle>(new (std::nothrow) CPageLayoutStyle());
    try {
        system = std::make_unique<CSystemPageStyles>();
    } catch (...) {
        return nullptr;
    }
    CDocumentModel* model = GetDocumentModel(control);
    // The default style: a new document's page layout as a style, its texts those of the
    // system sheet's own layout and its fonts the document's.
    if (defaultStyle == nullptr || model == nullptr || model->GetFontTable() == nullptr ||
        DocLayoutToPageStyle(system->Sheet().DocPageLayout(), *defaultStyle, system->Stores(), false) == 0) {
        return nullptr;
    }
    TranslateLayoutFonts(*defaultStyle, system->Fonts(), *model->GetFontTable());
    auto* made = new (std::nothrow) CPageStylesObject(control, parent, std::move(system));
    if (made == nullptr) return nullptr;
    made->defaultStyle_ = std::move(defaultStyle);
    made->scratch_->Load(*made->defaultStyle_, 0, u"");
    return made;
}

void CPageStylesObject::AddSysDoc(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = PageSetupTextArgument(*args.GetItem(0));
    CDocumentModel* model = GetDocumentModel(control_);
    CSystemPageStyles* system = system_ != nullptr ? system_.get() : SystemFilePageStyles(control_);
    if (model == nullptr || model->GetStyleSheet() == nullptr || model->GetTextStores() == nullptr ||
        model->GetFontTable() == nullptr || system == nullptr) {
        result.SetLong(kPageSetupStoreFailed);
        return;
    }
    const bool toDocument = system_ != nullptr;
    CLayoutStyleSheet& from = toDocument ? system->Sheet() : *model->GetStyleSheet();
    CLayoutStyleSheet& to = toDocument ? *model->GetStyleSheet() : system->Sheet();
    CFontTable& documentFonts = *model->GetFontTable();
    auto record = std::make_unique<CPageLayoutStyle>();
    if (from.GetPageStyleByName(name, nullptr, record.get()) != 0) {
        if (toDocument) {
            TranslateLayoutFonts(*record, system->Fonts(), documentFonts);
        } else {
            TranslateLayoutFonts(*record, documentFonts, system->Fonts());
        }
    } else if (toDocument) {
        CopyPageLayoutStyle(*record, *defaultStyle_);
    } else {
        // The document's own page layout as a style, its records naming the layout's texts.
        if (DocLayoutToPageStyle(model->GetStyleSheet()->DocPageLayout(), *record, *model->GetTextStores(), false) == 0) {
            result.SetLong(kPageSetupStoreFailed);
            return;
        }
        TranslateLayoutFonts(*record, documentFonts, system->Fonts());
    }
    // The copy takes copies of the decoration texts, in stores of the sheet it goes to.
    CDocTextStores& fromStores = toDocument ? system->Stores() : *model->GetTextStores();
    CDocTextStores& toStores = toDocument ? *model->GetTextStores() : system->Stores();
    if (CopyHeaderFooterStores(record->HeaderFooter, fromStores, toStores) == 0) {
        result.SetLong(-2);
        return;
    }
    uint16_t id = 0;
    result.SetLong(to.AddPageStyle(*record, name, &id, CLayoutStyleSheet::kAnyStyleId));
}

void CPageStylesObject::RemoveAll(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (system_ != nullptr) system_->Sheet().ClearPageStyles();
}

void CPageStylesObject::Load(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (system_ == nullptr) return;
    const std::u16string path = PageSetupTextArgument(*args.GetItem(0));
    const std::u16string password = PageSetupTextArgument(*args.GetItem(1));
    const bool loaded = !path.empty() && system_->Load(path, password) == file_result::kOk;
    result.SetLong(loaded ? 0 : kPageStyleLoadFailed);
}

void CPageStylesObject::Save(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (system_ == nullptr) return;
    const std::u16string path = PageSetupTextArgument(*args.GetItem(0));
    const std::u16string password = PageSetupTextArgument(*args.GetItem(1));
    const uint16_t saved = path.empty() ? file_result::kGeneralFailure : system_->Save(path, password);
    if (saved == file_result::kOk) {
        result.SetLong(0);
    } else if (saved == file_result::kReadOnlyFile || saved == file_result::kInUse) {
        result.SetLong(kPageStyleFileLocked);
    } else {
        result.SetLong(kPageStyleSaveFailed);
    }
}

void CPageStylesObject::GetDocStyleFromFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (system_ == nullptr) return;
    CDocumentModel* model = GetDocumentModel(control_);
    const std::u16string path = PageSetupTextArgument(*args.GetItem(0));
    const std::u16string password = PageSetupTextArgument(*args.GetItem(1));
    auto style = std::make_unique<CPageLayoutStyle>();
    if (model == nullptr || model->GetFontTable() == nullptr || path.empty() ||
        !system_->ReadDocumentStyle(path, password, *style)) {
        result.SetLong(0);
        return;
    }
    TranslateLayoutFonts(*style, system_->Fonts(), *model->GetFontTable());
    // A default style read before owns its texts; the first names the system sheet's own.
    if (defaultStyleOwnsTexts_) static_cast<void>(ReleaseHeaderFooterStores(defaultStyle_->HeaderFooter, system_->Stores()));
    defaultStyle_ = std::move(style);
    defaultStyleOwnsTexts_ = true;
    result.SetLong(1);
}

}  // namespace vlk
