// The printer of the page layouts: its name sent to a host window, and whether a layout names a
// printer of its own.
#include "control/styles/style_sheet_printer.h"

#include <optional>
#include <string>

#include "control/styles/layout_style_sheet.h"
#include "platform/print/print_value_block.h"
#include "platform/text/code_page_932.h"

namespace vlk {

int32_t CLayoutStyleSheet::SendPrinterName(IPrinterNameTarget* target) const {
    if (target == nullptr) return 0;
    const plat::PrintSettings settings = plat::ReadPrintSettings(docPageLayout_.PrintSetup);
    std::optional<std::u16string> name = plat::Cp932ToUtf16(settings.PrinterName(), plat::Cp932Invalid::kReplace);
    if (!name) return 0;
    if (name->size() > CPrinterNameBlock::kMaxNameUnits) name->resize(CPrinterNameBlock::kMaxNameUnits);
    const CPrinterNameBlock block;
    return target->ReceivePrinterName(block, *name, CPrinterNameBlock::kSendArgument) >= 0 ? 1 : 0;
}

int32_t CLayoutStyleSheet::UpdatePrinterStatusFlag(uint16_t pageStyleId) const {
    const plat::PrintValueBlock* block = &docPageLayout_.PrintSetup;
    if (pageStyleId != 0 && pageStyleId != kAnyStyleId) {
        const CPageLayoutStyle* style = FindPageStyleRecord(pageStyleId);
        if (style == nullptr) return 0;
        block = &style->PrintSetup;
    }
    return plat::ReadPrintSettings(*block).ownPrinter == 1 ? 1 : 0;
}

}  // namespace vlk
