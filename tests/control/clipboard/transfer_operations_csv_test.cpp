/*
 * Checks both conversions of 8-bit text to comma-separated values, by paragraphs and by runs of
 * blanks, comparing the whole output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/clipboard/transfer_operations_csv.h"

namespace vlk {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(TransferOperationsCsvTest, ParagraphsBecomeFieldsOfRecords) {
    struct Case {
        std::string text;
        int32_t columns;
        std::string csv;
    };
    // Five paragraphs at 2 columns make three records, the last left short, not padded; 0 columns
    // works like 1, and a closing line break adds no empty field.
    const std::vector<Case> cases = {
        {"a\r\n12\r\nb", 3, "\"a\",12,\"b\"\r\n"},
        {"a\r\n12\r\nb\r\n", 3, "\"a\",12,\"b\"\r\n"},
        {"a\r\n\r\n-1.\r\n+7\r\n.5", 2, "\"a\",\"\"\r\n\"-1.\",+7\r\n.5\r\n"},  // "-1." is no number
        {"say \"hi\"\r\nx", 1, "\"say \"\"hi\"\"\"\r\n\"x\"\r\n"},
        {"a\r\nb", 0, "\"a\"\r\n\"b\"\r\n"},
        {"", 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(ConvertParagraphsToCsv(Bytes(c.text), c.columns)), c.csv) << c.text;
}

TEST(TransferOperationsCsvTest, BlankRunsBecomeCommas) {
    EXPECT_EQ(Text(ConvertBlanksToCsv(Bytes("x  y\tz"))), "x,y,z");
    // Blanks at either end of a line give no comma; the two 81 40 pairs form one run. The literal
    // is split because "c" would extend the hex escape.
    EXPECT_EQ(Text(ConvertBlanksToCsv(Bytes("  a \r\n\tb\x81\x40\x81\x40" "c \r\n"))), "a\r\nb,c\r\n");
    // The second byte of a double-byte character is no blank.
    EXPECT_EQ(Text(ConvertBlanksToCsv(Bytes("\x82\x20" "a"))), "\x82\x20" "a");
}

}  // namespace
}  // namespace vlk
