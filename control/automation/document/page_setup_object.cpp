#include "control/automation/document/page_setup_object.h"

#include <memory>
#include <new>

#include "common/runtime/macro_error.h"
#include "control/document/document_model.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"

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

CPageSetupObject::CPageSetupObject(const CDocPageLayout& layout)
    : startPageNumber_(layout.StartPageNumber), positions_(PageDecorationPositions(layout)) {}

// The stored layout was copied when the object was made and stays held.
void CPageSetupObject::Initialize(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CPageSetupObject::GetStartPageNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(startPageNumber_);
}

void CPageSetupObject::GetPageDecos(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    auto* made = new (std::nothrow) CPageDecosObject(positions_);
    if (made == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    const auto decos = kelto::AdoptDispatch(made);
    result.SetObject(decos.Get(), kelto::macro_ref::kAddRef);
}

CPageSetupObject* MakePageSetupObject(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    if (model == nullptr || model->GetStyleSheet() == nullptr) return nullptr;
    auto layout = std::make_unique<CDocPageLayout>();
    if (model->GetStyleSheet()->GetDocPageLayout(*layout) == 0) return nullptr;
    return new (std::nothrow) CPageSetupObject(*layout);
}

}  // namespace vlk
