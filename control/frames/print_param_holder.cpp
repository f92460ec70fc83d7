/*
 * Carries page settings from a style record into a page-setup block and back, with one flat
 * parameter record in between. A From... call starts a fresh record and block, fills the record
 * through the shared field lists and ends in WriteBlock, which derives the grid values, stores
 * them and has the block recompute. A To... call first checks the source kind, then ReadBlock
 * refreshes the record from the block, and the same field lists run the other way into the target.
 * Column forms and areas are reached through a selection kept inside the block, so selecting has
 * to come before access. Settings that ReadBlock does not fetch keep the values the source gave
 * them.
 */
#include "control/frames/print_param_holder.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "control/styles/doc_page_layout.h"
#include "control/styles/frame_text_format.h"
#include "control/styles/page_layout_style.h"
#include "platform/print/page_grid.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

using plat::PageSetupPosition;

// Has to equal the size of CPageGridParams::areas, because the block loops index that array up to
// this count.
constexpr int32_t kAreaCount = 9;

// Narrows by limiting instead of wrapping: 70000 into a uint16_t field gives 65535, and -5 into a
// uint8_t field gives 0. The target type's range must itself fit in int64_t.
template <class To, class From>
To ClampToField(From value) {
    const int64_t wide = static_cast<int64_t>(value);
    return static_cast<To>(std::clamp<int64_t>(wide, std::numeric_limits<To>::min(), std::numeric_limits<To>::max()));
}

// The two directions of an exchange between a record field and a parameter field.
struct IntoParams {
    template <class RecordField, class ParamField>
    void operator()(const RecordField& record, ParamField& param) const {
        param = ClampToField<ParamField>(record);
    }
};
struct IntoRecord {
    // The record field comes first here as in IntoParams, so one list of move calls serves both
    // directions and the two cannot drift apart.
    template <class RecordField, class ParamField>
    void operator()(RecordField& record, const ParamField& param) const {
        record = ClampToField<RecordField>(param);
    }
};

// The character and line settings of an area format (body or frame text).
template <class Format, class Params, class Move>
void ExchangeTextFormat(Format& format, Params& params, Move move) {
    // The character width is not part of this exchange; code that fills a record sets it
    // afterwards from charSize.
    move(format.LineSpaceMode, params.lineSpacingAbsolute);
    move(format.LineSpace, params.lineSpacing);
    move(format.ColumnType, params.gridFlag);
    move(format.CharCount, params.charsPerLine);
    move(format.CharSpaceMode, params.charSpacingAbsolute);
    move(format.CharSpace, params.charSpacing);
    move(format.CharSize, params.charSize);
}

// The page fields shared by a page-layout style and the document page layout.
template <class Layout, class Params, class Move>
void ExchangePageLayout(Layout& layout, Params& params, Move move) {
    // A field added here travels both ways at once. The areas, the size ratio and the character
    // width are left out, which is why ParamsFromPageLayout sets them itself and a target keeps
    // its own area records.
    move(layout.PaperWidth, params.paperWidth);
    move(layout.PaperHeight, params.paperHeight);
    move(layout.DoublePrint, params.splitMode);
    move(layout.TopMargin, params.topMargin);
    move(layout.BottomMargin, params.bottomMargin);
    move(layout.LeftMargin, params.leftMargin);
    move(layout.RightMargin, params.rightMargin);
    move(layout.CenterMargin, params.splitGap);
    move(layout.TextFlow, params.vertical);
    move(layout.Block2CharGap, params.twoColumnGap);
    move(layout.Block3CharGap, params.threeColumnGap);
    move(layout.Block2CharPitch, params.twoColumnSpacing);
    move(layout.Block3CharPitch, params.threeColumnSpacing);
    move(layout.LineCount, params.linesPerPage);
    ExchangeTextFormat(layout.Body, params, move);
}

