#pragma once
// The formatting states of the RTF reader, holding the values of the RTF words as RTF gives
// them (twips, half-points, table indexes). Each group saves them at "{" and restores them at
// "}"; the builder turns them into native records.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/code_page.h"

namespace vlk {

// A border: kind (the border word's code − 40), width and spacing in twips, colour index.
struct RtfBorderState {
    int32_t kind = 0;
    int32_t width = 0;
    int32_t spacing = 0;
    int32_t colour = 0;
};

struct RtfCharState {
    int32_t size = 24;       // half-points
    int32_t font = 0;        // font number of the font table
    int32_t colour = 0;      // colour index
    int32_t scaleX = 100;    // percent
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t underline = 0;   // kind: 1, 2 hair, 3, 4, 5, 7, 8, 10, 12; 0 none
    bool wordUnderline = false;
    int32_t strike = 0;
    int32_t strikeDouble = 0;  // 7 for "\striked"
    int32_t shadow = 0;
    int32_t outline = 0;
    int32_t expand = 0;         // quarter-points
    int32_t expandTwips = 0;
    bool hasExpandTwips = false;
    int32_t kerning = -1;       // -1 unset, 0 off, above 0 on
    int32_t accent = 0;         // 0 none, 1 dot, 2 comma
    int32_t superSub = 0;       // 0 none, 1 super, 2 sub
    int32_t up = 6;             // half-points
    int32_t down = 6;
    bool upSet = false;
    bool downSet = false;
    int32_t highlight = 0;      // palette index; 0 none
    int32_t shadingColour = 0;  // "\chcfpat"
    int32_t shading = 0;        // "\chshdng", hundredths of a percent
    int32_t hatch = 0;          // 1-7
    bool hidden = false;
    bool caps = false;
    bool border = false;        // "\chbrdr" seen
    RtfBorderState borderRecord;
    int32_t unicodeSkip = 1;    // "\uc"
};

struct RtfTabStop {
    int32_t kind = 0;      // 0 left, 1 right, 2 centre, 3 decimal
    int32_t position = 0;  // twips
};

struct RtfParaState {
    int32_t style = 0;
    int32_t alignment = 0;  // "\ql" 0, "\qc" 1, "\qr" 2, "\qd" 3, "\qj" 4
    int32_t firstIndent = 0;
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    int32_t spaceBefore = 0;
    int32_t spaceAfter = 0;
    int32_t lineSpacing = 0;
    int32_t lineMultiple = 0;
    bool inTable = false;
    int32_t pendingTabKind = 0;
    std::vector<RtfTabStop> tabs;
    RtfBorderState borders[6];  // top, bottom, left, right, between, bar
};

// Page settings shared by the document and the section states.
struct RtfPage {
    int32_t width = 12240;
    int32_t height = 15840;
    int32_t left = 1800;
    int32_t right = 1800;
    int32_t top = 1400;
    int32_t bottom = 1400;

    friend bool operator==(const RtfPage&, const RtfPage&) = default;
};

struct RtfSectionState {
    RtfPage page;
    int32_t breakKind = 0;   // "\sbkpage" 0, "\sbknone" 1, "\sbkcol" 2, "\sbkeven" 3, "\sbkodd" 4
    int32_t columns = 1;
    int32_t direction = -1;  // "\horzsect" 0, "\vertsect" 4; -1 the document's
    int32_t textFlow = 10;   // "\stextflow"; 10 unset
};

struct RtfDocumentState {
    RtfPage page;
    int32_t defaultTab = 720;
    int32_t direction = 0;  // "\horzdoc" 0, "\vertdoc" 4
    bool twoOnOne = false;
    int32_t defaultFont = 0;
};

// The direction a section's text runs in: its text flow, else its own or the document's.
inline int32_t SectionDirection(const RtfSectionState& section, const RtfDocumentState& document) {
    if (section.textFlow != 10) return section.textFlow;
    return section.direction >= 0 ? section.direction : document.direction;
}

// A cell of a table row definition: its right edge in twips, its borders (top, left, bottom,
// right) and whether it starts or continues a vertical merge.
struct RtfCellDef {
    int32_t rightEdge = 0;
    RtfBorderState borders[4];
    bool mergeFirst = false;
    bool mergeContinued = false;
    int32_t shading = 0;        // "\clshdng": hundredths of a percent
    int32_t hatch = 0;          // 1-7 from the hatch words, 0 none
    int32_t patternColour = 0;  // "\clcfpat"
};

inline constexpr size_t kMaxRtfRowCells = 100;

// The row definition from "\trowd" on: left edge and height in twips, the cells defined so far
// (at most kMaxRtfRowCells) and the cell words met before the next "\cellx".
struct RtfRowState {
    int32_t left = 0;
    int32_t height = 0;
    std::vector<RtfCellDef> cells;
    RtfCellDef pending;
};

struct RtfFontEntry {
    int32_t number = 0;
    int32_t family = 0;
    int32_t charset = 0;   // "\fcharset"
    int32_t pitch = 0;
    int32_t codePage = 0;  // "\cpg"; 0 none
    std::u16string name;
    std::u16string alternate;
};

// The code page of a font's text: its "\cpg" when that is known here, else that of its character
// set, else (a set without a code page here) the Japanese code page.
inline uint32_t RtfFontCodePage(const RtfFontEntry& font) {
    if (plat::IsKnownCodePage(static_cast<uint32_t>(font.codePage))) return static_cast<uint32_t>(font.codePage);
    return plat::TextCodePageOfCharSet(font.charset);
}

}  // namespace vlk
