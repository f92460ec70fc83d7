/*
 * Turns the writer's format structures into RTF control words on the output stream. The functions
 * keep no state between calls: each writes the words of one structure, and the caller decides
 * where they go. Run, paragraph and page lengths come in 0.01 mm and are converted here, while row
 * and cell positions are already twips and pass through unchanged. Colours become indexes into the
 * fixed 27-entry colour table. Runs and cells share the border and pattern helpers.
 */
#include "control/rtf/rtf_format_words.h"

#include <string_view>

#include "control/rtf/rtf_out_stream.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using rtf_units::ColorIndex;
using rtf_units::HalfPoints;
using rtf_units::Twips;

void Word(CRtfOutStream& out, std::string_view word, int64_t value) {
    out.WriteText(word);
    out.WriteNumber(value);
}

std::string_view UnderlineWord(uint8_t kind) {
    switch (kind) {
        case 1: return "\\ul";
        case 2:
        case 3: return "\\ulth";
        case 7: return "\\uldb";
        case 8:
        case 9: return "\\uldashd";
        case 10:
        case 11: return "\\uldashdd";
        case 12:
        case 13:
        case 14: return "\\ulwave";
        default: return "\\uld";  // 4-6 and 15
    }
}

struct BorderStyle {
    std::string_view Word;
    int32_t Width;
};

// A kind outside 1-15 falls back to the thin solid line. That includes 0, so callers must test for
// "no border" themselves. Kind 5 is entry 4, \brdrdash with a width of 30 twips.
BorderStyle BorderStyleOf(uint16_t kind) {
    static constexpr BorderStyle kStyles[15] = {
        {"\\brdrs", 10},     {"\\brdrs", 30},      {"\\brdrs", 45},     {"\\brdrdash", 10},    {"\\brdrdash", 30},
        {"\\brdrdash", 45},  {"\\brdrdb", 10},     {"\\brdrdashd", 10}, {"\\brdrdashd", 30},   {"\\brdrdashdd", 10},
        {"\\brdrdashdd", 30}, {"\\brdrwavy", 10}, {"\\brdrwavy", 30},  {"\\brdrwavydb", 10},  {"\\brdrdashdotstr", 10},
    };
    return kind >= 1 && kind <= 15 ? kStyles[kind - 1] : kStyles[0];
}

// The pattern words of hatch patterns 101-107, with the prefix of characters or cells.
std::string_view PatternWord(uint8_t pattern, bool cell) {
    static constexpr std::string_view kChar[7] = {"\\chbgdcross", "\\chbgcross", "\\chbgdkdcross", "\\chbgbdiag",
                                                  "\\chbgfdiag",  "\\chbgdkfdiag", "\\chbgdkcross"};
    static constexpr std::string_view kCell[7] = {"\\clbgdcross", "\\clbgcross", "\\clbgdkdcross", "\\clbgbdiag",
                                                  "\\clbgfdiag",  "\\clbgdkfdiag", "\\clbgdkcross"};
    // The pattern must be 101-107, which both callers check; another value would index outside the
    // tables. 104 gives entry 3, \chbgbdiag or \clbgbdiag.
    return (cell ? kCell : kChar)[pattern - 101];
}

}  // namespace

void WriteBorderWords(CRtfOutStream& out, const RtfBorder& border) {
    const BorderStyle style = BorderStyleOf(border.Kind);
    out.WriteText(style.Word);
    Word(out, "\\brdrw", style.Width);
    if (border.Spacing >= 0) Word(out, "\\brsp", border.Spacing);
    if (border.Color != 0xFFFFFFFF) Word(out, "\\brdrcf", ColorIndex(border.Color));
}

