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
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Turns layout marks into three big-endian byte streams and back, then checks that the parts fit
// together. The streams are not independent: whether a page record is followed by line metrics
// depends on the line table, so the line marks must be decoded before the page marks. A cut page
// stream also trims the papers, which therefore have to be decoded before it too. Decoding only
// guards the reading itself; ranges and cross references are left to CheckLayoutMarks, which has
// to pass before the marks are used as indices.
constexpr uint32_t kPaperRecordSize = 12;
constexpr uint32_t kPageRecordSize = 16;
// Bytes that a record really takes in its stream, such as 4 + 2 + 2 = 8 for a paper. The decoders
// bound announced counts by these and ignore the size field of the header.
constexpr size_t kLineRecordBytes = 4;
constexpr size_t kPaperRecordBytes = 8;
constexpr size_t kPageRecordBytes = 16;
constexpr size_t kCountsBytes = 12;

constexpr int32_t kMarksOk = engine_result::kOk;
constexpr int32_t kMarksBad = engine_result::kBadData;

// One set takes 4 + 2 + 4 + 9 * 2 = 28 bytes, so a page takes 16, 44 or 72 bytes with none, one or
// two sets. ReadMetrics must keep the same field order, as nothing in the stream names the fields.
void WriteMetrics(plat::BigEndianAppender& w, const CALineMetricsMark& m) {
    w.Append<int32_t>(m.Y);
    w.Append<uint16_t>(m.Height);
    w.Append<int32_t>(m.DraftY);
    for (uint16_t v : {m.DraftHeight, m.Leading, m.SpaceBefore, m.SpaceAfter, m.Ascent, m.NativeHeight, m.StdHeight,
                       m.SpacingMode, m.SpacingValue}) {
        w.Append<uint16_t>(v);
    }
}

// The reader's Ok() says whether the bytes held all the fields.
void ReadMetrics(plat::BigEndianReader& r, CALineMetricsMark& m) {
    m.Y = r.I32();
    m.Height = r.U16();
    m.DraftY = r.I32();
    for (uint16_t* v : {&m.DraftHeight, &m.Leading, &m.SpaceBefore, &m.SpaceAfter, &m.Ascent, &m.NativeHeight,
                        &m.StdHeight, &m.SpacingMode, &m.SpacingValue}) {
        *v = r.U16();
    }
}

// Encoder and decoder both ask this to decide whether metrics follow a page; the stream carries no
// flag for it.
bool HasLineRecord(const CALayoutMarks& marks, int32_t line) {
    return line >= 0 && static_cast<size_t>(line) < marks.Lines.size();
}

}  // namespace

// The streams are big-endian; each encoder replaces what out held.
void EncodeLineMarks(const CALayoutMarks& marks, std::vector<uint8_t>& out) {
    out.clear();
    plat::BigEndianAppender w(out);
    w.Append<uint16_t>(CALayoutMarks::kLineMarkVersion);
    w.Append<uint32_t>(static_cast<uint32_t>(marks.Lines.size()));
    w.Append<int32_t>(marks.LastLaidOutLine);
    for (const CALineMark& line : marks.Lines) {
        w.Append<uint16_t>(line.Length);
        w.Append<uint16_t>(line.Flags);
    }
}

void EncodePaperMarks(const CALayoutMarks& marks, std::vector<uint8_t>& out) {
    out.clear();
    plat::BigEndianAppender w(out);
    w.Append<uint32_t>(static_cast<uint32_t>(marks.Papers.size()));
    w.Append<uint32_t>(kPaperRecordSize);
    w.Append<int32_t>(marks.PaperCount);
    for (const CAPaperMark& paper : marks.Papers) {
        w.Append<int32_t>(paper.FirstPage);
        w.Append<uint16_t>(paper.PageCount);
        w.Append<uint16_t>(paper.Flags);
    }
}

void EncodePageMarks(const CALayoutMarks& marks, std::vector<uint8_t>& out) {
    out.clear();
    plat::BigEndianAppender w(out);
    w.Append<uint32_t>(static_cast<uint32_t>(marks.Pages.size()));
    w.Append<uint32_t>(kPageRecordSize);
    w.Append<int32_t>(marks.PageCount);
    for (const CAPageMark& page : marks.Pages) {
        w.Append<int32_t>(page.Paper);
        w.Append<uint16_t>(page.Flags);
        w.Append<uint8_t>(page.Style);
        w.Append<uint8_t>(page.ColumnIndex);
        w.Append<int32_t>(page.FirstLine);
        w.Append<int32_t>(page.LastLine);
        // Without a record for the first line the last line's metrics are left out as well, even
        // if that line has a record. The decoder nests its tests the same way.
        if (!HasLineRecord(marks, page.FirstLine)) continue;
        WriteMetrics(w, page.FirstMetrics);
        if (HasLineRecord(marks, page.LastLine)) WriteMetrics(w, page.LastMetrics);
    }
}

int32_t DecodeLineMarks(std::span<const uint8_t> bytes, CALayoutMarks& marks) {
    plat::BigEndianReader r(bytes);
    const uint16_t version = r.U16();
    const uint32_t count = r.U32();
    marks.LastLaidOutLine = r.I32();
    // The count is held against the bytes left before memory is taken for it: with 8 bytes after
    // the header, a count of 3 is refused because 8 / 4 = 2.
    if (!r.Ok() || version != CALayoutMarks::kLineMarkVersion || count > r.Remaining() / kLineRecordBytes) {
        return kMarksBad;
    }
    marks.Lines.assign(count, CALineMark{});
    for (CALineMark& line : marks.Lines) {
        line.Length = r.U16();
        line.Flags = r.U16();
    }
    return r.Ok() ? kMarksOk : kMarksBad;
}

