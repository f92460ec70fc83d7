/*
 * Lays an HTML table out in character columns and writes it into the body text as row paragraphs.
 * Build runs two phases. Layout has the table library measure the table, and LayOutCells turns its
 * cell data into lists of line, cell and row-end entries. Emit then walks these lists backwards
 * and inserts everything at the one position pos_, so that later insertions land in front of
 * earlier ones. The lists, the line grid and pos_ are members that both phases share, so Build
 * must not be re-entered. CellMarkerWidth works apart from them and only reads the body.
 */
#include "control/html/html_table_importer.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "control/core/olebase/picture_conversions.h"
#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_import_session.h"
#include "control/html/html_import_site.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/modules/html/html_table_library.h"

namespace vlk {

namespace {

using plat::html::HtmlTableCellData;

constexpr int32_t kSideTop = 0, kSideBottom = 1, kSideLeft = 2, kSideRight = 3;
// CellMarkerWidth ends its search at units 10 to 14, and so at this one; another value would need
// a change there.
constexpr char16_t kRowEndUnit = 14;
constexpr uint16_t kNoAlignment = 255;
// A line length of more than 2000 m is no body's; it keeps the pixel sums within 32 bits.
constexpr int32_t kMaxLineLength = 200'000'000 / 10;

// Alignments other than these three give 255, the value InsertCell also uses for a cell without
// data.
uint16_t MarkerAlignment(int32_t alignment) {
    switch (alignment) {
        case plat::html::kAlignCentre:
            return 1;
        case plat::html::kAlignLeft:
            return 0;
        case plat::html::kAlignRight:
            return 2;
        default:
            return kNoAlignment;
    }
}

// The record of a cell's marker: shading 100 in the cell's background colour, bold for a
// header cell.
CTextAttrRecord CellRecord(const HtmlTableCellData& data) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    // A background colour of -1 means none.
    if (data.backColour != -1) {
        record.Pattern = 100;
        record.DecoColor = static_cast<uint32_t>(data.backColour);
        record.Flags |= CTextAttrRecord::kNotBlank;
    }
    if (data.header != 0) record.SetBold(true);
    return record;
}

// The units of a store read backwards a window at a time.
class BackwardUnits {
public:
    // The window holds copies, so the store must not change while a reader is in use.
    explicit BackwardUnits(CTextStore& store) : store_(store) {}
    // The unit at pos (0 <= pos < the store's count).
    char16_t At(int32_t pos) {
        if (pos < first_ || pos >= first_ + read_) {
            // The new window ends at pos because the next reads go down: pos 1000 loads 745 to
            // 1000, while pos 100 loads from 0.
            first_ = std::max(pos - kWindow + 1, 0);
            read_ = std::max(store_.GetChars(first_, std::min(kWindow, store_.GetCount() - first_), window_.data()), 0);
            // A short or failed read yields 0 instead of a stale unit.
            if (pos >= first_ + read_) return 0;
        }
        return window_[static_cast<size_t>(pos - first_)];
    }

private:
    static constexpr int32_t kWindow = 256;
    CTextStore& store_;
    std::array<char16_t, kWindow> window_{};
    int32_t first_ = 0;
    int32_t read_ = 0;
};

// Border kinds: -1 (any negative) none, 0 and up a kind.
bool HasBorder(int32_t kind) { return kind >= 0; }

bool IsBreakOrEnd(char16_t unit) {
    const int32_t kind = ClassifyCode(unit);
    return kind == kCodeClassBreak || kind == kCodeClassTextEnd;
}

// Breaks outside in-text items become spaces; a text that holds a cut item loses every frame
// unit too, so that nothing half an item reaches the row.
void MakeRowText(std::u16string& text) {
    // Decided once, before any unit is replaced. Units are replaced one for one, because
    // InsertCell pairs the text with one attribute record per unit.
    const bool whole = HoldsOnlyWholeItems(text);
    for (size_t i = 0; i < text.size();) {
        int32_t length = 1;
        // A whole item is stepped over by its parsed length, so break values among its inner units
        // survive.
        if (whole && ParseItemCode(std::u16string_view(text).substr(i), length) != -1) {
            i += static_cast<size_t>(length);
            continue;
        }
        if (IsBreakOrEnd(text[i]) || IsItemFrameUnit(text[i])) text[i] = u' ';
        ++i;
    }
}

}  // namespace

