// Evenly spaced runs: the range test, the spread over a width, the width of a run, its removal,
// and the empty run of a table cell.

#include "control/fieldhandlers/even_spacing_handler.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/range_unit.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_text.h"
#include "control/layout/line_records.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint16_t kCommentMarkKind = 25;
// TestPiece answers this for a marker paragraph. Being neither positive nor -1, it lets Check
// count the piece as seen without refusing it.
constexpr int32_t kMarkerParagraph = -100;
constexpr char16_t kTab = 0x09;

// The unit at pos of the cursor's text; 0 when it cannot be read.
char16_t UnitAt(CParaCursor& cursor, int32_t pos) {
    char16_t unit = 0;
    return pos >= 0 && cursor.ReadChars(pos, 1, &unit) == 1 ? unit : 0;
}

bool IsBreak(char16_t unit) { return ClassifyCode(unit) == kCodeClassBreak; }

bool IsEvenSpacing(uint16_t kind) { return kind == CEvenSpacingHandler::kFieldKind; }

// How far the next tab stop lies from the item at pos along its line; 0 when it cannot be had.
int32_t DistanceToNextStop(CParaCursor& cursor, int32_t pos) {
    if (cursor.SeekCharIndex(pos) < 0) return 0;
    const int32_t item = cursor.FindLine(pos, true, true);
    CALayoutPoint origin;
    if (item < 0 || cursor.GetLineOrigin(item, origin, false) == 0) return 0;
    const AreaContextPtr context =
        cursor.MakeParaContext(cursor.GetCurParaLayoutKey(), cursor.GetCurParaPage(), cursor.GetCurrentPara(), -1);
    if (context == nullptr) return 0;
    return std::max(context->NextTabStop(origin.X) - origin.X, 0);
}

// The grid step of the line that holds pos: half a full-width character.
int32_t HalfPitchAt(CParaCursor& cursor, int32_t pos) {
    if (cursor.SeekCharIndex(pos) < 0) return 0;
    const CALayoutLine* line = cursor.GetTable().GetParaLine(cursor.GetCurrentPara());
    return line != nullptr ? line->Pitch : 0;
}

}  // namespace

int32_t CEvenSpacingHandler::InsertEmptyRun(const CTextPos& position) {
    if (Reach(position) == 0) return 0;
    constexpr uint16_t kNoWidth = 0;
    return GetCursor()->InsertField(position.CharIndex, kFieldKind, kNoWidth, kEmptyRunValue, nullptr, 0, 0, 0, 0,
                                    nullptr, nullptr, false) > 0
               ? 1
               : 0;
}

// Trims a piece to the text that can be wrapped and gives it as run.start and run.length, which
// are set only on success; run.group is filled earlier, so Check has it for a marker paragraph
// too. Check asks for the full test, ApplyToRange for the one without the range rules.
int32_t CEvenSpacingHandler::TestPiece(const CTextPos& start, const CTextPos& end, bool full, PieceRun& run) {
    if (start.Line == end.Line && start.CharIndex == end.CharIndex) return -1;
    if (start.CharIndex < 0 || end.CharIndex < 0 || Reach(start) == 0) return -1;
    CParaCursor& cursor = *GetCursor();
    CParaTable& table = cursor.GetTable();
    run.group = table.GetGroupFirstPara(start.Line);
    if (full) {
        const int32_t type = range_ != nullptr ? range_->GetRangeType() : CRangeUnit::kTypeCharacters;
        if ((type != CRangeUnit::kTypeCharacters && type != CRangeUnit::kTypeWords &&
             type != CRangeUnit::kTypeRectangle) ||
            run.group != table.GetGroupFirstPara(end.Line)) {
            return field_rule::kRangeNotOnePiece;
        }
        if (table.TestParaBit3(start.Line) != 0) return kMarkerParagraph;
        if (table.IsKeisenPara(start.Line) != 0) {
            for (int32_t line = start.Line; line < std::max(end.Line, start.Line + 1); ++line) {
                for (int32_t i = 0; i <= table.GetLastLineIndex(line, false); ++i) {
                    if (table.IsLineFlagged400(i, line) != 0) return even_spacing::kFlaggedLine;
                }
            }
        }
    }
    CTextFieldAccess* fields = FieldsOf(cursor);
    if (fields == nullptr) return -1;
    int32_t from = start.CharIndex;
    int32_t to = end.CharIndex;
    // An end at the end of a field's result goes behind the field.
    for (const FieldAround& around : FieldsAround(*fields, to)) {
        // The list is taken once for the first end while `to` moves outward, so an enclosing field
        // whose result ends just where the inner field stops is passed as well. A field that
        // starts before the piece ends the walk, since the run would then hold its end but not its
        // start.
        if (!around.inResult || around.resultEnd != to || around.start < from) break;
        to = std::max(to, fields->SkipFieldAndParams(around.start));
    }
    // A comment mark that ends the run stays outside it.
    if (const int32_t mark = fields->FindFieldEndingAt(to, from); mark >= 0 && fields->GetFieldKind(mark) == kCommentMarkKind) {
        to = mark;
    }
    if (to > from && IsBreak(UnitAt(cursor, to - 1))) {
        // A lone break is nothing to spread and is passed over; otherwise one trailing break is
        // left outside. With from 10 and to 15, a break at 14 gives to 14, and a second break at
        // 13 refuses the piece.
        if (to - 1 == from) return -1;
        --to;
        if (IsBreak(UnitAt(cursor, to - 1))) return even_spacing::kEndsOnBreak;
    }
    if (to <= from) return -1;
    if (full) {
        CTextPos first = start;
        first.CharIndex = from;
        if (const int32_t code = CheckRangeNesting(kFieldKind, first, to, 0); code != 0) return code;
    }
    run.start = from;
    run.length = to - from;
    return 0;
}

