// The layout marks between the manager's pagination and the document's storage.

#include "control/layout/pages/layout_mark_streams.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/doc_element_creation.h"
#include "control/fileio/native_file_catalogue.h"
#include "control/fileio/storage_calls.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"
#include "platform/com/unknown.h"

namespace vlk {

namespace {

namespace result = engine_result;

// Saves the pagination with the document and restores it on loading. Saving copies lines, papers
// and pages out of the manager, checks them and writes three streams; if any step fails, all three
// are removed. Loading reads the streams in the order line, paper, page, runs the same check and
// only then touches the manager. Applying lays out the first paper afresh, compares its first page
// with the marks and then overwrites lines, papers and pages. A failure while applying clears the
// pagination, so half-applied marks do not stay behind.
constexpr uint32_t kMarkWriteMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_WRITE;
// Streams in compound files have to be opened for exclusive sharing. The write mode adds
// STGM_CREATE, which replaces an existing stream of the same name.
constexpr uint32_t kMarkReadMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ;
constexpr int32_t kMaxStoredMetric = 32767;
constexpr uint32_t kMaxLineLength = 0xFFFF;
// Paper flag bits that carry the break state (1-2) and a break value (3).
constexpr int32_t kBreakStateShift = 1;
// The break state takes two bits, so it can hold 0 to 3; the break value keeps only whether it was
// zero.
constexpr uint16_t kBreakStateBits = 0x6;
constexpr uint16_t kBreakValueBit = 0x8;

// The pages of a document with footnotes depend on the footnote blocks, which the marks do not
// hold.
bool DocumentHasFootnotes(const CALayoutManager& manager) {
    ITextDocument* document = manager.GetTextDocument();
    CDocTextStores* stores = document != nullptr ? document->GetTextStores() : nullptr;
    CTextStore* footnotes = nullptr;
    return stores != nullptr && stores->FindStore(CDocTextStores::kFootnoteStoreId, footnotes);
}

// The position of the main text's end-of-text unit; -1 without a main text.
int32_t MainTextEnd(const CALayoutManager& manager) {
    ITextDocument* document = manager.GetTextDocument();
    CTextStore* body = document != nullptr ? document->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}) : nullptr;
    return body != nullptr ? body->GetCount() - 1 : -1;
}

// A larger value is refused, not clipped, and that gives up the whole capture: a clipped height
// would restore a different layout.
[[nodiscard]] bool StoreMetric(int32_t value, uint16_t& out) {
    if (value > kMaxStoredMetric) return false;
    out = static_cast<uint16_t>(value);
    return true;
}

// Y and DraftY have 32 bits in the marks and need no limit. On false, out is partly filled and
// must not be used.
[[nodiscard]] bool CaptureMetrics(const CALayoutLine& line, CALineMetricsMark& out) {
    out.Y = line.Y;
    out.DraftY = line.DraftY;
    out.SpacingMode = line.SpacingMode;
    return StoreMetric(line.DraftHeight, out.DraftHeight) && StoreMetric(line.Height, out.Height) &&
           StoreMetric(line.Leading, out.Leading) && StoreMetric(line.SpaceBefore, out.SpaceBefore) &&
           StoreMetric(line.SpaceAfter, out.SpaceAfter) && StoreMetric(line.Ascent, out.Ascent) &&
           StoreMetric(line.NativeHeight, out.NativeHeight) && StoreMetric(line.StdHeight, out.StdHeight) &&
           StoreMetric(line.SpacingValue, out.SpacingValue);
}

void ApplyMetrics(const CALineMetricsMark& mark, CALayoutLine& line) {
    line.Y = mark.Y;
    line.Height = mark.Height;
    line.DraftY = mark.DraftY;
    line.DraftHeight = mark.DraftHeight;
    line.Leading = mark.Leading;
    line.SpaceBefore = mark.SpaceBefore;
    line.SpaceAfter = mark.SpaceAfter;
    line.Ascent = mark.Ascent;
    line.NativeHeight = mark.NativeHeight;
    line.StdHeight = mark.StdHeight;
    line.SpacingMode = mark.SpacingMode;
    line.SpacingValue = mark.SpacingValue;
}

