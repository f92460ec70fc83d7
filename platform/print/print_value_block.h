#pragma once
// The print value block: the 256 bytes in which a page layout keeps its print settings (the
// printer, the paper, its orientation and the number of copies). Page-layout records hold it
// as an opaque block; only the operations here read or write its bytes. A zeroed block is
// blank: it names no paper and the default printer.
//
// Layout (little-endian): 0 format (1 once initialised or written), 2 paper code, 4
// orientation, 6 copies, 8 paper width and 12 paper height (0.1 mm, portrait), 16 printer name
// (code page 932, 104 bytes, 0-terminated), 120-255 zero.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

inline constexpr size_t kPrintValueBlockSize = 256;
inline constexpr size_t kPrinterNameBytes = 104;  // the terminating 0 included
inline constexpr uint16_t kMaxPrintCopies = 999;
inline constexpr int32_t kMaxPaperLength = 20000;  // 2 m in 0.1 mm

struct PrintValueBlock {
    uint8_t bytes[kPrintValueBlockSize] = {};

    friend bool operator==(const PrintValueBlock&, const PrintValueBlock&) = default;
};
static_assert(sizeof(PrintValueBlock) == kPrintValueBlockSize);

// The settings of a block as ReadPrintSettings gives them.
struct PrintSettings {
    char printerName[kPrinterNameBytes] = {};  // code page 932; empty for the default printer
    uint16_t ownPrinter = 0;                   // 1 when the block names a printer of its own
    uint16_t paperCode = 0;                    // a PaperCode
    uint16_t orientation = 0;                  // 0 portrait, 1 landscape
    uint16_t copies = 1;
    int32_t paperWidth = 0;                    // 0.1 mm, portrait
    int32_t paperHeight = 0;

    // The name up to its terminating 0 (at most 103 bytes).
    std::string_view PrinterName() const;
    // Replaces the name, cut to 103 bytes; the rest of the field becomes 0.
    void SetPrinterName(std::string_view name);
};
static_assert(offsetof(PrintSettings, ownPrinter) == 104);

// Fills the block with the settings of a new page layout: the default printer, A4 portrait,
// one copy.
void InitPrintValueBlock(PrintValueBlock& block);

// The settings in a block. Whatever its bytes, the result is consistent: a blank block (or
// one of another format) gives paper code 0, the default printer and one copy; a paper code
// that names no paper becomes 0; a known paper has its table size; orientation is 0 or 1,
// copies 1-999, lengths 0-20000 and the name is terminated. ownPrinter is 1 exactly when the
// name is not empty.
PrintSettings ReadPrintSettings(const PrintValueBlock& block);

// Replaces the block with the settings, made consistent as ReadPrintSettings makes them.
void WritePrintSettings(PrintValueBlock& block, const PrintSettings& settings);

// Rewrites an initialised block in the consistent form of its settings; a blank block stays
// as it is.
void NormalizePrintValueBlock(PrintValueBlock& block);

// The paper kind of a page layout with this block: its paper code + 10, or 0 for code 0.
uint16_t PaperKindOfBlock(const PrintValueBlock& block);

}  // namespace plat
