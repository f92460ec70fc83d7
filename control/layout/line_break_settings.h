#pragma once
// The area-context settings that line breaking, punctuation squeeze and segment alignment
// read, gathered once per segment so that the rules themselves never ask the context.

#include <cstdint>

namespace vlk {

class CTextAreaContext;

struct LineBreakSettings {
    int32_t ForbiddenMode = 0;      // 0 off: head and tail lists are not applied
    int32_t WordWrapMode = 0;       // 0 off, 1 every Latin-run item a letter, 2 numbers kept whole
    int32_t HangingMode = 0;        // 0 off: no punctuation hangs past an open segment end
    int32_t PackingMode = 0;        // 0-9: classes that push-in and squeezing may use
    int32_t HyphenationMode = 0;    // 0 off
    int32_t HyphenationZone = 0;    // a word must start at least this far before the limit
    int32_t WordBreakMinimum = 0;   // items that stay on each side of a hyphenation point
    int32_t LineStartTreatment = 0;  // punctuation treatment at line start, in the middle and
    int32_t MiddleTreatment = 0;     // at line end: 0 squeeze as needed, 1 squeeze to half,
    int32_t LineEndTreatment = 0;    // 2 keep full width, 3 squeeze first
    int32_t AdjacencyMode = 0;      // 0-3: which neighbouring punctuation is squeezed at once
    int32_t MiddleDotSwitch = 0;    // not 0: U+30FB, U+FF1A, U+FF1B squeezable on both sides
    int32_t StyleKind = 0;          // page-style kind; 11-16 select the wide hanging list
    int32_t CharSize = 0;           // character size in layout units
    int32_t WordSpaceNormal = 0;    // per mille of the character size
    int32_t WordSpaceMaximum = 0;   // per mille of the character size
    int32_t MaxCharGapStretch = 0;  // per mille of the character size
    int32_t MaxLetterGapStretch = 0;  // per mille of the character size
    int32_t HyphenAdvance = 0;      // width of a hyphen in the paragraph's format (HyphenWidth);
                                    // 0: half the character size
};

// The settings the context answers today: forbidden, word-wrap, hanging, packing and
// hyphenation modes and the hyphenation zone, and the character size. The others stay 0 until
// the context offers them.
LineBreakSettings ReadLineBreakSettings(const CTextAreaContext& context);

}  // namespace vlk