// The laid-out lines and up to two after them.
[[nodiscard]] bool CaptureLines(CALineTable& table, CALayoutMarks& out) {
    const int32_t last = table.LineCount() - 1;
    // Shifts still pending are applied through the last line first, because the lengths below are
    // differences of line starts.
    table.ApplyShifts(last);
    out.LastLaidOutLine = std::clamp(table.LastLaidOutLine, int32_t{-1}, last);
    const int32_t count = out.LastLaidOutLine + 1 + std::min(last - out.LastLaidOutLine, 2);
    out.Lines.resize(static_cast<size_t>(count));
    int32_t start = 0;
    for (int32_t i = 0; i < count; ++i) {
        const CALayoutLine& line = *table.GetLine(i);
        // The end mark is not laid out: it keeps its start and no length.
        const int64_t length = line.NextStart < 0 && i == last ? 0 : int64_t{line.NextStart} - start;
        // Lengths are stored in 16 bits, so a longer line refuses the capture, as does a line
        // flagged kDraftHidden. A negative length means that the starts do not ascend, or that a
        // line before the last has no next start.
        if ((line.Flags & line_flag::kDraftHidden) != 0 || length < 0 || length > kMaxLineLength) return false;
        out.Lines[static_cast<size_t>(i)] = {static_cast<uint16_t>(length), static_cast<uint16_t>(line.Flags)};
        start = line.NextStart;
    }
    return true;
}

[[nodiscard]] bool CapturePapers(const CALayoutManager& manager, CALayoutMarks& out) {
    out.PaperCount = manager.GetPaperCount();
    // GetPaperCount() is the index of the last paper, so one more record is needed. It must not be
    // negative here; CaptureLayoutMarks sees to that.
    out.Papers.resize(static_cast<size_t>(out.PaperCount) + 1);
    for (int32_t i = 0; i <= out.PaperCount; ++i) {
        const CALayoutPaper* paper = manager.GetPaper(i);
        if (paper == nullptr || paper->PageCount < 0) return false;
        // The break bits in Flags are cleared first and then filled from the paper's own fields,
        // so stale bits cannot mix in. BreakState 2 with a nonzero BreakValue gives 0x4 | 0x8 =
        // 0xC.
        auto flags = static_cast<uint16_t>(paper->Flags & ~(kBreakStateBits | kBreakValueBit));
        flags |= static_cast<uint16_t>((paper->BreakState << kBreakStateShift) & kBreakStateBits);
        if (paper->BreakValue != 0) flags |= kBreakValueBit;
        out.Papers[static_cast<size_t>(i)] = {paper->FirstPage, static_cast<uint16_t>(paper->PageCount), flags};
    }
    return true;
}

// Needs the captured lines and papers: the last paper fixes how many pages are taken, and the
// number of lines decides which pages get metrics.
[[nodiscard]] bool CapturePages(const CALayoutManager& manager, CALineTable& table, CALayoutMarks& out) {
    out.PageCount = manager.GetPageCount();
    const CAPaperMark& last = out.Papers.back();
    const int64_t count = int64_t{last.FirstPage} + last.PageCount;
    // The upper bound amounts to last.FirstPage <= PageCount: the last page reached must not lie
    // before the last paper.
    if (count < 1 || count > int64_t{out.PageCount} + last.PageCount) return false;
    out.Pages.resize(static_cast<size_t>(count));
    const auto lines = static_cast<int32_t>(out.Lines.size());
    for (int32_t i = 0; i < count; ++i) {
        const CALayoutPage* page = manager.GetPage(i);
        if (page == nullptr) return false;
        CAPageMark& mark = out.Pages[static_cast<size_t>(i)];
        mark = CAPageMark{};
        mark.Paper = page->Paper;
        mark.Flags = page->Flags;
        mark.Style = page->Style;
        mark.ColumnIndex = page->ColumnIndex;
        mark.FirstLine = page->FirstLine;
        mark.LastLine = page->LastLine;
        // The conditions for metrics match those of the encoder, which looks at the line table and
        // not at the Has flags. If they differed, metrics would be written as zeros or lost.
        if (page->FirstLine < 0 || page->FirstLine >= lines) continue;
        mark.HasFirstMetrics = true;
        if (!CaptureMetrics(*table.GetLine(page->FirstLine), mark.FirstMetrics)) return false;
        if (page->LastLine < 0 || page->LastLine >= lines) continue;
        mark.HasLastMetrics = true;
        if (!CaptureMetrics(*table.GetLine(page->LastLine), mark.LastMetrics)) return false;
    }
    return true;
}

