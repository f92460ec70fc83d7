/*
 * Copies four line-breaking settings between a page layout and fixed bytes, in the same order both
 * ways.
 */
#include "control/settingsrecords/setting_bytes.h"

namespace vlk::settings_records {

void WriteSettingBytes(std::span<uint8_t, kSettingBytesSize> bytes, const CDocPageLayout& layout) {
    bytes[0] = layout.JESpace;
    bytes[1] = layout.Body.LineJustify;
    bytes[2] = layout.Body.Wordwrap;
    bytes[3] = layout.Body.Hyphenation;
}

void ReadSettingBytes(std::span<const uint8_t, kSettingBytesSize> bytes, CDocPageLayout& layout) {
    layout.JESpace = bytes[0];
    layout.Body.LineJustify = bytes[1];
    layout.Body.Wordwrap = bytes[2];
    layout.Body.Hyphenation = bytes[3];
    // The flag has no byte of its own, so reading replaces it with Wordwrap's value.
    layout.Body.LineBreakFlag = bytes[2];
}

}  // namespace vlk::settings_records
