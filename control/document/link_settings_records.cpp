// The link settings' records in the edit style stream.
#include "control/document/link_settings_records.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_model.h"
#include "control/document/link_streams.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"

namespace vlk {

namespace {

using settings_getter::kAskOnly;
using settings_getter::kMake;
// The mode in which settings are read with a document.
constexpr int32_t kDocumentMode = CFootnoteManager::kLoadingDocumentMode;

}  // namespace

// Makes this object the one the style streams call for both tags. They get a plain pointer to it,
// so Unregister has to run before this object goes.
void CLinkSettingsRecords::Register() {
    CVireonControl* control = model_.GetControl();
    if (control == nullptr) return;
    control->StyleStreams().SetOwner(CNumberingSettings::kSettingsTag, this);
    control->StyleStreams().SetOwner(CFootnoteManager::kSettingsTag, this);
}

void CLinkSettingsRecords::Unregister() {
    CVireonControl* control = model_.GetControl();
    if (control == nullptr) return;
    // A tag is cleared only while this object still owns it; an owner set later by someone else
    // stays registered.
    for (const uint16_t tag : {CNumberingSettings::kSettingsTag, CFootnoteManager::kSettingsTag}) {
        if (control->StyleStreams().GetOwner(tag) == this) control->StyleStreams().SetOwner(tag, nullptr);
    }
}

// Asks without making: settings that were never made cannot differ from their defaults, so they
// need no record. The two kinds decide differently, the footnotes by comparing with the defaults
// and the numbering by its own MustSaveSettings. A tag that is neither of the two gives false.
bool CLinkSettingsRecords::HasRecordData(uint16_t tag) const {
    if (tag == CFootnoteManager::kSettingsTag) {
        const CFootnoteManager* footnotes = model_.GetFootnoteSettings(kAskOnly);
        return footnotes != nullptr && footnotes->DiffersFromDefaults(false) == 1;
    }
    const CNumberingSettings* numbering = model_.GetNumberingSettings(kAskOnly);
    return tag == CNumberingSettings::kSettingsTag && numbering != nullptr && numbering->MustSaveSettings();
}

// Settings that do not exist add nothing to out and still count as success, so a save never
// creates them. Any tag other than the footnote one is taken as numbering here, as in the reset
// and the read below.
int32_t CLinkSettingsRecords::WriteRecordBody(uint16_t tag, const StyleRecordContext& /*context*/,
                                              std::vector<uint8_t>& out) {
    if (tag == CFootnoteManager::kSettingsTag) {
        CFootnoteManager* footnotes = model_.GetFootnoteSettings(kAskOnly);
        return footnotes != nullptr ? footnotes->SaveSettings(out) : engine_result::kOk;
    }
    CNumberingSettings* numbering = model_.GetNumberingSettings(kAskOnly);
    return numbering != nullptr ? numbering->SaveSettings(out) : engine_result::kOk;
}

void CLinkSettingsRecords::ResetRecord(uint16_t tag, const StyleRecordContext& /*context*/) {
    if (tag == CFootnoteManager::kSettingsTag) {
        // Made when missing, since the defaults need an object to go into; if it cannot be made,
        // the reset is silently skipped because this method has no result to return.
        if (CFootnoteManager* footnotes = model_.GetFootnoteSettings(kMake)) {
            static_cast<void>(footnotes->LoadDefaults(kDocumentMode));  // a missing resource leaves them as they were
        }
    } else if (CNumberingSettings* numbering = model_.GetNumberingSettings(kMake)) {
        static_cast<void>(numbering->LoadDefaults());  // as above
    }
}

// The settings are made here if the reset has not done so already. Unlike on the save side, a null
// pointer is an error, because the record's data would have nowhere to go.
int32_t CLinkSettingsRecords::ReadRecordBody(uint16_t tag, const StyleRecordContext& /*context*/,
                                             std::span<const uint8_t> body) {
    if (tag == CFootnoteManager::kSettingsTag) {
        CFootnoteManager* footnotes = model_.GetFootnoteSettings(kMake);
        return footnotes != nullptr ? footnotes->LoadSettings(body, kDocumentMode) : engine_result::kNoMemory;
    }
    CNumberingSettings* numbering = model_.GetNumberingSettings(kMake);
    return numbering != nullptr ? numbering->LoadSettings(body, kDocumentMode) : engine_result::kNoMemory;
}

}  // namespace vlk
