#include "control/styles/print_setup.h"

namespace vlk {

void ResetPrintSetup(plat::PrintValueBlock& block) {
    block = plat::PrintValueBlock{};
    plat::InitPrintValueBlock(block);
}

uint16_t PaperKindOf(const plat::PrintValueBlock& block) { return plat::PaperKindOfBlock(block); }

bool EqualPrintSetup(const plat::PrintValueBlock& a, const plat::PrintValueBlock& b) {
    return plat::ReadPrintSettings(a).PrinterName() == plat::ReadPrintSettings(b).PrinterName();
}

}  // namespace vlk
