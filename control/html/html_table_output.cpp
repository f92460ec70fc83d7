// The output of a converted table: TABLE, TR and TD tags into the output buffer with each
// cell's text written by the converter's page builder, several sub-tables side by side in a
// borderless wrapper table, and a one-row line pattern as a horizontal rule or plain paragraphs.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "control/html/html_page_builder.h"
#include "control/html/html_table_converter.h"
#include "control/html/html_text_buffer.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using Cell = CHtmlTableCell;

// The rule's size by the line style, 3 past the table.
constexpr std::array<int32_t, 16> kTableRuleSizeOfStyle{1, 1, 3, 5, 1, 3, 5, 5, 1, 3, 1, 3, 1, 3, 5, 5};
constexpr char16_t kTableLineFeed = 10;

void TableAttribute(std::u16string& tag, const char* name, const char* value) {
    tag += u' ';
    for (const char* p = name; *p != '\0'; ++p) tag += static_cast<char16_t>(*p);
    tag += u"=\"";
    for (const char* p = value; *p != '\0'; ++p) tag += static_cast<char16_t>(*p);
    tag += u'"';
}

void TableNumber(std::u16string& tag, const char* name, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    TableAttribute(tag, name, text);
}

// A COLORREF (0x00BBGGRR) as "#RRGGBB".
void TableColour(std::u16string& tag, const char* name, uint32_t colour) {
    const uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    char text[16];
    std::snprintf(text, sizeof text, "#%.6X", static_cast<unsigned>(rgb));
    TableAttribute(tag, name, text);
}

bool TableAppend(CHtmlTextBuffer& out, std::u16string_view text) {
    return out.Append(text.size(), text.data()) == text.size();
}

}  // namespace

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

std::vector<HtmlTextRange> CHtmlTableConverter::TextRanges(const Cell& cell) {
    std::vector<HtmlTextRange> ranges;
    for (int32_t i = 0; i < cell.Ranges.Count(); ++i) {
        const CConvCellRange& range = *cell.Ranges.At(i);
        if (range.Start >= 0 && range.End >= range.Start) ranges.push_back({range.Start, range.End});
    }
    return ranges;
}

int32_t CHtmlTableConverter::Emit(CHtmlTextBuffer& out) {
    if (tables_.Count() == 0) return 0;
    if (tables_.Count() == 1) return EmitTable(*tables_.At(0), out, false) ? 1 : 0;
    return EmitSideBySide(out) ? 1 : 0;
}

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

bool CHtmlTableConverter::EmitSideBySide(CHtmlTextBuffer& out) {
    CHtmlTable wrapper;
    wrapper.CellPadding = 0;
    wrapper.CellSpacing = 0;
    int64_t width = 0;
    for (int32_t t = 0; t < tables_.Count(); ++t) width += std::max<int16_t>(tables_.At(t)->Width, 0);
    wrapper.Width = static_cast<int16_t>(std::min<int64_t>(width, INT16_MAX));
    const Cell holder;
    if (!wrapper.WriteStart(out, false) || !CHtmlTableRow::WriteStart(out)) return false;
    for (int32_t t = 0; t < tables_.Count(); ++t) {
        if (!holder.WriteStart(out) || !EmitTable(*tables_.At(t), out, true) || !Cell::WriteEnd(out)) return false;
    }
    return CHtmlTableRow::WriteEnd(out) && CHtmlTable::WriteEnd(out);
}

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
            if (scanned == nullptr) scanned = &cell;
            continue;
        }
        if (cell.First == 0 && cell.Last > 0) {
            alignment = 11;
            remaining -= cell.Last + 1;
        } else if (cell.First > 0 && cell.Last == n - 1) {
            alignment = alignment == 11 ? 5 : 10;
            remaining -= cell.Last - cell.First + 1;
        }
        const CConvCellRange* range = cell.Ranges.At(0);
        if (range == nullptr || range->Start < 0 || range->End < range->Start) continue;
        ranges.push_back({range->Start, range->End});
        if (range->End > range->Start && side_->GetChar(range->Start) != kTableLineFeed) textless = false;
    }
    // A pattern of lines with no text is a rule, sized and coloured by the first cell the lines
    // closed; without such a cell there is no line to take them from and the row is written as
    // its paragraphs.
    if (textless && remaining > 0 && scanned != nullptr) {
        const uint16_t style = scanned->Styles[Cell::kLineChosen];
        const int32_t size = style < kTableRuleSizeOfStyle.size() ? kTableRuleSizeOfStyle[style] : 3;
        const uint32_t colour = scanned->Colors[Cell::kLineChosen] == Cell::kNoColor
                                    ? 0
                                    : scanned->Colors[Cell::kLineChosen] & 0xFFFFFF;
        const auto percent = static_cast<int32_t>(int64_t{remaining} * 100 / n);
        return builder_->BuildRule(alignment, percent, size, colour, out) ? 1 : 0;
    }
    return builder_->BuildRanges(ranges, out, record_.PageStyle, false) ? 1 : 0;
}

}  // namespace vlk
