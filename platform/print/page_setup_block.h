#pragma once
// The page-setup value block: the maker library's object through which a page grid is edited.
// Each setting is a value object at a fixed position; two column sub-blocks (the two- and
// three-column forms) and up to nine area entries are reached by selecting them first. The
// ordinal of each entry in the maker's library is named beside it.
//
// Recomputing takes paper, margins, split, writing direction, the scaled character size and
// width and the two pitches as written, and derives the spacings the pitches stand for and,
// with the grid flag set, the counts; each column form derives its spacing and count from its
// unit and gap.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/print/print_value_block.h"

namespace plat {

// A setting of the block; written with SetPageSetupValue, read with Read.
class PageSetupValue {
public:
    int32_t Read() const { return value_; }

private:
    friend void SetPageSetupValue(PageSetupValue& target, int32_t value);
    int32_t value_ = 0;
};

// Positions of the value objects inside the block.
enum class PageSetupPosition : uint16_t {
    PaperHeight = 0,
    PaperWidth = 48,
    TopMargin = 96,
    BottomMargin = 144,
    LeftMargin = 192,
    RightMargin = 240,
    LinesPerPage = 336,
    CharsPerLine = 384,
    LinePitch = 480,
    CharPitch = 528,
    CharSizeScaled = 576,
    CharWidthScaled = 624,
    SplitGap = 672,
    SplitMode = 720,
    VerticalWriting = 840,
    CharSpacingRelative = 848,
    LineSpacingRelative = 896,
    CharSpacingAbsolute = 944,
    LineSpacingAbsolute = 996,
};
inline constexpr size_t kPageSetupPositionCount = 19;

// One column form: characters per column, the gap between the columns, the character unit
// and the relative spacing (1/1024 of the character width) it stands for.
struct PageSetupColumnForm {
    PageSetupValue count;
    PageSetupValue gap;
    PageSetupValue unit;
    PageSetupValue spacing;
};

// One area entry: its position code (0 unplaced, 17-20 by the side it is measured from) and
// its distance.
struct PageSetupArea {
    PageSetupValue code;
    PageSetupValue value;
};

inline constexpr int32_t kPageSetupMaxAreas = 9;
inline constexpr int32_t kPageSetupGridKind = 2;
// Status bit of a recomputation: the grid holds at least one character and one line.
inline constexpr uint32_t kPageSetupGridFits = 16;

struct PageSetupBlock {
    std::array<PageSetupValue, kPageSetupPositionCount> values;
    std::array<PageSetupColumnForm, 2> columnForms;  // two and three columns
    std::array<PageSetupArea, kPageSetupMaxAreas> areas;
    int32_t areaCount = 0;
    int32_t selectedColumns = 2;
    int32_t selectedArea = 0;
    uint16_t gridFlag = 0;
    int32_t frameMode = 0;
    uint32_t status = 0;
    std::optional<PrintValueBlock> storedSetup;  // the page's print settings, when it has them
};

// Ordinal 12: a fresh block of `areaCount` (1-9) area entries, for the grid kind (2), with
// the page's stored print settings or none; false for another count or kind.
[[nodiscard]] bool CreatePageSetupBlock(PageSetupBlock& block, int32_t areaCount, int32_t kind,
                                        const PrintValueBlock* storedSetup);
// Ordinal 15: releases what the block holds; it is blank afterwards.
void ReleasePageSetupBlock(PageSetupBlock& block);
// Ordinal 65: the selected area entry.
int32_t CurrentPageSetupArea(const PageSetupBlock& block);
// Ordinal 95.
void SetPageSetupValue(PageSetupValue& target, int32_t value);
// Ordinal 96: recomputes the derived values; answers the status (kPageSetupGridFits).
uint32_t RecomputePageSetup(PageSetupBlock& block);
// Ordinal 102: selects the column form of 2 or 3 columns; false (and no change) otherwise.
[[nodiscard]] bool SelectPageSetupColumns(PageSetupBlock& block, int32_t columns);
// Ordinal 103: selects an area entry; false (and no change) for one the block lacks.
[[nodiscard]] bool SelectPageSetupArea(PageSetupBlock& block, int32_t area);
// Ordinal 116: 1 makes the block a frame's (no split, no column forms), 0 a page's.
void SetPageSetupFrameMode(PageSetupBlock& block, int32_t mode);
// Ordinal 117: 1 derives the counts from the character settings.
void SetPageSetupGridFlag(PageSetupBlock& block, uint16_t flag);
// Ordinal 118: the status bits of the last recomputation within `mask`.
uint32_t PageSetupStatus(const PageSetupBlock& block, uint32_t mask);

// The range that the distance of a placed area entry from its paper edge may take: mode 0 the
// distance to the area's outer edge, from the printer's unprintable border (the stored print
// settings' printer) to the page's margin on that side less one character; mode 1 the distance
// to its inner edge, one character further in at both ends. The character is the scaled size
// for the top and bottom areas and the scaled width for the side ones. {0, 0} for an entry
// that is not placed or that the block lacks.
struct PageSetupBounds {
    int32_t lower = 0;
    int32_t upper = 0;
};
PageSetupBounds PageSetupAreaBounds(const PageSetupBlock& block, int32_t area, int32_t mode);

// The value objects, the selected column form and the selected area entry.
PageSetupValue& PageSetupValueAt(PageSetupBlock& block, PageSetupPosition position);
const PageSetupValue& PageSetupValueAt(const PageSetupBlock& block, PageSetupPosition position);
PageSetupColumnForm& SelectedColumnForm(PageSetupBlock& block);
PageSetupArea& SelectedPageSetupArea(PageSetupBlock& block);

}  // namespace plat
