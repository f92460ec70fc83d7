#pragma once
// The measurement's questions answered over a line table and its area: the text and the
// walker's visible positions from the table, character formats, fonts, the grid spacing and
// tab stops from the area context, font descriptions from the document's font table, and the
// punctuation step from the punctuation squeeze with the area's line-break settings.

#include <array>

#include "control/areas/area_geometry.h"
#include "control/layout/line_break_settings.h"
#include "control/layout/measure_context.h"
#include "control/layout/punctuation_squeeze.h"

namespace vlk {

class CALineTable;
class CFontTable;
class CTextAreaContext;

class CAreaMeasureContext : public IMeasureContext {
public:
    // All three are borrowed and outlive this object. pageSettings gives the page style's
    // spacing values; the base size, width scale, standard height and word-wrap mode come from
    // the area.
    CAreaMeasureContext(CALineTable& table, CTextAreaContext& area, const CFontTable& fonts,
                        const MeasureSettings& pageSettings)
        : table_(table), area_(area), fonts_(fonts), pageSettings_(pageSettings) {}

    char16_t CodeAt(int32_t pos) override;
    int32_t NextVisiblePosition(int32_t pos) override;
    bool IsCellMarker(int32_t pos) override;
    void SaveModeBits() override;
    void RestoreModeBits() override;
    bool LocalFormatAt(int32_t pos, CALineCharFormat& format) override;
    bool HasLocalAttributes(int32_t pos) override;
    int16_t LocalFontAt(int32_t pos) override;
    int32_t FontSlot(char16_t code) override;
    bool DescribeFont(int16_t fontId, plat::FontDescription& description) override;
    bool FontCoversCode(int16_t fontId, char16_t code) override;
    bool IsProportional(char16_t code, int16_t fontId) override;
    plat::TextDirection Direction() override;
    int32_t ExternalCharWidth(int16_t fontId, char16_t code) override;
    int32_t GlyphSpacing(const GlyphSpacingQuery& query) override;
    MeasureSettings Settings() override;
    int32_t TabWidth(int32_t x) override;
    int16_t ParagraphLevelAt(int32_t pos) override;
    InlineExtent ObjectExtent(int32_t pos) override;
    InlineExtent GroupExtent(int32_t pos) override;
    std::optional<int32_t> ObjectOffset(int32_t pos) override;
    int32_t ClassifyPunctuation(CALineItem& item, int32_t where, int32_t& charClass) override;

private:
    // The answers that depend only on the loaded paragraph, its format and the area geometry,
    // read once and kept while the area's paragraph generation and line length stay the same.
    struct ParagraphAnswers {
        uint32_t Generation = 0;
        int32_t LineLength = 0;
        int32_t ColumnGapCount = 0;
        bool Valid = false;
        CharGrid Grid;
        int32_t CharSize = 0;
        int32_t WidthScale = 0;
        int32_t StdHeight = 0;
        int32_t WordWrapMode = 0;
        LineBreakSettings LineBreak;
        std::array<int8_t, CALineCharFormat::kSlotCount> SlotByClass{};  // -1 not read yet
    };
    const ParagraphAnswers& Paragraph();

    CALineTable& table_;
    CTextAreaContext& area_;
    const CFontTable& fonts_;
    MeasureSettings pageSettings_;
    int32_t savedMarkerPos_ = -1;
    PunctuationTracker punctuation_;
    ParagraphAnswers paragraph_;
};

}  // namespace vlk