template <class Layout>
void ParamsFromPageLayout(const Layout& layout, CPageGridParams& params) {
    ExchangePageLayout(layout, params, IntoParams{});
    // The records keep no size ratio and no width apart from the size: a full-width cell.
    params.sizeRatio = 100;
    // Must follow the exchange above, which is what fills charSize; earlier it would copy the
    // fresh record's 0.
    params.charWidth = params.charSize;
    for (size_t i = 0; i < params.areas.size(); ++i) {
        const CHeaderFooterRecord& record = layout.HeaderFooter[i];
        // The order is that of CPageGridArea: present, value, positionMode, baseValue. Braces
        // refuse narrowing, so a record field too wide for its place stops the build instead of
        // losing bits.
        params.areas[i] = CPageGridArea{record.Visible, record.Margin, record.Position, record.DecoValue16};
    }
}

// The position code and value of an area entry.
struct AreaSetting {
    int32_t code = 0;
    int32_t value = 0;
};

// Turns an area's placement mode into the block's code, 17 to 20 for modes 0 to 3. An absent area
// gets code 0 but keeps its value.
AreaSetting AreaSettingOf(const CPageGridArea& area, int32_t index, const CPageGridParams& params) {
    if (area.present == 0) return {0, area.value};
    switch (area.positionMode) {
        case 0:
            return {17, area.value};
        case 1:
            // Area 0 passes its own value; the others are placed by what the margin leaves beyond
            // baseValue. With a bottom margin of 2000 and a baseValue of 500, area 3 goes in as
            // code 18 with value 1500. The subtraction is done in 64 bits so that extreme inputs
            // saturate instead of overflowing.
            return {18, index == 0 ? area.value : plat::SaturateInt32(int64_t{params.bottomMargin} - area.baseValue)};
        case 2:
            return {19, index == 0 ? area.value : plat::SaturateInt32(int64_t{params.leftMargin} - area.baseValue)};
        case 3:
            return {20, area.value};
        default:  // no placement is defined for other modes: the entry goes as unplaced
            return {0, area.value};
    }
}

void WriteBlockValue(plat::PageSetupBlock& block, PageSetupPosition position, int32_t value) {
    plat::SetPageSetupValue(plat::PageSetupValueAt(block, position), value);
}

int32_t ReadBlockValue(const plat::PageSetupBlock& block, PageSetupPosition position) {
    return plat::PageSetupValueAt(block, position).Read();
}

plat::PageGridChars GridCharsOf(const CPageGridParams& params) {
    plat::PageGridChars chars;
    // Size and width go in unscaled with the ratio beside them, whereas WriteBlock stores them
    // with the ratio already applied.
    chars.size = params.charSize;
    chars.width = params.charWidth;
    chars.ratio = params.sizeRatio;
    chars.charSpacingAbsolute = params.charSpacingAbsolute != 0;
    chars.charSpacing = params.charSpacing;
    chars.lineSpacingAbsolute = params.lineSpacingAbsolute != 0;
    chars.lineSpacing = params.lineSpacing;
    return chars;
}

void WriteColumnForm(plat::PageSetupBlock& block, int32_t columns, int32_t count, int32_t gap, int32_t unit) {
    // The form written below is whichever one the block has selected, so when the selection fails
    // nothing may be written, or another form would be changed.
    if (!plat::SelectPageSetupColumns(block, columns)) return;
    plat::PageSetupColumnForm& form = plat::SelectedColumnForm(block);
    plat::SetPageSetupValue(form.count, count);
    plat::SetPageSetupValue(form.gap, gap);
    plat::SetPageSetupValue(form.unit, unit);
}

void ReadColumnForm(plat::PageSetupBlock& block, int32_t columns, int32_t& spacing, int32_t& gap) {
    // Spacing is input as well as output: the unset mark coming in leaves both spacing and gap
    // alone, so a form that was not set stays so after reading back. The block is not const
    // because selecting a form changes it.
    if (spacing == plat::kColumnFormUnset || !plat::SelectPageSetupColumns(block, columns)) return;
    const plat::PageSetupColumnForm& form = plat::SelectedColumnForm(block);
    spacing = form.spacing.Read();
    gap = form.gap.Read();
}

