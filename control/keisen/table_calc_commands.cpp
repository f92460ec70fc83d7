// The table calculation commands: a calculation set up at once from the caret's cell, the
// pointing sequence, the execution over the rows or columns of a table, and the kept
// calculations' recalculation, count and removal.

#include <algorithm>
#include <cstdlib>

#include "control/keisen/table_calc.h"

namespace vlk {

namespace {

// The class is compared without the operand and sign flags, so a negated sum or average is still a
// range.
bool IsRange(int16_t code) {
    const int kind = code & ~(CTableCalc::kOperandFlag | CTableCalc::kSignFlag);
    return (code & CTableCalc::kOperandFlag) && (kind == CTableCalc::kSum || kind == CTableCalc::kAverage);
}

bool IsName(int16_t code) {
    return (code & CTableCalc::kOperandFlag) && (code & ~(CTableCalc::kOperandFlag | CTableCalc::kSignFlag)) == CTableCalc::kName;
}

int16_t Clamp16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

}  // namespace

// Derives the steps that pointing would have recorded, with the caret on the first operand and the
// other cells following one after another. Direction 0 lays the operands along a row and repeats
// the results downwards; direction 1 lays them down a column and repeats to the right. From
// "Ａ＋Ｂ＝Ｚ" in direction 0 come the steps (1,0) and (1,0), which put the result two cells right of
// the caret.
void CTableCalc::SetCalculate(const CalcSettings& settings) {
    if (!Prepare(settings)) return;
    direction_ = (settings.flags & CalcSettings::kDown) ? 1 : 0;
    const int repeat = std::max(1, settings.repeatCount);
    const int range = std::max(1, settings.rangeLength);
    CalcCell caret;
    if (!FindCaretCell(caret)) return;
    const CalcStep unit = direction_ == 0 ? CalcStep{1, 0} : CalcStep{0, 1};
    auto scaled = [&](int n) { return CalcStep{Clamp16(unit.dcol * n), Clamp16(unit.drow * n)}; };
    int i = 0;
    for (int t = 1; t < resultIndex_ && tokens_[static_cast<size_t>(t)].code != kResultSign; ++t) {
        const CalcToken& token = tokens_[static_cast<size_t>(t)];
        if (i + 3 >= kStepCount) return;
        if (IsRange(token.code)) {
            // The extent runs from the first cell to the last, one less than the number of cells:
            // a range of 3 gives (2,0). The unit after it leads to the next operand or the result.
            steps_[static_cast<size_t>(++i)] = scaled(range - 1);
            steps_[static_cast<size_t>(++i)] = unit;
        } else if (IsName(token.code)) {
            const std::string_view name(expression_.data() + token.offset, static_cast<size_t>(token.length));
            if (name.starts_with("?") || name.starts_with("\x81\x48")) {
                if (i >= 1) {
                    CalcStep& previous = steps_[static_cast<size_t>(i)];
                    previous = CalcStep{Clamp16(previous.dcol + unit.dcol), Clamp16(previous.drow + unit.drow)};
                }
            } else {
                steps_[static_cast<size_t>(++i)] = unit;
            }
        }
    }
    // The results run at right angles to the operands: a repeat count of 5 in direction 0 gives
    // (0,4), five rows with the first included.
    steps_[static_cast<size_t>(++i)] = direction_ == 0 ? CalcStep{0, Clamp16(repeat - 1)} : CalcStep{Clamp16(repeat - 1), 0};
    lastStep_ = i;
    CloseSteps();
    const CalcStep& closing = steps_[static_cast<size_t>(lastStep_ + 1)];
    CalcCell first;
    // The closing pair points from the result back to the first operand, so its negation leads
    // from the caret to the first result cell.
    if (!MoveCell(caret, -closing.dcol, -closing.drow, first, true)) return;
    current_ = first;
    // Storing comes before Execute, which overwrites steps_ with column values.
    if (keep_) (void)StoreDefinition(first);  // a calculation that cannot be kept is still computed
    (void)Execute();  // no result code reaches the caller of a calculation set up at once
}

std::vector<std::u16string> CTableCalc::PreparePrompts(const CalcSettings& settings) {
    if (!Prepare(settings)) return {};
    return MakePrompts(expression_, tokens_, resultIndex_);
}

void CTableCalc::MakeRangesPositive() {
    // A range pointed from its last cell back to its first starts at the cell pointed second:
    // the pair into it and the pair out of it take the extent over, which then turns positive.
    // The range is read over the cells between its two points, and the steps to the other cells
    // stay as they were (before the first operand, the closing pair does this).
    int step = 0;
    for (int t = 1; t < resultIndex_; ++t) {
        const int16_t code = tokens_[static_cast<size_t>(t)].code;
        if (IsRange(code)) {
            const auto extent = static_cast<size_t>(step + 1);
            // The pair after the extent has to be one of the recorded steps, since a turn changes
            // it too.
            if (extent + 1 < static_cast<size_t>(lastStep_ + 1)) {
                CalcStep* into = extent > 1 ? &steps_[extent - 1] : nullptr;
                CalcStep& onward = steps_[extent + 1];
                auto turn = [&](int16_t CalcStep::*axis) {
                    // With 5 into the range, an extent of -2 and 4 onward, the turn gives 3, 2 and
                    // 2. The sum stays 7, so the cells after the range keep their places.
                    const int backwards = steps_[extent].*axis;
                    if (backwards >= 0) return;
                    if (into != nullptr) into->*axis = Clamp16(into->*axis + backwards);
                    onward.*axis = Clamp16(onward.*axis + backwards);
                    steps_[extent].*axis = Clamp16(-backwards);
                };
                turn(&CalcStep::dcol);
                turn(&CalcStep::drow);
            }
            step += 2;
        } else if (IsName(code)) {
            step += 1;
        }
    }
}

// Takes the caret's cell as the next point and stores the distance from the point before it. The
// checks come before the writes to the step state, so after a refused cell the same step can be
// pointed again. The second point fixes the direction that later points are checked against.
int32_t CTableCalc::Point() {
    CalcCell p;
    if (!FindCaretCell(p, true)) return kNotInCell;
    const int s = step_;
    if (s > lastStep_) return kBadArea;
    CalcStep pair;
    if (s >= 1) {
        // Within one row the distance is counted in cells, between rows in paragraphs. A pair is
        // thus purely horizontal or purely vertical; a diagonal move is refused by the column
        // checks below.
        pair = p.paragraph == current_.paragraph ? CalcStep{Clamp16(p.ordinal - current_.ordinal), 0}
                                                 : CalcStep{0, Clamp16(p.paragraph - current_.paragraph)};
        if (s == 1) {
            if (pair.drow != 0 && p.column != current_.column) return kBadArea;
            direction_ = pair.drow != 0 ? 1 : 0;
        } else {
            // Points follow the calculation's direction except the last, which crosses it. In
            // direction 0 the points before the last share a row and the last shares the first
            // result's column; direction 1 swaps the two.
            const bool sameRow = (direction_ == 0) != (s == lastStep_);
            if (sameRow && p.paragraph != current_.paragraph) return kNotInRow;
            if (!sameRow && p.column != current_.column) return kNotInColumn;
        }
    }
    // The last two points are the first and last result cells, the ones to be written, so
    // protection is checked for these and not for operands.
    if (s >= lastStep_ - 1 && text_->IsProtected() && !PointedCellIsWritable(p)) return kProtectedResult;
    // Execute walks the results downwards or to the right, so the last result cell may not lie
    // before the first.
    if (s == lastStep_ && (direction_ == 0 ? pair.drow < 0 : pair.dcol < 0)) return kBadArea;
    if (s == lastStep_ - 1) resultStart_ = p;
    if (s >= 1) steps_[static_cast<size_t>(s)] = pair;
    if (s == lastStep_) {
        // The ranges are turned before closing because a turned first operand changes the sum:
        // extent -2 and onward 4 become 2 and 2, and the closing pair goes from -2 to -4.
        MakeRangesPositive();
        CloseSteps();
    }
    points_[static_cast<size_t>(s)] = p;
    current_ = p;
    ++step_;
    return 0;
}

// Steps back by one point and makes the point before it the origin of the next distance again. The
// dropped pair stays in steps_ until the next Point overwrites it.
void CTableCalc::PointBack() {
    if (step_ < 1) return;
    if (highlight_ != nullptr) highlight_->Hide();
    --step_;
    if (step_ >= 1) current_ = points_[static_cast<size_t>(step_ - 1)];
}

void CTableCalc::Calculate() {
    highlight_.reset();
    // Runs when the last point has been taken, which leaves step_ one past lastStep_.
    if (step_ != lastStep_ + 1 || lastStep_ < 1) return;
    current_ = resultStart_;
    if (!FindCell(current_, true)) return;
    if (keep_) (void)StoreDefinition(current_);  // a calculation that cannot be kept is still computed
    (void)Execute();  // the member has no result
}

// Turns the horizontal steps from cell counts into column differences, measured in the result's
// row. With columns 0, 10, 25 and 40 and the result in cell 2, steps of 1 and 1 become 10 and 15,
// and the closing pair becomes -25. It works in place, so it must run once per set of steps; a
// failure can leave some of them converted.
bool CTableCalc::ConvertSteps(const CalcCell& result) {
    if (!LoadRow(result.paragraph)) return false;
    const std::vector<CalcCellMark> cells = rowCells_;
    auto column = [&](int ordinal, int& out) {
        if (ordinal < 0 || ordinal >= static_cast<int>(cells.size())) return false;
        out = cells[static_cast<size_t>(ordinal)].column;
        return true;
    };
    auto convert = [&](int& ordinal, CalcStep& pair) {
        int from = 0;
        int to = 0;
        const int next = ordinal + pair.dcol;
        if (!column(ordinal, from) || !column(next, to)) return false;
        pair.dcol = Clamp16(to - from);
        ordinal = next;
        return true;
    };
    const auto last = static_cast<size_t>(lastStep_);
    int ordinal = result.ordinal;
    if (direction_ == 0) {
        ordinal += steps_[last + 1].dcol;
        for (size_t i = 1; i < last; ++i)
            if (!convert(ordinal, steps_[i])) return false;
    } else if (!convert(ordinal, steps_[last])) {
        return false;
    }
    CloseSteps();
    return true;
}

// Adds up the numbers from cell through extent. Cells without a number are neither added nor
// counted, so 10, blank and 20 average 15. Returns 0 when the range cannot be walked to its end, 1
// with error set when a cell holds a malformed number.
int CTableCalc::ReadRange(CalcCell& cell, const CalcStep& extent, double& value, int& error, bool average) {
    double sum = 0;
    int count = 0;
    auto add = [&](const CalcCell& c) {
        double v = 0;
        if (!ReadCellValue(c, v, error)) return;
        sum += v;
        ++count;
    };
    if (direction_ == 0) {
        // The extent is a column difference by now, so the loop moves cell by cell until it
        // reaches that column, however many cells lie between.
        const int end = cell.column + extent.dcol;
        CalcCell c = cell;
        for (;;) {
            add(c);
            if (error) return 1;
            if (c.column >= end) break;
            CalcCell next;
            if (!MoveCell(c, 1, 0, next, true)) return 0;
            c = next;
        }
    } else {
        for (int row = 0; row <= extent.drow; ++row) {
            CalcCell c = cell;
            c.paragraph = cell.paragraph + row;
            if (!FindCell(c, false)) {
                // A row without this column, or a paragraph that is no row, is skipped; the end of
                // the text makes the range fail.
                if (cachedParagraph_ == -9999) return 0;
                continue;
            }
            add(c);
            if (error) return 1;
        }
    }
    // A range without a single number gives 0, so there is no division by a zero count.
    value = average && count > 0 ? sum / count : sum;
    return 1;
}

// Runs the postfix chain on a value stack while moving from operand to operand. Operands keep
// their text order in the chain, so the step pairs can be used up in sequence. Returns 0 when the
// cells do not fit the steps, so that nothing is written, and 1 when there is a value or an error
// to show.
int CTableCalc::Evaluate(CalcCell& cell, double& value, int& error) {
    error = 0;
    value = 0;
    std::vector<double> stack;
    size_t pair = 1;
    int visited = 0;
    // The visit count ends the loop even if the next links of the records form a circle.
    for (int i = tokens_[0].next; i != 0 && ++visited < kTokenCount; i = tokens_[static_cast<size_t>(i)].next) {
        const CalcToken& token = tokens_[static_cast<size_t>(i)];
        if (!(token.code & kOperandFlag)) {
            if (stack.size() < 2) {
                error = 1;
                return 1;
            }
            const double right = stack.back();
            stack.pop_back();
            const double left = stack.back();
            stack.back() = ApplyOperator(token.code, right, left, error);
            if (error) return 1;
            continue;
        }
        double v = 0;
        if (pair + 1 >= kStepCount) return 0;
        if (IsRange(token.code)) {
            const CalcStep extent = steps_[pair];
            const CalcStep onward = steps_[pair + 1];
            if (!ReadRange(cell, extent, v, error, (token.code & 0x0F) == (kAverage & 0x0F))) return 0;
            if (error) return 1;
            CalcCell next;
            // cell still stands on the range's first cell, so extent and onward step are added: an
            // extent of 20 and 10 onward move by 30.
            if (!MoveCell(cell, extent.dcol + onward.dcol, extent.drow + onward.drow, next, false)) return 0;
            cell = next;
            pair += 2;
        } else if (IsName(token.code)) {
            // A named cell that holds no number counts as 0, unlike a blank cell inside a range.
            if (!ReadCellValue(cell, v, error)) v = 0;
            if (error) return 1;
            CalcCell next;
            if (!MoveCell(cell, steps_[pair].dcol, steps_[pair].drow, next, false)) return 0;
            cell = next;
            pair += 1;
        } else {
            // A number is read from the expression itself and uses up no step pair.
            const std::string_view text(expression_.data() + token.offset, static_cast<size_t>(token.length));
            if (!ParseNumber(text, v)) {
                error = 1;
                return 1;
            }
        }
        if (token.code & kSignFlag) v = -v;
        stack.push_back(v);
    }
    if (stack.empty()) {
        error = 1;
        return 1;
    }
    value = stack.back();
    return 1;
}

// Computes one result per row in direction 0 or per column in direction 1, from current_, the
// first result cell. start is the first operand of the round and moves on while the steps stay the
// same. A round whose cells do not fit is left unwritten, while a failed write ends the run.
int32_t CTableCalc::Execute() {
    // Resetting the step count keeps Calculate from running again on steps that are already
    // converted.
    step_ = 0;
    CalcCell first = current_;
    if (text_ == nullptr || !FindCell(first, true) || !ConvertSteps(first)) return kCannotWrite;
    const auto last = static_cast<size_t>(lastStep_);
    CalcCell start;
    CalcCell lastResult;
    if (!MoveCell(first, steps_[last + 1].dcol, steps_[last + 1].drow, start, false) ||
        !MoveCell(first, steps_[last].dcol, steps_[last].drow, lastResult, false))
        return kCannotWrite;
    int written = 0;
    for (;;) {
        CalcCell reached = start;
        double value = 0;
        int error = 0;
        if (Evaluate(reached, value, error)) {
            // An evaluation that stops on an error ends before the result cell. Setting the column
            // or the paragraph from the first result still puts the "?" in the right place.
            CalcCell target = reached;
            if (direction_ == 0)
                target.column = first.column;
            else
                target.paragraph = first.paragraph;
            if (!WriteCellValue(target, value, error)) return kCannotWrite;
            ++written;
        }
        if (direction_ == 0) {
            bool found = false;
            // Looks for the next row that has the first operand's column, passing over paragraphs
            // that are not rows or lack it, up to the last result's row.
            for (CalcCell probe = start; !found && probe.paragraph < lastResult.paragraph;) {
                ++probe.paragraph;
                found = FindCell(probe, false) != 0;
                if (found) start = probe;
                if (!found && cachedParagraph_ == -9999) break;
            }
            if (!found) break;
        } else {
            CalcCell next;
            if (start.column >= lastResult.column || !MoveCell(start, 1, 0, next, true)) break;
            start = next;
        }
    }
    if (written > 0)
        text_->ShowResults(first.paragraph, direction_ == 0 ? std::max(first.paragraph, lastResult.paragraph) : first.paragraph);
    return 0;
}

// Tests the caret against the rectangle around the operands and results. With operands in columns
// 0 and 10 and results in column 25 of rows 4 to 8, a caret in row 6, column 10 is inside.
bool CTableCalc::IsInCalcArea(const CalcCell& first, const CalcCell& caret) {
    const auto saved = steps_;
    CalcCell result = first;
    bool inside = false;
    if (ConvertSteps(result)) {
        const auto last = static_cast<size_t>(lastStep_);
        int column = first.column + steps_[last + 1].dcol;
        int paragraph = first.paragraph + steps_[last + 1].drow;
        int minColumn = column, maxColumn = column, minPara = paragraph, maxPara = paragraph;
        for (size_t i = 1; i <= last; ++i) {
            column += steps_[i].dcol;
            paragraph += steps_[i].drow;
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
            minPara = std::min(minPara, paragraph);
            maxPara = std::max(maxPara, paragraph);
        }
        inside = caret.paragraph >= minPara && caret.paragraph <= maxPara && caret.column >= minColumn &&
                 caret.column <= maxColumn;
    }
    // The conversion is undone here because Execute converts the same steps itself.
    steps_ = saved;
    return inside;
}

int32_t CTableCalc::Recalculate(int mode, int32_t& count) {
    count = 0;
    int32_t paragraph = 0;
    int32_t position = 0;
    if (text_ == nullptr || !text_->GetCaret(paragraph, position) ||
        text_->GetRowState(paragraph) != ITableCalcText::kRow)
        return kNotInTable;
    // The table is taken as the unbroken run of row paragraphs around the caret.
    int32_t firstRow = paragraph;
    while (firstRow > 0 && text_->GetRowState(firstRow - 1) == ITableCalcText::kRow) --firstRow;
    int32_t lastRow = paragraph;
    while (lastRow < INT32_MAX && text_->GetRowState(lastRow + 1) == ITableCalcText::kRow) ++lastRow;
    InvalidateCache();
    CalcCell caret;
    if (!FindCaretCell(caret)) return kNotInCell;
    int32_t result = 0;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int16_t ordinal = 0;; ++ordinal) {
            CalcCell cell;
            cell.paragraph = row;
            cell.ordinal = ordinal;
            if (!FindCell(cell, true)) break;
            const std::vector<uint16_t> data = text_->GetMarkData(cell.markPos);
            // Deserialize loads the record into the members that IsInCalcArea and Execute work
            // from, so the settings of an earlier calculation do not survive this loop.
            if (data.empty() || !Deserialize(data) || !IsInCalcArea(cell, caret)) continue;
            ++count;
            if (mode == 1) {
                current_ = cell;
                result = Execute();
            } else if (mode == 0) {
                if (!text_->SetMarkData(row, cell.markPos, {})) result = kCannotWrite;
                // The cached marks are dropped after a change, and the next FindCell reads the row
                // anew.
                InvalidateCache();
            }
            if (ordinal == INT16_MAX) break;
        }
    }
    if (result == 0 && count == 0) return kNoKeptCalculation;
    return result;
}

}  // namespace vlk
