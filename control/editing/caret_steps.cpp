// The caret's steps left and right over the caret stops of a line, the letter and character
// steps, and the positions one stop before or after a position. A position's Line is the
// paragraph of the engine's line table and its Item the caret stop within it.
#include <algorithm>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/editing/table_row_stops.h"

namespace vlk {

namespace {

// The V6 mode in which the alternate-column flag makes a step go by four lines.
constexpr int32_t kAlternateColumnV6Mode = 3;
constexpr int32_t kAlternateStride = 4;

// The stop after a cell's last character, which the caret reaches by its character index (typing
// there, the cell moves) but which the steps pass as before: their next stop is the next cell's.
bool IsCellTextEndStop(CParaCursor& cursor, int32_t item) {
    const CALineItem* row = cursor.GetTable().GetRow(item, cursor.GetCurrentPara(), false);
    return row != nullptr && IsTextEndStop(*row);
}

}  // namespace

CEditCaret::StepOptions CEditCaret::MakeStepOptions() const {
    StepOptions options;
    options.stopAtEdge = (state_ & caret_state::kStopLineEdge) != 0;
    options.extending = rangeMode_ != 0;
    // Bit 17 holds a step at the paragraph's edge as the ruled-line cursor's reach does.
    options.stopParaEdge = (state_ & caret_state::kKeepStatusLine) != 0;
    options.letters = (state_ & kLetterCounting) != 0;
    options.alternateColumns = alternateColumns_;
    return options;
}

bool CEditCaret::StartsCharacter(int32_t item) {
    return GetCursor().IsLineContinued(item) == 0;
}

int32_t CEditCaret::LineLeftOf(int32_t from, const StepOptions& options) {
    CParaCursor& cursor = GetCursor();
    const int32_t last = cursor.GetLastLineIndex();
    // A caret beyond the line's end steps back onto its last stop.
    if (kind_ == caret_kind::kText && from > last + 1) return last;
    int32_t target = -1;
    if (options.letters) {
        // The nearer of the stop before the element ahead of the caret and the stop of the line
        // before.
        const int32_t element = std::max(position_.Element - 1, 0);
        const int32_t inLine = from > 0 ? cursor.PrevCaretStopLine(from, element) : -1;
        const int32_t before = from > 0 ? cursor.PrevCaretStopLine(from - 1, 0) : -1;
        target = std::max(inLine == from ? -1 : inLine, before);
    } else {
        const bool alternate = options.alternateColumns && v6Mode_ == kAlternateColumnV6Mode;
        target = alternate ? (from >= 1 && from <= kAlternateStride - 1 ? 0 : from - kAlternateStride) : from - 1;
        while (target > 0 && (IsItemSkippable(target) || IsCellTextEndStop(cursor, target))) --target;
        if (target >= 0 && IsItemSkippable(target)) target = -1;
        if (target > 0 && cursor.LineHasItems(target) != 0) {
            const int32_t stop = cursor.PrevCaretStopLine(target, 0);
            if (stop >= 0) target = stop;
        }
    }
    return target < 0 ? -1 : std::min(target, last);
}

int32_t CEditCaret::LineRightOf(int32_t from, const StepOptions& options) {
    CParaCursor& cursor = GetCursor();
    const int32_t last = cursor.GetLastLineIndex();
    // With a range being extended the line ends where the range may reach.
    const int32_t limit = options.extending && HasRange() ? ClampItemToLine(last) : last;
    int32_t target = -1;
    if (options.letters) {
        const int32_t inLine = cursor.NextCaretStopLine(from, position_.Element) + 1;
        const int32_t after = from + 1 <= last ? cursor.CaretStopLineFrom(from + 1, 0) : last + 1;
        target = std::min(inLine <= from ? last + 1 : inLine, after);
    } else {
        const bool alternate = options.alternateColumns && v6Mode_ == kAlternateColumnV6Mode;
        target = from + (alternate ? kAlternateStride : 1);
        // Skipped items and the inner items of a field laid out as one unit are passed.
        while (target < limit && (IsItemSkippable(target) || cursor.IsCaretStop(target, 0) == 0 ||
                                  IsCellTextEndStop(cursor, target))) {
            ++target;
        }
    }
    return target > limit ? -1 : target;
}

bool CEditCaret::ParaBefore(int32_t line, int32_t& outLine, int32_t& outItem) {
    CParaCursor& cursor = GetCursor();
    const int32_t prev = PrevUsablePara(line);
    if (prev < 0 || prev == line || cursor.SeekPara(prev) != prev) {
        static_cast<void>(SeekCaretPara());
        return false;
    }
    int32_t item = cursor.GetLastLineIndex();
    while (item > 0 && IsItemSkippable(item)) --item;
    outLine = prev;
    outItem = item;
    return true;
}

bool CEditCaret::ParaAfter(int32_t line, int32_t& outLine, int32_t& outItem) {
    CParaCursor& cursor = GetCursor();
    const int32_t next = NextUsablePara(line);
    if (next == line || cursor.SeekPara(next) != next) {
        static_cast<void>(SeekCaretPara());
        return false;
    }
    const int32_t last = cursor.GetLastLineIndex();
    int32_t item = 0;
    while (item < last && IsItemSkippable(item)) ++item;
    outLine = next;
    outItem = item;
    return true;
}

int32_t CEditCaret::StepLeft() {
    const StepOptions options = MakeStepOptions();
    const int32_t item = LineLeftOf(position_.Item, options);
    if (item >= 0) return MoveTo(item, position_.Line, -1, -1, 0, 0);
    int32_t line = 0;
    int32_t target = 0;
    if (options.stopAtEdge || options.stopParaEdge || !ParaBefore(position_.Line, line, target)) return NoTarget();
    return MoveTo(target, line, -1, -1, 0, 0);
}

int32_t CEditCaret::StepRight() {
    const StepOptions options = MakeStepOptions();
    const int32_t item = LineRightOf(position_.Item, options);
    if (item >= 0) return MoveTo(item, position_.Line, -1, -1, 0, 1);
    int32_t line = 0;
    int32_t target = 0;
    if (options.stopAtEdge || options.stopParaEdge || !ParaAfter(position_.Line, line, target)) return NoTarget();
    return MoveTo(target, line, -1, -1, 0, 1);
}

bool CEditCaret::FindLetterBefore(bool characters, int32_t& line, int32_t& item) {
    CParaCursor& cursor = GetCursor();
    line = position_.Line;
    item = std::min(position_.Item, cursor.GetLastLineIndex() + 1) - 1;
    // A paragraph without its layout yet: letters go to its start.
    if (!characters && cursor.NeedsLayout(line) != 0) {
        if (position_.Item <= 0) return false;
        item = 0;
        return true;
    }
    for (;;) {
        while (item >= 0 && (IsItemSkippable(item) || (characters && !StartsCharacter(item)))) --item;
        if (item >= 0) return true;
        const int32_t prev = PrevUsablePara(line);
        if (prev < 0 || prev == line || cursor.SeekPara(prev) != prev) return false;
        line = prev;
        item = cursor.GetLastLineIndex();
    }
}

bool CEditCaret::FindLetterAfter(bool characters, int32_t& line, int32_t& item) {
    CParaCursor& cursor = GetCursor();
    line = position_.Line;
    if (characters && cursor.NeedsLayout(line) != 0) {
        SetError(kErrorNoLineLayout);
        return false;
    }
    item = position_.Item + 1;
    for (;;) {
        const int32_t last = cursor.GetLastLineIndex();
        while (item <= last && (IsItemSkippable(item) || (characters && !StartsCharacter(item)))) ++item;
        // The end of the paragraph's last line is a place of its own only at the text's end.
        if (item <= last) return true;
        const int32_t next = NextUsablePara(line);
        if (next == line || cursor.SeekPara(next) != next) return false;
        line = next;
        item = 0;
    }
}

int32_t CEditCaret::RunLetterStep(bool forward, int32_t character) {
    const int32_t kind = kind_;
    const CTextPos before = position_;
    kind_ = caret_kind::kText;
    SetError(0);
    int32_t line = 0;
    int32_t item = 0;
    const bool characters = character != 0;
    const bool found = forward ? FindLetterAfter(characters, line, item) : FindLetterBefore(characters, line, item);
    int32_t result = 0;
    if (found) {
        result = MoveTo(item, line, -1, -1, 0, forward ? 1 : 0);
    } else if (GetError() == 0) {
        SetError(caret_error::kPlacementRefused);
    }
    kind_ = kind;
    if (result == 0) {
        position_ = before;
        static_cast<void>(SeekCaretPara());
    }
    return result;
}

int32_t CEditCaret::PrevLetter(int32_t character) {
    return RunLetterStep(false, character);
}

int32_t CEditCaret::NextLetter(int32_t character) {
    return RunLetterStep(true, character);
}

int32_t CEditCaret::PosBefore(const CTextPos& position, CTextPos& out) {
    return PosStep(position, out, false);
}

int32_t CEditCaret::PosAfter(const CTextPos& position, CTextPos& out) {
    return PosStep(position, out, true);
}

int32_t CEditCaret::PosStep(const CTextPos& position, CTextPos& out, bool forward) {
    CParaCursor& cursor = GetCursor();
    int32_t result = 0;
    // A position of another text, or one its line does not hold, steps nowhere.
    if (position.TextId == position_.TextId && position.Line >= 0 &&
        position.Line <= cursor.GetTable().GetLastParaIndex() && cursor.SeekPara(position.Line) == position.Line &&
        position.Item >= 0 && position.Item <= cursor.GetLastLineIndex() + 1) {
        StepOptions options;
        options.alternateColumns = alternateColumns_;
        int32_t line = position.Line;
        int32_t item = forward ? LineRightOf(position.Item, options) : LineLeftOf(position.Item, options);
        const bool found = item >= 0 || (forward ? ParaAfter(line, line, item) : ParaBefore(line, line, item));
        if (found && cursor.SeekPara(line) == line) {
            out = position;
            out.Line = line;
            out.Item = item;
            out.Element = 0;
            out.CharIndex = cursor.GetPosInLine(item, 0, false);
            out.Page = line == position.Line && position.Page >= 0 ? position.Page : cursor.GetCurParaPage();
            result = 1;
        }
    }
    static_cast<void>(SeekCaretPara());
    return result;
}

}  // namespace vlk
