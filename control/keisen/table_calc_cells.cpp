// Table calculation over the cells of a text: the settings, finding cells by column value or
// by ordinal, moving between them, and reading and writing their numbers.

#include <limits>

#include "platform/text/code_page_932.h"

#include "control/keisen/table_calc.h"

namespace vlk {

namespace {

bool FitsInt16(int value) {
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

constexpr size_t kNumberBytes = 30;
constexpr size_t kResultUnits = 255;

}  // namespace

CTableCalc& CTableCalc::Instance() {
    static CTableCalc calc;
    return calc;
}

int CTableCalc::Prepare(const CalcSettings& settings) {
    highlight_.reset();
    expression_ = settings.expression.substr(0, kExpressionBytes);
    decimals_ = settings.decimals;
    trailingBlanks_ = settings.trailingBlanks;
    // The mask keeps the rounding and format bits; the keep bit (0x20) and the down bit (0x40) lie
    // above it and are tested separately.
    formatFlags_ = settings.flags & 0x1F;
    keep_ = (settings.flags & CalcSettings::kKeep) ? 1 : 0;
    direction_ = 0;
    step_ = 0;
    lastStep_ = 0;
    steps_.fill(CalcStep{});
    int stepCount = 0;
    if (!ParseExpression(expression_, tokens_, resultIndex_, stepCount)) return 0;
    lastStep_ = stepCount - 1;
    // For "Ａ＋Ｂ＝Ｚ" there are four cells to point at, so lastStep_ is 3. The closing pair goes to
    // index lastStep_ + 1, which must stay inside the 64 pairs.
    return lastStep_ + 2 < kStepCount ? 1 : 0;
}

// Fills the one-row cache that FindCell searches. A row already held is not read again, so code
// that changes the text or its marks has to call InvalidateCache.
bool CTableCalc::LoadRow(int32_t paragraph) {
    if (cachedParagraph_ == paragraph && paragraph >= 0) return true;
    if (text_ == nullptr) return false;
    switch (text_->GetRowState(paragraph)) {
        // -9999 tells ReadRange and Execute that the text has ended; a paragraph that is merely
        // not a row gets -999 and can be passed over.
        case ITableCalcText::kNoParagraph: cachedParagraph_ = -9999; return false;
        case ITableCalcText::kNotARow: cachedParagraph_ = -999; return false;
        case ITableCalcText::kRow: break;
    }
    rowCells_.clear();
    if (!text_->GetRowCells(paragraph, rowCells_)) {
        cachedParagraph_ = -999;
        return false;
    }
    cachedParagraph_ = paragraph;
    return true;
}

int CTableCalc::FindCell(CalcCell& cell, bool byOrdinal) {
    if (!LoadRow(cell.paragraph)) return 0;
    for (size_t i = 0; i < rowCells_.size(); ++i) {
        const CalcCellMark& mark = rowCells_[i];
        bool hit = byOrdinal ? static_cast<int>(i) == cell.ordinal : mark.column == cell.column;
        // The early exit relies on the marks being in ascending column order.
        if (!byOrdinal && mark.column > cell.column) return 0;
        if (!hit) continue;
        cell.column = mark.column;
        cell.ordinal = static_cast<int16_t>(i);
        cell.textStart = mark.textStart;
        cell.markPos = mark.markPos;
        return 1;
    }
    return 0;
}

int CTableCalc::FindCaretCell(CalcCell& cell, bool pointing) {
    int32_t paragraph = 0;
    int32_t position = 0;
    int found = 0;
    if (text_ != nullptr && text_->GetCaret(paragraph, position) && LoadRow(paragraph)) {
        int count = 0;
        // A mark counts when it lies before the caret: with marks at 10, 20 and 30, a caret at 20
        // is still in cell 0 and one at 21 is in cell 1.
        while (count < static_cast<int>(rowCells_.size()) && rowCells_[static_cast<size_t>(count)].markPos < position)
            ++count;
        if (count > 0 && count <= std::numeric_limits<int16_t>::max()) {
            cell = CalcCell{};
            cell.paragraph = paragraph;
            cell.ordinal = static_cast<int16_t>(count - 1);
            found = FindCell(cell, true);
        }
    }
    if (pointing && text_ != nullptr) ShowPointing(found ? &cell : nullptr);
    return found;
}

void CTableCalc::ShowPointing(const CalcCell* cell) {
    // Ownership of the highlight passes through the text, which may hand back none; then nothing
    // is shown.
    highlight_ = text_->TakeHighlight(std::move(highlight_));
    if (highlight_ == nullptr) return;
    if (cell == nullptr) {
        highlight_->Hide();
        return;
    }
    const int32_t length = text_->ReadCellText(cell->textStart).length;
    highlight_->ShowCell(cell->textStart, cell->textStart + length);
}

// dcol counts cells when byOrdinal is set, otherwise column values, which let rows with different
// numbers of cells line up. A zero move succeeds without a lookup. After a failed move the target
// may be half filled and must not be used.
int CTableCalc::MoveCell(const CalcCell& from, int dcol, int drow, CalcCell& to, bool byOrdinal) {
    to = from;
    if (dcol == 0 && drow == 0) return 1;
    const int horizontal = (byOrdinal ? from.ordinal : from.column) + dcol;
    if (!FitsInt16(horizontal) || (byOrdinal && horizontal < 0)) return 0;
    const int64_t paragraph = static_cast<int64_t>(from.paragraph) + drow;
    if (paragraph < 0 || paragraph > std::numeric_limits<int32_t>::max()) {
        // A paragraph number out of range is marked like a paragraph that does not exist, so that
        // callers stop there.
        cachedParagraph_ = -9999;
        return 0;
    }
    to.paragraph = static_cast<int32_t>(paragraph);
    (byOrdinal ? to.ordinal : to.column) = static_cast<int16_t>(horizontal);
    return FindCell(to, byOrdinal);
}

// The closing pair leads from the first result cell back to the first operand. The pair at
// lastStep_ spans the results and stays out of the sum: steps (1,0) and (1,0) close with (-2,0).
void CTableCalc::CloseSteps() {
    int dcol = 0;
    int drow = 0;
    for (int i = 1; i < lastStep_; ++i) {
        dcol += steps_[static_cast<size_t>(i)].dcol;
        drow += steps_[static_cast<size_t>(i)].drow;
    }
    steps_[static_cast<size_t>(lastStep_ + 1)] = CalcStep{static_cast<int16_t>(-dcol), static_cast<int16_t>(-drow)};
}

// Returns 0 for a missing cell or one without a number, so that a range can skip it. A malformed
// number returns 1 with error set; error is not cleared here, so the caller has to start it at 0.
int CTableCalc::ReadCellValue(const CalcCell& cell, double& value, int& error) {
    value = 0;
    CalcCell found = cell;
    if (!FindCell(found, false)) return 0;
    const CalcCellText text = text_->ReadCellText(found.textStart);
    if (text.numberText.empty()) return text.fromField ? 1 : 0;
    const std::string bytes = plat::Utf16ToCp932Lossy(text.numberText, kNumberBytes);
    if (!ParseNumber(bytes, value)) {
        error = 1;
        value = 0;
    }
    return 1;
}

std::u16string CTableCalc::ResultText(double value, int error, CalcCellKind kind) const {
    std::string bytes;
    if (error || !FormatNumber(value, decimals_, bytes, static_cast<int>(formatFlags_ & CalcSettings::kRoundingMask))) {
        bytes = "?";
    } else if (kind != CalcCellKind::kField50) {
        (void)NormalizeNumberText(bytes, (formatFlags_ & CalcSettings::kFullWidthDigits) != 0,
                                  (formatFlags_ & CalcSettings::kGrouping) != 0,
                                  (formatFlags_ & CalcSettings::kFullWidthComma) != 0, false);  // a formatted number is well formed
    }
    if (kind == CalcCellKind::kPlain) bytes.append(trailingBlanks_, ' ');
    std::u16string text = plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(u"?");
    if (text.size() > kResultUnits) text.resize(kResultUnits);
    return text;
}

int CTableCalc::WriteCellValue(CalcCell cell, double value, int error) {
    // A missing target returns 1 like a finished write, so Execute goes on; 0 stands for a
    // protected or failed write and ends it.
    if (!FindCell(cell, false)) return 1;
    const CalcCellText current = text_->ReadCellText(cell.textStart);
    if (current.kind == CalcCellKind::kPlain && text_->IsProtected()) return 0;
    const std::u16string text = ResultText(value, error, current.kind);
    CalcCellMark mark{cell.column, cell.markPos, cell.textStart};
    const bool written = text_->WriteCellText(cell.paragraph, mark, text);
    InvalidateCache();
    return written ? 1 : 0;
}

// The record has to be taken while the steps still count cells, so callers store it before Execute
// converts them to column values.
int CTableCalc::StoreDefinition(const CalcCell& cell) {
    CalcCell found = cell;
    if (!FindCell(found, true)) return 0;
    const std::vector<uint16_t> units = Serialize();
    const bool stored = text_->SetMarkData(found.paragraph, found.markPos, units);
    InvalidateCache();
    return stored ? 1 : 0;
}

bool CTableCalc::PointedCellIsWritable(const CalcCell& cell) {
    return text_->ReadCellText(cell.textStart).kind != CalcCellKind::kPlain;
}

}  // namespace vlk