plat::PageGridLengths PageGridLengthsOf(const CPageGridParams& params) {
    plat::PageGridGeometry geometry;
    geometry.paperWidth = params.paperWidth;
    geometry.paperHeight = params.paperHeight;
    geometry.splitMode = params.splitMode;
    geometry.top = params.topMargin;
    geometry.bottom = params.bottomMargin;
    geometry.left = params.leftMargin;
    geometry.right = params.rightMargin;
    geometry.gap = params.splitGap;
    geometry.vertical = params.vertical != 0;
    return plat::ComputePageGridLengths(geometry);
}

}  // namespace

CPageGridValues DerivePageGrid(const CPageGridParams& params) {
    const plat::PageGridLengths lengths = PageGridLengthsOf(params);
    const plat::PageGridChars chars = GridCharsOf(params);
    // Any flag other than 1 means that the counts are given and the pitch follows from them.
    const bool grid = params.gridFlag == 1;

    CPageGridValues values;
    // With the grid, a line length of 9000 and a counting pitch of 200 give 45 characters; without
    // it the record's own count is passed on.
    values.charsPerLine = grid ? plat::DivideOrZero(lengths.line, plat::CountingCharPitch(chars)) : params.charsPerLine;
    values.linesPerPage = grid ? plat::DivideOrZero(lengths.cross, plat::GridLinePitch(chars)) : params.linesPerPage;
    // The reverse case: without the grid, a length of 8000 shared by 40 characters gives a pitch
    // of 200. The line pitch below comes from the character settings in both cases.
    values.charPitch = grid ? plat::GridCharPitch(chars) : plat::DivideOrZero(lengths.pitch, params.charsPerLine);
    values.linePitch = plat::GridLinePitch(chars);
    values.twoColumnUnit = plat::ColumnFormUnit(chars, params.twoColumnSpacing);
    values.twoColumnCount = plat::ColumnFormCount(lengths.plain, params.twoColumnGap, 2, values.twoColumnUnit);
    values.threeColumnUnit = plat::ColumnFormUnit(chars, params.threeColumnSpacing);
    values.threeColumnCount = plat::ColumnFormCount(lengths.plain, params.threeColumnGap, 3, values.threeColumnUnit);
    return values;
}

bool PageGridHoldsText(const CPageGridParams& params) {
    const plat::PageGridLengths lengths = PageGridLengthsOf(params);
    // Checked before the counts, so that the comparisons below work with positive lengths.
    if (lengths.width <= 0 || lengths.height <= 0 || lengths.line <= 0 || lengths.cross <= 0) return false;
    const CPageGridValues values = DerivePageGrid(params);
    return values.charsPerLine >= 1 && values.linesPerPage >= 1 && values.charsPerLine <= lengths.line &&
           values.linesPerPage <= lengths.cross;
}

// Can be called repeatedly and on an empty holder. The block's contents are released before the
// object holding them goes. Pointers obtained from Params() or Block() are invalid afterwards, and
// the To... calls return 0.
void CPrintParamHolder::Free() {
    if (block_) plat::ReleasePageSetupBlock(*block_);
    block_.reset();
    params_.reset();
    sourceKind_ = kNoSource;
    recomputeStatus_ = 0;
}

void CPrintParamHolder::Begin(SourceKind kind, const plat::PrintValueBlock* storedSetup) {
    // The old contents go first, so a failure further down leaves the holder without its previous
    // source.
    Free();
    params_ = std::make_unique<CPageGridParams>();
    block_ = std::make_unique<plat::PageSetupBlock>();
    if (!plat::CreatePageSetupBlock(*block_, kAreaCount, plat::kPageSetupGridKind, storedSetup)) {
        Free();
        throw std::bad_alloc();
    }
    // Set last: if an allocation above throws, the kind is still kNoSource and the To... calls
    // refuse.
    sourceKind_ = kind;
}

void CPrintParamHolder::FromPageStyle(const CPageLayoutStyle& style) {
    Begin(kPageStyle, &style.PrintSetup);
    ParamsFromPageLayout(style, *params_);
    WriteBlock();
}

void CPrintParamHolder::FromDocPageLayout(const CDocPageLayout& layout) {
    Begin(kDocPageLayout, &layout.PrintSetup);
    ParamsFromPageLayout(layout, *params_);
    WriteBlock();
}

