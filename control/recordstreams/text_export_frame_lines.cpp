// Frames as blank lines: stored text has no frames beside its text, so a frame above a line
// becomes an item entry of the paragraph reader with blank stored lines, and a frame beside a
// line an item entry that spans the lines it covers. Layouts that lines cannot give go to the
// row form of the ruled-line rows.
#include <algorithm>
#include <vector>

#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/line_records.h"
#include "control/recordstreams/cell_row_frames.h"
#include "control/recordstreams/stored_frame_lines.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/text_export_context.h"
#include "platform/base/exceptions.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Turns frames waiting in pendingFrames_ into item entries and blank stored lines, according to
// where their tops lie relative to the text. The steps for above, beside and end each take their
// range of frames off that shared list, so a frame is given once unless it is put back. Above and
// end continue in GiveFramesAsLines, which chooses between row form, a centre item and side items;
// beside adds side items itself or sets lineAsRow_. An entry records the writer's current
// position, so it must be added before the blank lines that belong to it are written.
constexpr uint8_t kBlankLineLetter = 'A';
constexpr uint8_t kBlankLineCodeLimit = 80;

int32_t LinePitchOf(const CALayoutLine& line) {
    const int32_t advance = line.GetAdvance();
    return advance > 0 ? advance : line.Height;
}

}  // namespace

// Negative heights and widths become 0, so a box's bottom never lies above its top. Without a
// frame table only the frame number is filled in.
FrameLineBox CTextExportContext::FrameBoxOf(int32_t frame) const {
    FrameLineBox box;
    box.frame = frame;
    if (pass_.frames == nullptr) {
        return box;
    }
    box.top = pass_.frames->GetVOffset(frame);
    box.height = std::max(pass_.frames->GetHeight(frame), 0);
    box.hOffset = pass_.frames->GetHOffset(frame);
    box.left = box.hOffset;
    box.width = std::max(pass_.frames->GetWidth(frame), 0);
    box.hAlign = pass_.frames->GetHAlign(frame);
    box.textAlign = pass_.frames->GetTextAlign(frame);
    box.embedded = pass_.frames->GetFrameKind(frame) == CDocFrame::kEmbeddedObject;
    return box;
}

// The range is half open: a top equal to belowTop stays pending for a later call. After a removal
// the index stays put, because the next frame has moved into that slot; stepping on would skip it.
std::vector<FrameLineBox> CTextExportContext::TakePendingFrames(int32_t fromTop, int32_t belowTop) {
    std::vector<FrameLineBox> taken;
    for (int32_t i = 0; i < pendingFrames_.FrameCount();) {
        const FrameLineBox box = FrameBoxOf(pendingFrames_.FrameAt(i));
        if (box.top >= fromTop && box.top < belowTop) {
            taken.push_back(box);
            pendingFrames_.RemoveFrameAt(i);
        } else {
            ++i;
        }
    }
    return taken;
}

// Ends the stored line unless its last two bytes already are a control pair with a code below the
// limit. The pair written here ends in 'A' (65, below 80), so a second call in a row adds nothing.
void CTextExportContext::CloseStoredLine() {
    const uint32_t end = writer_.Tell();
    if (end >= 2) {
        std::array<uint8_t, 2> last{};
        if (writer_.CopyBytes(end - 2, last) == 2 && last[0] == kStoredControlLead && last[1] < kBlankLineCodeLimit) {
            return;
        }
    }
    writer_.PutByte(kStoredControlLead);
    writer_.PutByte(kBlankLineLetter);
}

// The width is given in whole cells: a box 500 wide at a cell pitch of 120 spans 4. A pitch of 0
// or less gives 0 cells, and both counts are clamped before the casts so that large values do not
// wrap.
void CTextExportContext::AddFrameItem(const FrameLineBox& box, FrameSide side, int32_t lines, int32_t cellPitch) {
    const int32_t cells = cellPitch > 0 ? box.width / cellPitch : 0;
    paragraphs_->AddItemEntry(writer_.Tell(), static_cast<uint32_t>(box.frame),
                              static_cast<uint16_t>(std::clamp(lines, 0, 0xFFFF)),
                              static_cast<uint16_t>(std::clamp(cells, 0, 0xFFFF)), 0, 0,
                              static_cast<uint8_t>(side));
}

FrameRowMetrics CTextExportContext::RowMetricsOf(const CALayoutLine& line) {
    FrameRowMetrics row;
    row.pitch = LinePitchOf(line);
    row.cellPitch = line.Pitch;
    if (!line.Segments.empty()) {
        // Subtracted in 64 bits, since the edges of a line can lie further apart than 32 bits
        // hold; a reversed pair gives width 0.
        row.width = std::max(plat::SaturateInt32(int64_t{line.Segments.back().Right} - line.Segments.front().Left), 0);
    }
    row.columns = row.cellPitch > 0 ? row.width / row.cellPitch : 0;
    return row;
}

