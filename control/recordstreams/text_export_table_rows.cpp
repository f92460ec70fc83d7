// The lines of ruled-line tables in the export: a row of character cells with the ruled lines
// of the row's grid, and the cells' texts placed into their columns.
#include <algorithm>
#include <array>

#include "control/core/shell/engine_result_codes.h"
#include "control/layout/line_records.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/cell_row_frames.h"
#include "control/recordstreams/stored_font_map.h"
#include "control/recordstreams/text_export_context.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

constexpr int32_t kMissingColumn = -160;
constexpr int32_t kTextInFrame = -162;
constexpr int32_t kNoCellBuffers = -3;
constexpr int32_t kCellFontNotStorable = -204;
constexpr uint8_t kCellSpace = 0x20;
constexpr uint8_t kNarrowRowEnd = 'F';

// The narrow form holds lines at every half position; the wide one only those of its windows
// (4j + 1, 4j + 2). A row takes the wide form only when it loses no line there.
bool FitsWideForm(const CKeisenLineGrid& grid) {
    const std::span<const uint16_t> flags = grid.Flags();
    for (size_t p = 0; p < flags.size(); ++p) {
        const bool vertical = (flags[p] & (keisen_flag::kUpperVertical | keisen_flag::kLowerVertical)) != 0;
        const bool top = (flags[p] & keisen_flag::kTopLine) != 0;
        if ((vertical && p % 4 != 2) || (top && p % 4 != 1 && p % 4 != 2)) return false;
    }
    return true;
}

// The column that holds character column c: its index and the columns left in it; -1 none.
int32_t ColumnAt(const std::vector<CellRowColumn>& columns, int32_t c, int32_t& left) {
    for (size_t i = 0; i < columns.size(); ++i) {
        const CellRowColumn& column = columns[i];
        if (column.placed && c >= column.key && c < column.key + column.width) {
            left = column.key + column.width - c;
            return static_cast<int32_t>(i);
        }
    }
    left = 0;
    return -1;
}

int32_t CellAlignment(const CALineCell& cell, const CALineSegment& segment) {
    if (cell.Align >= 0 && cell.Align <= 2) return cell.Align;
    return segment.Align <= 2 ? segment.Align : 0;
}

}  // namespace

bool CTextExportContext::LoadRowGrid(const CALayoutLine& line, CKeisenLineGrid& grid) {
    if (line.Cells == nullptr || store_ == nullptr) Raise(engine_result::kOtherFailure);
    const int32_t rowStart = line.StartPos();
    const int32_t entries = rowStart >= 0 ? CKeisenLineGrid::ItemCountAt(*store_, rowStart) : -1;
    if (entries > 0 && grid.Resize(entries) != 0 && grid.LoadFromStore(*store_, rowStart) != 0) return !FitsWideForm(grid);
    int32_t halfPositions = 0;
    for (const std::unique_ptr<CALineCell>& cell : line.Cells->Cells) {
        if (cell != nullptr) halfPositions = std::max<int32_t>(halfPositions, cell->RightColumn);
    }
    if (grid.Resize(halfPositions) == 0) Raise(engine_result::kOtherFailure);
    return !FitsWideForm(grid);
}

void CTextExportContext::ExportTableRow(const CALayoutLine& line) {
    // The row's ruled lines, from the grid item of the attribute block that opens it.
    CKeisenLineGrid grid;
    const bool narrow = LoadRowGrid(line, grid);
    const int32_t halfPositions = grid.GetCount();

    columnMap_.Clear();
    for (const std::unique_ptr<CALineCell>& cell : line.Cells->Cells) {
        if (cell != nullptr && (cell->CellFlags & cell_flag::kNoSegment) == 0) columnMap_.FindOrAddKey((cell->LeftColumn + 1) / 2);
    }
    std::vector<CellRowColumn> columns;
    for (int32_t i = 0; i < columnMap_.Count(); ++i) columns.push_back({columnMap_.At(i)->key});
    std::sort(columns.begin(), columns.end(), [](const CellRowColumn& a, const CellRowColumn& b) { return a.key < b.key; });

    const CellRowGrid row{grid.Flags(), grid.Records(), halfPositions, narrow, formatCode_};
    WriteCellRow(row, writer_, columns);
    for (const CellRowColumn& column : columns) {
        if (column.placed) columnMap_.SetObjectForKey(column.key, static_cast<int32_t>(column.position));
    }
    PlaceRowTexts(line, columns);
}

