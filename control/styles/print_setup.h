#pragma once
// What the page layouts do with their print value block: initialise it, take the paper kind
// from it and compare the printers of two blocks. Its bytes belong to the print settings.

#include <cstdint>

#include "platform/print/print_value_block.h"

namespace vlk {

// Zeroes the block and fills it with the settings of a new page layout.
void ResetPrintSetup(plat::PrintValueBlock& block);
// The paper code of the block + 10, or 0 when the block names no paper.
uint16_t PaperKindOf(const plat::PrintValueBlock& block);
// True when the two blocks give the same settings: the printer (names compared byte for byte),
// the paper (its code and size), the orientation and the number of copies. A change of any of
// them is a change of the page layout.
bool EqualPrintSetup(const plat::PrintValueBlock& a, const plat::PrintValueBlock& b);

}  // namespace vlk
