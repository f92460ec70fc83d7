#include "platform/print/print_value_block.h"

#include <algorithm>
#include <cstring>

#include "platform/print/paper_table.h"

namespace plat {

namespace print_detail {

constexpr uint16_t kBlockFormat = 1;
constexpr size_t kFormatOffset = 0;
constexpr size_t kPaperCodeOffset = 2;
constexpr size_t kOrientationOffset = 4;
constexpr size_t kCopiesOffset = 6;
constexpr size_t kPaperWidthOffset = 8;
constexpr size_t kPaperHeightOffset = 12;
constexpr size_t kPrinterNameOffset = 16;
static_assert(kPrinterNameOffset + kPrinterNameBytes <= kPrintValueBlockSize);

uint16_t GetLe16(const PrintValueBlock& block, size_t at) {
    return static_cast<uint16_t>(block.bytes[at] | (block.bytes[at + 1] << 8));
}

uint32_t GetLe32(const PrintValueBlock& block, size_t at) {
    return static_cast<uint32_t>(GetLe16(block, at)) | (static_cast<uint32_t>(GetLe16(block, at + 2)) << 16);
}

void PutLe16(PrintValueBlock& block, size_t at, uint16_t value) {
    block.bytes[at] = static_cast<uint8_t>(value);
    block.bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutLe32(PrintValueBlock& block, size_t at, uint32_t value) {
    PutLe16(block, at, static_cast<uint16_t>(value));
    PutLe16(block, at + 2, static_cast<uint16_t>(value >> 16));
}

PrintSettings Consistent(PrintSettings settings) {
    settings.printerName[kPrinterNameBytes - 1] = '\0';
    settings.ownPrinter = settings.printerName[0] != '\0' ? 1 : 0;
    if (const PaperSize* paper = FindPaperSize(settings.paperCode)) {
        settings.paperWidth = paper->width;
        settings.paperHeight = paper->height;
    } else {
        settings.paperCode = kPaperCustom;
        settings.paperWidth = std::clamp(settings.paperWidth, 0, kMaxPaperLength);
        settings.paperHeight = std::clamp(settings.paperHeight, 0, kMaxPaperLength);
    }
    settings.orientation = settings.orientation == 1 ? 1 : 0;
    settings.copies = std::clamp<uint16_t>(settings.copies, 1, kMaxPrintCopies);
    return settings;
}

}  // namespace print_detail

std::string_view PrintSettings::PrinterName() const {
    return {printerName, strnlen(printerName, kPrinterNameBytes - 1)};
}

void PrintSettings::SetPrinterName(std::string_view name) {
    std::memset(printerName, 0, kPrinterNameBytes);
    name.copy(printerName, kPrinterNameBytes - 1);
}

void InitPrintValueBlock(PrintValueBlock& block) {
    PrintSettings settings;
    settings.paperCode = kPaperA4;
    WritePrintSettings(block, settings);
}

PrintSettings ReadPrintSettings(const PrintValueBlock& block) {
    using namespace print_detail;
    PrintSettings settings;
    if (GetLe16(block, kFormatOffset) != kBlockFormat) return settings;
    settings.paperCode = GetLe16(block, kPaperCodeOffset);
    settings.orientation = GetLe16(block, kOrientationOffset);
    settings.copies = GetLe16(block, kCopiesOffset);
    settings.paperWidth = static_cast<int32_t>(GetLe32(block, kPaperWidthOffset));
    settings.paperHeight = static_cast<int32_t>(GetLe32(block, kPaperHeightOffset));
    for (size_t i = 0; i + 1 < kPrinterNameBytes && block.bytes[kPrinterNameOffset + i] != 0; ++i) {
        settings.printerName[i] = static_cast<char>(block.bytes[kPrinterNameOffset + i]);
    }
    return Consistent(settings);
}

void WritePrintSettings(PrintValueBlock& block, const PrintSettings& settings) {
    using namespace print_detail;
    const PrintSettings consistent = Consistent(settings);
    block = PrintValueBlock{};
    PutLe16(block, kFormatOffset, kBlockFormat);
    PutLe16(block, kPaperCodeOffset, consistent.paperCode);
    PutLe16(block, kOrientationOffset, consistent.orientation);
    PutLe16(block, kCopiesOffset, consistent.copies);
    PutLe32(block, kPaperWidthOffset, static_cast<uint32_t>(consistent.paperWidth));
    PutLe32(block, kPaperHeightOffset, static_cast<uint32_t>(consistent.paperHeight));
    const std::string_view name = consistent.PrinterName();
    std::copy(name.begin(), name.end(), block.bytes + kPrinterNameOffset);
}

void NormalizePrintValueBlock(PrintValueBlock& block) {
    if (print_detail::GetLe16(block, print_detail::kFormatOffset) != print_detail::kBlockFormat) return;
    WritePrintSettings(block, ReadPrintSettings(block));
}

uint16_t PaperKindOfBlock(const PrintValueBlock& block) {
    const uint16_t code = ReadPrintSettings(block).paperCode;
    return code == kPaperCustom ? 0 : static_cast<uint16_t>(code + 10);
}

}  // namespace plat