void CTextExportContext::PlaceRowTexts(const CALayoutLine& line, std::vector<CellRowColumn>& columns) {
    // The frames beside the row take their columns out of the row's spaces first.
    const FrameRowMetrics metrics = RowMetricsOf(line);
    const std::vector<FrameLineBox> boxes =
        pendingFrames_.FrameCount() == 0
            ? std::vector<FrameLineBox>{}
            : TakePendingFrames(line.Y, plat::SaturateInt32(int64_t{line.Y} + std::max(metrics.pitch, 1)));
    std::vector<RowFrameColumns> frames;
    for (const FrameLineBox& box : boxes) frames.push_back(ColumnsOfFrame(box, metrics));
    if (const int32_t code = SortRowFrames(frames, metrics.columns); code != 1) Raise(code);
    std::vector<std::pair<size_t, int32_t>> slots;  // the column entry of each frame, and the frame
    for (const RowFrameColumns& frame : frames) {
        const int32_t slot = ReserveFrameColumns(columns, frame);
        if (slot < 0) Raise(slot);
        slots.emplace_back(static_cast<size_t>(slot), frame.frame);
    }
    auto inFrame = [&frames](int32_t column) {
        return std::any_of(frames.begin(), frames.end(),
                           [column](const RowFrameColumns& f) { return column >= f.left && column < f.right; });
    };

    int32_t previousEnd = -1;
    for (const RowTextSpan& text : RowTextsOf(line)) {
        int32_t bytesLeft = 0;
        const int32_t c = ColumnAt(columns, text.leftColumn, bytesLeft);
        if (c < 0 && inFrame(text.leftColumn)) Raise(kTextInFrame);
        if (c < 0 || bytesLeft <= 0 || text.leftColumn < previousEnd) Raise(kMissingColumn);
        const uint32_t position = columns[static_cast<size_t>(c)].position +
                                  static_cast<uint32_t>(text.leftColumn - columns[static_cast<size_t>(c)].key);
        const CellTextPlacement placed = ExportCellText(position, text.first, text.last, bytesLeft, text.alignment);
        if (text.inCell) ApplyCellAttributes(text.first, placed.at, placed.length);
        for (size_t later = static_cast<size_t>(c) + 1; later < columns.size(); ++later) {
            columns[later].position = static_cast<uint32_t>(static_cast<int64_t>(columns[later].position) + placed.shift);
        }
        previousEnd = columns[static_cast<size_t>(c)].key + columns[static_cast<size_t>(c)].width;
    }

    // Left to right: each placeholder moves the frames after it by what it adds.
    int64_t shift = 0;
    for (const auto& [slot, frame] : slots) {
        const CellRowColumn& reserved = columns[slot];
        shift += PutFramePlaceholder(static_cast<uint32_t>(int64_t{reserved.position} + shift), frame, reserved.width);
    }
    StoreRowFrames(boxes, metrics);
}

std::vector<CTextExportContext::RowTextSpan> CTextExportContext::RowTextsOf(const CALayoutLine& line) const {
    std::vector<RowTextSpan> texts;
    if (line.Cells != nullptr) {
        for (const CALineSegment& segment : line.Segments) {
            if (segment.IsSkipped() || segment.Cell < 0 ||
                segment.Cell >= static_cast<int32_t>(line.Cells->Cells.size())) {
                continue;
            }
            const CALineCell* cell = line.Cells->Cells[static_cast<size_t>(segment.Cell)].get();
            if (cell == nullptr) continue;
            const int32_t first = std::max(segment.StartPos, cell->TextStart);
            const int32_t last = std::min(cell->TextStart + cell->ShiftedLength, cell->TextEnd);
            if (last > first) texts.push_back({first, last, (cell->LeftColumn + 1) / 2, CellAlignment(*cell, segment), true});
        }
        return texts;
    }
    // A line without cells: each text segment's units up to the next segment's (the last up to
    // the line's end), at the column where the layout placed them.
    if (line.Segments.empty() || line.Pitch <= 0 || store_ == nullptr) return texts;
    const int32_t lineEnd = std::min(line.NextStart, std::max(store_->GetCount() - 1, 0));
    const int32_t origin = line.Segments.front().Left;
    for (size_t i = 0; i < line.Segments.size(); ++i) {
        const CALineSegment& segment = line.Segments[i];
        if (segment.IsSkipped() || segment.StartPos < 0) continue;
        int32_t last = lineEnd;
        for (size_t j = i + 1; j < line.Segments.size(); ++j) {
            if (line.Segments[j].StartPos >= segment.StartPos) {
                last = std::min(last, line.Segments[j].StartPos);
                break;
            }
        }
        const int64_t column = (int64_t{segment.TextLeft} - origin) / line.Pitch;
        if (last > segment.StartPos) {
            texts.push_back({segment.StartPos, last, static_cast<int32_t>(std::clamp<int64_t>(column, 0, INT32_MAX)), 0,
                             false});
        }
    }
    return texts;
}

