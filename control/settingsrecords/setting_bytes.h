#pragma once
// The four line-breaking setting bytes of the line record: JESpace, Vellification (the body's
// line justification), Wordwrap and Hyphenation.

#include <cstdint>
#include <span>

#include "control/styles/doc_page_layout.h"

namespace vlk::settings_records {

inline constexpr size_t kSettingBytesSize = 4;

void WriteSettingBytes(std::span<uint8_t, kSettingBytesSize> bytes, const CDocPageLayout& layout);
// Also copies the Wordwrap byte into the line-break flag kept beside Abhesion.
void ReadSettingBytes(std::span<const uint8_t, kSettingBytesSize> bytes, CDocPageLayout& layout);

}  // namespace vlk::settings_records
