// The output of a converted table: TABLE, TR and TD tags into the output buffer with each
// cell's text written by the converter's page builder, several sub-tables side by side in a
// borderless wrapper table, and a one-row line pattern as a horizontal rule or plain paragraphs.

#include <algorithm>
#include <cstdio>
#include <string>

#include "control/html/html_page_builder.h"
#include "control/html/html_table_converter.h"
#include "control/html/html_text_buffer.h"
#include "control/rtf/conv_attr_resolver.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using Cell = CHtmlTableCell;

constexpr char16_t kTableLineFeed = 10;

// Nothing is escaped, so a value must not contain a quotation mark; the callers here pass numbers,
// colours and fixed words. The bytes are widened one by one, which is right for ASCII only.
void TableAttribute(std::u16string& tag, const char* name, const char* value) {
    tag += u' ';
    for (const char* p = name; *p != '\0'; ++p) tag += static_cast<char16_t>(*p);
    tag += u"=\"";
    for (const char* p = value; *p != '\0'; ++p) tag += static_cast<char16_t>(*p);
    tag += u'"';
}

void TableNumber(std::u16string& tag, const char* name, int32_t value) {
    // Room for the longest value, the 11 characters of -2147483648, and its NUL.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    TableAttribute(tag, name, text);
}

// A COLORREF (0x00BBGGRR) as "#RRGGBB".
void TableColour(std::u16string& tag, const char* name, uint32_t colour) {
    // Swaps the outer bytes and drops the top one: 0x00FF8000 becomes 0x0080FF.
    const uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    char text[16];
    std::snprintf(text, sizeof text, "#%.6X", static_cast<unsigned>(rgb));
    TableAttribute(tag, name, text);
}

// Append answers with the full length or 0, so comparing lengths tells success, and an empty text
// succeeds too.
bool TableAppend(CHtmlTextBuffer& out, std::u16string_view text) {
    return out.Append(text.size(), text.data()) == text.size();
}

}  // namespace

// Negative padding or spacing leaves the attribute out, while 0 is written, because browsers put a
// gap of their own where it is missing. The colours go out only with a border. With noWidth set
// the table takes its size from its surroundings, as the sub-tables inside the wrapper do.
bool CHtmlTable::WriteStart(CHtmlTextBuffer& out, bool noWidth) const {
    std::u16string tag = u"<TABLE";
    if (Border > 0) TableNumber(tag, "BORDER", Border);
    if (CellPadding >= 0) TableNumber(tag, "CELLPADDING", CellPadding);
    if (CellSpacing >= 0) TableNumber(tag, "CELLSPACING", CellSpacing);
    if (!noWidth && Width > 0) TableNumber(tag, "WIDTH", Width);
    if (Border > 0) {
        TableColour(tag, "BORDERCOLOR", BorderColor);
        TableColour(tag, "BORDERCOLORLIGHT", BorderColorLight);
        TableColour(tag, "BORDERCOLORDARK", BorderColorDark);
    }
    tag += u'>';
    return TableAppend(out, tag);
}

bool CHtmlTable::WriteEnd(CHtmlTextBuffer& out) { return TableAppend(out, u"</TABLE>"); }
bool CHtmlTableRow::WriteStart(CHtmlTextBuffer& out) { return TableAppend(out, u"<TR>"); }
bool CHtmlTableRow::WriteEnd(CHtmlTextBuffer& out) { return TableAppend(out, u"</TR>"); }

// Writes spans only above 1, since 1 is what HTML assumes. A default-made cell works here too:
// EmitSideBySide uses one as the holder of each sub-table.
bool CHtmlTableCell::WriteStart(CHtmlTextBuffer& out) const {
    std::u16string tag = u"<TD";
    static constexpr const char* kAlign[] = {"LEFT", "CENTER", "RIGHT"};
    if (Align >= 1 && Align <= 3) TableAttribute(tag, "ALIGN", kAlign[Align - 1]);
    TableAttribute(tag, "VALIGN", "TOP");
    if (RowSpan > 1) TableNumber(tag, "ROWSPAN", RowSpan);
    if (ColSpan > 1) TableNumber(tag, "COLSPAN", ColSpan);
    if (Width > 0) TableNumber(tag, "WIDTH", Width);
    if (HasBackColor) TableColour(tag, "BGCOLOR", BackColor);
    tag += u'>';
    return TableAppend(out, tag);
}

