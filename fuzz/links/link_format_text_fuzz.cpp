// Reads arbitrary bytes as footnote and numbering format text (UTF-16, little-endian) and as
// the bodies of the settings records 0x2001 and 0x2002. A format that parses whole prints back
// to text that parses to the same format; a record either loads or leaves the defaults.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "control/links/footnote_format.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_format.h"
#include "control/links/numbering_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

    vlk::FootnoteFormat footnote;
    if (vlk::ParseFootnoteFormat(text, footnote) == 1) {
        vlk::FootnoteFormat again;
        if (vlk::ParseFootnoteFormat(vlk::PrintFootnoteFormat(footnote), again) != 1 || !(again == footnote)) std::abort();
    }
    vlk::NumberingLevel level;
    if (vlk::ParseNumberingFormat(text, vlk::kNumberingLevels, level) == 1) {
        std::u16string printed;
        vlk::NumberingLevel again;
        if (vlk::PrintNumberingFormat(level, vlk::kNumberingLevels, printed) != 1 ||
            vlk::ParseNumberingFormat(printed, vlk::kNumberingLevels, again) != 1 || again.characters != level.characters ||
            again.kinds != level.kinds) {
            std::abort();
        }
        static_cast<void>(vlk::DisplayNumberingFormat(level));
    }

    const std::span<const uint8_t> body(data, size);
    vlk::CFootnoteManager footnotes;
    if (footnotes.Init(nullptr) != 1) std::abort();
    if (footnotes.LoadSettings(body, 0) != 1) std::abort();
    if (footnotes.NumberedFormat().Length() > vlk::FootnoteFormat::kUnits) std::abort();
    static_cast<void>(footnotes.GetFormatString());

    vlk::CNumberingSettings numbering;
    if (numbering.Init(nullptr) != 1) std::abort();
    if (numbering.LoadSettings(body, 3) != 1) std::abort();
    if (vlk::HasParentCycle(numbering.CurrentFormat().levels)) std::abort();
    std::u16string printed;
    for (int16_t i = 0; i < vlk::kNumberingLevels; ++i) static_cast<void>(numbering.GetFormatText(i, printed));
    return 0;
}
