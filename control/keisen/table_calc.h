#pragma once
// Table calculation: fills cells of a ruled-line table with numbers computed from other cells
// by an expression such as "Ａ＋Ｂ＝Ｚ" or "＃合計＝Ｚ". One object serves the whole process
// (Instance); a pointing sequence started in one control continues in another. The text it
// works on is reached through ITableCalcText, set by each command's caller.
//
// The pieces live in their own files: the expression language (table_calc_expression.cpp),
// numbers, rounding and formatting (table_calc_number.cpp), the stored record
// (table_calc_record.cpp), cells (table_calc_cells.cpp) and the commands
// (table_calc_commands.cpp).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/keisen/table_calc_text.h"

namespace vlk {

// The settings that the calculation members hand in.
struct CalcSettings {
    static constexpr uint32_t kRoundingMask = 0x3;
    static constexpr uint32_t kFullWidthDigits = 0x4;
    static constexpr uint32_t kGrouping = 0x8;
    static constexpr uint32_t kFullWidthComma = 0x10;
    static constexpr uint32_t kKeep = 0x20;
    static constexpr uint32_t kDown = 0x40;

    std::string expression;  // code page 932, at most 60 bytes
    uint8_t decimals = 0;
    uint8_t trailingBlanks = 0;
    uint32_t flags = 0;
    int32_t repeatCount = 1;
    int32_t rangeLength = 1;
};

// One parsed token. Operators carry their class (2-8; + 0x10 as a sign; the result sign 1, the
// end 12); operands 0x80 + their class (+ 0x10 when negated).
struct CalcToken {
    int16_t code = 0;
    int16_t offset = 0;      // byte offset of the operand's text in the expression
    int16_t characters = 0;  // characters of the operand's text
    int16_t length = 0;      // bytes of the operand's text
    int16_t next = 0;        // next record in evaluation order; 0 ends the chain
};

struct CalcCell {
    int16_t column = 0;
    int16_t ordinal = 0;
    int32_t paragraph = 0;
    int32_t textStart = 0;
    int32_t markPos = 0;
};

struct CalcStep {
    int16_t dcol = 0;  // cells while pointing, column values during execution
    int16_t drow = 0;
};

class CTableCalc {
public:
    // Result codes of the commands.
    static constexpr int32_t kNotInCell = 0x01011C85;
    static constexpr int32_t kNotInRow = 0x01011C86;
    static constexpr int32_t kNotInColumn = 0x01011C87;
    static constexpr int32_t kNotInTable = 0x01011C88;
    static constexpr int32_t kNoKeptCalculation = 0x01011C89;
    static constexpr int32_t kBadArea = 0x01011C8A;
    static constexpr int32_t kCannotWrite = 0x01011C8B;
    static constexpr int32_t kProtectedResult = 0x01011C8C;

    static constexpr int kTokenCount = 60;
    static constexpr int kStepCount = 64;
    static constexpr int kExpressionBytes = 60;
    static constexpr uint16_t kRecordVersion = 4098;
    static constexpr int kMaxDigits = 12;

    // Operator and operand codes of the token records.
    enum Code : int16_t {
        kResultSign = 1, kOpen = 2, kClose = 3, kMultiply = 4, kDivide = 5, kPlus = 6, kMinus = 7,
        kEquals = 8, kSum = 9, kName = 10, kNumber = 11, kEnd = 12, kAverage = 15,
        kSignFlag = 0x10, kOperandFlag = 0x80,
    };

    static CTableCalc& Instance();

    // ---- expressions ----
    // Class of a character: of a double-byte code page 932 character (lead byte high), or of a
    // single byte (0 for the half-width blank, which is skipped).
    static int ClassifyWideChar(uint16_t character);
    static int ClassifyByte(uint8_t byte);
    // 0 invalid, 1 valid, 2 valid as a sign.
    static int CheckSequence(int16_t previous, int operatorClass);
    // 1 when the expression parses: tokens in evaluation order, the result name's record and
    // the number of cells to point at.
    [[nodiscard]] static int ParseExpression(std::string_view expression, std::array<CalcToken, kTokenCount>& tokens,
                                             int& resultIndex, int& stepCount);
    // One prompt per cell to point at.
    static std::vector<std::u16string> MakePrompts(std::string_view expression,
                                                   const std::array<CalcToken, kTokenCount>& tokens, int resultIndex);
    // left op right; error 1 for a division by zero (the result is then left).
    static double ApplyOperator(int op, double right, double left, int& error);

