#pragma once
// What measuring the items of a line asks of the area: the text and its visible positions,
// the character formats and fonts, the grid spacing, the page style's spacing values, and the
// objects, groups and punctuation that other parts of the layout measure. The line table
// answers it over its area context and text walker; tests answer it with fixed values.

#include <cstdint>
#include <optional>

#include "control/layout/line_records.h"
#include "platform/text/face_metrics.h"
#include "platform/text/font_description.h"

namespace vlk {

// The glyph that the grid spacing is asked for.
struct GlyphSpacingQuery {
    bool Proportional = false;
    bool HalfWidth = false;     // the glyph takes half a cell
    int32_t WidthScale = 1000;  // per mille
    int32_t Size = 0;           // the character size S
    uint8_t SpacingByte1 = 0;   // the format's two spacing bytes
    uint8_t SpacingByte2 = 0;
    int32_t FormatSize = 0;     // the format's own character size
};

// Values of the page style and the area in force for a line.
struct MeasureSettings {
    int32_t BaseCharSize = 0;         // the area's base character size
    int32_t BaseWidthScale = 1000;    // the base format's per-mille width
    int32_t StdHeight = 0;            // the standard character height
    int32_t WordSpaceWidth = 500;     // per mille of S
    int32_t MinWordSpace = 250;       // per mille of S
    int32_t LatinSpacing = 0;         // Japanese-Latin spacing, per mille of the Latin size
    int32_t DigitSpacing = 0;         // Japanese-digit spacing, per mille of the digit size
    int32_t ProportionalFactor = 1000;  // per mille: scales proportional glyphs
    bool DefersLatinSpacing = false;  // a proportional glyph's spacing goes to the next item
    int32_t WordWrapMode = 0;         // modes 0, 5, 7 and 9 count no word spaces
};

// An inline object's or group's extent, and an object's alignment in the frame table (0 keeps
// the item's, 2 centre, 3 base line, others top).
struct InlineExtent {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t FrameAlign = 0;
};

class IMeasureContext {
public:
    virtual ~IMeasureContext() = default;

    // The code unit at a position (0xFFFF at and beyond the end of the text).
    virtual char16_t CodeAt(int32_t pos) = 0;
    // The walker's next visible position after pos.
    virtual int32_t NextVisiblePosition(int32_t pos) = 0;
    // Whether a ruled-table cell marker stands at pos.
    virtual bool IsCellMarker(int32_t pos) = 0;
    // Around a scan of the text that fills the run cache: the context keeps its mode bits.
    virtual void SaveModeBits() = 0;
    virtual void RestoreModeBits() = 0;

    // Fills the local format of the character at pos; false when the character's format
    // cannot be given as the paragraph's base format.
    virtual bool LocalFormatAt(int32_t pos, CALineCharFormat& format) = 0;
    // Whether the character at pos has local character attributes, and their font.
    virtual bool HasLocalAttributes(int32_t pos) = 0;
    virtual int16_t LocalFontAt(int32_t pos) = 0;
    // The font slot (0-3) that draws the code.
    virtual int32_t FontSlot(char16_t code) = 0;
    // The description of a font id; false when it names nothing (the reference font measures).
    virtual bool DescribeFont(int16_t fontId, plat::FontDescription& description) = 0;
    // Whether the font's record covers the script of the code (a Roman font has no Japanese).
    virtual bool FontCoversCode(int16_t fontId, char16_t code) = 0;
    // Whether the code is a proportional glyph of the font.
    virtual bool IsProportional(char16_t code, int16_t fontId) = 0;
    // The direction of the box the line stands in.
    virtual plat::TextDirection Direction() = 0;
    // The width of an external character in 1024ths, -1 when the font is not the external-
    // character font or the table does not hold the code.
    virtual int32_t ExternalCharWidth(int16_t fontId, char16_t code) = 0;

    // The space after a glyph that brings it to the character grid.
    virtual int32_t GlyphSpacing(const GlyphSpacingQuery& query) = 0;
    virtual MeasureSettings Settings() = 0;
    // The width of a tab at pen position x: the next tab stop, widened by the pitch spread, less x.
    virtual int32_t TabWidth(int32_t x) = 0;
    // The paragraph level of the paragraph enclosing pos.
    virtual int16_t ParagraphLevelAt(int32_t pos) = 0;

    // The extent of the inline object anchored at pos, and of the inline group at pos.
    virtual InlineExtent ObjectExtent(int32_t pos) = 0;
    virtual InlineExtent GroupExtent(int32_t pos) = 0;
    // The offset that the frame of the object at pos reports for the line's metrics; none
    // when the frame reports none.
    virtual std::optional<int32_t> ObjectOffset(int32_t pos) = 0;
    // The punctuation step for a full-width punctuation candidate (where: 1 first item of the
    // line, 2 last before the line end, 0 otherwise); may change the class; its result goes to
    // the pen of the caller.
    virtual int32_t ClassifyPunctuation(CALineItem& item, int32_t where, int32_t& charClass) = 0;
};

}  // namespace vlk