// The casts through uint32_t keep a negative number from spreading its sign into a wider word: -1
// is stored as 0xFFFFFFFF.
std::array<HtmlObjectWord, HtmlTableRecord::kWords> HtmlTableRecord::ToWords() const {
    return {reinterpret_cast<HtmlObjectWord>(data), static_cast<HtmlObjectWord>(static_cast<uint32_t>(start)),
            static_cast<HtmlObjectWord>(static_cast<uint32_t>(count)), reinterpret_cast<HtmlObjectWord>(units),
            reinterpret_cast<HtmlObjectWord>(records)};
}

// The pointers are taken over as they are, without a copy, so the record is valid only as long as
// the buffers behind the words. Too few words give an empty record.
HtmlTableRecord HtmlTableRecord::FromWords(std::span<const HtmlObjectWord> words) {
    HtmlTableRecord record;
    if (words.size() < kWords) return record;
    record.data = reinterpret_cast<HtmlDataBlock*>(words[0]);
    record.start = static_cast<int32_t>(static_cast<uint32_t>(words[1]));
    record.count = std::max(static_cast<int32_t>(static_cast<uint32_t>(words[2])), 0);
    record.units = reinterpret_cast<char16_t*>(words[3]);
    record.records = reinterpret_cast<CTextAttrRecord*>(words[4]);
    return record;
}

CHtmlTableImporter::CHtmlTableImporter(HtmlImportSession& session) : session_(session) {}

// The body is written only after the whole layout has succeeded. pos must name an existing unit;
// the position behind the last one is refused.
int32_t CHtmlTableImporter::Build(const HtmlTableRecord& record, int32_t pos) {
    record_ = record;
    // Without units the count becomes 0, so InsertCell clamps each text range to nothing and never
    // reads through the null pointer.
    record_.count = record_.units != nullptr ? std::max(record_.count, 0) : 0;
    pos_ = pos;
    topLines_.clear();
    topCells_.clear();
    rowLines_.clear();
    rowCells_.clear();
    rows_.clear();
    int32_t result = -1;
    try {
        if (session_.body != nullptr && pos >= 0 && pos < session_.body->GetCount() && Layout()) result = Emit();
    } catch (const std::bad_alloc&) {
        result = -1;
    }
    grid_ = {};
    topLines_ = {};
    topCells_ = {};
    rowLines_ = {};
    rowCells_ = {};
    rows_ = {};
    return result;
}

// The site's measure comes first; when it is missing or not positive, the session's values stand
// in, without a character height. width10 and height10 are pixels of ten times the length, which
// keeps a decimal place through the integer division in Layout.
bool CHtmlTableImporter::ReadLine(int32_t& chars, int32_t& width10, int32_t& height10) const {
    IHtmlImportSite::BodyArea area;
    const bool read = session_.site != nullptr && session_.site->ReadBodyArea(area) && area.charsPerLine > 0 &&
                      area.lineLength > 0;
    if (!read) area = {session_.charsPerLine, session_.textWidth, 0};
    if (area.charsPerLine <= 0 || area.lineLength <= 0) return false;
    // The cap is 20,000,000, so the multiplication by 10 below reaches at most 200,000,000.
    const int32_t lineLength = std::min(area.lineLength, kMaxLineLength);
    // Without a character height the characters are taken as square.
    const int32_t charHeight = area.charHeight > 0 ? std::min(area.charHeight, kMaxLineLength)
                                                   : std::max(lineLength / area.charsPerLine, 1);
    chars = std::min(area.charsPerLine, kMaxCharsPerLine);
    width10 = HimetricToPixels(lineLength * 10);
    height10 = HimetricToPixels(charHeight * 10);
    return true;
}

