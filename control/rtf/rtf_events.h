#pragma once
// What the RTF parser hands to the builder of the native document: text in the states it was
// read in, special characters, section starts, the font and colour tables and the ruby and
// evenly spaced fields of EQ instructions.

#include <cstdint>
#include <string_view>
#include <vector>

#include "control/rtf/rtf_states.h"

namespace vlk {

struct RtfStates {
    const RtfCharState& character;
    const RtfParaState& paragraph;
    const RtfSectionState& section;
    const RtfDocumentState& document;
};

class IRtfEvents {
public:
    virtual ~IRtfEvents() = default;
    virtual void OnFontTable(const std::vector<RtfFontEntry>& fonts) = 0;
    // Colours 0x00BBGGRR, entry 0 first.
    virtual void OnColourTable(const std::vector<uint32_t>& colours) = 0;
    virtual void OnText(std::u16string_view text, const RtfStates& states) = 0;
    // Paragraph end 10, column break 11, page break 12, line break 16.
    virtual void OnSpecial(char16_t unit, const RtfStates& states) = 0;
    // "\sect": the next text starts a section.
    virtual void OnSection() = 0;
    // alignment: "\ac" 0, "\al" 1, "\ar" 2, "\ad" 3.
    virtual void OnRuby(std::u16string_view base, std::u16string_view ruby, int32_t alignment,
                        const RtfStates& states) = 0;
    // "\cell": the text since the row's start or the last cell end is the next cell's.
    virtual void OnCell(const RtfStates& states) = 0;
    // "\row": the cells end a table row of that definition.
    virtual void OnRow(const RtfRowState& row, const RtfStates& states) = 0;
    virtual void OnEvenSpacing(std::u16string_view base, int32_t widthPoints, const RtfStates& states) = 0;
};

}  // namespace vlk
