#pragma once
// The settings of a page (paper, margins, character grid, block forms) that a member takes
// among its arguments, handed to the page-grid calculator (control/frames/print_param_holder.h).
// The page setup's __SetDocumentStyle and the page styles' Change take the same settings at
// different positions; an argument not given leaves its target as it is.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/print/page_setup_block.h"

namespace vlk {

// A member's arguments as layout values.
class CPageSettingArguments {
public:
    explicit CPageSettingArguments(kelto::CMacroArgs& args) : args_(args) {}

    bool Given(uint32_t index) const;
    const kelto::CMacroValue& Value(uint32_t index) const { return *args_.GetItem(index); }

    // A byte held to 0-255 after the shift; a switch (`on` or 0); millimetres as 0.01 mm; a long.
    template <class Field>
    void Byte(uint32_t index, Field& target, int32_t shift = 0) const {
        if (Given(index)) target = ByteOf(index, shift);
    }
    void Switch(uint32_t index, uint8_t& target, uint8_t on = 1) const;
    void Length(uint32_t index, int32_t& target) const;
    void Number(uint32_t index, int32_t& target) const;
    // Into a value of the calculator.
    void BlockLength(uint32_t index, plat::PageSetupBlock& block, plat::PageSetupPosition position) const;
    void BlockNumber(uint32_t index, plat::PageSetupBlock& block, plat::PageSetupPosition position,
                     int32_t shift = 0) const;

private:
    uint8_t ByteOf(uint32_t index, int32_t shift) const;

    kelto::CMacroArgs& args_;
};

// Where each calculator setting stands among a member's arguments.
struct PageGridArgumentPositions {
    uint32_t paperWidth, paperHeight, textFlow;
    uint32_t topMargin, bottomMargin, leftMargin, rightMargin, centerMargin;
    uint32_t charPitch, linePitch, charCount, lineCount, doubleLeaf;
    uint32_t block2Count, block2Pitch, block2Gap;
    uint32_t block3Count, block3Pitch, block3Gap;
};

// The character the calculator lays the grid out with: size in 0.01 mm, ratios in per cent,
// and the grid mode (1: the counts follow from the character and the spacings).
struct PageGridCharacter {
    int32_t size = 0;
    int32_t verticalRatio = 100;
    int32_t horizontalRatio = 100;
    uint8_t gridMode = 0;
};

// A block form (2 or 3 columns) is asked for by its character pitch: the layout's gap and
// spacing of the form are marked as set (their values then come back from the calculator), or,
// for a pitch of 0, as absent.
void MarkBlockForms(const CPageSettingArguments& arguments, const PageGridArgumentPositions& at, int32_t& block2Gap,
                    int32_t& block2Pitch, int32_t& block3Gap, int32_t& block3Pitch);
// The calculator, loaded from the layout, takes the settings given: paper, character height and
// width, text flow, margins, pitches, counts, split, grid mode and the block forms.
void WriteCalculatorSettings(const CPageSettingArguments& arguments, const PageGridArgumentPositions& at,
                             const PageGridCharacter& character, plat::PageSetupBlock& block);

}  // namespace vlk
