/*
 * Keeps the page-setup values of a block and derives the dependent ones from them. A caller
 * creates the block, writes paper, margins, pitches and modes through the value accessors, then
 * calls RecomputePageSetup, which gets the text lengths from page_grid and stores spacings,
 * counts, column forms and the status. Setters do not recompute, so derived values and status stay
 * as they were until the next call. The selected area and column count only choose which entry the
 * Selected accessors return.
 */
#include "platform/print/page_setup_block.h"

#include <algorithm>

#include "platform/print/page_grid.h"
#include "platform/print/printer_info.h"

namespace plat {
namespace {

// The order here is the storage order: a position's index in this table is its index in the
// block's values.
constexpr std::array<PageSetupPosition, kPageSetupPositionCount> kPositions = {
    PageSetupPosition::PaperHeight,         PageSetupPosition::PaperWidth,
    PageSetupPosition::TopMargin,           PageSetupPosition::BottomMargin,
    PageSetupPosition::LeftMargin,          PageSetupPosition::RightMargin,
    PageSetupPosition::LinesPerPage,        PageSetupPosition::CharsPerLine,
    PageSetupPosition::LinePitch,           PageSetupPosition::CharPitch,
    PageSetupPosition::CharSizeScaled,      PageSetupPosition::CharWidthScaled,
    PageSetupPosition::SplitGap,            PageSetupPosition::SplitMode,
    PageSetupPosition::VerticalWriting,     PageSetupPosition::CharSpacingRelative,
    PageSetupPosition::LineSpacingRelative, PageSetupPosition::CharSpacingAbsolute,
    PageSetupPosition::LineSpacingAbsolute,
};

size_t IndexOfPosition(PageSetupPosition position) {
    // A position missing from the table yields the table's size, which the accessors use
    // unchecked, so each position in use must be listed.
    return static_cast<size_t>(std::find(kPositions.begin(), kPositions.end(), position) - kPositions.begin());
}

int32_t ReadSetupValue(const PageSetupBlock& block, PageSetupPosition position) {
    return PageSetupValueAt(block, position).Read();
}

void WriteSetupValue(PageSetupBlock& block, PageSetupPosition position, int32_t value) {
    SetPageSetupValue(PageSetupValueAt(block, position), value);
}

// The spacing, in 1/`scale` of `base`, that widens `base` to `pitch`: pitch·scale/base −
// offset; 0 without a base.
int32_t RelativeSpacing(int32_t pitch, int32_t base, int32_t scale, int32_t offset) {
    // Without this a zero base would end up as minus the offset. Otherwise a line pitch of 1800
    // over a size of 1000, with scale and offset 1000, gives 800 per mille.
    if (base == 0) return 0;
    return SaturateInt32(int64_t{DivideOrZero(int64_t{pitch} * scale, base)} - offset);
}

// A character spacing in 1/1024 of the width, as a pitch or a column unit stands for it.
int32_t CharSpacingOfPitch(int32_t pitch, int32_t widthScaled) { return RelativeSpacing(pitch, widthScaled, 2048, 1024); }

void RecomputeColumnForm(PageSetupColumnForm& form, int32_t columns, int32_t plainLength, int32_t widthScaled) {
    // The unit and gap are inputs; spacing and count follow from them. A zero unit gets spacing 0,
    // not the -1024 that the formula would give.
    const int32_t unit = form.unit.Read();
    SetPageSetupValue(form.spacing, unit == 0 ? 0 : CharSpacingOfPitch(unit, widthScaled));
    SetPageSetupValue(form.count, ColumnFormCount(plainLength, form.gap.Read(), columns, unit));
}

}  // namespace

void SetPageSetupValue(PageSetupValue& target, int32_t value) { target.value_ = value; }

bool CreatePageSetupBlock(PageSetupBlock& block, int32_t areaCount, int32_t kind, const PrintValueBlock* storedSetup) {
    // A refused call leaves the block untouched. An accepted one resets it before copying the
    // stored setup, so storedSetup must not point into this same block.
    if (areaCount < 1 || areaCount > kPageSetupMaxAreas || kind != kPageSetupGridKind) return false;
    block = PageSetupBlock{};
    block.areaCount = areaCount;
    if (storedSetup != nullptr) block.storedSetup = *storedSetup;
    return true;
}

void ReleasePageSetupBlock(PageSetupBlock& block) { block = PageSetupBlock{}; }

int32_t CurrentPageSetupArea(const PageSetupBlock& block) { return block.selectedArea; }

uint32_t RecomputePageSetup(PageSetupBlock& block) {
    const bool frame = block.frameMode == 1;
    PageGridGeometry geometry;
    geometry.paperWidth = ReadSetupValue(block, PageSetupPosition::PaperWidth);
    geometry.paperHeight = ReadSetupValue(block, PageSetupPosition::PaperHeight);
    // Frame mode measures the whole page, but leaves the stored split mode as it is, so the split
    // returns once frame mode is off.
    geometry.splitMode = frame ? 0 : static_cast<uint8_t>(ReadSetupValue(block, PageSetupPosition::SplitMode));
    geometry.top = ReadSetupValue(block, PageSetupPosition::TopMargin);
    geometry.bottom = ReadSetupValue(block, PageSetupPosition::BottomMargin);
    geometry.left = ReadSetupValue(block, PageSetupPosition::LeftMargin);
    geometry.right = ReadSetupValue(block, PageSetupPosition::RightMargin);
    geometry.gap = ReadSetupValue(block, PageSetupPosition::SplitGap);
    geometry.vertical = ReadSetupValue(block, PageSetupPosition::VerticalWriting) != 0;
    const PageGridLengths lengths = ComputePageGridLengths(geometry);

    const int32_t sizeScaled = ReadSetupValue(block, PageSetupPosition::CharSizeScaled);
    const int32_t widthScaled = ReadSetupValue(block, PageSetupPosition::CharWidthScaled);
    const int32_t charPitch = ReadSetupValue(block, PageSetupPosition::CharPitch);
    const int32_t linePitch = ReadSetupValue(block, PageSetupPosition::LinePitch);

    // The pitches as absolute spacings over the scaled character, and as relative ones.
    PageGridChars chars;
    chars.size = sizeScaled;
    chars.width = widthScaled;
    // Size and width are already scaled, so 100 percent keeps the grid formulas from scaling them
    // again.
    chars.ratio = 100;
    chars.charSpacingAbsolute = true;
    // Spacing is what the pitch adds to half a character width: pitch 600 and width 1000 give 100.
    // The counting pitch below adds it to half the size, so it equals the pitch again when size
    // and width match.
    chars.charSpacing = SaturateInt32(int64_t{charPitch} - widthScaled / 2);
    chars.lineSpacingAbsolute = true;
    chars.lineSpacing = SaturateInt32(int64_t{linePitch} - sizeScaled);
    WriteSetupValue(block, PageSetupPosition::CharSpacingAbsolute, chars.charSpacing);
    // Pitch 600 over width 1000 gives 600 * 2048 / 1000 = 1228, less 1024, so 204; a pitch of half
    // the width gives 0.
    WriteSetupValue(block, PageSetupPosition::CharSpacingRelative, CharSpacingOfPitch(charPitch, widthScaled));
    WriteSetupValue(block, PageSetupPosition::LineSpacingAbsolute, chars.lineSpacing);
    WriteSetupValue(block, PageSetupPosition::LineSpacingRelative, RelativeSpacing(linePitch, sizeScaled, 1000, 1000));

    // With any other flag the two counts keep the values they hold, and the fit test below judges
    // those.
    if (block.gridFlag == 1) {
        WriteSetupValue(block, PageSetupPosition::CharsPerLine, DivideOrZero(lengths.line, CountingCharPitch(chars)));
        WriteSetupValue(block, PageSetupPosition::LinesPerPage, DivideOrZero(lengths.cross, GridLinePitch(chars)));
    }
    for (int32_t columns = 2; columns <= 3; ++columns) {
        PageSetupColumnForm& form = block.columnForms[static_cast<size_t>(columns - 2)];
        // Frame mode drops the form's unit and gap before they are read, so values set earlier are
        // lost, not just ignored.
        if (frame) form = PageSetupColumnForm{};
        RecomputeColumnForm(form, columns, lengths.plain, widthScaled);
    }

    // Has to follow the count writes above. The result replaces the whole status, and
    // PageSetupStatus reports it until the next recompute.
    const bool fits = ReadSetupValue(block, PageSetupPosition::CharsPerLine) > 0 && ReadSetupValue(block, PageSetupPosition::LinesPerPage) > 0;
    block.status = fits ? kPageSetupGridFits : 0;
    return block.status;
}

bool SelectPageSetupColumns(PageSetupBlock& block, int32_t columns) {
    // SelectedColumnForm subtracts 2 to index the forms, so no other count may be stored; a
    // refusal keeps the earlier selection.
    if (columns != 2 && columns != 3) return false;
    block.selectedColumns = columns;
    return true;
}

bool SelectPageSetupArea(PageSetupBlock& block, int32_t area) {
    // Areas count from zero. SelectedPageSetupArea indexes without a check and relies on this one.
    if (area < 0 || area >= block.areaCount) return false;
    block.selectedArea = area;
    return true;
}

void SetPageSetupFrameMode(PageSetupBlock& block, int32_t mode) { block.frameMode = mode; }

void SetPageSetupGridFlag(PageSetupBlock& block, uint16_t flag) { block.gridFlag = flag; }

uint32_t PageSetupStatus(const PageSetupBlock& block, uint32_t mask) { return block.status & mask; }

PageSetupValue& PageSetupValueAt(PageSetupBlock& block, PageSetupPosition position) {
    return block.values[IndexOfPosition(position)];
}

const PageSetupValue& PageSetupValueAt(const PageSetupBlock& block, PageSetupPosition position) {
    return block.values[IndexOfPosition(position)];
}

PageSetupColumnForm& SelectedColumnForm(PageSetupBlock& block) {
    return block.columnForms[static_cast<size_t>(block.selectedColumns - 2)];
}

PageSetupArea& SelectedPageSetupArea(PageSetupBlock& block) { return block.areas[static_cast<size_t>(block.selectedArea)]; }

PageSetupBounds PageSetupAreaBounds(const PageSetupBlock& block, int32_t area, int32_t mode) {
    if (area < 0 || area >= block.areaCount) return {};
    // Without a stored setup the edges are those of a default PrintableArea.
    const PrintableArea printable = block.storedSetup ? PaperPrintableArea(*block.storedSetup) : PrintableArea{};
    struct Side {
        PageSetupPosition margin;
        int32_t edge;
        PageSetupPosition character;
    };
    Side side{};
    // The area's code picks the page side, and with it the margin, the printable edge and the
    // character measure: size for top and bottom, width for left and right. Other codes give empty
    // bounds.
    switch (block.areas[static_cast<size_t>(area)].code.Read()) {
        case 17: side = {PageSetupPosition::TopMargin, printable.top, PageSetupPosition::CharSizeScaled}; break;
        case 18: side = {PageSetupPosition::BottomMargin, printable.bottom, PageSetupPosition::CharSizeScaled}; break;
        case 19: side = {PageSetupPosition::LeftMargin, printable.left, PageSetupPosition::CharWidthScaled}; break;
        case 20: side = {PageSetupPosition::RightMargin, printable.right, PageSetupPosition::CharWidthScaled}; break;
        default: return {};
    }
    // A negative character measure counts as 0, so it cannot shift the bounds outward.
    const int64_t extent = std::max(ReadSetupValue(block, side.character), 0);
    const int64_t inward = mode != 0 ? extent : 0;
    // With edge 500, margin 3000 and character 1000, mode 0 gives 500 and 2000, and any other mode
    // moves both inward by one character, to 1500 and 3000. A margin narrower than edge plus
    // character makes the second value smaller than the first.
    return {SaturateInt32(int64_t{side.edge} + inward),
            SaturateInt32(int64_t{ReadSetupValue(block, side.margin)} - extent + inward)};
}

}  // namespace plat