// Lines of the main table as marked: starts summed from the lengths, laid-out lines flagged for
// re-layout, the others not.
[[nodiscard]] bool ApplyLines(const CALayoutMarks& marks, CALineTable& table) {
    const auto count = static_cast<int32_t>(marks.Lines.size());
    // The table is brought to exactly the marked number of lines before any is filled in, so
    // existing line records are reused where possible.
    if (table.LineCount() > count) (void)table.RemoveLines(count, table.LineCount() - 1);
    while (table.LineCount() < count) {
        if (table.AppendLine() == nullptr) return false;
    }
    int32_t start = 0;
    for (size_t i = 0; i < marks.Lines.size(); ++i) {
        CALayoutLine& line = *table.Lines[i];
        const CALineMark& mark = marks.Lines[i];
        // Only starts are stored as lengths: 5, 7 and 0 give lines that start at 0, 5 and 12. The
        // line must already have a segment to take its start.
        line.Segments.front().StartPos = start;
        line.NextStart = start + mark.Length;
        line.PendingShift = 0;
        line.Flags = mark.Flags;
        if (static_cast<int32_t>(i) <= marks.LastLaidOutLine) line.Flags |= line_flag::kRelayoutPending;
        start = line.NextStart;
    }
    table.LastLaidOutLine = marks.LastLaidOutLine;
    // The starts just written are final and no shift is pending, so the whole table counts as
    // shifted. The cached line is dropped because it may belong to the table as it was before.
    table.ShiftedThrough = table.LineCount() - 1;
    table.CachedIndex = -1;
    table.CachedLine = nullptr;
    return true;
}

// Run after ApplyLines, because the metrics go into lines that must already exist. Only the first
// and last lines of pages get metrics here.
[[nodiscard]] bool ApplyPapersAndPages(const CALayoutMarks& marks, CALayoutManager& manager, CALineTable& table) {
    for (size_t i = 0; i < marks.Papers.size(); ++i) {
        CALayoutPaper* paper = manager.GetOrAddPaper(static_cast<int32_t>(i));
        if (paper == nullptr) return false;
        const CAPaperMark& mark = marks.Papers[i];
        paper->FirstPage = mark.FirstPage;
        paper->PageCount = static_cast<int16_t>(mark.PageCount);
        // Reverses the packing of CapturePapers: 0xC gives (0xC & 0x6) >> 1 = 2 and a break value
        // of 1, whatever nonzero value it had before.
        paper->BreakState = static_cast<int16_t>((mark.Flags & kBreakStateBits) >> kBreakStateShift);
        paper->BreakValue = (mark.Flags & kBreakValueBit) != 0 ? 1 : 0;
        // kChecked is not taken over from the marks, so restored papers start out unchecked.
        paper->Flags = static_cast<int16_t>(mark.Flags & ~CALayoutPaper::kChecked);
    }
    for (size_t i = 0; i < marks.Pages.size(); ++i) {
        CALayoutPage* page = manager.GetOrAddPage(static_cast<int32_t>(i));
        if (page == nullptr) return false;
        const CAPageMark& mark = marks.Pages[i];
        page->Paper = mark.Paper;
        page->Flags = mark.Flags;
        page->Style = mark.Style;
        page->ColumnIndex = mark.ColumnIndex;
        page->FirstLine = mark.FirstLine;
        page->LastLine = mark.LastLine;
        // The Has flag implies that the line number is not negative, so only the upper end is
        // tested before the index is used.
        if (mark.HasFirstMetrics && mark.FirstLine < table.LineCount()) {
            ApplyMetrics(mark.FirstMetrics, *table.Lines[static_cast<size_t>(mark.FirstLine)]);
        }
        if (mark.HasLastMetrics && mark.LastLine < table.LineCount()) {
            ApplyMetrics(mark.LastMetrics, *table.Lines[static_cast<size_t>(mark.LastLine)]);
        }
    }
    // Records have been overwritten from 0 on, so the change notes start at 0 too.
    manager.NotePapersChanged(0);
    manager.NotePagesChanged(0);
    manager.SetPaperCount(marks.PaperCount);
    manager.SetPageCount(marks.PageCount);
    return true;
}