int32_t CEvenSpacingHandler::Check() {
    if (range_ == nullptr) return 0;
    try {
        bool seen = false;
        int32_t lastGroup = -1;
        CTextPos start;
        CTextPos end;
        // Positive codes are refusals and stop the walk; -1 skips the piece. A group is compared
        // with that of the last counted piece, so skipped pieces between two of the same group do
        // not hide the clash.
        for (int32_t index = -1; (index = range_->NextSegment(index, start, end, 0)) >= 0;) {
            PieceRun run;
            const int32_t code = TestPiece(start, end, true, run);
            if (code > 0) return code;
            if (code == -1) continue;
            if (seen && run.group >= 0 && run.group == lastGroup) return even_spacing::kOneParagraphGroupTwice;
            seen = true;
            lastGroup = run.group;
        }
        return seen ? 0 : even_spacing::kNothingToSpread;
    } catch (const std::bad_alloc&) {
        return field_rule::kGeneralFailure;
    }
}

int32_t CEvenSpacingHandler::ApplyToRange(const CRectWidths& widths) {
    if (range_ == nullptr) return 0;
    const bool absolute = widths.pitch == -1;
    const uint32_t value = absolute ? even_spacing::kAbsoluteWidthValue : even_spacing::kPitchWidthValue;
    // The width is clamped before the cast to 16 bits, which would otherwise wrap: 70000 becomes
    // 65535, not 4464.
    const auto width = static_cast<uint16_t>(std::clamp(absolute ? widths.absolute : widths.pitch, 0, even_spacing::kMostWidth));
    int32_t spread = 0;
    try {
        // From the range's end: a run made does not move the pieces still to come.
        CTextPos start;
        CTextPos end;
        for (int32_t index = -1; (index = range_->NextSegment(index, start, end, CRangeUnit::kSegmentBackwards)) >= 0;) {
            PieceRun run;
            if (TestPiece(start, end, false, run) != 0) continue;
            CParaCursor& cursor = *GetCursor();
            CTextFieldAccess& fields = *FieldsOf(cursor);
            // A run that starts at a field that reaches past the piece spreads that field's result.
            int32_t resultStart = 0, resultEnd = 0;
            if (fields.IsFieldAt(run.start) && ResultSpan(fields, run.start, resultStart, resultEnd) &&
                run.start + run.length < resultEnd) {
                // The piece starts on the field itself but ends inside its result, so the part
                // before the result is cut off: a field at 20 with its result from 26 to 40 and a
                // run of 15 gives start 26 and length 9.
                run.length -= resultStart - run.start;
                run.start = resultStart;
                if (run.length <= 0) continue;
            }
            int32_t added = 0;
            if (ExpandTabs(cursor, run.start, run.length, added) == 0) continue;
            // ExpandTabs may have lengthened the text, so the run must cover the added units too,
            // or its last characters would stay outside the field.
            if (cursor.WrapInField(run.start, run.length + added, kFieldKind, width, value, nullptr, 0, 0,
                                   even_spacing::kRunValue, true) <= 0) {
                continue;
            }
            RedrawFrom(cursor, run.start, 1);
            ++spread;
        }
    } catch (const std::bad_alloc&) {
        // The runs made so far stay.
    }
    // The caret is put back once after the loop, also when memory ran out, because runs made
    // before that have already changed the text.
    if (spread > 0) ReplaceCaret(*GetEdit());
    return spread > 0 ? 1 : 0;
}

