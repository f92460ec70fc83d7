/*
 * Answers questions about printers and papers from one process-wide table of printer setups,
 * guarded by a mutex. A block is first read into settings, whose printer name is the key into that
 * table; a name with no entry gets a default setup. Setups are handed out as copies, so later
 * changes to the table do not reach a caller that already has one. Opening a printer also changes
 * the table when the job takes its output from there, because the jobs are counted in the stored
 * setup.
 */
#include "platform/print/printer_info.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/print/paper_table.h"
#include "platform/util/process_wide.h"

namespace plat {

namespace {

// `lock` guards both other members and is not recursive, so code that holds it must not call
// another function here that takes it. The transparent comparison lets a string_view be looked up
// without building a string.
struct PrinterTable {
    std::mutex lock;
    std::map<std::string, PrinterSetup, std::less<>> printers;
    std::optional<StockedPrinterInformation> stocked;
};

PrinterTable& Printers() {
    static plat::ProcessWide<PrinterTable> table;
    return *table;
}

struct PaperName {
    std::string_view name;
    uint16_t code;
};

// ASCII letters must be capitals here, because SameName raises only the given name. The literals
// are split before the digits since a hex escape would otherwise swallow them. The order is the
// one NamedPapers returns.
constexpr PaperName kPaperNames[] = {
    {"A3", kPaperA3},         {"A4", kPaperA4},         {"A5", kPaperA5},
    {"B4", kPaperB4},         {"B5", kPaperB5},         {"LETTER", kPaperLetter},
    {"LEGAL", kPaperLegal},   {"\x82\xCD\x82\xAA\x82\xAB", kPaperPostcard},  // "はがき"
    {"\x83\x89\x83\x78\x83\x8B" "10\x96\xCA", kPaperLabels10},                 // "ラベル10面"
    {"\x83\x89\x83\x78\x83\x8B" "24\x96\xCA", kPaperLabels24},                 // "ラベル24面"
};

bool IsLeadByte(char c) {
    // Where char is signed, a byte such as 0x82 is negative and would fail both range tests
    // without the cast.
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// ASCII letters compared without case; double-byte characters (whose second byte may look like
// a letter) as they are.
bool SameName(std::string_view given, std::string_view known) {
    if (given.size() != known.size()) return false;
    for (size_t i = 0; i < given.size(); ++i) {
        // Both bytes are compared raw and skipped together. The label names contain 0x78 as a
        // second byte, which is also ASCII 'x'; raising it to 'X' would keep the name from
        // matching itself.
        if (IsLeadByte(known[i]) && i + 1 < known.size()) {
            if (given[i] != known[i] || given[i + 1] != known[i + 1]) return false;
            ++i;
            continue;
        }
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (upper(given[i]) != known[i]) return false;
    }
    return true;
}

}  // namespace

void SetPrinterSetup(std::string_view printerName, const PrinterSetup& setup) {
    PrinterTable& table = Printers();
    std::lock_guard guard(table.lock);
    // Replaces the whole entry, its job count included, so numbering goes on from the count in
    // `setup`.
    table.printers.insert_or_assign(std::string(printerName), setup);
}

PrinterSetup GetPrinterSetup(std::string_view printerName) {
    PrinterTable& table = Printers();
    std::lock_guard guard(table.lock);
    const auto found = table.printers.find(printerName);
    return found != table.printers.end() ? found->second : PrinterSetup{};
}

void ResetPrinterSetups() {
    PrinterTable& table = Printers();
    std::lock_guard guard(table.lock);
    table.printers.clear();
    table.stocked.reset();
}

bool StockPrinterInformation(const PrintValueBlock& block, int32_t mode) {
    // Checked before anything else, so a refused mode leaves the earlier stock in place.
    if (mode != kStockPrinterInformationMode) return false;
    StockedPrinterInformation information{block, {}};
    NormalizePrintValueBlock(information.block);
    const PrintSettings settings = ReadPrintSettings(information.block);
    PrinterTable& table = Printers();
    std::lock_guard guard(table.lock);
    // Searches the map directly because GetPrinterSetup would take the lock already held here. An
    // unknown printer keeps the default setup given above.
    const auto found = table.printers.find(settings.PrinterName());
    if (found != table.printers.end()) information.setup = found->second;
    table.stocked = std::move(information);
    return true;
}

std::optional<StockedPrinterInformation> StockedPrinterInformationNow() {
    PrinterTable& table = Printers();
    std::lock_guard guard(table.lock);
    return table.stocked;
}

std::vector<std::string> PrinterNames() {
    PrinterTable& table = Printers();
    std::lock_guard guard(table.lock);
    std::vector<std::string> names{std::string(kDefaultPrinterName)};
    for (const auto& [name, setup] : table.printers) {
        // The default printer already heads the list, so entries stored under the empty name or
        // under its listed name are left out to avoid a duplicate.
        if (!name.empty() && name != kDefaultPrinterName) names.push_back(name);
    }
    return names;
}

std::vector<NamedPaper> NamedPapers() {
    std::vector<NamedPaper> papers;
    for (const PaperName& paper : kPaperNames) {
        const PaperSize* size = FindPaperSize(paper.code);
        if (size == nullptr) continue;
        NamedPaper named{paper.name, size->width, size->height};
        // For a label paper the size stays that of one label; the sheet adds only how many lie
        // across and down.
        if (const LabelSheet* sheet = FindLabelSheet(paper.code)) {
            named.type = kPaperTypeLabels;
            named.across = sheet->across;
            named.down = sheet->down;
        }
        papers.push_back(named);
    }
    return papers;
}

int32_t ReadCopiesInfo(const PrintValueBlock& block, std::array<uint16_t, kCopiesInfoWords>& words) {
    words.fill(0);
    const PrinterSetup printer = GetPrinterSetup(ReadPrintSettings(block).PrinterName());
    if (!printer.copiesInfoAvailable) return 1;
    // Clamping comes before the narrowing cast, which would turn -1 into 65535. A maximum of 150
    // is reported as 99.
    words[kCopiesInfoMaxWord] = static_cast<uint16_t>(std::clamp(printer.maxCopies, 0, kMaxDeviceCopies));
    return 0;
}

PrintPaperRecord ReadPaperRecord(const PrintValueBlock& block) {
    const PrintSettings settings = ReadPrintSettings(block);
    PrintPaperRecord record;
    record.copiesFlag = GetPrinterSetup(settings.PrinterName()).copiesByProgram ? 1 : 0;
    record.orientation = settings.orientation;
    // The block keeps 0.1 mm; lengths are at most kMaxPaperLength, so the product fits.
    record.width = settings.paperWidth * 10;
    record.height = settings.paperHeight * 10;
    return record;
}

bool MakeBlockForPaperName(const PrintValueBlock& base, std::string_view paperName, PrintValueBlock& out) {
    // Copied first so that an unknown name still leaves `out` equal to `base`.
    out = base;
    const auto known = std::find_if(std::begin(kPaperNames), std::end(kPaperNames),
                                    [paperName](const PaperName& paper) { return SameName(paperName, paper.name); });
    if (known == std::end(kPaperNames)) return false;
    PrintSettings settings = ReadPrintSettings(base);
    settings.paperCode = known->code;
    // Writing replaces the old paper's lengths with the table size of the new code, while printer,
    // orientation and copies carry over.
    WritePrintSettings(out, settings);
    return true;
}

std::string_view PaperNameOfBlock(const PrintValueBlock& block) {
    const uint16_t code = ReadPrintSettings(block).paperCode;
    const auto known = std::find_if(std::begin(kPaperNames), std::end(kPaperNames),
                                    [code](const PaperName& paper) { return paper.code == code; });
    return known != std::end(kPaperNames) ? known->name : std::string_view();
}

namespace {

// The output the next job of the printer writes: its setup's output, numbered from the second job
// on when the setup asks for it.
std::filesystem::path TakeJobOutput(std::string_view printerName) {
    PrinterTable& table = Printers();
    std::lock_guard guard(table.lock);
    const auto found = table.printers.find(printerName);
    if (found == table.printers.end()) return {};
    PrinterSetup& setup = found->second;
    // Counts through a reference into the table, under the lock, so two jobs opened at once get
    // different numbers. The count rises even when the output is empty.
    const int32_t job = ++setup.jobsOpened;
    if (!setup.numberedOutputs || job == 1 || setup.output.empty()) return setup.output;
    std::filesystem::path numbered = setup.output;
    // With output "out.pdf" the first job writes out.pdf and the second out-2.pdf, in the same
    // directory.
    numbered.replace_filename(setup.output.stem().string() + "-" + std::to_string(job) +
                              setup.output.extension().string());
    return numbered;
}

}  // namespace

std::unique_ptr<VirtualPrinter> OpenPrinter(const PrintValueBlock& block, const std::filesystem::path& output) {
    // Copied into a string because the settings that the name views are a temporary, gone at the
    // end of this statement.
    const std::string name(ReadPrintSettings(block).PrinterName());
    const PrinterSetup setup = GetPrinterSetup(name);
    // A caller's own output bypasses TakeJobOutput, so such a job does not use up a number.
    auto printer = std::make_unique<VirtualPrinter>(output.empty() ? TakeJobOutput(name) : output);
    for (const PrinterFault& fault : setup.faults) printer->InjectFault(fault);
    for (const int32_t page : setup.stopQueries) printer->InjectStopQuery(page);
    return printer;
}

bool SupportsManuscriptGrid(const PrintValueBlock& block) {
    return GetPrinterSetup(ReadPrintSettings(block).PrinterName()).manuscriptGrid;
}

PrintableArea PaperPrintableArea(const PrintValueBlock& block) {
    // A negative border counts as 0, and the one value serves for the four edges; the default of
    // 500 is 5 mm.
    const int32_t border = std::max(GetPrinterSetup(ReadPrintSettings(block).PrinterName()).unprintableBorder, 0);
    return {border, border, border, border};
}

}  // namespace plat
