#pragma once
// The spans of the character attribute commands: the text at the caret or between a range's
// ends, walked as runs of ordinary characters and tabs (in-text items and control codes
// stepped over), and the change of the attribute records of a span's characters with the
// re-layout of their lines.

#include <algorithm>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CEditCaret;
class CRangeUnit;

namespace char_attr_span {

// The characters of a walk come in runs of at most this many units.
inline constexpr int32_t kMostUnitsPerRun = 4096;

struct Span {
    uint16_t textId = 0;
    int32_t first = 0;
    int32_t end = 0;  // exclusive
    // Whether the span's end closes a run, whose last character takes no spacing: not the caret's
    // one character, which takes what a character inside a run takes.
    bool closesRun = true;
};

// Selects the text and the line of the index; false when the text or the line is missing.
bool SelectAt(CParaCursor& cursor, uint16_t textId, int32_t index);
// The span between the range's ends; false for a closed range, one across texts or an empty one.
bool RangeSpan(const CRangeUnit& range, Span& span);
// The span of a range, selected in the cursor.
bool SelectRangeSpan(CParaCursor& cursor, const CRangeUnit& range, Span& span);
// Whether a read of the range looks at its first character rather than its last (a range to
// the text's end or of the whole text).
bool ReadsFirstChar(const CRangeUnit& range);
// The caret's open range, else its character: an ordinary character or a tab at the caret, or
// the one right after a field that starts there (selected in the cursor).
bool CaretSpan(CParaCursor& cursor, const CEditCaret& caret, Span& span);
// What the caret shows: CaretSpan, except that a caret at the end of its line (on a break or at
// the text's end) shows the ordinary character or tab before it on that line, whose attributes
// typing there continues.
bool CaretReadSpan(CParaCursor& cursor, const CEditCaret& caret, Span& span);

// The characters of the cursor's text between first and end (end exclusive). Calls
// visit(start, n) for each run of neighbouring characters; stops (false) when visit does.
template <class Visit>
bool WalkChars(CParaCursor& cursor, int32_t first, int32_t end, Visit visit) {
    int32_t runStart = -1;
    int32_t runLength = 0;
    for (int32_t pos = std::max(first, 0); pos < end;) {
        int32_t length = 0;
        int32_t cls = 0;
        const int32_t type = cursor.ClassifyItemAt(pos, length, cls);
        const bool plain = type < 0 && (cls == 0 || cls == 2);
        if (plain && runLength < kMostUnitsPerRun && runStart + runLength == pos && runStart >= 0) {
            ++runLength;
        } else {
            if (runLength > 0 && !visit(runStart, runLength)) return false;
            runStart = plain ? pos : -1;
            runLength = plain ? 1 : 0;
        }
        if (type < 0 && cls == 4) break;  // the text's end
        pos += std::max(length, 1);
    }
    return runLength == 0 || visit(runStart, runLength);
}

// The last character of the span before index (end exclusive); -1 when there is none.
int32_t LastCharBefore(CParaCursor& cursor, const Span& span, int32_t index);

// Lays lines first to last out again (a failed layout keeps what was changed) and places the
// edit root's caret again where it stands, as the lines may break anew.
void RelayoutLines(CParaCursor& cursor, int32_t firstLine, int32_t lastLine);

// Writes the records of runs of the cursor's text, then lays out what they changed (Finish).
// In the main text the records go straight to the store and the page layout flags their lines:
// the paper of the first is laid out now and every other paper when it is next asked for, so a
// change over many pages costs what one paper costs. In other texts each run goes through the
// cursor and every written line is laid out again at once.
class CRestyledLines {
public:
    explicit CRestyledLines(CParaCursor& cursor);
    CRestyledLines(const CRestyledLines&) = delete;
    CRestyledLines& operator=(const CRestyledLines&) = delete;

    // Writes n records from index at: false when they could not be written.
    [[nodiscard]] bool Write(int32_t at, int32_t n, const CTextAttrRecord* records);
    bool Any() const { return firstPos_ >= 0; }
    // Lays out the written lines (a failed layout keeps the change) and places the edit root's
    // caret again, in the main text when it is next asked for (CEditCaret::DeferPlacement);
    // nothing when nothing was written. Once.
    void Finish();

private:
    CParaCursor& cursor_;
    bool mainText_ = false;
    int32_t firstPos_ = -1;
    int32_t lastPos_ = -1;
    int32_t firstLine_ = -1;
    int32_t lastLine_ = -1;
};

// Calls change(record, code) or change(record, code, index) for the record of every character of
// the span, writes the records back and lays their lines out again: 1 when any character was
// changed.
template <class Change>
int ChangeSpan(CParaCursor& cursor, const Span& span, Change change) {
    CTextAccessor* text = cursor.GetTextAccessor();
    if (text == nullptr) return 0;
    std::vector<CTextAttrRecord> records;
    std::vector<char16_t> codes;
    try {
        const auto most = static_cast<size_t>(std::min(span.end - span.first, kMostUnitsPerRun));
        records.resize(most);
        codes.resize(most);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    CRestyledLines written(cursor);
    WalkChars(cursor, span.first, span.end, [&](int32_t start, int32_t n) {
        if (text->GetCharAttrs(start, n, records.data()) != n || cursor.ReadChars(start, n, codes.data()) != n) {
            return true;
        }
        for (int32_t k = 0; k < n; ++k) {
            CTextAttrRecord& record = records[static_cast<size_t>(k)];
            const char16_t code = codes[static_cast<size_t>(k)];
            if constexpr (std::is_invocable_v<Change&, CTextAttrRecord&, char16_t, int32_t>) {
                change(record, code, start + k);
            } else {
                change(record, code);
            }
        }
        static_cast<void>(written.Write(start, n, records.data()));  // a run not written is passed
        return true;
    });
    if (!written.Any()) return 0;
    written.Finish();
    return 1;
}

// Lays the lines of the span out again without changing a record: 1, or 0 when the span's
// lines cannot be found.
int RefreshSpan(CParaCursor& cursor, const Span& span);

}  // namespace char_attr_span
}  // namespace vlk
