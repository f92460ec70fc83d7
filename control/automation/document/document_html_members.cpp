// The document's HTML members: the export settings, which live with the document model, and
// the hold data of the last HTML read (see vireon_document.h).

#include <new>
#include <utility>
#include <vector>

#include "common/macro_string.h"
#include "control/automation/document/html_hold_data.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/automation_helpers.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/automation/document/tile_view_link.h"
#include "control/fileio/doc_converter.h"
#include "control/fileio/save_items.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"

namespace vlk {

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// The answer is a copy of its own, because the view reads from the local holder, which is gone
// after the return.
std::u16string PutText(const CMacroArgs& args) {
    kelto::CMacroString text;
    args.GetPutValue()->ToString(text);
    return std::u16string(text.View());
}

}  // namespace

// The pointer leads into the document model, so fetch it anew for each use and don't keep it. It
// is null while there is no model, which the callers check for.
CHtmlSettings* CVireonDocument::HtmlSettings() const {
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? &model->GetFurtherParts().html : nullptr;
}

void CVireonDocument::SetHtmlBackImageFileName(std::u16string name) {
    CHtmlSettings* settings = HtmlSettings();
    if (settings == nullptr) return;
    // Only a name with text marks the document as modified; an empty name is still stored,
    // clearing the old one. Nothing is compared, so putting the same name again marks the document
    // too.
    if (!name.empty()) control_.SetModified();
    settings->backImageFileName = std::move(name);
}

void CVireonDocument::SetHtmlBackImageUrl(std::u16string url) {
    CHtmlSettings* settings = HtmlSettings();
    if (settings == nullptr) return;
    if (!url.empty()) control_.SetModified();
    settings->backImageFileURL = std::move(url);
}

// Replaces the hold data with a fresh, empty object. The old one is let go first, so when the
// allocation fails the document holds none and HtmlHoldDataBlocks answers false.
CHtmlHoldData* CVireonDocument::RenewHtmlHoldData() {
    // The plain pointer is cleared before the reference that keeps its object alive, so it never
    // points at a released object.
    htmlHoldData_ = nullptr;
    htmlHoldDataRef_.Reset();
    auto* made = new (std::nothrow) CHtmlHoldData;
    if (made == nullptr) return nullptr;
    htmlHoldData_ = made;
    htmlHoldDataRef_ = kelto::AdoptDispatch(made);
    return made;
}

// Moves the three blocks of an HTML read into new hold data. On false the caller's blocks are
// unchanged and still the caller's to deal with; the earlier hold data is gone either way.
bool CVireonDocument::KeepHtmlHoldData(plat::html::HtmlDataBlock (&blocks)[3]) {
    CHtmlHoldData* held = RenewHtmlHoldData();
    if (held == nullptr) return false;
    held->SetBlocks({blocks[0], blocks[1], blocks[2]});
    // The caller's blocks are emptied only after SetBlocks has received them, which leaves the
    // hold data as the one place to find them.
    for (plat::html::HtmlDataBlock& block : blocks) block = {};
    return true;
}

// Either colour may be kNoColour, which leaves that part of the view settings as it is. Without a
// pane manager the call does nothing.
void CVireonDocument::SetPageColours(int32_t background, int32_t text) {
    CPaneManager* panes = GetPaneManager(&control_);
    if (panes == nullptr) return;
    // The colours replace the system colours on every screen type.
    CTileViewLink(panes->GetActiveTile()).Change([&](CViewSettings& settings) {
        if (background != kNoColour) {
            // ReadPageColours takes a type of 1 as the system colour, so the types are set to 0
            // along with the colour; a colour left under type 1 would be passed over when read.
            settings.SetBackColorType(0, kTargetAll);
            settings.SetImageBackColorType(0, kTargetAll);
            settings.SetDraftBackColor(background, kTargetAll);
        }
        if (text != kNoColour) {
            settings.SetCharColorType(0, kTargetAll);
            settings.SetCharColor(text, kTargetAll);
        }
    });
}

// Both answers start as kNoColour, so a caller gets defined values even when there is no pane
// manager or no settings.
void CVireonDocument::ReadPageColours(int32_t& background, int32_t& text) const {
    background = kNoColour;
    text = kNoColour;
    CPaneManager* panes = GetPaneManager(&control_);
    const CViewSettings* settings = panes != nullptr ? CTileViewLink(panes->GetActiveTile()).Settings() : nullptr;
    if (settings == nullptr) return;
    constexpr int32_t kSystemColour = 1;
    // The image target goes first and the draft target counts only when the image one shows the
    // system colour. With image type 1 and draft type 0 the draft colour is answered; with both at
    // 1 the background stays kNoColour.
    if (settings->GetImageBackColorType(kTargetImage) != kSystemColour) {
        background = static_cast<int32_t>(settings->GetImageBackColor(kTargetImage));
    } else if (settings->GetTargetBlock(kTargetDraft).backColorType != kSystemColour) {
        background = static_cast<int32_t>(settings->GetDraftBackColor(kTargetDraft));
    }
    // The text colour is judged by the current target, independently of which target gave the
    // background.
    if (settings->Current().charColorType != kSystemColour) {
        text = static_cast<int32_t>(settings->GetCharColor(kTargetCurrent));
    }
}

bool CVireonDocument::SetInformationText(uint32_t item, std::u16string_view text) {
    CDocConverterBase* converter = file_.Converter();
    // With no converter or no kept storage there is nowhere to write, and that counts as success:
    // true does not prove that the text was stored. False means that SetItem failed.
    if (converter == nullptr || converter->KeptStorage() == plat::kNoHandle) return true;
    return plat::Succeeded(converter->Library().SetItem(converter->KeptStorage(), item, TextBlock(text)));
}

