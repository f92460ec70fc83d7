#pragma once
// Comma-separated values turned into text: each cell's text followed by the separator's unit
// when a comma ends it, and each row ended by 10 (12 when the row ended with a form feed).
// Cells may be quoted with " or '; inside a quoted cell a comma is text, and the opening quote
// ends the cell only before a comma or a row end.

#include <cstdint>

namespace vlk {

class CUnitSink;
class CUnitSource;

class CCsvSeparator {
public:
    virtual ~CCsvSeparator() = default;
    // The unit written after a cell that a comma ends.
    virtual char16_t Unit() const = 0;
};

class CCsvLineSeparator final : public CCsvSeparator {
public:
    char16_t Unit() const override { return 10; }
};

class CCsvTabSeparator final : public CCsvSeparator {
public:
    char16_t Unit() const override { return 9; }
};

class CCsvParser {
public:
    CCsvParser(const CCsvSeparator& separator, bool formFeedAsBreak)
        : separator_(separator), formFeedAsBreak_(formFeedAsBreak) {}

    // Parses every row of the source into the sink.
    void Parse(CUnitSource& source, CUnitSink& sink);

    uint32_t GetUnitsWritten() const { return unitsWritten_; }

private:
    enum class CellEnd { kComma, kRow };

    // Reads one cell; rowEnd receives the unit that ended the row (10, 12 or the end).
    CellEnd ParseCell(CUnitSource& source, CUnitSink& sink, char16_t& rowEnd);
    void Write(CUnitSink& sink, char16_t unit);
    bool IsRowEnd(char16_t unit) const;

    const CCsvSeparator& separator_;
    bool formFeedAsBreak_;
    uint32_t unitsWritten_ = 0;
};

}  // namespace vlk
