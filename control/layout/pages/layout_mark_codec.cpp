// The bytes of "LineMark", "PaperMark" and "PageMark" and the check that decoded marks describe
// one pagination of the text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/layout/pages/layout_mark_streams.h"
#include "control/layout/pages/layout_paper_page.h"

namespace vlk {

namespace {

constexpr uint32_t kPaperRecordSize = 12;
constexpr uint32_t kPageRecordSize = 16;
constexpr size_t kLineRecordBytes = 4;
constexpr size_t kPaperRecordBytes = 8;
constexpr size_t kPageRecordBytes = 16;
constexpr size_t kCountsBytes = 12;

class MarkWriter {
public:
    explicit MarkWriter(std::vector<uint8_t>& out) : out_(out) { out_.clear(); }
    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v >> 8));
        U8(static_cast<uint8_t>(v));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v >> 16));
        U16(static_cast<uint16_t>(v));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }

private:
    std::vector<uint8_t>& out_;
};

// Reads big-endian values; once a read runs past the end every later one fails too.
class MarkReader {
public:
    explicit MarkReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t Remaining() const { return bytes_.size() - at_; }
    [[nodiscard]] bool U8(uint8_t& v) {
        if (Remaining() < 1) return false;
        v = bytes_[at_++];
        return true;
    }
    [[nodiscard]] bool U16(uint16_t& v) {
        if (Remaining() < 2) return false;
        v = static_cast<uint16_t>((bytes_[at_] << 8) | bytes_[at_ + 1]);
        at_ += 2;
        return true;
    }
    [[nodiscard]] bool U32(uint32_t& v) {
        uint16_t high = 0;
        uint16_t low = 0;
        if (Remaining() < 4 || !U16(high) || !U16(low)) return false;
        v = (uint32_t{high} << 16) | low;
        return true;
    }
    [[nodiscard]] bool I32(int32_t& v) {
        uint32_t raw = 0;
        if (!U32(raw)) return false;
        v = static_cast<int32_t>(raw);
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

constexpr int32_t kMarksOk = engine_result::kOk;
constexpr int32_t kMarksBad = engine_result::kBadData;

void WriteMetrics(MarkWriter& w, const CALineMetricsMark& m) {
    w.I32(m.Y);
    w.U16(m.Height);
    w.I32(m.DraftY);
    for (uint16_t v : {m.DraftHeight, m.Leading, m.SpaceBefore, m.SpaceAfter, m.Ascent, m.NativeHeight, m.StdHeight,
                       m.SpacingMode, m.SpacingValue}) {
        w.U16(v);
    }
}

[[nodiscard]] bool ReadMetrics(MarkReader& r, CALineMetricsMark& m) {
    return r.I32(m.Y) && r.U16(m.Height) && r.I32(m.DraftY) && r.U16(m.DraftHeight) && r.U16(m.Leading) &&
           r.U16(m.SpaceBefore) && r.U16(m.SpaceAfter) && r.U16(m.Ascent) && r.U16(m.NativeHeight) &&
           r.U16(m.StdHeight) && r.U16(m.SpacingMode) && r.U16(m.SpacingValue);
}

bool HasLineRecord(const CALayoutMarks& marks, int32_t line) {
    return line >= 0 && static_cast<size_t>(line) < marks.Lines.size();
}

}  // namespace

void EncodeLineMarks(const CALayoutMarks& marks, std::vector<uint8_t>& out) {
    MarkWriter w(out);
    w.U16(CALayoutMarks::kLineMarkVersion);
    w.U32(static_cast<uint32_t>(marks.Lines.size()));
    w.I32(marks.LastLaidOutLine);
    for (const CALineMark& line : marks.Lines) {
        w.U16(line.Length);
        w.U16(line.Flags);
    }
}

void EncodePaperMarks(const CALayoutMarks& marks, std::vector<uint8_t>& out) {
    MarkWriter w(out);
    w.U32(static_cast<uint32_t>(marks.Papers.size()));
    w.U32(kPaperRecordSize);
    w.I32(marks.PaperCount);
    for (const CAPaperMark& paper : marks.Papers) {
        w.I32(paper.FirstPage);
        w.U16(paper.PageCount);
        w.U16(paper.Flags);
    }
}

void EncodePageMarks(const CALayoutMarks& marks, std::vector<uint8_t>& out) {
    MarkWriter w(out);
    w.U32(static_cast<uint32_t>(marks.Pages.size()));
    w.U32(kPageRecordSize);
    w.I32(marks.PageCount);
    for (const CAPageMark& page : marks.Pages) {
        w.I32(page.Paper);
        w.U16(page.Flags);
        w.U8(page.Style);
        w.U8(page.ColumnIndex);
        w.I32(page.FirstLine);
        w.I32(page.LastLine);
        if (!HasLineRecord(marks, page.FirstLine)) continue;
        WriteMetrics(w, page.FirstMetrics);
        if (HasLineRecord(marks, page.LastLine)) WriteMetrics(w, page.LastMetrics);
    }
}

int32_t DecodeLineMarks(std::span<const uint8_t> bytes, CALayoutMarks& marks) {
    MarkReader r(bytes);
    uint16_t version = 0;
    uint32_t count = 0;
    if (!r.U16(version) || version != CALayoutMarks::kLineMarkVersion) return kMarksBad;
    if (!r.U32(count) || !r.I32(marks.LastLaidOutLine) || count > r.Remaining() / kLineRecordBytes) return kMarksBad;
    marks.Lines.assign(count, CALineMark{});
    for (CALineMark& line : marks.Lines) {
        if (!r.U16(line.Length) || !r.U16(line.Flags)) return kMarksBad;
    }
    return kMarksOk;
}

int32_t DecodePaperMarks(std::span<const uint8_t> bytes, CALayoutMarks& marks) {
    MarkReader r(bytes);
    uint32_t count = 0;
    uint32_t recordSize = 0;
    if (!r.U32(count) || !r.U32(recordSize) || !r.I32(marks.PaperCount)) return kMarksBad;
    if (count < 1 || count > r.Remaining() / kPaperRecordBytes) return kMarksBad;
    marks.Papers.assign(count, CAPaperMark{});
    for (CAPaperMark& paper : marks.Papers) {
        if (!r.I32(paper.FirstPage) || !r.U16(paper.PageCount) || !r.U16(paper.Flags)) return kMarksBad;
    }
    return kMarksOk;
}

int32_t DecodePageMarks(std::span<const uint8_t> bytes, CALayoutMarks& marks) {
    MarkReader r(bytes);
    uint32_t count = 0;
    uint32_t recordSize = 0;
    if (bytes.size() < kCountsBytes || !r.U32(count) || !r.U32(recordSize) || !r.I32(marks.PageCount)) {
        return kMarksBad;
    }
    // A cut stream announces more records than it holds: it is read as far as it goes.
    marks.Pages.clear();
    marks.Pages.reserve(std::min<size_t>(count, r.Remaining() / kPageRecordBytes));
    for (uint32_t i = 0; i < count; ++i) {
        CAPageMark page;
        bool whole = r.I32(page.Paper) && r.U16(page.Flags) && r.U8(page.Style) && r.U8(page.ColumnIndex) &&
                     r.I32(page.FirstLine) && r.I32(page.LastLine);
        if (whole && HasLineRecord(marks, page.FirstLine)) {
            page.HasFirstMetrics = true;
            whole = ReadMetrics(r, page.FirstMetrics);
            if (whole && HasLineRecord(marks, page.LastLine)) {
                page.HasLastMetrics = true;
                whole = ReadMetrics(r, page.LastMetrics);
            }
        }
        if (!whole) break;
        marks.Pages.push_back(page);
    }
    if (marks.Pages.size() == count) return kMarksOk;
    // Keep the papers whose pages were all read.
    size_t papers = 0;
    while (papers < marks.Papers.size()) {
        const CAPaperMark& paper = marks.Papers[papers];
        if (paper.FirstPage < 0 || static_cast<size_t>(paper.FirstPage) + paper.PageCount > marks.Pages.size()) break;
        ++papers;
    }
    if (papers == 0) return kMarksBad;
    const CAPaperMark& last = marks.Papers[papers - 1];
    marks.Papers.resize(papers);
    marks.Pages.resize(static_cast<size_t>(last.FirstPage) + last.PageCount);
    marks.PaperCount = std::min(marks.PaperCount, static_cast<int32_t>(papers) - 1);
    marks.PageCount = std::min(marks.PageCount, last.FirstPage);
    return kMarksOk;
}

int32_t CheckLayoutMarks(const CALayoutMarks& marks, int32_t textEnd) {
    // Lines: at least the first line and the end mark; their starts lie within the text.
    const auto lineCount = static_cast<int64_t>(marks.Lines.size());
    if (lineCount < 2 || marks.LastLaidOutLine < -1 || marks.LastLaidOutLine >= lineCount) return kMarksBad;
    int64_t start = 0;
    for (size_t i = 0; i + 1 < marks.Lines.size(); ++i) start += marks.Lines[i].Length;
    if (start > int64_t{textEnd} + 1) return kMarksBad;

    // Papers: one or two pages each, numbered on without gaps; the pages cover them exactly.
    const auto paperCount = static_cast<int64_t>(marks.Papers.size());
    if (marks.PaperCount < 0 || marks.PaperCount >= paperCount) return kMarksBad;
    int64_t nextPage = 0;
    for (const CAPaperMark& paper : marks.Papers) {
        if (paper.FirstPage != nextPage || paper.PageCount < 1 || paper.PageCount > 2) return kMarksBad;
        nextPage += paper.PageCount;
    }
    if (nextPage != static_cast<int64_t>(marks.Pages.size())) return kMarksBad;
    const CAPaperMark& lastPaper = marks.Papers[static_cast<size_t>(marks.PaperCount)];
    if (marks.PageCount < lastPaper.FirstPage || marks.PageCount >= lastPaper.FirstPage + lastPaper.PageCount) {
        return kMarksBad;
    }

    // Pages: on their papers, set up through the last page reached (the flow passes over pages
    // that are not), showing lines of the table in order.
    int32_t paper = 0;
    int32_t previousFirst = -1;
    for (size_t page = 0; page < marks.Pages.size(); ++page) {
        const CAPageMark& record = marks.Pages[page];
        const CAPaperMark& holder = marks.Papers[static_cast<size_t>(paper)];
        if (static_cast<int64_t>(page) >= int64_t{holder.FirstPage} + holder.PageCount) ++paper;
        if (record.Paper != paper) return kMarksBad;
        if (static_cast<int64_t>(page) <= marks.PageCount && (record.Flags & CALayoutPage::kSetUp) == 0) return kMarksBad;
        if (record.FirstLine == -1 && record.LastLine == -1) continue;
        if (record.FirstLine < 0 || record.LastLine < record.FirstLine || record.LastLine >= lineCount) return kMarksBad;
        if (record.FirstLine < previousFirst) return kMarksBad;
        previousFirst = record.FirstLine;
    }
    return kMarksOk;
}

}  // namespace vlk
