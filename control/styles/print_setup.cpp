/*
 * Resets, queries and compares print value blocks through the platform's print functions. Equality
 * is judged on decoded settings, so block bytes that do not affect the compared ones make no
 * difference.
 */
#include "control/styles/print_setup.h"

namespace vlk {

void ResetPrintSetup(plat::PrintValueBlock& block) {
    // Zeroing first leaves no earlier setting in bytes the initialiser does not write.
    block = plat::PrintValueBlock{};
    plat::InitPrintValueBlock(block);
}

uint16_t PaperKindOf(const plat::PrintValueBlock& block) { return plat::PaperKindOfBlock(block); }

bool EqualPrintSetup(const plat::PrintValueBlock& a, const plat::PrintValueBlock& b) {
    const plat::PrintSettings x = plat::ReadPrintSettings(a);
    const plat::PrintSettings y = plat::ReadPrintSettings(b);
    return x.PrinterName() == y.PrinterName() && x.paperCode == y.paperCode && x.orientation == y.orientation &&
           x.copies == y.copies && x.paperWidth == y.paperWidth && x.paperHeight == y.paperHeight;
}

}  // namespace vlk