void CTextExportContext::GiveFramesAsLines(std::span<const FrameLineBox> boxes, int32_t blankLines,
                                           const FrameRowMetrics& row) {
    const FramesBeforeLine frames = ClassifyFrames(boxes);
    const bool asRows = frames.complex || frames.centre != nullptr;
    // Text already stored must end its line before rows or blank lines follow, or they would
    // continue that line. Side frames without blank lines add no bytes, so the line is left open
    // for them.
    if ((blankLines > 0 || asRows) && writer_.Tell() > 0) {
        CloseStoredLine();
    }
    if (frames.complex) {
        WriteFrameRows(boxes, blankLines, row);
        return;
    }
    if (frames.centre != nullptr) {
        // The centre frame takes the whole width: its item entry places it, its lines are rows
        // under a frame.
        AddFrameItem(*frames.centre, FrameSide::kCentre, blankLines, row.cellPitch);
        for (int32_t i = 0; i < blankLines; ++i) {
            WriteCoveredRow(writer_);
        }
        return;
    }
    for (const FrameLineBox* box : {frames.left, frames.right}) {
        if (box != nullptr) {
            AddFrameItem(*box, SideOfFrame(*box), LinesOfHeight(box->height, row.pitch), row.cellPitch);
        }
    }
    for (int32_t i = 0; i < blankLines; ++i) {
        writer_.PutByte(kStoredControlLead);
        writer_.PutByte(kBlankLineLetter);
    }
}

void CTextExportContext::ExportFramesAbove(const CALayoutLine& line) {
    if (pendingFrames_.FrameCount() == 0 || paragraphs_ == nullptr) {
        return;
    }
    // Only tops strictly above the line are taken; a frame whose top equals line.Y is left for
    // ExportFramesBeside.
    const std::vector<FrameLineBox> above = TakePendingFrames(INT32_MIN, line.Y);
    if (above.empty()) {
        return;
    }
    int32_t highestTop = above.front().top;
    for (const FrameLineBox& box : above) {
        highestTop = std::min(highestTop, box.top);
    }
    const FrameRowMetrics row = RowMetricsOf(line);
    GiveFramesAsLines(above, BlankLinesAbove(line.Y, row.pitch, highestTop), row);
}

void CTextExportContext::ExportFramesBeside(const CALayoutLine& line) {
    if (pendingFrames_.FrameCount() == 0 || paragraphs_ == nullptr || line.Cells != nullptr || rowOpen_ != 0) {
        return;
    }
    const int32_t pitch = LinePitchOf(line);
    // With Y 1000 and pitch 240 this takes tops from 1000 to 1239. The minimum of 1 keeps the
    // range from being empty when the line has no pitch.
    const std::vector<FrameLineBox> beside =
        TakePendingFrames(line.Y, plat::SaturateInt32(int64_t{line.Y} + std::max(pitch, 1)));
    if (beside.empty()) {
        return;
    }
    const FramesBeforeLine frames = ClassifyFrames(beside);
    if (frames.complex || frames.centre != nullptr) {
        // Lines cannot give this layout: the line becomes a row that places the frames.
        for (const FrameLineBox& box : beside) {
            // TakePendingFrames has removed these frames, so they go back on the list for the row
            // export to find.
            if (pendingFrames_.AddFrame(box.frame) < 0) throw plat::CMemoryException();
        }
        lineAsRow_ = true;
        return;
    }
    for (const FrameLineBox* box : {frames.left, frames.right}) {
        if (box != nullptr) {
            // The lines are counted from the line's own top, not the frame's: with Y 1000, a frame
            // at 1100 of height 500 covers 600 units.
            const int64_t bottom = int64_t{box->top} + box->height;
            AddFrameItem(*box, SideOfFrame(*box), LinesOfHeight(plat::SaturateInt32(bottom - line.Y), pitch),
                         line.Pitch);
        }
    }
}

void CTextExportContext::ExportFramesAtEnd(const CALayoutLine* lastLine) {
    if (pendingFrames_.FrameCount() == 0 || paragraphs_ == nullptr || lastLine == nullptr) {
        return;
    }
    const FrameRowMetrics row = RowMetricsOf(*lastLine);
    const int32_t textBottom = plat::SaturateInt32(int64_t{lastLine->Y} + row.pitch);
    const std::vector<FrameLineBox> left = TakePendingFrames(INT32_MIN, INT32_MAX);
    // Starting at the text's bottom keeps the difference from going negative when the frames end
    // within the last line. With text ending at 1240 and a frame from 1200 to 1720, 480 units
    // remain to be filled with blank lines.
    int32_t lowestBottom = textBottom;
    for (const FrameLineBox& box : left) {
        lowestBottom = std::max(lowestBottom, plat::SaturateInt32(int64_t{box.top} + box.height));
    }
    GiveFramesAsLines(left, LinesOfHeight(lowestBottom - textBottom, row.pitch), row);
}

}  // namespace vlk
