/*
 * Produces an RTF document by collecting the output items in memory first and attaching the stream
 * only once that has worked. CRtfWriter::Write loads the fonts, lets the collector walk the text,
 * then writes the header groups before the body. WriteItems goes through the items once, choosing
 * words by item kind and carrying two pieces of state from one to the next: whether a table row is
 * open, and where the current ruby field began. Groups may be opened by one helper and closed by
 * another, so the order of the items keeps the braces balanced.
 */
#include "control/rtf/rtf_writer.h"

#include <algorithm>
#include <new>
#include <span>
#include <vector>

#include "control/rtf/conv_attr_resolver.h"
#include "control/rtf/rtf_font_list.h"
#include "control/rtf/rtf_format_words.h"
#include "control/rtf/rtf_item_collector.h"
#include "control/rtf/rtf_out_stream.h"
#include "platform/base/exceptions.h"
#include "platform/text/code_page.h"

namespace vlk {

namespace {

using rtf_units::Twips;

// The semicolon straight after \colortbl is entry 0, the reader's automatic colour, so the listed
// colours start at 1. Red changes fastest and blue slowest: with level positions 0 to 2, an
// entry's number is 1 + red + 3 × green + 9 × blue, so red 255, green 128, blue 0 is entry 6.
// Reordering the loops would renumber the colours.
void WriteColorTable(CRtfOutStream& out) {
    static constexpr int32_t kLevels[3] = {0, 128, 255};
    out.WriteText("{\\colortbl;");
    for (const int32_t blue : kLevels) {
        for (const int32_t green : kLevels) {
            for (const int32_t red : kLevels) {
                out.WriteText("\\red");
                out.WriteNumber(red);
                out.WriteText("\\green");
                out.WriteNumber(green);
                out.WriteText("\\blue");
                out.WriteNumber(blue);
                out.WriteText(";");
            }
        }
    }
    out.WriteText("}", CRtfOutStream::kAppendLineEnd);
}

void WriteInfo(CRtfOutStream& out, const std::u16string& title) {
    out.WriteText("{\\info{\\title");
    if (!title.empty()) {
        // The space ends the control word; without it a title "abc" would read as the word
        // \titleabc.
        out.WriteText(" ");
        out.WriteWideText(title, plat::kJapaneseCodePage, CRtfOutStream::kEscape);
    }
    out.WriteText("}}", CRtfOutStream::kAppendLineEnd);
}

// For vertical text the page is described turned by a quarter: width and height change places, and
// each margin moves one side round, the right one becoming the top, the top the left, the left the
// bottom and the bottom the right.
void WriteDocumentFormat(CRtfOutStream& out, const RtfPageFormat& page) {
    const bool vertical = page.Vertical;
    const std::pair<std::string_view, int32_t> words[] = {
        {"\\paperw", vertical ? page.PaperHeight : page.PaperWidth},
        {"\\paperh", vertical ? page.PaperWidth : page.PaperHeight},
        {"\\margt", vertical ? page.MarginRight : page.MarginTop},
        {"\\margb", vertical ? page.MarginLeft : page.MarginBottom},
        {"\\margl", vertical ? page.MarginTop : page.MarginLeft},
        {"\\margr", vertical ? page.MarginBottom : page.MarginRight},
    };
    for (const auto& [word, value] : words) {
        out.WriteText(word);
        out.WriteNumber(Twips(value));
    }
    out.WriteText(vertical ? "\\vertdoc" : "\\horzdoc", CRtfOutStream::kAppendLineEnd);
}

// A run's text: tabs as \tab, the rest in the code page of the run's font with the special
// characters escaped.
void WriteRunText(CRtfOutStream& out, std::u16string_view text, uint32_t codePage) {
    for (size_t start = 0; start < text.size();) {
        const size_t tab = text.find(u'\t', start);
        out.WriteWideText(text.substr(start, tab == std::u16string_view::npos ? std::u16string_view::npos : tab - start),
                          codePage, CRtfOutStream::kEscape);
        if (tab == std::u16string_view::npos) break;
        out.WriteText("\\tab ");
        // After a final tab, start equals the text's length and the loop ends without writing an
        // empty piece.
        start = tab + 1;
    }
}

// \sect closes the section before, so the first one goes without it. A kColumns item changes only
// the columns: it leaves out \sectd, which would reset the page settings in force, and writes
// \sbknone so that the text continues on the same page.
void WriteSection(CRtfOutStream& out, const RtfItem& item) {
    if (!item.FirstSection) out.WriteText("{\\sect}");
    const bool pageChange = item.Kind != RtfItemKind::kColumns;
    if (pageChange) {
        out.WriteText("\\sectd");
        out.WriteText(item.FirstSection ? "\\sbknone" : "\\sbkpage");
        WriteSectionPageWords(out, item.Page);
    }
    // A plain kSection item needs no column words, since \sectd has just set the section back to
    // one column.
    if (item.Kind != RtfItemKind::kSection) {
        if (!pageChange) out.WriteText("\\sbknone");
        out.WriteText("\\cols");
        out.WriteNumber(item.Columns);
        if (item.Columns > 1) {
            out.WriteText("\\colsx");
            out.WriteNumber(Twips(item.Page.ColumnGap));
            if (item.Page.SeparatorLine) out.WriteText("\\linebetcol");
        }
    }
    out.WriteText(" ");
}

// The braces confine the run's format to the run, and \plain drops whatever character format was
// in force before it.
void WriteTextRun(CRtfOutStream& out, const CRtfFontList& fonts, const RtfItem& item) {
    out.WriteText("{\\plain");
    WriteCharFormatWords(out, item.Char);
    out.WriteText(" ");
    WriteRunText(out, item.Text, fonts.CodePageOf(item.Char.FontNumber));
    out.WriteText("}");
}

// The group around a ruby field carries its base's format, which a reader gives the field; the
// instruction "eq \\o\\ad(\\s\\up n(ruby),base" follows, the base's runs closing it.
void WriteRubyStart(CRtfOutStream& out, const CRtfFontList& fonts, const RtfItem& item) {
    out.WriteText("{\\plain");
    WriteCharFormatWords(out, item.Ruby.Base);
    out.WriteText(" {\\field{\\*\\fldinst eq \\\\o");
    const uint16_t flags = item.Ruby.AlignmentFlags;
    // The flags are tested in this order and the first match wins: with both 2 and 8 set the
    // result is \ad. With none of the three set it is \al.
    out.WriteText((flags & 2) != 0 ? "\\\\ad" : (flags & 8) != 0 ? "\\\\ac" : (flags & 0x10) != 0 ? "\\\\ar" : "\\\\al");
    out.WriteText("(\\\\s\\\\up ");
    out.WriteNumber(std::max(item.Ruby.RaisePoints, 0));
    out.WriteText("(");
    WriteTextRun(out, fonts, item);
    out.WriteText("),");
}

// The end of a ruby field: its result shows the base runs again, for readers without EQ fields.
void WriteRubyEnd(CRtfOutStream& out, const CRtfFontList& fonts, std::span<const RtfItem> baseRuns) {
    // The closing parenthesis ends the \o( list and the first brace the instruction group. The
    // last three braces close the result, the field and the format group that WriteRubyStart
    // opened.
    out.WriteText(")}{\\fldrslt ");
    for (const RtfItem& run : baseRuns) WriteTextRun(out, fonts, run);
    out.WriteText("}}}");
}

void WriteItems(CRtfOutStream& out, const CRtfFontList& fonts, const std::vector<RtfItem>& items) {
    bool inTable = false;
    // The item count stands for "no ruby field open": no index reaches it, so the test at a field
    // end fails for fields that are not ruby.
    size_t rubyStart = items.size();
    for (size_t index = 0; index < items.size(); ++index) {
        const RtfItem& item = items[index];
        switch (item.Kind) {
            case RtfItemKind::kRubyStart:
                WriteRubyStart(out, fonts, item);
                rubyStart = index;
                break;
            case RtfItemKind::kFieldEnd:
                if (rubyStart < index) {
                    // The runs between start and end were already written once as the
                    // instruction's base. With the start at item 4 and the end at 7, the span
                    // begins at 5 and holds 2 items, 5 and 6.
                    WriteRubyEnd(out, fonts, std::span<const RtfItem>(items).subspan(rubyStart + 1, index - rubyStart - 1));
                }
                rubyStart = items.size();
                break;
            case RtfItemKind::kText:
                if (inTable) {
                    // Inside a table the format words stay outside the braces, so they remain in
                    // force for the cell or paragraph end that follows. That is also why an empty
                    // run still writes its format.
                    out.WriteText("\\plain");
                    WriteCharFormatWords(out, item.Char);
                    out.WriteText(" ");
                    if (!item.Text.empty()) {
                        out.WriteText("{");
                        WriteRunText(out, item.Text, fonts.CodePageOf(item.Char.FontNumber));
                        out.WriteText("}");
                    }
                } else {
                    WriteTextRun(out, fonts, item);
                }
                break;
            case RtfItemKind::kParaFormat:
                WriteParaFormatWords(out, item.Para);
                out.WriteText(" ");
                break;
            case RtfItemKind::kSection:
            case RtfItemKind::kColumns:
            case RtfItemKind::kSectionAndColumns: WriteSection(out, item); break;
            case RtfItemKind::kParaEnd:
                if (inTable) {
                    // \pard clears the in-table property too, so \intbl has to follow it or the
                    // next paragraph would fall out of the cell.
                    out.WriteText("{\\par }\\pard\\intbl ");
                } else {
                    out.WriteText("\\par", CRtfOutStream::kAppendLineEnd);
                    out.WriteText("\\pard ");
                }
                break;
            case RtfItemKind::kPageBreak:
                out.WriteText("\\page", CRtfOutStream::kAppendLineEnd);
                out.WriteText("\\pard ");
                break;
            case RtfItemKind::kColumnBreak: out.WriteText("\\column "); break;
            case RtfItemKind::kLineBreak: out.WriteText("\\line "); break;
            case RtfItemKind::kRowDefinition:
                WriteRowDefinitionWords(out, item.Row);
                // Text and paragraph ends take their table form from here until the row end item,
                // so a row's definition must come before its content.
                inTable = true;
                break;
            case RtfItemKind::kCellDefinition: WriteCellDefinitionWords(out, item.Cell); break;
            case RtfItemKind::kRowEnd:
                out.WriteText("{\\row }\\pard", CRtfOutStream::kAppendLineEnd);
                inTable = false;
                break;
            case RtfItemKind::kCellEnd: out.WriteText("{\\cell }"); break;
            case RtfItemKind::kCellParaStart: out.WriteText("\\pard\\intbl "); break;
        }
        // Once the stream has failed, further items are pointless; Write reports the failure
        // through Release.
        if (out.Failed()) return;
    }
}

}  // namespace

int32_t CRtfWriter::Write(const RtfSource& source, plat::IStream* stream, const std::u16string* title) {
    if (source.Text == nullptr || stream == nullptr) return 0;
    try {
        CRtfFontList fonts;
        fonts.Load(source.Fonts);
        CConvAttrResolver resolver(*source.Text, source.Styles);
        CRtfItemCollector collector(*source.Text, source.Model, resolver, fonts);
        std::vector<RtfItem> items;
        // The walk comes before Attach, so a failure here returns without a byte written. The page
        // format is read only after it.
        if (!collector.CollectBody(items)) return 0;
        const RtfPageFormat page = collector.PageFormat();

        CRtfOutStream out;
        if (!out.Attach(stream)) return 0;
        out.WriteText("{\\rtf1\\ansi\\ansicpg932\\deff0");
        fonts.Write(out);
        WriteColorTable(out);
        if (title != nullptr) WriteInfo(out, *title);
        WriteDocumentFormat(out, page);
        // Section and paragraph defaults are set before the first item, so a body that starts
        // without a section or paragraph format item still begins from a known state.
        out.WriteText("\\sectd");
        if (page.Landscape) out.WriteText("\\lndscpsxn");
        out.WriteText("\\pard", CRtfOutStream::kAppendLineEnd);
        WriteItems(out, fonts, items);
        out.WriteText("}", CRtfOutStream::kAppendLineEnd);
        return out.Release() ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const plat::CMemoryException&) {
        return 0;
    }
}

}  // namespace vlk