bool CHtmlTableImporter::Layout() {
    if (!plat::EnsureTableLibraryRegistered(plat::TheModuleTable())) return false;
    int32_t chars = 0;
    int32_t width10 = 0;
    int32_t height10 = 0;
    if (!ReadLine(chars, width10, height10)) return false;
    // Two grid positions per character: 80 characters give 160, and the largest line gives 2000.
    positions_ = 2 * chars;
    const plat::ModuleWord library = rtlib::NtbInitialize();
    if (library == 0) return false;
    plat::NtbTableSize size;
    bool done = rtlib::NtbMakeTableData(library, record_.data, record_.units) != 0 &&
                rtlib::NtbGetTable(library, &size) != 0;
    if (done) {
        // An even share of the line: 80 characters over 4 columns give 20, over 200 columns 0,
        // which is raised to 1. The inner max avoids a division by zero for a table without
        // columns.
        const int32_t minimum = std::max(chars / std::max(size.columns, 1), 1);
        done = rtlib::NtbComputeTableSize(library, chars, minimum, 1, 1, std::max(width10 / chars, 1), height10) != 0 &&
               rtlib::NtbGetTable(library, &size) != 0;
    }
    // Caught here and not left to Build, because the library handle still has to be terminated.
    try {
        done = done && size.rows >= 0 && size.columns >= 0 && LayOutCells(library, size.rows, size.columns);
    } catch (const std::bad_alloc&) {
        done = false;
    }
    // NtbTerminate stands first in the condition so that it runs even when done is false.
    return rtlib::NtbTerminate(library) != 0 && done;
}

// Border kind 0 becomes style 1 with noStyle set, kinds 1 to 3 keep their number and higher ones
// become 3. Colour -1 becomes 0.
CHtmlTableImporter::Entry CHtmlTableImporter::LineEntry(EntryKind kind, int32_t start, int32_t end,
                                                        int32_t borderKind, int32_t colour) {
    Entry entry;
    entry.kind = kind;
    entry.start = start;
    entry.end = end;
    entry.style = static_cast<int16_t>(borderKind == 0 ? 1 : std::min(borderKind, 3));
    entry.noStyle = borderKind == 0;
    entry.colour = colour == -1 ? 0 : static_cast<uint32_t>(colour);
    return entry;
}

CHtmlTableImporter::Entry CHtmlTableImporter::CellEntry(int32_t start, int32_t end) {
    Entry entry;
    entry.kind = EntryKind::kCell;
    entry.start = start;
    entry.end = end;
    return entry;
}

// start moves on even when the run has no border, so the next run begins where this one ended.
void CHtmlTableImporter::CloseRun(BorderRun& run, int32_t end, std::vector<Entry>& lines) {
    if (HasBorder(run.kind)) lines.push_back(LineEntry(EntryKind::kHorizontalLine, run.start, end, run.kind, run.colour));
    run.start = end;
}