int32_t DecodePaperMarks(std::span<const uint8_t> bytes, CALayoutMarks& marks) {
    plat::BigEndianReader r(bytes);
    const uint32_t count = r.U32();
    r.U32();  // the record size, not needed to read the records
    marks.PaperCount = r.I32();
    // At least one paper is required, since later steps take the last paper without asking whether
    // there is one.
    if (!r.Ok() || count < 1 || count > r.Remaining() / kPaperRecordBytes) return kMarksBad;
    marks.Papers.assign(count, CAPaperMark{});
    for (CAPaperMark& paper : marks.Papers) {
        paper.FirstPage = r.I32();
        paper.PageCount = r.U16();
        paper.Flags = r.U16();
    }
    return r.Ok() ? kMarksOk : kMarksBad;
}

int32_t DecodePageMarks(std::span<const uint8_t> bytes, CALayoutMarks& marks) {
    if (bytes.size() < kCountsBytes) return kMarksBad;
    plat::BigEndianReader r(bytes);
    const uint32_t count = r.U32();
    r.U32();  // the record size, not needed to read the records
    marks.PageCount = r.I32();
    // A cut stream announces more records than it holds: it is read as far as it goes.
    marks.Pages.clear();
    // The reservation follows the bytes present, not the announced count, so a huge count in a
    // short stream costs no memory.
    marks.Pages.reserve(std::min<size_t>(count, r.Remaining() / kPageRecordBytes));
    for (uint32_t i = 0; i < count; ++i) {
        CAPageMark page;
        page.Paper = r.I32();
        page.Flags = r.U16();
        page.Style = r.U8();
        page.ColumnIndex = r.U8();
        page.FirstLine = r.I32();
        page.LastLine = r.I32();
        if (r.Ok() && HasLineRecord(marks, page.FirstLine)) {
            page.HasFirstMetrics = true;
            ReadMetrics(r, page.FirstMetrics);
            if (r.Ok() && HasLineRecord(marks, page.LastLine)) {
                page.HasLastMetrics = true;
                ReadMetrics(r, page.LastMetrics);
            }
        }
        // A record that was cut in its fields or its metrics is dropped whole.
        if (!r.Ok()) break;
        marks.Pages.push_back(page);
    }
    if (marks.Pages.size() == count) return kMarksOk;
    // Keep the papers whose pages were all read.
    size_t papers = 0;
    // With papers of two pages each and 5 pages read, papers 0 and 1 stay (pages 0 to 3); paper 2
    // would need 6 pages. Four pages then remain, PaperCount is at most 1 and PageCount at most 2.
    while (papers < marks.Papers.size()) {
        const CAPaperMark& paper = marks.Papers[papers];
        if (paper.FirstPage < 0 || static_cast<size_t>(paper.FirstPage) + paper.PageCount > marks.Pages.size()) break;
        ++papers;
    }
    if (papers == 0) return kMarksBad;
    const CAPaperMark& last = marks.Papers[papers - 1];
    marks.Papers.resize(papers);
    marks.Pages.resize(static_cast<size_t>(last.FirstPage) + last.PageCount);
    // PaperCount and PageCount are the indices of the last paper and page reached, not sizes,
    // hence the - 1 here and the cap at the first page of the last kept paper.
    marks.PaperCount = std::min(marks.PaperCount, static_cast<int32_t>(papers) - 1);
    marks.PageCount = std::min(marks.PageCount, last.FirstPage);
    return kMarksOk;
}

int32_t CheckLayoutMarks(const CALayoutMarks& marks, int32_t textEnd) {
    // Lines: at least the first line and the end mark; their starts lie within the text.
    const auto lineCount = static_cast<int64_t>(marks.Lines.size());
    // LastLaidOutLine is an index too; -1 means that no line is laid out.
    if (lineCount < 2 || marks.LastLaidOutLine < -1 || marks.LastLaidOutLine >= lineCount) return kMarksBad;
    int64_t start = 0;
    // The sum leaves out the last length and so gives the start of the last line. It is kept in 64
    // bits so that many long lines cannot overflow it.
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
    // With a last paper that starts at page 4 and holds 2 pages, only 4 and 5 pass.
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
        // One step is enough, since each paper was found to hold at least one page; the cover
        // check above keeps the index inside Papers.
        if (static_cast<int64_t>(page) >= int64_t{holder.FirstPage} + holder.PageCount) ++paper;
        if (record.Paper != paper) return kMarksBad;
        if (static_cast<int64_t>(page) <= marks.PageCount && (record.Flags & CALayoutPage::kSetUp) == 0) return kMarksBad;
        // -1 in both fields marks a page without lines; it takes no part in the order check.
        if (record.FirstLine == -1 && record.LastLine == -1) continue;
        if (record.FirstLine < 0 || record.LastLine < record.FirstLine || record.LastLine >= lineCount) return kMarksBad;
        // Equal first lines pass, so a line may go on over several pages.
        if (record.FirstLine < previousFirst) return kMarksBad;
        previousFirst = record.FirstLine;
    }
    return kMarksOk;
}

}  // namespace vlk
