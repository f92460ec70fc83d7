#pragma once
// What the print-settings library tells a print about its printer and paper: the setup of the
// printers it knows (set by the host or by tests: what they can do, where their output goes,
// the errors and questions a test makes them have), the copies information (386 16-bit
// words, word 384 the maximum number of copies), the paper record of a print value block, a
// block made from a paper name and whether the printer can print the manuscript grid.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/print_value_block.h"
#include "platform/print/virtual_printer.h"

namespace plat {

inline constexpr size_t kCopiesInfoWords = 386;
inline constexpr size_t kCopiesInfoMaxWord = 384;  // the printer's maximum number of copies
inline constexpr int32_t kMaxDeviceCopies = 99;

struct PrinterSetup {
    int32_t maxCopies = kMaxDeviceCopies;  // copies the printer makes itself, held at 0..99
    bool copiesByProgram = false;          // the printer cannot make copies: the program repeats
    bool copiesInfoAvailable = true;       // false: the copies information cannot be read
    bool manuscriptGrid = true;            // the printer prints the manuscript grid
    int32_t unprintableBorder = 500;       // 0.01 mm along each paper edge that it cannot print
    std::filesystem::path output;          // the PDF its jobs write; empty: jobs cannot start
    bool numberedOutputs = false;          // each job after the first writes output-2.pdf, -3 ...
    int32_t jobsOpened = 0;                // jobs that took an output of the setup so far
    std::vector<PrinterFault> faults;      // errors of its calls (VirtualPrinter::InjectFault)
    std::vector<int32_t> stopQueries;      // pages after which it asks whether to stop
};

// The setup of a printer by name (code page 932; empty: the default printer). Printers nobody
// set answer the defaults. Safe from any thread.
void SetPrinterSetup(std::string_view printerName, const PrinterSetup& setup);
PrinterSetup GetPrinterSetup(std::string_view printerName);
// Forgets every printer set and the stocked information (tests).
void ResetPrinterSetups();
// The printers by name: the default printer first, as kDefaultPrinterName, then those set by
// name, in name order.
inline constexpr std::string_view kDefaultPrinterName = "PDF";
std::vector<std::string> PrinterNames();
// A virtual printer of the block's printer, with its faults and questions; `output` replaces
// the printer's own output when not empty.
std::unique_ptr<VirtualPrinter> OpenPrinter(const PrintValueBlock& block, const std::filesystem::path& output);

// The copies information of the block's printer: 0, or 1 when it cannot be read (words then 0).
[[nodiscard]] int32_t ReadCopiesInfo(const PrintValueBlock& block, std::array<uint16_t, kCopiesInfoWords>& words);

// The paper record of a block: copiesFlag 1 when the printer's copies are made by the program,
// orientation 1 for landscape, and the paper's portrait size in 0.01 mm.
struct PrintPaperRecord {
    uint16_t copiesFlag = 0;
    uint16_t orientation = 0;
    int32_t width = 0;
    int32_t height = 0;
};
PrintPaperRecord ReadPaperRecord(const PrintValueBlock& block);

// The block `base` with the paper named (code page 932: "A3", "A4", "A5", "B4", "B5", "Letter",
// "Legal", "はがき", or the label sheets "ラベル10面" and "ラベル24面", letters in any case); false, with `out` = base, for a name of no paper.
[[nodiscard]] bool MakeBlockForPaperName(const PrintValueBlock& base, std::string_view paperName,
                                         PrintValueBlock& out);
// The name of the block's paper as the list above spells it ("LETTER" in capitals); empty for a
// paper of no name.
std::string_view PaperNameOfBlock(const PrintValueBlock& block);

// The papers of the list above, in its order, with their portrait size in 0.1 mm.
inline constexpr int32_t kPaperTypePlain = 1;
inline constexpr int32_t kPaperTypeLabels = 2;
struct NamedPaper {
    std::string_view name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t type = kPaperTypePlain;  // kPaperTypeLabels for a label sheet
    int32_t across = 1;              // labels across and down a label sheet
    int32_t down = 1;
};
std::vector<NamedPaper> NamedPapers();

// Whether the block's printer prints the manuscript grid.
bool SupportsManuscriptGrid(const PrintValueBlock& block);

// The distances from the paper's edges within which the block's printer cannot print, in
// 0.01 mm.
struct PrintableArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
PrintableArea PaperPrintableArea(const PrintValueBlock& block);

// The printer information a program stocked for its later prints: the document's print
// settings and the setup their printer had then.
struct StockedPrinterInformation {
    PrintValueBlock block;
    PrinterSetup setup;
};
inline constexpr int32_t kStockPrinterInformationMode = 1;
// Stocks the block (in its consistent form) with its printer's setup, replacing what was
// stocked; false, and nothing changed, for a mode other than 1. Safe from any thread.
[[nodiscard]] bool StockPrinterInformation(const PrintValueBlock& block, int32_t mode);
// What was stocked last; none before the first stock or after ResetPrinterSetups.
std::optional<StockedPrinterInformation> StockedPrinterInformationNow();

}  // namespace plat
