/*
 * Converts between the raw bytes of a print value block and its settings. Reading a block of the
 * known format and writing one both pass through the same correction step, so out-of-range values
 * neither reach a caller nor get stored. The format word decides whether the other bytes count:
 * without it, reading gives the defaults and normalising does nothing.
 */
#include "platform/print/print_value_block.h"

#include <algorithm>
#include <cstring>

#include "platform/print/paper_table.h"
#include "platform/util/byte_order.h"

namespace plat {

namespace {

constexpr uint16_t kBlockFormat = 1;
constexpr size_t kFormatOffset = 0;
constexpr size_t kPaperCodeOffset = 2;
constexpr size_t kOrientationOffset = 4;
constexpr size_t kCopiesOffset = 6;
constexpr size_t kPaperWidthOffset = 8;
constexpr size_t kPaperHeightOffset = 12;
constexpr size_t kPrinterNameOffset = 16;
static_assert(kPrinterNameOffset + kPrinterNameBytes <= kPrintValueBlockSize);

PrintSettings Consistent(PrintSettings settings) {
    settings.printerName[kPrinterNameBytes - 1] = '\0';
    settings.ownPrinter = settings.printerName[0] != '\0' ? 1 : 0;
    if (const PaperSize* paper = FindPaperSize(settings.paperCode)) {
        settings.paperWidth = paper->width;
        settings.paperHeight = paper->height;
    } else {
        // An unknown code such as 30 becomes 0 but keeps its clamped lengths, while codes 1 to 6
        // survive because their size comes from the block too.
        if (!IsManuscriptForm(settings.paperCode)) settings.paperCode = kPaperCustom;
        settings.paperWidth = std::clamp(settings.paperWidth, 0, kMaxPaperLength);
        settings.paperHeight = std::clamp(settings.paperHeight, 0, kMaxPaperLength);
    }
    settings.orientation = settings.orientation == 1 ? 1 : 0;
    // A count of 0 becomes 1, and 1200 becomes 999.
    settings.copies = std::clamp<uint16_t>(settings.copies, 1, kMaxPrintCopies);
    return settings;
}

}  // namespace

std::string_view PrintSettings::PrinterName() const {
    return {printerName, strnlen(printerName, kPrinterNameBytes - 1)};
}

void PrintSettings::SetPrinterName(std::string_view name) {
    std::memset(printerName, 0, kPrinterNameBytes);
    // The copy adds no terminator; the 0 comes from the clearing above. That clearing also means
    // `name` must not view this object's own field.
    name.copy(printerName, kPrinterNameBytes - 1);
}

void InitPrintValueBlock(PrintValueBlock& block) {
    PrintSettings settings;
    // Only the code is needed here: writing fills in 2100 x 2970 from the paper table.
    settings.paperCode = kPaperA4;
    WritePrintSettings(block, settings);
}

PrintSettings ReadPrintSettings(const PrintValueBlock& block) {
    PrintSettings settings;
    if (LoadLittle<uint16_t>(block.bytes + kFormatOffset) != kBlockFormat) return settings;
    settings.paperCode = LoadLittle<uint16_t>(block.bytes + kPaperCodeOffset);
    settings.orientation = LoadLittle<uint16_t>(block.bytes + kOrientationOffset);
    settings.copies = LoadLittle<uint16_t>(block.bytes + kCopiesOffset);
    settings.paperWidth = LoadLittle<int32_t>(block.bytes + kPaperWidthOffset);
    settings.paperHeight = LoadLittle<int32_t>(block.bytes + kPaperHeightOffset);
    // Stops before the last byte of the field, so the name stays terminated even when the block
    // holds no 0 there.
    for (size_t i = 0; i + 1 < kPrinterNameBytes && block.bytes[kPrinterNameOffset + i] != 0; ++i) {
        settings.printerName[i] = static_cast<char>(block.bytes[kPrinterNameOffset + i]);
    }
    return Consistent(settings);
}

void WritePrintSettings(PrintValueBlock& block, const PrintSettings& settings) {
    const PrintSettings consistent = Consistent(settings);
    // Clearing first removes the tail of a longer earlier name, so equal settings give blocks that
    // compare equal byte for byte.
    block = PrintValueBlock{};
    StoreLittle<uint16_t>(block.bytes + kFormatOffset, kBlockFormat);
    StoreLittle<uint16_t>(block.bytes + kPaperCodeOffset, consistent.paperCode);
    StoreLittle<uint16_t>(block.bytes + kOrientationOffset, consistent.orientation);
    StoreLittle<uint16_t>(block.bytes + kCopiesOffset, consistent.copies);
    StoreLittle<int32_t>(block.bytes + kPaperWidthOffset, consistent.paperWidth);
    StoreLittle<int32_t>(block.bytes + kPaperHeightOffset, consistent.paperHeight);
    const std::string_view name = consistent.PrinterName();
    std::copy(name.begin(), name.end(), block.bytes + kPrinterNameOffset);
}

void NormalizePrintValueBlock(PrintValueBlock& block) {
    // Without this return a blank block would be written back with format 1 and no longer count as
    // blank.
    if (LoadLittle<uint16_t>(block.bytes + kFormatOffset) != kBlockFormat) return;
    WritePrintSettings(block, ReadPrintSettings(block));
}

uint16_t PaperKindOfBlock(const PrintValueBlock& block) {
    const uint16_t code = ReadPrintSettings(block).paperCode;
    // A4, code 18, gives kind 28; manuscript form 1 gives 11.
    return code == kPaperCustom ? 0 : static_cast<uint16_t>(code + 10);
}

}  // namespace plat