void CPrintParamHolder::FromFrameStyle(const CFrameTextFormat& format, int32_t width, int32_t height) {
    // The fresh record supplies zero margins, no split and no present areas, so the frame's extent
    // serves as the whole page. There is no stored setup to start from.
    Begin(kFrameStyle, nullptr);
    CPageGridParams& params = *params_;
    params.paperWidth = width;
    params.paperHeight = height;
    params.vertical = format.TextFlow;
    // A line count above 32767 is held as 32767.
    params.linesPerPage = ClampToField<int16_t>(format.LineCount);
    ExchangeTextFormat(format.Format, params, IntoParams{});
    params.sizeRatio = 100;
    params.charWidth = params.charSize;
    // Marks both column forms as not set, which makes ReadColumnForm skip them later.
    params.twoColumnSpacing = plat::kColumnFormUnset;
    params.threeColumnSpacing = plat::kColumnFormUnset;
    WriteBlock();
}

// Needs the record filled and the block created, as the From... calls arrange. All inputs are
// stored before the recomputation at the end.
void CPrintParamHolder::WriteBlock() {
    plat::PageSetupBlock& block = *block_;
    const CPageGridParams& params = *params_;
    const CPageGridValues values = DerivePageGrid(params);

    WriteBlockValue(block, PageSetupPosition::PaperWidth, params.paperWidth);
    WriteBlockValue(block, PageSetupPosition::PaperHeight, params.paperHeight);
    // The product is formed in 64 bits before dividing: size 210 at 90 percent gives 189, and at
    // the 100 percent set by the From... calls the size is unchanged.
    WriteBlockValue(block, PageSetupPosition::CharSizeScaled, plat::SaturateInt32(int64_t{params.charSize} * params.sizeRatio / 100));
    WriteBlockValue(block, PageSetupPosition::CharWidthScaled, plat::SaturateInt32(int64_t{params.charWidth} * params.sizeRatio / 100));
    WriteBlockValue(block, PageSetupPosition::VerticalWriting, params.vertical);
    WriteBlockValue(block, PageSetupPosition::TopMargin, params.topMargin);
    WriteBlockValue(block, PageSetupPosition::BottomMargin, params.bottomMargin);
    WriteBlockValue(block, PageSetupPosition::LeftMargin, params.leftMargin);
    WriteBlockValue(block, PageSetupPosition::RightMargin, params.rightMargin);
    WriteBlockValue(block, PageSetupPosition::SplitGap, params.splitGap);
    WriteBlockValue(block, PageSetupPosition::CharPitch, values.charPitch);
    WriteBlockValue(block, PageSetupPosition::LinePitch, values.linePitch);
    WriteBlockValue(block, PageSetupPosition::CharsPerLine, values.charsPerLine);
    WriteBlockValue(block, PageSetupPosition::LinesPerPage, values.linesPerPage);
    WriteBlockValue(block, PageSetupPosition::SplitMode, params.splitMode);
    WriteColumnForm(block, 2, values.twoColumnCount, params.twoColumnGap, values.twoColumnUnit);
    WriteColumnForm(block, 3, values.threeColumnCount, params.threeColumnGap, values.threeColumnUnit);
    if (params.gridFlag == 1) plat::SetPageSetupGridFlag(block, 1);
    for (int32_t i = 0; i < kAreaCount; ++i) {
        if (!plat::SelectPageSetupArea(block, i)) continue;
        // Absent areas are written too, with code 0, so the block does not keep an earlier
        // placement for them.
        const AreaSetting setting = AreaSettingOf(params.areas[static_cast<size_t>(i)], i, params);
        plat::PageSetupArea& area = plat::SelectedPageSetupArea(block);
        plat::SetPageSetupValue(area.code, setting.code);
        plat::SetPageSetupValue(area.value, setting.value);
    }

    const bool frame = sourceKind_ == kFrameStyle;
    // Frame mode has to be on before the recomputation for it to take effect there. For a frame
    // the status kept is then the one queried from the block, replacing the recomputation's return
    // value.
    if (frame) plat::SetPageSetupFrameMode(block, 1);
    recomputeStatus_ = plat::RecomputePageSetup(block);
    if (frame) recomputeStatus_ = plat::PageSetupStatus(block, plat::kPageSetupGridFits);
}