// Page 0 as just laid out must be page 0 of the marks: the pagination goes on from it with its
// style and columns, and marks of another text or other page settings do not describe this one.
bool MatchesFirstPage(const CALayoutMarks& marks, const CALayoutPage& laidOut) {
    const CAPageMark& mark = marks.Pages.front();
    return mark.Paper == laidOut.Paper && mark.Style == laidOut.Style && mark.ColumnIndex == laidOut.ColumnIndex &&
           mark.FirstLine == laidOut.FirstLine && mark.LastLine == laidOut.LastLine;
}

// The name must have a descriptor in the catalogue, as the result of the lookup is dereferenced
// without a test. A short write counts as failure even if the call itself succeeds.
[[nodiscard]] bool WriteMarkStream(plat::IStorage* storage, const CDocElementInfo* info, const char* name,
                                   const std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(CreateDocStream(info, storage, *FindStreamDescriptor(name), kMarkWriteMode, false, stream.Out()))) {
        return false;
    }
    uint32_t written = 0;
    return plat::Succeeded(WriteStream(stream.Get(), bytes.data(), static_cast<uint32_t>(bytes.size()), &written)) &&
           written == bytes.size();
}

enum class MarkStreamRead { kAbsent, kFailed, kRead };

// The whole stream, read in pieces so that nothing is held beyond what it gives.
[[nodiscard]] MarkStreamRead ReadMarkStream(plat::IStorage* storage, const char* name, std::vector<uint8_t>& out) {
    plat::ComPtr<plat::IStream> stream;
    // Whatever makes the opening fail is reported as absent; kFailed is kept for errors while
    // reading.
    if (plat::Failed(OpenStorageStream(storage, name, kMarkReadMode, stream.Out()))) return MarkStreamRead::kAbsent;
    out.clear();
    std::array<uint8_t, 4096> piece{};
    for (;;) {
        uint32_t read = 0;
        if (plat::Failed(ReadStream(stream.Get(), piece.data(), static_cast<uint32_t>(piece.size()), &read))) {
            return MarkStreamRead::kFailed;
        }
        out.insert(out.end(), piece.begin(), piece.begin() + read);
        // A piece that is not full ends the stream. A stream of exactly 8192 bytes therefore takes
        // a third read, which gives 0 bytes.
        if (read < piece.size()) return MarkStreamRead::kRead;
    }
}

void RemoveMarkStreams(plat::IStorage* storage) {
    // No stale marks may survive a save that does not write them; a failed removal leaves
    // nothing more to do.
    for (const char* name : {layout_mark_names::kPaperMark, layout_mark_names::kPageMark, layout_mark_names::kLineMark}) {
        static_cast<void>(RemoveElementIfPresent(storage, name));
    }
}

}  // namespace