bool CHtmlTableCell::WriteEnd(CHtmlTextBuffer& out) { return TableAppend(out, u"</TD>"); }

// Leaves out ranges with a negative start or an end before the start; an empty range is kept.
std::vector<HtmlTextRange> CHtmlTableConverter::TextRanges(const Cell& cell) {
    std::vector<HtmlTextRange> ranges;
    for (int32_t i = 0; i < cell.Ranges.Count(); ++i) {
        const CConvCellRange& range = *cell.Ranges.At(i);
        if (range.Start >= 0 && range.End >= range.Start) ranges.push_back({range.Start, range.End});
    }
    return ranges;
}

// Expects the sub-tables already split and formatted, as their order in the list is the order on
// the page.
int32_t CHtmlTableConverter::Emit(CHtmlTextBuffer& out) {
    if (tables_.Count() == 0) return 0;
    if (tables_.Count() == 1) return EmitTable(*tables_.At(0), out, false) ? 1 : 0;
    return EmitSideBySide(out) ? 1 : 0;
}

// A failure returns at once and leaves an unclosed table in the buffer, so the caller has to throw
// the buffer away, as the writer does when WriteTable fails.
bool CHtmlTableConverter::EmitTable(const CHtmlTable& table, CHtmlTextBuffer& out, bool noWidth) {
    if (!table.WriteStart(out, noWidth)) return false;
    for (int32_t r = 0; r < table.Rows.Count(); ++r) {
        const CHtmlTableRow& row = *table.Rows.At(r);
        if (!CHtmlTableRow::WriteStart(out)) return false;
        for (int32_t c = 0; c < row.Cells.Count(); ++c) {
            const Cell& cell = *row.Cells.At(c);
            const std::vector<HtmlTextRange> ranges = TextRanges(cell);
            if (!cell.WriteStart(out) || !builder_->BuildRanges(ranges, out, record_.PageStyle, true) ||
                !Cell::WriteEnd(out)) {
                return false;
            }
        }
        if (!CHtmlTableRow::WriteEnd(out)) return false;
    }
    return CHtmlTable::WriteEnd(out);
}

// The wrapper has one row with one cell for each sub-table. Zero padding and spacing let the
// sub-tables touch, so that they look like one grid.
bool CHtmlTableConverter::EmitSideBySide(CHtmlTextBuffer& out) {
    CHtmlTable wrapper;
    wrapper.CellPadding = 0;
    wrapper.CellSpacing = 0;
    int64_t width = 0;
    for (int32_t t = 0; t < tables_.Count(); ++t) width += std::max<int16_t>(tables_.At(t)->Width, 0);
    // The sum is kept in 64 bits and capped: two tables of 20000 give 32767, not a negative width.
    wrapper.Width = static_cast<int16_t>(std::min<int64_t>(width, INT16_MAX));
    const Cell holder;
    if (!wrapper.WriteStart(out, false) || !CHtmlTableRow::WriteStart(out)) return false;
    for (int32_t t = 0; t < tables_.Count(); ++t) {
        // The sub-table's own WIDTH is left out; only the wrapper states one.
        if (!holder.WriteStart(out) || !EmitTable(*tables_.At(t), out, true) || !Cell::WriteEnd(out)) return false;
    }
    return CHtmlTableRow::WriteEnd(out) && CHtmlTable::WriteEnd(out);
}

