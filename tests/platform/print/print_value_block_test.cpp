/*
 * Checks the conversion between PrintSettings and the raw bytes of a PrintValueBlock in both
 * directions. Most tests write settings into a block, read them back and compare, so a change to
 * one direction alone shows up as a mismatch. The paper kind is worked out from the same block and
 * compared with the paper code written. Blocks filled by hand check that reading brings
 * out-of-range fields into range and that normalising leaves a blank block alone.
 */
#include "platform/print/print_value_block.h"

#include <gtest/gtest.h>

#include "platform/print/paper_table.h"

namespace plat {
namespace {

PrintSettings PrintSettingsWith(uint16_t paperCode, std::string_view printer = {}) {
    PrintSettings settings;
    settings.paperCode = paperCode;
    settings.SetPrinterName(printer);
    return settings;
}

TEST(PrintValueBlockTest, InitialisedBlockIsA4PortraitOnTheDefaultPrinter) {
    PrintValueBlock block;
    InitPrintValueBlock(block);
    const PrintSettings settings = ReadPrintSettings(block);
    EXPECT_EQ(settings.PrinterName(), "");
    EXPECT_EQ(settings.ownPrinter, 0);
    EXPECT_EQ(settings.paperCode, kPaperA4);
    EXPECT_EQ(settings.orientation, 0);
    EXPECT_EQ(settings.copies, 1);
    EXPECT_EQ(settings.paperWidth, 2100);
    EXPECT_EQ(settings.paperHeight, 2970);
    EXPECT_EQ(PaperKindOfBlock(block), kPaperA4 + 10);
}

TEST(PrintValueBlockTest, PaperKindIsCodePlusTenOrZero) {
    PrintValueBlock block;
    EXPECT_EQ(PaperKindOfBlock(block), 0) << "a zeroed block names no paper";
    for (const uint16_t code : {kPaperA3, kPaperA4, kPaperA5, kPaperB4, kPaperB5, kPaperPostcard, kPaperLetter, kPaperLegal}) {
        WritePrintSettings(block, PrintSettingsWith(code));
        EXPECT_EQ(PaperKindOfBlock(block), code + 10);
        // With kind = code + 10, the kinds 11 to 16 belong to codes 1 to 6, so a listed paper with
        // such a code would fail here.
        EXPECT_FALSE(PaperKindOfBlock(block) >= 11 && PaperKindOfBlock(block) <= 16)
            << "kinds 11 to 16 are the manuscript forms, not a plain paper size " << code;
    }
    // Custom paper is the exception to code + 10: it gives kind 0, the same as a zeroed block.
    WritePrintSettings(block, PrintSettingsWith(kPaperCustom));
    EXPECT_EQ(PaperKindOfBlock(block), 0);
}

TEST(PrintValueBlockTest, SettingsSurviveTheBlock) {
    // The paper has to be custom for 1234 by 5678 to survive; a known paper would put its own size
    // in their place.
    PrintSettings written = PrintSettingsWith(kPaperCustom, "\x83\x76\x83\x8A\x83\x93\x83\x5E A");
    written.orientation = 1;
    written.copies = 3;
    written.paperWidth = 1234;
    written.paperHeight = 5678;
    PrintValueBlock block;
    WritePrintSettings(block, written);
    const PrintSettings read = ReadPrintSettings(block);
    EXPECT_EQ(read.PrinterName(), written.PrinterName());
    EXPECT_EQ(read.ownPrinter, 1);
    EXPECT_EQ(read.orientation, 1);
    EXPECT_EQ(read.copies, 3);
    EXPECT_EQ(read.paperWidth, 1234);
    EXPECT_EQ(read.paperHeight, 5678);
}

TEST(PrintValueBlockTest, WritingMakesSettingsConsistent) {
    PrintSettings settings = PrintSettingsWith(kPaperB5, std::string(200, 'P'));
    settings.paperWidth = 1;  // a known paper keeps its own size
    settings.orientation = 7;
    settings.copies = 0;
    PrintValueBlock block;
    WritePrintSettings(block, settings);
    const PrintSettings read = ReadPrintSettings(block);
    // The 200-byte name is cut one byte short of the field, which leaves room for the terminator.
    EXPECT_EQ(read.PrinterName(), std::string(kPrinterNameBytes - 1, 'P'));
    EXPECT_EQ(read.paperWidth, 1820);
    EXPECT_EQ(read.paperHeight, 2570);
    EXPECT_EQ(read.orientation, 0);
    EXPECT_EQ(read.copies, 1);
}

// A block from a file or the registry: format 1 but every field out of range, no terminator.
PrintValueBlock HostilePrintValueBlock() {
    PrintValueBlock block;
    for (uint8_t& byte : block.bytes) byte = 0xEE;
    // The format is stored low byte first. With zeros here the block would count as uninitialised,
    // and normalising would not touch it.
    block.bytes[0] = 1;
    block.bytes[1] = 0;
    return block;
}

TEST(PrintValueBlockTest, HostileBlockReadsAsConsistentSettings) {
    const PrintSettings settings = ReadPrintSettings(HostilePrintValueBlock());
    EXPECT_EQ(settings.PrinterName().size(), kPrinterNameBytes - 1);
    EXPECT_EQ(settings.printerName[kPrinterNameBytes - 1], '\0');
    EXPECT_EQ(settings.ownPrinter, 1);
    EXPECT_EQ(settings.paperCode, kPaperCustom);
    EXPECT_EQ(settings.orientation, 0);
    EXPECT_EQ(settings.copies, kMaxPrintCopies);
    EXPECT_EQ(settings.paperWidth, 0) << "0xEEEEEEEE is negative";
    EXPECT_EQ(settings.paperHeight, 0);
    EXPECT_EQ(PaperKindOfBlock(HostilePrintValueBlock()), 0);
}

TEST(PrintValueBlockTest, NormalizeRewritesInitialisedBlocksOnly) {
    PrintValueBlock block = HostilePrintValueBlock();
    NormalizePrintValueBlock(block);
    EXPECT_EQ(block.bytes[kPrintValueBlockSize - 1], 0) << "unused bytes are cleared";
    // Normalising has to equal a read followed by a write, so the expected block is made in just
    // that way.
    PrintValueBlock expected;
    WritePrintSettings(expected, ReadPrintSettings(HostilePrintValueBlock()));
    EXPECT_EQ(block, expected);

    PrintValueBlock blank;
    // The format bytes are still zero, so this stray byte must stay; if the block were taken as
    // initialised, it would be cleared.
    blank.bytes[200] = 9;
    const PrintValueBlock before = blank;
    NormalizePrintValueBlock(blank);
    EXPECT_EQ(blank, before);
    EXPECT_EQ(ReadPrintSettings(blank).paperCode, kPaperCustom);
}

}  // namespace
}  // namespace plat