void CTextExportContext::ExportRuledLineRow(const CALayoutLine& line) {
    // The row is a paragraph of its own, marked as a row in its header: the header the line
    // has just been given (or would have been, had it had entries), else a new one after a line
    // break.
    std::array<uint8_t, kStoredParagraphHeaderSize> head{};
    const auto at = static_cast<uint32_t>(std::max(headerPosition_, 0));
    const bool lineHeader =
        headerPosition_ >= 0 &&
        (at == writer_.Tell() || (writer_.CopyBytes(at, head) == head.size() && head[0] == kStoredParagraphLead &&
                                  at + (head[2] | (head[3] << 8)) == writer_.Tell()));
    if (!lineHeader) {
        CloseStoredLine();
        headerPosition_ = static_cast<int32_t>(writer_.Tell());
    }
    static constexpr std::array<uint8_t, 3> kRowEntry{1, 1, 2};
    static_cast<void>(PutHeaderEntry(headerPosition_, kRowEntry, {}, false));
    const FrameRowMetrics metrics = RowMetricsOf(line);
    const uint32_t first = writer_.Tell();
    for (int32_t c = 0; c < metrics.columns; ++c) writer_.PutByte(kCellSpace);
    writer_.PutByte(kStoredControlLead);
    writer_.PutByte(kNarrowRowEnd);
    std::vector<CellRowColumn> columns{{0, first, metrics.columns, metrics.columns > 0}};
    PlaceRowTexts(line, columns);
    // The row's end stands for the paragraph's; a column, page or section break that ends the
    // line keeps its own code after the row.
    const int32_t lineEnd = std::min(line.NextStart, std::max(store_->GetCount() - 1, 0));
    if (lineEnd <= 0) return;
    reader_.Seek(lineEnd - 1);
    const char16_t* last = reader_.PeekUnit();
    if (last != nullptr && (*last == 11 || *last == 12 || *last == 13)) static_cast<void>(ExportSpan(1));
}

CellTextPlacement CTextExportContext::ExportCellText(uint32_t position, int32_t first, int32_t last,
                                                     int32_t bytesLeft, int32_t alignment) {
    if (last <= first) return {position, 0, 0};
    StoredTextBuffers cellText;
    if (!cellText.Prepare()) Raise(kNoCellBuffers);
    writer_.Flush();
    CStoredTextWriter row;
    row.Assign(writer_);
    CStoredTextWriter cell;
    const int32_t outerTable = inTable_;
    CFontKeyList fonts;
    try {
        if (!writer_.Attach(cellText.bytes.get(), cellText.words.get())) Raise(kNoCellBuffers);
        inTable_ = 1;
        cellFonts_ = &fonts;
        reader_.Seek(first);
        ExportSpan(last - first);
        if (alignment != 2) writer_.PutByte(kCellSpace);
        writer_.Flush();
        cell.Assign(writer_);
    } catch (...) {
        writer_.Assign(row);
        inTable_ = outerTable;
        cellFonts_ = nullptr;
        throw;
    }
    writer_.Assign(row);
    inTable_ = outerTable;
    cellFonts_ = nullptr;
    CellTextPlacement placed;
    if (const int32_t code = PlaceCellText(writer_, position, bytesLeft, cell, alignment, &placed); code != 1) {
        Raise(code);
    }
    CheckCellFonts(fonts.Keys());
    return placed;
}

void CTextExportContext::CheckCellFonts(std::span<const uint16_t> fonts) {
    if (pass_.fonts == nullptr) return;
    for (const uint16_t font : fonts) {
        if (pass_.fonts->IsUnstorableFont(font)) Raise(kCellFontNotStorable);
    }
}

void CTextExportContext::ApplyCellAttributes(int32_t first, uint32_t position, uint32_t count) {
    if (count == 0) return;
    reader_.Seek(first);
    const uint32_t cellWord = CellAttributeWord(*reader_.PeekRecord());
    if (cellWord == 0) return;
    std::vector<uint32_t> words(count);
    if (writer_.ReadWordsAt(position, words) != count) Raise(engine_result::kOtherFailure);
    ApplyCellWord(words, cellWord);
    writer_.ReplaceWordsAt(position, words);
}

}  // namespace vlk