// Overwrites the record with the block's current values. Character size and width, the grid flag,
// the absolute flags and the areas' modes are not read and stay as the source gave them.
void CPrintParamHolder::ReadBlock() {
    plat::PageSetupBlock& block = *block_;
    CPageGridParams& params = *params_;
    params.paperWidth = ReadBlockValue(block, PageSetupPosition::PaperWidth);
    params.paperHeight = ReadBlockValue(block, PageSetupPosition::PaperHeight);
    params.topMargin = ReadBlockValue(block, PageSetupPosition::TopMargin);
    params.bottomMargin = ReadBlockValue(block, PageSetupPosition::BottomMargin);
    params.leftMargin = ReadBlockValue(block, PageSetupPosition::LeftMargin);
    params.rightMargin = ReadBlockValue(block, PageSetupPosition::RightMargin);
    params.splitGap = ReadBlockValue(block, PageSetupPosition::SplitGap);
    // The flag kept in the record picks the matching position, so the number read is in the unit
    // the flag states. The character spacing below works the same way.
    params.lineSpacing = ReadBlockValue(block, params.lineSpacingAbsolute != 0 ? PageSetupPosition::LineSpacingAbsolute
                                                                       : PageSetupPosition::LineSpacingRelative);
    params.charSpacing = ReadBlockValue(block, params.charSpacingAbsolute != 0 ? PageSetupPosition::CharSpacingAbsolute
                                                                       : PageSetupPosition::CharSpacingRelative);
    // The block holds wider numbers than the record: a count of 40000 is cut to 32767.
    params.charsPerLine = ClampToField<int16_t>(ReadBlockValue(block, PageSetupPosition::CharsPerLine));
    params.linesPerPage = ClampToField<int16_t>(ReadBlockValue(block, PageSetupPosition::LinesPerPage));
    params.vertical = ClampToField<uint8_t>(ReadBlockValue(block, PageSetupPosition::VerticalWriting));
    params.splitMode = ClampToField<uint8_t>(ReadBlockValue(block, PageSetupPosition::SplitMode));
    ReadColumnForm(block, 2, params.twoColumnSpacing, params.twoColumnGap);
    ReadColumnForm(block, 3, params.threeColumnSpacing, params.threeColumnGap);
    for (int32_t i = 0; i < kAreaCount; ++i) {
        if (plat::SelectPageSetupArea(block, i)) {
            // For a present area past the first in mode 1 or 2, WriteBlock stored the distance
            // derived from the margin, so the record's value may differ from the source's
            // afterwards.
            params.areas[static_cast<size_t>(i)].value = plat::SelectedPageSetupArea(block).value.Read();
        }
    }
}

// Reads the block anew on each successful call, so changes made through Block() since the last one
// reach the target. A wrong kind returns before the record is touched.
bool CPrintParamHolder::ReadBackFrom(SourceKind kind) {
    if (sourceKind_ != kind || !params_ || !block_) return false;
    ReadBlock();
    return true;
}

int32_t CPrintParamHolder::ToPageStyle(CPageLayoutStyle& style) {
    if (!ReadBackFrom(kPageStyle)) return 0;
    // The const view keeps the record from being changed while the style is written. The style's
    // PrintSetup is not part of the exchange and stays as it was.
    ExchangePageLayout(style, std::as_const(*params_), IntoRecord{});
    return 1;
}

int32_t CPrintParamHolder::ToDocPageLayout(CDocPageLayout& layout) {
    if (!ReadBackFrom(kDocPageLayout)) return 0;
    ExchangePageLayout(layout, std::as_const(*params_), IntoRecord{});
    return 1;
}

int32_t CPrintParamHolder::ToFrameStyle(CFrameTextFormat& format) {
    if (!ReadBackFrom(kFrameStyle)) return 0;
    const CPageGridParams& params = *params_;
    format.TextFlow = params.vertical;
    // The record's count is signed, so a negative one becomes 0 here. The paper size has no place
    // in the format and remains readable through Params().
    format.LineCount = ClampToField<uint16_t>(params.linesPerPage);
    ExchangeTextFormat(format.Format, params, IntoRecord{});
    return 1;
}

}  // namespace vlk