    // ---- numbers ----
    // Class (0-9 digit, 10 point, 11 comma, 12 minus, 13 plus, 14 blank, -1 other) and size.
    static int ClassifyNumberChar(std::string_view text, size_t at, int& size);
    static void EmitNumberChar(int cls, bool fullWidth, std::string& out);
    // The clean form of a number text; point position (bytes) and sign (0, 1 plus, 2 minus).
    [[nodiscard]] static int ScanNumberText(std::string_view text, bool fullWidthDigits, bool fullWidthPoint,
                                            std::string& out, int& pointPos, int& sign);
    // The clean form with optional grouping and stripping; false (text "0") when malformed.
    [[nodiscard]] static bool NormalizeNumberText(std::string& text, bool fullWidthDigits, bool grouping,
                                                  bool fullWidthComma, bool strip);
    // 1 with the value when the text has at most 12 significant digits and is well formed.
    [[nodiscard]] static int ParseNumber(std::string_view text, double& value);
    // The result text in half-width, a half at the last decimal rounded away from zero; 0 when
    // it would have more than 12 digits.
    [[nodiscard]] static int FormatNumber(double value, int decimals, std::string& out, int rounding);
    static double RoundHalfUp(double value, int decimals);
    static double RoundDown(double value, int decimals);
    static double RoundUp(double value, int decimals);
    static int CompareNear(double a, double b);

    // ---- stored calculation ----
    std::vector<uint16_t> Serialize() const;
    [[nodiscard]] int Deserialize(std::span<const uint16_t> record);

    // ---- commands ----
    // The text of one command; the cells read before belong to another command's text, or to
    // a text changed since, and are read anew.
    void SetText(ITableCalcText* text) {
        text_ = text;
        InvalidateCache();
    }
    [[nodiscard]] int Prepare(const CalcSettings& settings);
    void SetCalculate(const CalcSettings& settings);
    std::vector<std::u16string> PreparePrompts(const CalcSettings& settings);
    [[nodiscard]] int32_t Point();
    void PointBack();
    void Calculate();
    // mode 0 deletes, 1 recalculates, 2 counts the kept calculations over the caret's cell.
    [[nodiscard]] int32_t Recalculate(int mode, int32_t& count);

    // ---- state, for the commands and tests ----
    int GetStep() const { return step_; }
    int GetLastStep() const { return lastStep_; }
    uint32_t GetDirection() const { return direction_; }
    const CalcStep& GetStepPair(int i) const { return steps_[static_cast<size_t>(i)]; }
    ITableCalcHighlight* GetHighlight() const { return highlight_.get(); }
    // The highlight taken away (its view goes).
    void DropHighlight() { highlight_.reset(); }

    // ---- cells ----
    // The caret's cell; while pointing, the pointing highlight shows it (none: it goes off).
    [[nodiscard]] int FindCaretCell(CalcCell& cell, bool pointing = false);
    [[nodiscard]] int FindCell(CalcCell& cell, bool byOrdinal);
    [[nodiscard]] int MoveCell(const CalcCell& from, int dcol, int drow, CalcCell& to, bool byOrdinal);
    void CloseSteps();
    // From the first operand's cell; cell ends on the cell reached after the last operand.
    [[nodiscard]] int Evaluate(CalcCell& cell, double& value, int& error);
    [[nodiscard]] int ReadCellValue(const CalcCell& cell, double& value, int& error);
    [[nodiscard]] int WriteCellValue(CalcCell cell, double value, int error);
    [[nodiscard]] int32_t Execute();

private:
    void InvalidateCache() { cachedParagraph_ = -999; }
    // While pointing: the highlight shows the cell (none: it goes off).
    void ShowPointing(const CalcCell* cell);
    [[nodiscard]] bool LoadRow(int32_t paragraph);
    [[nodiscard]] int StoreDefinition(const CalcCell& cell);
    [[nodiscard]] bool ConvertSteps(const CalcCell& result);
    [[nodiscard]] int ReadRange(CalcCell& cell, const CalcStep& extent, double& value, int& error, bool average);
    bool IsInCalcArea(const CalcCell& first, const CalcCell& caret);
    void MakeRangesPositive();
    bool PointedCellIsWritable(const CalcCell& cell);
    std::u16string ResultText(double value, int error, CalcCellKind kind) const;

    ITableCalcText* text_ = nullptr;

    std::string expression_;
    uint32_t direction_ = 0;
    uint8_t decimals_ = 0;
    uint8_t trailingBlanks_ = 0;
    uint32_t formatFlags_ = 0;
    uint32_t keep_ = 0;
    int step_ = 0;
    int lastStep_ = 0;
    CalcCell current_;
    CalcCell resultStart_;
    std::array<CalcToken, kTokenCount> tokens_{};
    int resultIndex_ = 0;
    std::array<CalcStep, kStepCount> steps_{};
    std::array<CalcCell, kStepCount> points_{};  // the cells pointed at, by step
    std::unique_ptr<ITableCalcHighlight> highlight_;  // shows the cell pointed at

    // The cells of the last row read (the cell cache).
    int32_t cachedParagraph_ = -999;  // -999 invalid, -9999 the paragraph does not exist
    std::vector<CalcCellMark> rowCells_;
};

}  // namespace vlk