int32_t CEvenSpacingHandler::ApplyRectWidth(const CRectWidths& widths) {
    if (!hasPosition_) return 0;
    const CRectWidths capped{widths.pitch, std::min(widths.absolute, even_spacing::kMostWidth)};
    return WriteWidthSetting(position_, IsEvenSpacing, capped, even_spacing::kMostWidth);
}

int32_t CEvenSpacingHandler::Cancel() {
    try {
        if (range_ != nullptr) {
            // Only the character index of the end is handed on, and it has a meaning just within
            // the start's text, so a range across two texts is turned down.
            if (!range_->IsOpen() || range_->GetStartPos().TextId != range_->GetEndPos().TextId) return 0;
            return CancelKindFrom(kFieldKind, range_->GetStartPos(), range_->GetEndPos().CharIndex);
        }
        return hasPosition_ ? DeleteAt(kFieldKind, position_) : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CEvenSpacingHandler::GetWidth(const CTextPos& position, CRectWidths& widths) {
    return ReadWidthSetting(position, IsEvenSpacing, widths);
}

int32_t CEvenSpacingHandler::GetWidthAt(const CTextPos& position) {
    CRectWidths widths;
    if (GetWidth(position, widths) < 0) return -1;
    // Where the width not in use is -1, the larger one is the one that is set: pitch -1 with
    // absolute 1200 gives 1200.
    return std::max(widths.pitch, widths.absolute);
}

int32_t CEvenSpacingHandler::GetRunWidth(const CTextPos& position) {
    CRectWidths widths;
    const int32_t field = GetWidth(position, widths);
    CParaCursor& cursor = *GetCursor();
    if (field < 0 || cursor.SeekCharIndex(field) < 0) return -1;
    CParaTable& table = cursor.GetTable();
    const int32_t line = cursor.GetCurrentPara();
    // The items a run lays out all stand at the field's place.
    int64_t width = 0;
    for (int32_t i = 0; i <= table.GetLastLineIndex(line, false); ++i) {
        const CALineItem* item = table.GetRow(i, line, false);
        if (item != nullptr && item->Pos == field) width += item->FullAdvance();
    }
    return static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
}

// Walks the text once and swaps tabs in place. `added` is part of the loop's bound, so the walk
// still reaches the old end after growth: 5 units with one tab that becomes 4 spaces are walked as
// 8. On failure the tabs replaced earlier stay spaces, and `added` tells how many units they
// brought.
int32_t CEvenSpacingHandler::ExpandTabs(CParaCursor& cursor, int32_t at, int32_t length, int32_t& added) {
    added = 0;
    CTextFieldAccess* fields = FieldsOf(cursor);
    if (fields == nullptr || fields->GetStore() == nullptr) return 0;
    for (int32_t i = at; i < at + length + added;) {
        if (fields->IsFieldAt(i)) {
            // A field's code is stepped over as a whole so that no unit inside it is taken for a
            // tab; the step of at least 1 keeps the loop moving.
            i += std::max(fields->GetFieldCodeLength(i), 1);
            continue;
        }
        const char16_t unit = UnitAt(cursor, i);
        if (unit == item_unit::kEndMarkStart) {
            i += kEndMarkLength;
            continue;
        }
        if (unit != kTab) {
            ++i;
            continue;
        }
        const int32_t pitch = HalfPitchAt(cursor, i);
        const int32_t distance = DistanceToNextStop(cursor, i);
        // Rounds the distance to the nearest number of pitches: with a pitch of 100, 340 gives 3
        // spaces and 370 gives 4, while 20 would give 0 and is raised to 1. An unknown pitch also
        // gives one space.
        const int32_t n = pitch > 0 ? std::max((distance + pitch / 2) / pitch, 1) : 1;
        CTextAttrRecord record = CTextAttrRecord::Blank();
        // The attributes must be read while the tab is still there; the spaces take them, and so
        // does the tab when it is put back.
        static_cast<void>(fields->GetStore()->GetCharAttr(i, record));
        const std::u16string spaces(static_cast<size_t>(n), u' ');
        if (cursor.DeleteChars(i, 1, false) != 1) return 0;
        if (cursor.InsertCharsWithRecord(i, n, spaces.data(), record, true) != n) {
            // The tab goes back: the run keeps its text.
            static_cast<void>(cursor.InsertCharsWithRecord(i, 1, &kTab, record, false));
            return 0;
        }
        added += n - 1;
        i += n;
    }
    return 1;
}

}  // namespace vlk
