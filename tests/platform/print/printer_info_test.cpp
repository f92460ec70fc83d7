/*
 * Checks what a program can ask about a printer by handing over a PrintValueBlock: copies, paper
 * record, paper names, an opened printer and the stocked information. SetPrinterSetup registers a
 * setup under a printer name, and the calls find it by the name stored in the block, so the tests
 * register first and then build a block with the same name. A name without a setup gets the
 * defaults. The setups are shared state outside the fixture, which is why it resets them after
 * each test.
 */
#include "platform/print/printer_info.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/print/paper_table.h"
#include "tests/support/temp_folder.h"

namespace plat {
namespace {

class PrinterInfoTest : public ::testing::Test {
protected:
    // The reset also drops the stocked block. Without it the fault and output set for "office" in
    // one test would still apply to "office" in the next.
    void TearDown() override { ResetPrinterSetups(); }

    // Sets no paper size: WritePrintSettings fills in the size of a known paper from its code.
    static PrintValueBlock BlockFor(std::string_view printer, uint16_t paper, uint16_t orientation) {
        PrintSettings settings;
        settings.SetPrinterName(printer);
        settings.paperCode = paper;
        settings.orientation = orientation;
        PrintValueBlock block;
        WritePrintSettings(block, settings);
        return block;
    }
};

TEST_F(PrinterInfoTest, CopiesInformationGivesEachPrintersMaximumHeldAt99) {
    PrinterSetup many;
    many.maxCopies = 500;
    SetPrinterSetup("many", many);
    PrinterSetup broken;
    broken.copiesInfoAvailable = false;
    SetPrinterSetup("broken", broken);
    // The empty name and the unregistered one both get the default maximum of 99, and 500 is held
    // down to 99. A printer without copies information answers 1 and a maximum of 0.
    struct Case {
        std::string_view printer;
        int32_t result;
        uint16_t maximum;
    } cases[] = {{"", 0, 99}, {"unknown", 0, 99}, {"many", 0, 99}, {"broken", 1, 0}};
    for (const Case& c : cases) {
        std::array<uint16_t, kCopiesInfoWords> words;
        // The 7s show that the words are overwritten even when the call answers 1; otherwise the
        // maximum for "broken" would read 7 and not 0.
        words.fill(7);
        EXPECT_EQ(ReadCopiesInfo(BlockFor(c.printer, kPaperA4, 0), words), c.result) << c.printer;
        EXPECT_EQ(words[kCopiesInfoMaxWord], c.maximum) << c.printer;
        EXPECT_EQ(words[0], 0) << c.printer;
    }
}

TEST_F(PrinterInfoTest, PaperRecordGivesSizeInHundredthsOrientationAndCopiesFlag) {
    PrinterSetup repeats;
    repeats.copiesByProgram = true;
    SetPrinterSetup("repeats", repeats);
    const PrintPaperRecord a4 = ReadPaperRecord(BlockFor("", kPaperA4, 1));
    // The block holds tenths of a millimetre and the record hundredths, so 2100 becomes 21000.
    // Width and height are not swapped although the orientation is 1.
    EXPECT_EQ(a4.width, 21000);
    EXPECT_EQ(a4.height, 29700);
    EXPECT_EQ(a4.orientation, 1);
    EXPECT_EQ(a4.copiesFlag, 0);
    EXPECT_EQ(ReadPaperRecord(BlockFor("repeats", kPaperB5, 0)).copiesFlag, 1);
    EXPECT_EQ(ReadPaperRecord(PrintValueBlock{}).width, 0);  // a blank block names no paper
}

TEST_F(PrinterInfoTest, PaperByNameReplacesOnlyThePaper) {
    // The printer name and orientation 1 differ from the defaults, so a result built from a fresh
    // block instead of this one would fail below.
    const PrintValueBlock base = BlockFor("office", kPaperA4, 1);
    struct Case {
        std::string_view name;
        bool known;
        uint16_t code;
    } cases[] = {{"B5", true, kPaperB5},
                 {"a3", true, kPaperA3},
                 {"Letter", true, kPaperLetter},
                 {"\x82\xCD\x82\xAA\x82\xAB", true, kPaperPostcard},
                 // "ラベル24面": the second byte of ベ is an 'x', compared as it is.
                 {"\x83\x89\x83\x78\x83\x8B" "24\x96\xCA", true, kPaperLabels24},
                 {"\x83\x89\x83\x58\x83\x8B" "24\x96\xCA", false, kPaperA4},
                 {"A4x", false, kPaperA4},
                 {"", false, kPaperA4}};
    for (const Case& c : cases) {
        PrintValueBlock out;
        // An unknown name answers false but still fills the output block, which then keeps the
        // base's A4. Letter case is ignored, while "A4x" shows that a matching beginning is not
        // enough.
        EXPECT_EQ(MakeBlockForPaperName(base, c.name, out), c.known) << c.name;
        const PrintSettings settings = ReadPrintSettings(out);
        EXPECT_EQ(settings.paperCode, c.code) << c.name;
        EXPECT_EQ(settings.orientation, 1) << c.name;
        EXPECT_EQ(settings.PrinterName(), "office") << c.name;
        // The paper's name reads back as the list spells it.
        if (c.known) {
            EXPECT_EQ(PaperNameOfBlock(out), c.name == "a3" ? "A3" : c.name == "Letter" ? "LETTER" : c.name);
        }
    }
    EXPECT_EQ(PaperNameOfBlock(PrintValueBlock{}), "") << "a blank block names no paper";
}

TEST_F(PrinterInfoTest, OpenPrinterTakesTheOutputOfTheNamedPrinterUnlessOneIsGiven) {
    PrinterSetup setup;
    setup.output = "/nonexistent-kelto-folder/a.pdf";
    // The fault hits the first StartDoc with a code other than the one for a missing output, so
    // the answer shows that the setup of "office" reached the printer.
    setup.faults.push_back({PrinterCall::kStartDoc, 1, kPrinterErrorCancelled});
    setup.manuscriptGrid = false;
    SetPrinterSetup("office", setup);
    const PrintValueBlock office = BlockFor("office", kPaperA4, 0);
    EXPECT_EQ(OpenPrinter(office, {})->StartDoc(), kPrinterErrorCancelled);
    EXPECT_FALSE(SupportsManuscriptGrid(office));
    EXPECT_TRUE(SupportsManuscriptGrid(BlockFor("", kPaperA4, 0)));
    // No output at all: the job cannot start.
    EXPECT_EQ(OpenPrinter(BlockFor("", kPaperA4, 0), {})->StartDoc(), kPrinterErrorFailed);
}

TEST_F(PrinterInfoTest, NumberedOutputsGiveEachLaterJobAFileOfItsOwn) {
    const test_support::TempFolder folder("printer_info");
    PrinterSetup setup;
    setup.output = folder.Path() / "out.pdf";
    setup.numberedOutputs = true;
    SetPrinterSetup("", setup);
    for (int job = 0; job < 3; ++job) {
        // Each job opens a new printer, so the number has to come from the count kept in the
        // setup: out.pdf, then out-2.pdf, then out-3.pdf.
        const auto printer = OpenPrinter(BlockFor("", kPaperA4, 0), {});
        ASSERT_EQ(printer->StartDoc(), 0);
        ASSERT_EQ(printer->StartPage(2100, 2970), 0);
        ASSERT_EQ(printer->EndPage(), 0);
        ASSERT_EQ(printer->EndDoc(false), 0);
    }
    for (const char* name : {"out.pdf", "out-2.pdf", "out-3.pdf"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / name)) << name;
    }
    // A given output is used as it is and counts no job.
    const auto given = OpenPrinter(BlockFor("", kPaperA4, 0), folder.Path() / "given.pdf");
    EXPECT_EQ(GetPrinterSetup("").jobsOpened, 3);
}

TEST_F(PrinterInfoTest, StockKeepsTheLastBlockInItsConsistentFormWithItsPrintersSetup) {
    PrinterSetup office;
    office.maxCopies = 7;
    SetPrinterSetup("office", office);
    PrintValueBlock block = BlockFor("office", kPaperA3, 1);
    block.bytes[200] = 0x5A;  // beyond the settings: not kept
    // A mode other than kStockPrinterInformationMode, here 2, is refused and stocks nothing.
    EXPECT_FALSE(StockPrinterInformation(block, 2));
    EXPECT_FALSE(StockedPrinterInformationNow());

    ASSERT_TRUE(StockPrinterInformation(block, kStockPrinterInformationMode));
    auto stocked = StockedPrinterInformationNow();
    ASSERT_TRUE(stocked);
    EXPECT_EQ(stocked->block, BlockFor("office", kPaperA3, 1));
    EXPECT_EQ(stocked->setup.maxCopies, 7);

    // There is one stocked entry: this call replaces the block and the setup of "office" together.
    ASSERT_TRUE(StockPrinterInformation(BlockFor("other", kPaperA4, 0), kStockPrinterInformationMode));
    stocked = StockedPrinterInformationNow();
    ASSERT_TRUE(stocked);
    EXPECT_EQ(ReadPrintSettings(stocked->block).PrinterName(), "other");
    EXPECT_EQ(stocked->setup.maxCopies, kMaxDeviceCopies);  // a printer nobody set: the defaults

    ResetPrinterSetups();
    EXPECT_FALSE(StockedPrinterInformationNow());
}

}  // namespace
}  // namespace plat
