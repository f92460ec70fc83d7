/*
 * Connects the view settings to the document's style streams by registering as owner of one record
 * tag. The write and read calls turn the context's format code into a level and pass it to the
 * view-settings stream functions, with the settings member as the state they share.
 */
#include "control/panes/view_state.h"

#include "control/fileio/style_record_streams.h"
#include "control/panes/view_settings_stream.h"
#include "control/shell/core/engine_result_codes.h"

namespace vlk {

CViewState::CViewState(CVireonControl& control) : control_(control) {
    control_.StyleStreams().SetOwner(style_record_tag::kViewSettings, this);
}

CViewState::~CViewState() {
    // The registration is withdrawn only while it still names this object, so an owner set later
    // is not removed.
    if (control_.StyleStreams().GetOwner(style_record_tag::kViewSettings) == this) {
        control_.StyleStreams().SetOwner(style_record_tag::kViewSettings, nullptr);
    }
}

int32_t CViewState::FormatLevelOf(int32_t formatCode) {
    switch (formatCode) {
        case 3:
        case 4:
        case 8:
        case 9:
            return 0;
        case 5:
        case 10:
            return 1;
        default:
            return kSettingsExtendedVersion;
    }
}

bool CViewState::HasRecordData(uint16_t tag) const {
    return tag == style_record_tag::kViewSettings && !settings_.IsEqual(CViewSettings{});
}

int32_t CViewState::WriteRecordBody(uint16_t /*tag*/, const StyleRecordContext& context, std::vector<uint8_t>& out) {
    WriteViewSettingsRecords(settings_, FormatLevelOf(context.formatCode), out);
    return engine_result::kOk;
}

void CViewState::ResetRecord(uint16_t /*tag*/, const StyleRecordContext& /*context*/) { settings_ = CViewSettings{}; }

int32_t CViewState::ReadRecordBody(uint16_t /*tag*/, const StyleRecordContext& context, std::span<const uint8_t> body) {
    // Both kinds of stream error become one result. A failed read leaves the settings as they were
    // before the call, so they hold defaults only if ResetRecord ran first.
    return ReadViewSettingsRecords(body, FormatLevelOf(context.formatCode), settings_) == kViewStreamOk
               ? engine_result::kOk
               : engine_result::kBadData;
}

}  // namespace vlk