// Returns 1 only for marks that are complete and consistent, otherwise 0, and then out may be
// partly filled. The order is fixed: CapturePages uses the lines and papers captured before it.
int32_t CaptureLayoutMarks(CALayoutManager& manager, CALayoutMarks& out) {
    CAAreaLayout* area = manager.GetMainArea();
    if (area == nullptr || !manager.HasRecordArrays() || manager.GetPaperCount() < 0) return 0;
    CALineTable& table = area->Table();
    try {
        if (!CaptureLines(table, out) || !CapturePapers(manager, out) || !CapturePages(manager, table, out)) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The loader runs this same check, so marks it would refuse for an unchanged text are not
    // saved in the first place.
    return CheckLayoutMarks(out, MainTextEnd(manager)) == 1 ? 1 : 0;
}

// Leaves a fresh pagination that holds page 0 for comparison with the marks, or a cleared one with
// the result 0.
int CALayoutManager::StartPaginationForMarks() {
    (void)ClearPagination();
    if (LayoutPapersTo(0, 1) == 0 || GetPage(0) == nullptr) {
        (void)ClearPagination();
        return 0;
    }
    // Laying out paper 0 may produce more than one page, but only page 0 is wanted as the base;
    // the others come from the marks.
    DropPagesAfter(0);
    return 1;
}

// Expects marks that have passed CheckLayoutMarks, since line numbers and page ranges are used
// here without a full test. Existing pagination is lost whether or not the marks fit.
int32_t ApplyLayoutMarks(CALayoutManager& manager, const CALayoutMarks& marks) {
    int32_t applied = result::kNoMemory;
    try {
        CAAreaLayout* area = manager.StartPaginationForMarks() == 1 ? manager.GetMainArea() : nullptr;
        if (area != nullptr) {
            // The order matters: front() needs at least one page, and page 0 has to be compared
            // before ApplyPapersAndPages overwrites it. A mismatch is bad data, while a line,
            // paper or page that cannot be added counts as lack of memory.
            applied = marks.Pages.empty() || !MatchesFirstPage(marks, *manager.GetPage(0)) ? result::kBadData
                      : ApplyLines(marks, area->Table()) && ApplyPapersAndPages(marks, manager, area->Table())
                          ? result::kOk
                          : result::kNoMemory;
        }
    } catch (const std::bad_alloc&) {
        applied = result::kNoMemory;
    }
    if (applied != result::kOk) (void)manager.ClearPagination();
    return applied;
}

// Returns 1 if all three streams were written, otherwise 0. Failure is not an error for the
// document; it is merely stored without marks.
int32_t SaveLayoutMarks(CALayoutManager& manager, plat::IStorage* storage, const CDocElementInfo* info) {
    if (storage == nullptr) return 0;
    CALayoutMarks marks;
    // Documents with footnotes skip the capture but still reach the removal below, so marks from a
    // save before the footnotes were added do not linger.
    bool written = !DocumentHasFootnotes(manager) && CaptureLayoutMarks(manager, marks) == 1;
    try {
        std::vector<uint8_t> bytes;
        if (written) {
            EncodeLineMarks(marks, bytes);
            written = WriteMarkStream(storage, info, layout_mark_names::kLineMark, bytes);
        }
        if (written) {
            EncodePaperMarks(marks, bytes);
            written = WriteMarkStream(storage, info, layout_mark_names::kPaperMark, bytes);
        }
        if (written) {
            EncodePageMarks(marks, bytes);
            written = WriteMarkStream(storage, info, layout_mark_names::kPageMark, bytes);
        }
    } catch (const std::bad_alloc&) {
        written = false;
    }
    // One or two streams may already be written at this point; they are removed along with any
    // older ones, as the three only make sense together.
    if (written) return 1;
    RemoveMarkStreams(storage);
    return 0;
}

// Returns 0 when there are no marks to load, kOk when they were applied, and an error code
// otherwise. The manager is changed only by the final ApplyLayoutMarks.
int32_t LoadLayoutMarks(CALayoutManager& manager, plat::IStorage* storage) {
    if (storage == nullptr) return 0;
    CALayoutMarks marks;
    int32_t loaded = result::kOk;
    try {
        std::vector<uint8_t> bytes;
        switch (ReadMarkStream(storage, layout_mark_names::kLineMark, bytes)) {
            case MarkStreamRead::kAbsent:
                // The line marks decide whether marks exist at all. Once they are there, a missing
                // paper or page stream is bad data.
                return 0;
            case MarkStreamRead::kFailed:
                return result::kBadData;
            case MarkStreamRead::kRead:
                break;
        }
        loaded = DecodeLineMarks(bytes, marks);
        if (loaded == result::kOk) {
            loaded = ReadMarkStream(storage, layout_mark_names::kPaperMark, bytes) == MarkStreamRead::kRead
                         ? DecodePaperMarks(bytes, marks)
                         : result::kBadData;
        }
        if (loaded == result::kOk) {
            // Decoded last, because it looks up lines in marks.Lines and, if the stream is cut,
            // trims marks.Papers.
            loaded = ReadMarkStream(storage, layout_mark_names::kPageMark, bytes) == MarkStreamRead::kRead
                         ? DecodePageMarks(bytes, marks)
                         : result::kBadData;
        }
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    // The check uses the end of the text now in the document, so marks whose lines run past it are
    // refused. It also catches what the trimming of a cut page stream may leave inconsistent.
    if (loaded == result::kOk) loaded = CheckLayoutMarks(marks, MainTextEnd(manager));
    if (loaded != result::kOk) return loaded;
    return ApplyLayoutMarks(manager, marks);
}

}  // namespace vlk