// Vertical lines stand on odd positions, with the cells between them. For 80 characters (n = 160),
// a left border, and columns of 10 and 20 characters that each have a right border, the lines
// stand at 1, 21 and 61. The cells take 2 to 20 and 22 to 60, and the rest, 62 to 160, becomes one
// more cell.
bool CHtmlTableImporter::LayOutCells(plat::ModuleWord library, int32_t rows, int32_t columns) {
    const int32_t n = positions_;
    for (int32_t i = 0; i < rows; ++i) {
        const size_t linesBefore = rowLines_.size();
        const size_t cellsBefore = rowCells_.size();
        int32_t s = 0;
        int32_t q = 0;
        int64_t a = 0;
        BorderRun top;
        BorderRun bottom;
        // The cell that the next cell entry stands for, and the texts that entry takes.
        HtmlTableCellData kept;
        std::vector<TextRange> texts;
        for (int32_t j = 0; j < columns; ++j) {
            HtmlTableCellData data;
            if (rtlib::NtbGetTableData(library, i, j, &data) == 0) return false;
            if (j == 0) {
                // s is the left edge of the current column, q the start of the next cell entry; a
                // left border takes position 1 and pushes the cell to 2.
                s = HasBorder(data.borderKind[kSideLeft]) ? 1 : 0;
                q = HasBorder(data.borderKind[kSideLeft]) ? 2 : 0;
            }
            // Summed in 64 bits and capped at n, so columns too wide for the line end at n - 1.
            // The floor of 3 keeps a first column of no width clear of the left border at 1.
            a = std::min<int64_t>(a + 2 * int64_t{std::max(data.columns, 0)}, n);
            const int32_t e = std::max(std::min(static_cast<int32_t>(a) + 1, n - 1), 3);
            // A run grows while kind and colour stay equal; a change closes it at the current
            // column's left edge.
            const auto run = [&](BorderRun& edge, int32_t side, std::vector<Entry>& lines) {
                if (j == 0) {
                    edge = {s, data.borderKind[side], data.borderColour[side]};
                } else if (edge.kind != data.borderKind[side] || edge.colour != data.borderColour[side]) {
                    CloseRun(edge, s, lines);
                    edge.kind = data.borderKind[side];
                    edge.colour = data.borderColour[side];
                }
            };
            // Top borders count for the first row only; between rows the bottom border of the
            // upper row decides.
            if (i == 0) run(top, kSideTop, topLines_);
            // A column without a left border adds its text but leaves colour, header and alignment
            // to the column kept before it.
            if (j == 0 || HasBorder(data.borderKind[kSideLeft])) kept = data;
            if (data.textEnd > data.textStart) texts.push_back({data.textStart, data.textEnd});
            if (j == 0 && HasBorder(data.borderKind[kSideLeft])) {
                rowLines_.push_back(LineEntry(EntryKind::kVerticalLine, s, s, data.borderKind[kSideLeft], data.borderColour[kSideLeft]));
            }
            if (HasBorder(data.borderKind[kSideRight])) {
                rowLines_.push_back(LineEntry(EntryKind::kVerticalLine, e, e, data.borderKind[kSideRight], data.borderColour[kSideRight]));
                // A column of no width behind a border at the same edge finds q at e + 1, so no
                // cell is recorded and its texts wait for the next entry.
                if (q < e - 1) {
                    Entry cell = CellEntry(q, e - 1);
                    cell.hasData = true;
                    cell.data = kept;
                    cell.texts = std::move(texts);
                    // A moved-from vector has unspecified contents, so it is emptied explicitly
                    // for the next cell.
                    texts.clear();
                    rowCells_.push_back(std::move(cell));
                }
                q = e + 1;
            }
            run(bottom, kSideBottom, rowLines_);
            // Only now may s move: both runs above close at the column's left edge.
            s = e;
        }
        // ApplyEntry draws horizontal lines at the bottom of a row only, so the first row's top
        // border becomes the bottom line of a leading row.
        if (i == 0) {
            CloseRun(top, s, topLines_);
            topCells_.push_back(CellEntry(0, n));
            Entry end;
            end.kind = EntryKind::kRowEnd;
            topCells_.push_back(end);
        }
        CloseRun(bottom, s, rowLines_);
        // What is left of the line is one more cell; it takes the texts no bordered cell took.
        const bool recorded = rowCells_.size() > cellsBefore;
        // A border at n - 1 leaves q at n and nothing over; texts still waiting then join the last
        // cell. A row that recorded no cell gets an entry at (0, 0), so that it still has a
        // marker.
        if (q < n || !recorded) {
            Entry cell = q < n ? CellEntry(q, n) : CellEntry(0, 0);
            cell.hasData = !texts.empty();
            cell.data = kept;
            cell.texts = std::move(texts);
            rowCells_.push_back(std::move(cell));
        } else if (!texts.empty()) {
            auto& last = rowCells_.back().texts;
            last.insert(last.end(), texts.begin(), texts.end());
        }
        Entry end;
        end.kind = EntryKind::kRowEnd;
        rowCells_.push_back(end);
        // Kept as counts, since Emit cuts the rows off the end of both lists.
        rows_.push_back({rowLines_.size() - linesBefore, rowCells_.size() - cellsBefore});
    }
    return true;
}

