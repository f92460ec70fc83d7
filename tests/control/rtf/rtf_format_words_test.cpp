/*
 * Checks the RTF words written for character and paragraph formats, including their order. A
 * helper attaches an output stream to a byte buffer, lets one writer function run, releases the
 * stream and returns the bytes as a string. Formats hold lengths in hundredths of a millimetre,
 * while the words need half points or twips, so most expected numbers are conversions.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/rtf/rtf_format_words.h"
#include "control/rtf/rtf_out_stream.h"
#include "tests/control/textstore/persistence/byte_stream.h"

namespace vlk {
namespace {

// The writer is a parameter because the character and paragraph writers take different format
// types.
template <class Format, class Writer>
std::string Words(const Format& format, Writer write) {
    test::ByteStream stream;
    CRtfOutStream out;
    EXPECT_TRUE(out.Attach(&stream));
    write(out, format);
    // The bytes are compared only after the release has succeeded, when the output stream is done
    // with the buffer.
    EXPECT_TRUE(out.Release());
    return std::string(stream.bytes.begin(), stream.bytes.end());
}

TEST(RtfFormatWordsTest, CharacterFormats) {
    struct Case {
        const char* name;
        RtfCharFormat format;
        const char* words;
    };
    auto with = [](auto change) {
        RtfCharFormat format;
        // 353 hundredths of a millimetre are 10 points: 353 * 144 / 2540 = 20 half points, the
        // \fs20 in most cases.
        format.Size = 353;
        change(format);
        return format;
    };
    const Case cases[] = {
        {"size only", with([](RtfCharFormat&) {}), "\\fs20"},
        {"half-size superscript keeps its size", with([](RtfCharFormat& f) {
             f.HRatio = 50;
             f.VRatio = 50;
             // With the superscript flag the halved ratios are already expressed by \super, so
             // neither \fs10 nor a width scale may be written as well.
             f.Flags = RtfCharFormat::kSuperscript;
         }),
         "\\super\\fs20"},
        {"vertical ratio scales the size and the width", with([](RtfCharFormat& f) {
             f.HRatio = 100;
             // RTF has no height ratio, so the height goes into the size: 20 * 200 / 100 = 40. The
             // width is then relative to it: 100 / 200 = 50 percent.
             f.VRatio = 200;
         }),
         "\\fs40\\charscalex50"},
        {"width ratio alone", with([](RtfCharFormat& f) { f.HRatio = 150; }), "\\fs20\\charscalex150"},
        {"font, colour, bold, italic", with([](RtfCharFormat& f) {
             f.FontNumber = 2;
             // \cf takes a place in the colour table and not a colour value, so the writer has to
             // look the colour up.
             f.Color = 0x0000FF;
             f.Flags = RtfCharFormat::kBold | RtfCharFormat::kItalic;
         }),
         "\\f2\\fs20\\cf3\\b\\i"},
        {"underline kinds", with([](RtfCharFormat& f) { f.Underline = 12; }), "\\fs20\\ul\\ulwave"},
        {"double strike", with([](RtfCharFormat& f) { f.Strike = 7; }), "\\fs20\\striked1"},
        {"strike", with([](RtfCharFormat& f) { f.Strike = 1; }), "\\fs20\\strike"},
        {"emphasis dot wins", with([](RtfCharFormat& f) {
             // Both flags are set, but only one emphasis word may be written.
             f.Flags = RtfCharFormat::kEmphasisDot | RtfCharFormat::kEmphasisComma;
         }),
         "\\fs20\\accdot"},
        {"shading percent and pattern colour", with([](RtfCharFormat& f) {
             // \chshdng counts hundredths of a percent, hence 2500.
             f.Shading = 25;
             f.DecoColor = 0xFFFFFF;
         }),
         "\\fs20\\chshdng2500\\chcfpat27"},
        {"hatch", with([](RtfCharFormat& f) { f.Shading = 104; }), "\\fs20\\chbgbdiag"},
        {"border", with([](RtfCharFormat& f) { f.Border = 7; }), "\\fs20\\chbrdr\\brdrdb\\brdrw10"},
        {"absolute spacing", with([](RtfCharFormat& f) {
             f.SpacingKind = 1;
             // Written twice, in quarter points (\expnd11) and in twips (\expndtw56).
             f.Spacing = 100;
         }),
         "\\fs20\\expnd11\\expndtw56"},
        {"huge ratios do not overflow", with([](RtfCharFormat& f) {
             f.Size = 0xFFFF;
             // 65535 * 65535 / 100 is 42948362, and times 144 / 2540 gives 2434867. The
             // intermediate products don't fit in 32 bits.
             f.VRatio = 0xFFFF;
         }),
         "\\fs2434867"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Words(c.format, WriteCharFormatWords), c.words) << c.name;
    }
}

TEST(RtfFormatWordsTest, ParagraphFormats) {
    RtfParaFormat format;
    format.Alignment = 2;
    format.LeftIndent = 1000;
    format.FirstIndent = -500;
    format.SpaceBeforeKind = 1;
    format.SpaceBefore = 200;
    format.HasLineSpacing = true;
    format.LineSpacing = 600;
    // The numbers fit rounding to tenths of a point and then doubling into twips: 200 is 56.7
    // tenths, so 57 and \sb114, where direct conversion would give 113. A negative \sl means an
    // exact height, so the positive 600 is written with its sign turned.
    EXPECT_EQ(Words(format, WriteParaFormatWords), "\\qr\\fi-282\\li566\\sb114\\sl-340\\slmult0");
    // A fresh format, so that no indent or alignment of the first half shows up in the second.
    format = RtfParaFormat{};
    format.HasLineSpacing = true;
    format.LineSpacing = -600;  // a table cell's row height: at least
    EXPECT_EQ(Words(format, WriteParaFormatWords), "\\sl340\\slmult0");
}

}  // namespace
}  // namespace vlk