void WriteCharFormatWords(CRtfOutStream& out, const RtfCharFormat& format) {
    if (format.FontNumber >= 0) Word(out, "\\f", format.FontNumber);
    int32_t size = format.Size;
    int32_t scale = format.HRatio;
    const bool raised = (format.Flags & (RtfCharFormat::kSuperscript | RtfCharFormat::kSubscript)) != 0;
    // \super and \sub shrink the text by themselves. The 50 percent ratios are therefore dropped
    // and the full size is written; applying both would shrink the run twice.
    if (raised && format.HRatio == 50 && format.VRatio == 50) {
        out.WriteText((format.Flags & RtfCharFormat::kSuperscript) != 0 ? "\\super" : "\\sub");
        scale = 0;
    } else if (format.VRatio != 0) {
        // RTF scales characters only in width, so the height ratio goes into the font size and the
        // width is scaled relative to it. Size 370 with ratios 100 wide and 50 high becomes size
        // 185 at \charscalex200, which keeps the original width. A width ratio of 0 counts as 100.
        scale = plat::DivideOrZero(int64_t{format.HRatio != 0 ? format.HRatio : 100} * 100, format.VRatio);
        size = plat::DivideOrZero(int64_t{size} * format.VRatio, 100);
    }
    if (const int32_t halfPoints = HalfPoints(size); halfPoints != 0) Word(out, "\\fs", halfPoints);
    if (scale != 0) Word(out, "\\charscalex", scale);
    if (format.Color != 0xFFFFFFFF) Word(out, "\\cf", ColorIndex(format.Color));
    if (format.SpacingKind == 1) {
        // \expnd counts quarter-points and \expndtw twips; both are written for readers that know
        // only the older word. A spacing of 100 (1 mm) is 28 tenths of a point, giving \expnd11
        // and \expndtw56.
        Word(out, "\\expnd", (int64_t{format.Spacing} * 720 + 1270) / 2540 * 4 / 10);
        Word(out, "\\expndtw", Twips(format.Spacing));
    }
    if ((format.Flags & RtfCharFormat::kBold) != 0) out.WriteText("\\b");
    if ((format.Flags & RtfCharFormat::kItalic) != 0) out.WriteText("\\i");
    if (format.Underline != 0) {
        out.WriteText("\\ul");
        out.WriteText(UnderlineWord(format.Underline));
    }
    if (format.Strike == 7 || format.Strike == 14) {
        out.WriteText("\\striked1");
    } else if (format.Strike != 0) {
        out.WriteText("\\strike");
    }
    if (format.Shadow > 0) out.WriteText("\\shad");
    if (format.Outline != 0) out.WriteText("\\outl");
    // The dot wins when both emphasis flags are set.
    if ((format.Flags & RtfCharFormat::kEmphasisDot) != 0) {
        out.WriteText("\\accdot");
    } else if ((format.Flags & RtfCharFormat::kEmphasisComma) != 0) {
        out.WriteText("\\acccomma");
    }
    if (format.Shading >= 1 && format.Shading <= 100) {
        // The word takes hundredths of a percent: 30 percent is written as 3000.
        Word(out, "\\chshdng", format.Shading * 100);
    } else if (format.Shading >= 101 && format.Shading <= 107) {
        out.WriteText(PatternWord(format.Shading, false));
    }
    if (format.Shading != 0 && format.DecoColor != 0xFFFFFFFF) Word(out, "\\chcfpat", ColorIndex(format.DecoColor));
    if (format.Border != 0) {
        out.WriteText("\\chbrdr");
        // The border shares the decoration colour with the shading; -1 leaves out \brsp.
        WriteBorderWords(out, RtfBorder{format.Border, format.DecoColor, -1});
    }
}

void WriteParaFormatWords(CRtfOutStream& out, const RtfParaFormat& format) {
    switch (format.Alignment) {
        case 0: out.WriteText("\\ql"); break;
        case 1: out.WriteText("\\qc"); break;
        case 2: out.WriteText("\\qr"); break;
        // Both 3 and 4 become \qd. Values above 4, the unset 255 among them, write no alignment.
        case 3:
        case 4: out.WriteText("\\qd"); break;
        default: break;
    }
    if (format.FirstIndent != 0) Word(out, "\\fi", Twips(format.FirstIndent));
    if (format.LeftIndent != 0) Word(out, "\\li", Twips(format.LeftIndent));
    if (format.RightIndent != 0) Word(out, "\\ri", Twips(format.RightIndent));
    if (format.SpaceBeforeKind != 255) Word(out, "\\sb", Twips(format.SpaceBefore));
    if (format.SpaceAfterKind != 255) Word(out, "\\sa", Twips(format.SpaceAfter));
    if (format.HasLineSpacing) {
        // Negated: a positive spacing is exact, a table cell's negative row height at least.
        int32_t twips = format.LineSpacing < 0 ? -Twips(-format.LineSpacing) : Twips(format.LineSpacing);
        // \sl0 would mean automatic spacing, so a spacing that rounds to nothing is kept as one
        // twip. A spacing of 600 gives 340 twips and \sl-340; a spacing of 1 gives \sl-1.
        if (twips == 0) twips = 1;
        Word(out, "\\sl", -int64_t{twips});
        out.WriteText("\\slmult0");
    }
}

