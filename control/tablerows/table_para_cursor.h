#pragma once
// A line cursor that answers whether the caret or a selected range stands on lines of a
// ruled-line table, for the commands that need one: a table line is a line of a ruled-line
// paragraph whose layout item is not flagged 0x400.

#include <cstdint>

#include "control/editing/para_cursor.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

class CTableParaCursor final : public CParaCursor {
public:
    // Command codes and their "not on a table" answers.
    static constexpr uint16_t kQueryCaret = 400;
    static constexpr uint16_t kQueryCaretEdit = 401;
    static constexpr uint16_t kQueryCaretEditOther = 402;
    static constexpr uint16_t kQueryRanges = 450;
    static constexpr int32_t kNotOnTableEdit = 16847203;
    static constexpr int32_t kNotOnTableEditOther = 16847204;
    static constexpr int32_t kNotOnTableRanges = 16847202;

    // Answers: on a table line, a text that cannot hold tables, not on a table line, no range.
    static constexpr int32_t kOnTable = 0;
    static constexpr int32_t kNoTableText = 1;
    static constexpr int32_t kNotOnTable = 2;
    static constexpr int32_t kNoRange = 3;

    // A cursor over the edit root object's text; the range (borrowed) may be null.
    explicit CTableParaCursor(CEditPublic& editRoot, const CRangeUnit* range = nullptr);
    ~CTableParaCursor() override;

    // The answer to a command code (see the constants); 3 for any other code.
    int32_t Query(uint16_t code);
    // 0 when the current line is of a ruled-line paragraph and its item is a table line; else 2.
    int32_t CheckLine(int32_t item);
    // CheckLine for first..last until one gives 0: the last answer; 2 when first > last.
    int32_t CheckLines(int32_t first, int32_t last);
    int32_t CheckCaret();
    int32_t CheckRanges();

    // The layout kinds whose texts can hold tables.
    static bool CanHoldTables(const CALayoutKey& key);

private:
    CEditPublic& editRoot_;
    const CRangeUnit* range_;
};

}  // namespace vlk
