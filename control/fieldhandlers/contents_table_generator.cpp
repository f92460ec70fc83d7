// The table of contents written into the body text (see contents_table_generator.h).

#include "control/fieldhandlers/contents_table_generator.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/style_para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/leader_handler.h"
#include "control/fieldhandlers/variable_space_handler.h"
#include "control/textstore/text_accessor.h"

namespace vlk {

namespace {

constexpr char16_t kLineBreak = u'\n';
// The gap before the page number: a variable space of absolute width drawn as nothing.
constexpr uint16_t kGapPosition = 2;
constexpr int16_t kAbsoluteUnit = 2;

// Gives -1 without a text accessor. The callers mostly take the difference of two readings, which
// tells how far the text grew in between, whatever was written.
int32_t TextLength(CParaCursor& cursor) {
    CTextAccessor* accessor = cursor.GetTextAccessor();
    return accessor != nullptr ? accessor->GetLength() : -1;
}

// Units in at pos through the cursor; false unless all of them went in.
bool InsertUnits(CParaCursor& cursor, int32_t pos, const std::u16string& units) {
    // A failed seek inserts nothing, but a short insertion leaves the units that did go in; taking
    // them out is left to the caller of the line's writing.
    const auto n = static_cast<int32_t>(units.size());
    return cursor.SeekCharIndex(pos) >= 0 && cursor.InsertChars(pos, n, units.data(), true) == n;
}

CTextPos BodyPlace(int32_t pos) {
    CTextPos place;
    place.TextId = CTextPos::kBodyText;
    place.CharIndex = pos;
    return place;
}

}  // namespace

// Works on the decimal digits one by one, so the result has as many units as the number has
// characters: 12 in full width becomes U+FF11 U+FF12, each digit's offset from '0' added to
// U+FF10. A negative number keeps its sign, in the matching width.
std::u16string CContentsTableGenerator::PageNumberText(int32_t page, bool fullWidth) {
    std::u16string text;
    for (const char digit : std::to_string(page)) {
        if (digit == '-') {
            text += fullWidth ? u'\uFF0D' : u'-';
        } else {
            text += fullWidth ? static_cast<char16_t>(u'\uFF10' + (digit - '0')) : static_cast<char16_t>(digit);
        }
    }
    return text;
}

int32_t CContentsTableGenerator::WriteLine(CParaCursor& cursor, int32_t pos, const ContentsEntry& entry,
                                           const ContentsLevelFormat& format) {
    // Running out of memory becomes the same -1 as a failed insertion, so that InsertTable takes
    // the half-written line out again instead of leaving through its own handler.
    try {
        return WriteLineParts(cursor, pos, entry, format);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// Writes the parts from left to right: text, gap, leader, page number, line break. Returns the
// units the body text grew by, 0 for an entry that is not shown or has no text, and -1 on failure,
// with the parts already written still in the text.
int32_t CContentsTableGenerator::WriteLineParts(CParaCursor& cursor, int32_t pos, const ContentsEntry& entry,
                                                const ContentsLevelFormat& format) {
    if (!format.displayContent || entry.text.empty()) return 0;
    const int32_t lengthBefore = TextLength(cursor);
    if (!InsertUnits(cursor, pos, entry.text)) return -1;
    int32_t at = pos + static_cast<int32_t>(entry.text.size());
    if (format.pageNumberPosition != ContentsLevelFormat::kNoPageNumber) {
        // The gap and the leader are fields: each goes in through its handler, and the place
        // moves on by what the text grew.
        if (format.rightSpace > 0) {
            // Measured around the handler, because the length of the field it writes is not known
            // here; the next part must start right behind it.
            const int32_t before = TextLength(cursor);
            CVariableSpaceHandler gap(Edit(), BodyPlace(at));
            CVariableSpaceArgs args;
            args.position = kGapPosition;
            args.width = format.rightSpace;
            args.unit = kAbsoluteUnit;
            if (gap.InsertOfWidth(args) == 0) return -1;
            at += TextLength(cursor) - before;
        }
        if (format.pageNumberPosition == ContentsLevelFormat::kLeaderBeforeNumber) {
            const int32_t before = TextLength(cursor);
            CLeaderHandler leader(Edit(), BodyPlace(at));
            CLeaderArgs args;
            args.kind = static_cast<uint16_t>(format.leaderKind);
            args.lineColor = static_cast<uint32_t>(format.leaderColor);
            args.position = static_cast<uint16_t>(format.leaderPosition);
            if (leader.Insert(args) == 0) return -1;
            at += TextLength(cursor) - before;
        }
        const std::u16string number =
            PageNumberText(entry.page, format.pageNumberSize == ContentsLevelFormat::kFullWidthNumber);
        if (!InsertUnits(cursor, at, number)) return -1;
        at += static_cast<int32_t>(number.size());
    }
    if (!InsertUnits(cursor, at, std::u16string(1, kLineBreak))) return -1;
    // Measured rather than added up, so the fields count too. Without gap and leader, a text of 5
    // units with page 12 gives 5 + 2 + 1 = 8.
    return TextLength(cursor) - lengthBefore;
}

// Styling is optional: an unknown style name, a failed seek or lack of memory leaves the line as
// it is and does not fail the table.
void CContentsTableGenerator::ApplyParagraphStyle(int32_t pos, const std::u16string& name) {
    try {
        CStyleParaCursorEx cursor(Edit().GetLayoutState());
        CStyleParaCursor names(Edit().GetLayoutState());
        const int32_t id = names.ParaStyleIdOfName(name);
        if (id < 0 || cursor.SelectText(CTextPos::kBodyText) == 0) return;
        const int32_t line = cursor.SeekCharIndex(pos);
        if (line >= 0) static_cast<void>(cursor.SetParaStyleOnLines(line, line, id));
    } catch (const std::bad_alloc&) {
        // The line keeps the style it has.
    }
}

int32_t CContentsTableGenerator::InsertTable(const std::vector<ContentsEntry>& entries,
                                             const ContentsLevelFormats& formats, bool ownEntries, int32_t& result) {
    SetRefusal(0);
    // Set ahead of all the work, so that each early return and the handler below report a failure
    // unless a more exact code replaces it.
    result = kTableFailure;
    try {
        CParaCursor cursor(Edit().GetLayoutState());
        int32_t at = 0;
        int32_t firstLine = 0;
        if (!FindTablePlace(cursor, at, firstLine)) {
            if (GetRefusal() != 0) result = GetRefusal();
            return 0;
        }
        // Checked after the place, so a refusal of the place is reported first, and before the
        // undo step, so an empty table stores none.
        if (entries.empty()) {
            result = contents_table::kNoEntries;
            return 0;
        }
        StoreUndoStep();
        const int32_t lengthBefore = TextLength(cursor);
        // The lines go in in order, each behind the one before; the lines to style are
        // remembered by their starts.
        std::vector<std::pair<int32_t, const std::u16string*>> styled;
        // The pointers refer to the style names inside formats, which the caller keeps for the
        // whole call.
        styled.reserve(entries.size());
        int32_t written = 0;
        for (const ContentsEntry& entry : entries) {
            // Levels count from 1 while formats is indexed from 0; an entry outside the range is
            // skipped and the rest still go in.
            if (entry.level < 1 || entry.level > contents_table::kLevels) continue;
            const ContentsLevelFormat& format = formats[static_cast<size_t>(entry.level - 1)];
            const int32_t units = WriteLine(cursor, at + written, entry, format);
            if (units < 0) {
                // The growth is measured anew because written does not yet include the failed
                // line: with 20 units written and 6 of the next line in, 26 are deleted.
                TakeOut(cursor, at, TextLength(cursor) - lengthBefore);
                return 0;
            }
            if (units > 0 && !format.paragraphStyle.empty()) styled.emplace_back(at + written, &format.paragraphStyle);
            written += units;
        }
        // A style may add units at its line's start: the lines are styled from the last one up.
        for (auto line = styled.rbegin(); line != styled.rend(); ++line) ApplyParagraphStyle(line->first, *line->second);
        // Read again because the styles may have added units, and the end marker has to go behind
        // them.
        written = TextLength(cursor) - lengthBefore;
        if (ownEntries && EncloseInMarkers(cursor, at, written) < 0) {
            Finish(cursor, firstLine);
            return 0;
        }
        Finish(cursor, firstLine);
        PlaceCaretOnTable(cursor, at, ownEntries);
        result = 0;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void CContentsTableGenerator::TakeOut(CParaCursor& cursor, int32_t at, int32_t length) {
    if (length > 0 && cursor.SeekCharIndex(at) >= 0) static_cast<void>(cursor.DeleteChars(at, length, true));
    const int32_t firstLine = cursor.SeekCharIndex(at);
    Finish(cursor, firstLine >= 0 ? firstLine : 0);
}

void CContentsTableGenerator::PlaceCaretOnTable(CParaCursor& cursor, int32_t at, bool behindMarker) {
    // The caret goes to the table's first line: behind the start marker when there is one.
    int32_t index = at;
    if (behindMarker && cursor.SeekCharIndex(at) >= 0) {
        const int32_t line = cursor.GetCurrentPara();
        // The next line must be the very one sought, as a seek can land on another line. If either
        // test fails, the caret goes to the table's start.
        if (cursor.GetItemParagraphKind(line) == Kinds().start && cursor.SeekPara(line + 1) == line + 1) {
            index = cursor.GetParaStart();
        }
    }
    static_cast<void>(Edit().GetCaret().MoveToCharIndexQuiet(index));
}

}  // namespace vlk
