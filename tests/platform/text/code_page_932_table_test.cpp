// The lookup tables give exactly what the converter gives, byte by byte, pair by pair and
// unit by unit, so that conversions read the same whichever way they run.

#include "platform/text/code_page_932_table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/text/code_page_932.h"
#include "platform/text/iconv_converter.h"
#include "platform/util/word_packing.h"

namespace plat {
namespace {

// The converter's one unit for the bytes, or kNoChar when they are not one whole character.
char16_t ConverterChar(IconvConverter& decoder, const std::string& bytes) {
    char16_t units[2] = {};
    const char* in = bytes.data();
    size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(units);
    size_t outLeft = sizeof units;
    decoder.Reset();
    if (decoder.Convert(in, inLeft, out, outLeft) != 0 || outLeft != sizeof(char16_t)) return Cp932Table::kNoChar;
    return units[0];
}

// The converter's bytes for one unit; empty when it has none.
std::string ConverterBytes(IconvConverter& encoder, char16_t unit) {
    char bytes[8] = {};
    const char* in = reinterpret_cast<const char*>(&unit);
    size_t inLeft = sizeof unit;
    char* out = bytes;
    size_t outLeft = sizeof bytes;
    encoder.Reset();
    if (encoder.Convert(in, inLeft, out, outLeft) != 0) return {};
    return std::string(bytes, sizeof bytes - outLeft);
}

TEST(CodePage932TableTest, EveryEntryIsTheConvertersAnswer) {
    const Cp932Table* table = Cp932Table::Get();
    ASSERT_NE(table, nullptr);
    IconvConverter decoder(kIconvUtf16Native, "CP932");
    IconvConverter encoder("CP932", kIconvUtf16Native);
    ASSERT_TRUE(decoder.IsOpen() && encoder.IsOpen());
    int pairs = 0;
    for (int first = 0; first < 256; ++first) {
        const auto byte = static_cast<uint8_t>(first);
        if (!IsCp932LeadByte(byte)) {
            EXPECT_EQ(table->Single(byte), ConverterChar(decoder, std::string(1, static_cast<char>(byte)))) << first;
            continue;
        }
        EXPECT_EQ(table->Single(byte), Cp932Table::kNoChar) << first;
        for (int second = 0; second < 256; ++second) {
            const std::string pair{static_cast<char>(byte), static_cast<char>(second)};
            const char16_t unit = table->Pair(byte, static_cast<uint8_t>(second));
            EXPECT_EQ(unit, ConverterChar(decoder, pair)) << first << " " << second;
            pairs += unit != Cp932Table::kNoChar;
        }
    }
    EXPECT_GT(pairs, 7000);
    for (int unit = 0; unit < 0x10000; ++unit) {
        const uint16_t code = table->Code(static_cast<char16_t>(unit));
        if (code == Cp932Table::kNoCode) continue;  // left to the converter
        std::string bytes;
        if (code >= 0x100) bytes += static_cast<char>(HighByte(code));
        bytes += static_cast<char>(LowByte(code));
        EXPECT_EQ(bytes, ConverterBytes(encoder, static_cast<char16_t>(unit))) << unit;
    }
}

}  // namespace
}  // namespace plat