bool CVireonDocument::HtmlHoldDataBlocks(plat::html::HtmlDataBlock (&blocks)[3]) const {
    if (htmlHoldData_ == nullptr) return false;
    const auto& held = htmlHoldData_->GetBlocks();
    // Nothing here checks the size of held against the array, so the hold data must not have more
    // than the three blocks KeepHtmlHoldData gives it.
    for (size_t i = 0; i < held.size(); ++i) blocks[i] = held[i];
    return true;
}

std::u16string CVireonDocument::InformationText(uint32_t item) {
    CDocConverterBase* converter = file_.Converter();
    std::vector<uint8_t> block;
    // The order of the tests matters: the converter is used only once it is known to exist, and
    // GetItem runs only on a real storage. All three failures give an empty text, which a caller
    // can't tell from an item stored empty.
    if (converter == nullptr || converter->KeptStorage() == plat::kNoHandle ||
        plat::Failed(converter->Library().GetItem(converter->KeptStorage(), item, block))) {
        return {};
    }
    return TextOfBlock(block);
}

// Asks for the path of the converter's current storage, whereas the information texts go through
// its kept storage. Without a converter, a storage or a path the answer is empty.
std::u16string CVireonDocument::DocumentLocation() {
    std::u16string path;
    CDocConverterBase* converter = file_.Converter();
    if (converter == nullptr || converter->CurrentStorage() == plat::kNoHandle ||
        plat::Failed(converter->Library().GetFullPath(converter->CurrentStorage(), path))) {
        return {};
    }
    return path;
}

namespace {

using TextSetting = std::u16string CHtmlSettings::*;
using NumberSetting = int32_t CHtmlSettings::*;

// The pointer to member picks the field, so one function serves the four text properties and gives
// them the same empty answer when there is no model.
void SetTextSettingResult(const CHtmlSettings* settings, TextSetting field, CMacroValue& result) {
    SetStringResult(result, settings != nullptr ? settings->*field : std::u16string());
}

void SetNumberSettingResult(const CHtmlSettings* settings, NumberSetting field, CMacroValue& result) {
    // Without a model the kinds read as 1, not 0.
    result.SetLong(settings != nullptr ? settings->*field : 1);
}

}  // namespace

void CVireonDocument::GetHtmlBackImageFileName(CMacroArgs&, CMacroValue& result) {
    SetTextSettingResult(HtmlSettings(), &CHtmlSettings::backImageFileName, result);
}
// Goes through the setter so that the document is marked as modified; the upload address and save
// path below are stored directly and do not mark it.
void CVireonDocument::PutHtmlBackImageFileName(CMacroArgs& args, CMacroValue&) {
    SetHtmlBackImageFileName(PutText(args));
}
void CVireonDocument::GetHtmlBackImageFileUrl(CMacroArgs&, CMacroValue& result) {
    SetTextSettingResult(HtmlSettings(), &CHtmlSettings::backImageFileURL, result);
}
void CVireonDocument::PutHtmlBackImageFileUrl(CMacroArgs& args, CMacroValue&) { SetHtmlBackImageUrl(PutText(args)); }
void CVireonDocument::GetHtmlSavePath(CMacroArgs&, CMacroValue& result) {
    SetTextSettingResult(HtmlSettings(), &CHtmlSettings::savePath, result);
}
void CVireonDocument::PutHtmlSavePath(CMacroArgs& args, CMacroValue&) {
    // Without a model the put is dropped silently, and the value is not even converted to text.
    if (CHtmlSettings* settings = HtmlSettings()) settings->savePath = PutText(args);
}
void CVireonDocument::GetHtmlUploadUrl(CMacroArgs&, CMacroValue& result) {
    SetTextSettingResult(HtmlSettings(), &CHtmlSettings::uploadURL, result);
}
void CVireonDocument::PutHtmlUploadUrl(CMacroArgs& args, CMacroValue&) {
    if (CHtmlSettings* settings = HtmlSettings()) settings->uploadURL = PutText(args);
}
void CVireonDocument::GetHtmlSaveKind(CMacroArgs&, CMacroValue& result) {
    SetNumberSettingResult(HtmlSettings(), &CHtmlSettings::saveKind, result);
}
void CVireonDocument::PutHtmlSaveKind(CMacroArgs& args, CMacroValue&) {
    // The number is stored as converted, with no range check and no modified mark. The other two
    // kinds are put the same way.
    if (CHtmlSettings* settings = HtmlSettings()) settings->saveKind = args.GetPutValue()->ToLong();
}
void CVireonDocument::GetHtmlUploadKind(CMacroArgs&, CMacroValue& result) {
    SetNumberSettingResult(HtmlSettings(), &CHtmlSettings::uploadKind, result);
}
void CVireonDocument::PutHtmlUploadKind(CMacroArgs& args, CMacroValue&) {
    if (CHtmlSettings* settings = HtmlSettings()) settings->uploadKind = args.GetPutValue()->ToLong();
}
void CVireonDocument::GetHtmlExpressKind(CMacroArgs&, CMacroValue& result) {
    SetNumberSettingResult(HtmlSettings(), &CHtmlSettings::expressKind, result);
}
void CVireonDocument::PutHtmlExpressKind(CMacroArgs& args, CMacroValue&) {
    if (CHtmlSettings* settings = HtmlSettings()) settings->expressKind = args.GetPutValue()->ToLong();
}

}  // namespace vlk
