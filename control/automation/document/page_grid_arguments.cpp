/*
 * Carries the arguments of a page-setup macro call into plain values and into the page
 * calculator's block. An argument that was left out changes nothing, so whatever its target held
 * before stands. Lengths arrive in millimetres and are converted to hundredths on the way.
 * WriteCalculatorSettings fills the block and ends with the two- and three-column forms, while
 * MarkBlockForms notes in the caller's layout values only whether such forms are wanted.
 */
#include "control/automation/document/page_grid_arguments.h"

#include "control/automation/document/page_setup_arguments.h"
#include "control/automation/document/page_setup_values.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

using plat::PageSetupPosition;

// The ratio is in per cent and the fraction is dropped: 1050 at 95 gives 997. The 64-bit product
// keeps a large size from overflowing before the division.
int32_t ScaledByRatio(int32_t size, int32_t ratio) { return plat::SaturateInt32(int64_t{size} * ratio / 100); }

void MarkBlockForm(const CPageSettingArguments& arguments, uint32_t pitchArg, int32_t& layoutGap, int32_t& layoutPitch) {
    if (!arguments.Given(pitchArg)) return;
    // The converted length is tested, so what counts is whether it comes to zero hundredths. The
    // pitch itself is not stored here: the layout's pitch becomes 0, and a gap already set is
    // kept.
    if (MillimetresToHundredths(arguments.Value(pitchArg).ToDouble()) != 0) {
        layoutPitch = 0;
        if (layoutGap == kNoBlocks) layoutGap = 0;
        return;
    }
    // A pitch given as zero turns the form off, unlike one left out, which returned above with
    // both values unchanged.
    layoutGap = kNoBlocks;
    layoutPitch = kNoBlocks;
}

// The calculator's block form takes the pitch, count and gap of a form asked for.
void ApplyBlockForm(const CPageSettingArguments& arguments, int32_t columns, uint32_t countArg, uint32_t pitchArg,
                    uint32_t gapArg, plat::PageSetupBlock& block) {
    if (!arguments.Given(pitchArg)) return;
    const int32_t pitch = MillimetresToHundredths(arguments.Value(pitchArg).ToDouble());
    // The columns must be selected before SelectedColumnForm is called, since it is given only the
    // block and no column count. A zero pitch or a refused selection leaves the count and gap
    // arguments unused.
    if (pitch == 0 || !plat::SelectPageSetupColumns(block, columns)) return;
    plat::PageSetupColumnForm& form = plat::SelectedColumnForm(block);
    plat::SetPageSetupValue(form.unit, pitch);
    if (arguments.Given(countArg)) plat::SetPageSetupValue(form.count, arguments.Value(countArg).ToLong());
    if (arguments.Given(gapArg)) {
        plat::SetPageSetupValue(form.gap, MillimetresToHundredths(arguments.Value(gapArg).ToDouble()));
    }
}

}  // namespace

bool CPageSettingArguments::Given(uint32_t index) const {
    // The count is tested first, so a shorter argument list is not read past its end. An empty
    // value counts as left out too.
    return index < args_.GetCount() && !kelto::IsEmptyValue(*args_.GetItem(index));
}

uint8_t CPageSettingArguments::ByteOf(uint32_t index, int32_t shift) const {
    // Given is not tested here, so that is up to the caller. The shift is added in 64 bits, so a
    // long at its limit saturates instead of wrapping before it is held to a byte.
    return HeldToPageSetupByte(plat::SaturateInt32(int64_t{Value(index).ToLong()} + shift));
}

void CPageSettingArguments::Switch(uint32_t index, uint8_t& target, uint8_t on) const {
    // A given false writes 0, whereas an argument left out keeps the old byte.
    if (Given(index)) target = Value(index).ToBool() ? on : 0;
}

void CPageSettingArguments::Length(uint32_t index, int32_t& target) const {
    if (Given(index)) target = MillimetresToHundredths(Value(index).ToDouble());
}

void CPageSettingArguments::Number(uint32_t index, int32_t& target) const {
    if (Given(index)) target = Value(index).ToLong();
}

void CPageSettingArguments::BlockLength(uint32_t index, plat::PageSetupBlock& block, PageSetupPosition position) const {
    if (Given(index)) {
        plat::SetPageSetupValue(plat::PageSetupValueAt(block, position), MillimetresToHundredths(Value(index).ToDouble()));
    }
}

void CPageSettingArguments::BlockNumber(uint32_t index, plat::PageSetupBlock& block, PageSetupPosition position,
                                        int32_t shift) const {
    if (Given(index)) {
        plat::SetPageSetupValue(plat::PageSetupValueAt(block, position),
                                plat::SaturateInt32(int64_t{Value(index).ToLong()} + shift));
    }
}

void MarkBlockForms(const CPageSettingArguments& arguments, const PageGridArgumentPositions& at, int32_t& block2Gap,
                    int32_t& block2Pitch, int32_t& block3Gap, int32_t& block3Pitch) {
    MarkBlockForm(arguments, at.block2Pitch, block2Gap, block2Pitch);
    MarkBlockForm(arguments, at.block3Pitch, block3Gap, block3Pitch);
}

void WriteCalculatorSettings(const CPageSettingArguments& arguments, const PageGridArgumentPositions& at,
                             const PageGridCharacter& character, plat::PageSetupBlock& block) {
    arguments.BlockLength(at.paperWidth, block, PageSetupPosition::PaperWidth);
    arguments.BlockLength(at.paperHeight, block, PageSetupPosition::PaperHeight);
    // Both scaled sizes are written on every call, because they come from the character and not
    // from optional arguments. A size of 1000 with a vertical ratio of 80 gives 800.
    plat::SetPageSetupValue(plat::PageSetupValueAt(block, PageSetupPosition::CharSizeScaled),
                            ScaledByRatio(character.size, character.verticalRatio));
    plat::SetPageSetupValue(plat::PageSetupValueAt(block, PageSetupPosition::CharWidthScaled),
                            ScaledByRatio(character.size, character.horizontalRatio));
    // The shift turns an argument counted from 1 into a value counted from 0: 1 is stored as 0 and
    // 2 as 1.
    arguments.BlockNumber(at.textFlow, block, PageSetupPosition::VerticalWriting, -1);
    arguments.BlockLength(at.topMargin, block, PageSetupPosition::TopMargin);
    arguments.BlockLength(at.bottomMargin, block, PageSetupPosition::BottomMargin);
    arguments.BlockLength(at.leftMargin, block, PageSetupPosition::LeftMargin);
    arguments.BlockLength(at.rightMargin, block, PageSetupPosition::RightMargin);
    arguments.BlockLength(at.centerMargin, block, PageSetupPosition::SplitGap);
    arguments.BlockLength(at.charPitch, block, PageSetupPosition::CharPitch);
    arguments.BlockLength(at.linePitch, block, PageSetupPosition::LinePitch);
    arguments.BlockNumber(at.charCount, block, PageSetupPosition::CharsPerLine);
    arguments.BlockNumber(at.lineCount, block, PageSetupPosition::LinesPerPage);
    arguments.BlockNumber(at.doubleLeaf, block, PageSetupPosition::SplitMode);
    // Any grid mode other than 1 clears the flag.
    plat::SetPageSetupGridFlag(block, character.gridMode == 1 ? 1 : 0);
    // The order matters when both pitches are given: the three-column form is then the last one to
    // be selected in the block.
    ApplyBlockForm(arguments, 2, at.block2Count, at.block2Pitch, at.block2Gap, block);
    ApplyBlockForm(arguments, 3, at.block3Count, at.block3Pitch, at.block3Gap, block);
}

}  // namespace vlk