void WriteSectionPageWords(CRtfOutStream& out, const RtfPageFormat& page) {
    const bool vertical = page.Vertical;
    // For vertical text the page is described turned by a quarter: width and height change places,
    // the right margin, where vertical lines begin, becomes the top one, and the top margin
    // becomes the left one.
    Word(out, "\\pgwsxn", Twips(vertical ? page.PaperHeight : page.PaperWidth));
    Word(out, "\\pghsxn", Twips(vertical ? page.PaperWidth : page.PaperHeight));
    Word(out, "\\margtsxn", Twips(vertical ? page.MarginRight : page.MarginTop));
    Word(out, "\\margbsxn", Twips(vertical ? page.MarginLeft : page.MarginBottom));
    Word(out, "\\marglsxn", Twips(vertical ? page.MarginTop : page.MarginLeft));
    Word(out, "\\margrsxn", Twips(vertical ? page.MarginBottom : page.MarginRight));
    Word(out, "\\stextflow", vertical ? 4 : 0);
    out.WriteText("", CRtfOutStream::kAppendLineEnd);
    if (page.Landscape) out.WriteText("\\lndscpsxn");
}

void WriteRowDefinitionWords(CRtfOutStream& out, const RtfRowFormat& row) {
    // \trowd resets the row's properties, so it has to come before the other row words.
    out.WriteText("\\trowd\\trgaph52\\trql\\ltrrow");
    for (const std::string_view side : {"\\trbrdrt", "\\trbrdrb", "\\trbrdrl", "\\trbrdrr", "\\trbrdrh", "\\trbrdrv"}) {
        out.WriteText(side);
        out.WriteText("\\brdrs\\brdrw10");
    }
    Word(out, "\\trleft", row.Left);
    Word(out, "\\trrh", row.Height);
    out.WriteText("", CRtfOutStream::kAppendLineEnd);
}

void WriteCellDefinitionWords(CRtfOutStream& out, const RtfCellFormat& cell) {
    if (cell.MergeFirst) out.WriteText("\\clvmgf");
    if (cell.MergeContinued) out.WriteText("\\clvmrg");
    const std::pair<std::string_view, const RtfBorder*> sides[] = {
        {"\\clbrdrt", &cell.Top}, {"\\clbrdrl", &cell.Left}, {"\\clbrdrb", &cell.Bottom}, {"\\clbrdrr", &cell.Right}};
    for (const auto& [word, border] : sides) {
        // Without this test BorderStyleOf would turn kind 0 into a thin solid line.
        if (border->Kind == 0) continue;
        out.WriteText(word);
        WriteBorderWords(out, *border);
    }
    if (cell.ShadingPattern >= 1 && cell.ShadingPattern <= 100) {
        Word(out, "\\clcfpat", ColorIndex(cell.ShadingColor));
        // 27 is the last colour of the table, white: ColorIndex gives 2 + 3 * 2 + 9 * 2 + 1 for
        // it.
        Word(out, "\\clcbpat", 27);
        Word(out, "\\clshdng", cell.ShadingPattern * 100);
    } else if (cell.ShadingPattern >= 101 && cell.ShadingPattern <= 107) {
        out.WriteText(PatternWord(cell.ShadingPattern, true));
        Word(out, "\\clcfpat", ColorIndex(cell.ShadingColor));
        Word(out, "\\clcbpat", 27);
    }
    // \cellx closes the cell's definition, so the merge, border and shading words must all stand
    // before it.
    Word(out, "\\cellx", cell.RightEdge);
    out.WriteText("", CRtfOutStream::kAppendLineEnd);
}

}  // namespace vlk