int32_t CHtmlTableImporter::Emit() {
    int64_t total = 0;
    size_t linesEnd = rowLines_.size();
    size_t cellsEnd = rowCells_.size();
    // Every row goes in at the same position, in front of the rows after it.
    for (auto row = rows_.rbegin(); row != rows_.rend(); ++row) {
        // With rows of 3 and 2 cell entries, cellsEnd starts at 5: the last row takes [3, 5), then
        // the first takes [0, 3).
        const std::span<const Entry> cells(rowCells_.data() + (cellsEnd - row->cells), row->cells);
        const std::span<const Entry> lines(rowLines_.data() + (linesEnd - row->lines), row->lines);
        const int32_t inserted = EmitRow(cells, lines);
        if (inserted < 0) return -1;
        total += inserted;
        cellsEnd -= row->cells;
        linesEnd -= row->lines;
    }
    // Inserted last, the leading row ends up in front of the table's first row. The list is empty
    // when the table has no rows.
    if (!topCells_.empty()) {
        const int32_t inserted = EmitRow(topCells_, topLines_);
        if (inserted < 0) return -1;
        total += inserted;
    }
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

// The row end is the last cell entry and so goes in first, followed by the cells from right to
// left. Line entries insert nothing; they mark the grid, which must be complete before
// WriteRowLines stores it in front of the row.
int32_t CHtmlTableImporter::EmitRow(std::span<const Entry> cells, std::span<const Entry> lines) {
    grid_.assign(static_cast<size_t>(positions_), LineGridEntry{});
    int32_t inserted = 0;
    // The last entry first: each goes in front of those before it.
    for (auto entry = cells.rbegin(); entry != cells.rend(); ++entry) {
        if (!ApplyEntry(*entry, inserted)) return -1;
    }
    for (auto entry = lines.rbegin(); entry != lines.rend(); ++entry) {
        if (!ApplyEntry(*entry, inserted)) return -1;
    }
    const int32_t block = WriteRowLines();
    return block < 0 ? -1 : inserted + block;
}

bool CHtmlTableImporter::ApplyEntry(const Entry& entry, int32_t& inserted) {
    switch (entry.kind) {
        case EntryKind::kHorizontalLine:
            // A line that leaves the grid is dropped whole without failing the row. This happens
            // on a line of 1 character, where the grid has 2 positions but the column edge is 3.
            if (entry.start >= 0 && entry.end <= positions_) {
                for (int32_t x = entry.start; x < entry.end; ++x) {
                    LineGridEntry& position = grid_[static_cast<size_t>(x)];
                    position.Flags |= keisen_flag::kBottomLine;
                    SetLineSegment(position, kBottomSegment, entry.style, entry.colour);
                    SetNullLineSegment(position, kBottomSegment, entry.noStyle);
                }
            }
            return true;
        case EntryKind::kVerticalLine:
            if (entry.start >= 0 && entry.start < positions_) {
                LineGridEntry& position = grid_[static_cast<size_t>(entry.start)];
                // Both halves are set, so the line runs through the full height of the row.
                position.Flags |= keisen_flag::kUpperVertical | keisen_flag::kLowerVertical | keisen_flag::kKind1;
                for (const int32_t segment : {kUpperVerticalSegment, kLowerVerticalSegment}) {
                    SetLineSegment(position, segment, entry.style, entry.colour);
                    SetNullLineSegment(position, segment, entry.noStyle);
                }
            }
            return true;
        case EntryKind::kCell:
            return InsertCell(entry, inserted);
        case EntryKind::kRowEnd: {
            const char16_t unit[1] = {kRowEndUnit};
            if (session_.body->InsertCharsWithAttrs(pos_, 1, unit, &CTextAttrRecord::Blank()) != 1) return false;
            ++inserted;
            return true;
        }
    }
    return false;
}

// text and records grow in step, one record per unit, because the insertion reads as many records
// as units.
bool CHtmlTableImporter::InsertCell(const Entry& entry, int32_t& inserted) {
    CTextStore& body = *session_.body;
    std::u16string text;
    std::vector<CTextAttrRecord> records;
    for (const TextRange& range : entry.texts) {
        // The second clamp starts at start, so a reversed range becomes empty.
        const int32_t start = std::clamp(range.start, 0, record_.count);
        const int32_t end = std::clamp(range.end, start, record_.count);
        if (end == start) continue;
        if (!text.empty()) {
            text.push_back(u' ');
            records.push_back(CTextAttrRecord::Blank());
        }
        std::u16string part(record_.units + start, record_.units + end);
        MakeRowText(part);
        text += part;
        if (record_.records != nullptr) {
            records.insert(records.end(), record_.records + start, record_.records + end);
        } else {
            records.insert(records.end(), part.size(), CTextAttrRecord::Blank());
        }
    }
    // The text goes in before its marker: both use pos_, so the marker ends up in front of the
    // text.
    if (!text.empty()) {
        const auto length = static_cast<int32_t>(text.size());
        if (body.InsertCharsWithAttrs(pos_, length, text.data(), records.data()) != length) return false;
        inserted += length;
    }
    const CTextAttrRecord record = entry.hasData ? CellRecord(entry.data) : CTextAttrRecord::Blank();
    const uint16_t alignment = entry.hasData ? MarkerAlignment(entry.data.alignment) : kNoAlignment;
    CCode48Item markers(&body);
    const int32_t marker = markers.Insert(pos_, static_cast<uint16_t>(entry.start), static_cast<uint16_t>(entry.end),
                                          alignment, 0, 0, nullptr, &record);
    // A result of 0 is a failure; otherwise it is added to the row's total as the units inserted.
    if (marker == 0) return false;
    inserted += marker;
    return true;
}

// Returns the units the body grew by, the block's own and those of its value, or -1.
int32_t CHtmlTableImporter::WriteRowLines() {
    CTextStore& body = *session_.body;
    CAttrBlock block(&body);
    int32_t created = 0;
    if (block.Locate(pos_) != 1 && block.Create(pos_, created) != 1) return -1;
    const std::vector<char16_t> units = EncodeLineGridItem(grid_);
    int32_t delta = 0;
    if (block.SetValue(kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta) != 1) {
        int32_t removed = 0;
        // Only a block created in this call is taken out again; one that was already there stays.
        if (created != 0) static_cast<void>(block.Delete(removed));
        return -1;
    }
    return created + delta;
}

// width is set only when the result is 1.
int32_t CHtmlTableImporter::CellMarkerWidth(int32_t pos, int32_t& width) {
    CTextStore* body = session_.body;
    if (body == nullptr || pos < 0 || pos >= body->GetCount()) return 0;
    BackwardUnits units(*body);
    CCode48Item markers(body);
    // Back from the position to the cell item before it, stepping over whole items, and no
    // further than the row's start: a break (the paragraph end 10 among them) or the row's
    // attribute block.
    for (int32_t p = pos - 1; p >= 0;) {
        const char16_t unit = units.At(p);
        // Tested only on units outside items, since whole items are jumped over; a 13 inside an
        // item does not end the search.
        if ((unit >= 10 && unit <= 14) || unit == 18) return 0;
        if (unit == item_unit::kParamItemEnd) {
            p -= kParamItemLength;
            continue;
        }
        if (unit != item_unit::kItemEnd || p < 3) {
            --p;
            continue;
        }
        // The item's length, end mark included, stands in the two units from p - 3, low half
        // first. An end at 40 with length 12 gives a start at 29, and the search goes on at 28.
        const uint32_t length = units.At(p - 3) | (uint32_t{units.At(p - 2)} << 16);
        // 64 bits, because a damaged length can be close to 2^32; a start before the body gives up
        // with 0.
        const int64_t start = int64_t{p} - length + 1;
        if (length < static_cast<uint32_t>(kEndMarkLength) || start < 0) return 0;
        const auto at = static_cast<int32_t>(start);
        // The attribute block opens the row, so reaching it means that no cell marker precedes pos
        // in this row.
        if (units.At(at) == item_unit::kItemStart && units.At(at + 1) == item_type::kAttrBlock) return 0;
        if (markers.IsCode48At(at)) {
            width = markers.GetValue2(at) - markers.GetValue1(at);
            return 1;
        }
        p = at - 1;
    }
    return 0;
}

}  // namespace vlk