// Goes once through the first row to collect the text ranges, to learn whether there is text, and
// to measure what the cells at both ends leave free for a rule. A rule is written only if there is
// no text and some room is left; otherwise the ranges go out as paragraphs.
int32_t CHtmlTableConverter::WriteSingleRow(CHtmlTextBuffer& out) {
    const CHtmlTable* table = tables_.At(0);
    const CHtmlTableRow* row = table != nullptr ? table->Rows.At(0) : nullptr;
    if (row == nullptr || n_ <= 0) return 0;
    const int32_t n = n_;
    bool textless = true;
    int32_t alignment = 5;
    int32_t remaining = n;
    const Cell* scanned = nullptr;
    std::vector<HtmlTextRange> ranges;
    for (int32_t c = 0; c < row->Cells.Count(); ++c) {
        const Cell& cell = *row->Cells.At(c);
        if (cell.Scanned) {
            // Such a cell only lends its line's colour and style to the rule; the first one found
            // wins.
            if (scanned == nullptr) scanned = &cell;
            continue;
        }
        const CConvCellRange* range = cell.Ranges.At(0);
        if (range == nullptr) continue;
        // Where the marker placed the cell: in a pattern without vertical lines the grid
        // stretches a cell to the row's end, while the line runs beside the marked cells.
        int32_t first = cell.First;
        int32_t last = cell.Last;
        Code48Header header;
        if (range->ItemStart >= 0 && CCode48Item(side_).ReadHeader(range->ItemStart, header, nullptr) != 0 &&
            header.value2 > header.value1) {
            // value2 is the position after the cell: with n 40, values 0 and 10 give 0 to 9. Both
            // ends are held inside the row.
            first = std::min<int32_t>(header.value1, n - 1);
            last = std::clamp<int32_t>(int32_t{header.value2} - 1, first, n - 1);
        }
        // A cell at the row's start sets 11, one at its end sets 10, and both together bring back
        // the initial 5. This needs the cells from left to right. A cell over the whole row leaves
        // nothing remaining, so no rule is made.
        if (first == 0 && last > 0) {
            alignment = 11;
            remaining -= last + 1;
        } else if (first > 0 && last == n - 1) {
            alignment = alignment == 11 ? 5 : 10;
            remaining -= last - first + 1;
        }
        if (range->Start < 0 || range->End < range->Start) continue;
        ranges.push_back({range->Start, range->End});
        // Only the first character is looked at: a cell that begins with a line feed counts as
        // having no text.
        if (range->End > range->Start && side_->GetChar(range->Start) != kTableLineFeed) textless = false;
    }
    // A pattern of lines with no text is a rule, sized and coloured by the first cell the lines
    // closed, else by the row's first bottom line.
    if (textless && remaining > 0) {
        uint32_t colour = Cell::kNoColor;
        uint16_t style = Cell::kNoStyle;
        if (scanned != nullptr) {
            colour = scanned->Colors[Cell::kLineChosen];
            style = scanned->Styles[Cell::kLineChosen];
        } else {
            // The built row's lines are the row-above buffers now.
            const auto count = static_cast<int32_t>(above_.size());
            // Stops at the first bottom line; if there is none, the style stays unset and the
            // colour falls back to black.
            for (int32_t p = 0; p < count; ++p) {
                if (LineAt(above_, p, keisen_flag::kBottomLine, colour, style)) break;
            }
        }
        const int32_t size = CConvAttrResolver::RuleSizeOfStyle(style);
        // With n 40 and a cell at 0 to 9, 30 positions remain and the rule gets 75 percent. The
        // product is formed in 64 bits so that it cannot overflow.
        const auto percent = static_cast<int32_t>(int64_t{remaining} * 100 / n);
        return builder_->BuildRule(alignment, percent, size, colour == Cell::kNoColor ? 0 : colour & 0xFFFFFF, out)
                   ? 1
                   : 0;
    }
    return builder_->BuildRanges(ranges, out, record_.PageStyle, false) ? 1 : 0;
}

}  // namespace vlk
