#pragma once
// Moves a line boundary of a table (operation kind 6): lines are inserted when it moves down and
// removed when it moves up. An inserted line copies the ruled lines of the line it is inserted
// under (its horizontal lines dropped, its verticals through the whole line); a removed line
// goes with its text. The ruled-line objects of the document follow through the manager's row
// brackets.
//
// Errors besides the base's: 11 the first line is not laid out yet, 12 a layout box whose text
// runs on into the next box, 13 a line that closes a layout unit, and the grid's codes copied.

#include <cstdint>

#include "control/tablerows/keisen_drawer.h"

namespace vlk {

class CKeisenModifyOperation;
class CTextPos;

class CKeisenLineModifyDrawer final : public CKeisenDrawer {
public:
    static constexpr int32_t kErrorNotLaidOut = 11;
    static constexpr int32_t kErrorLayoutCheck = 13;

    // The base Init; the caret's range is dropped; with a modify operation the draw flag is set
    // for inserting (its exec mode 3).
    [[nodiscard]] int Init(CVireonControl& control, IKeisenDrawOperation* operation) override;
    // Inserts or removes the lines between the operation's two execution points.
    [[nodiscard]] int Execute(CVireonControl& control, IKeisenDrawOperation* operation) override;
    // The base preparation, then the ruled-line manager's row bracket opens.
    [[nodiscard]] int PrepareLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last) override;
    [[nodiscard]] int ExtendTextTo(const CKeisenHalfPoint& point, int32_t flag) override;
    [[nodiscard]] int SplitLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last, int32_t flag) override;
    // The manager's bracket closes, then the base refresh.
    [[nodiscard]] int Refresh(int32_t a, int32_t b) override;
    [[nodiscard]] int Relayout(int32_t a, int32_t b) override;
    [[nodiscard]] int Redraw(int32_t a, int32_t b) override;
    [[nodiscard]] int CheckLines(int32_t first, int32_t last) override;

    // The ruled-line service's move of a line edge from `from` to `to` at the key and page (down
    // inserts, up removes), as one undo step. 1 (also when both lie on one line edge); 0 with the
    // error, which also goes to the host.
    [[nodiscard]] int MoveRowEdge(CVireonControl& control, const CTextPos& from, const CTextPos& to,
                                  const CALayoutKey& key, int32_t page);
    // The editing engine's insertion (Set) or removal (Clear) of count lines from the edge
    // (line, side flag) at the key and page, without a redraw. 1; 0 with the error.
    [[nodiscard]] int RowActionSet(CVireonControl& control, int32_t line, int32_t sideFlag, int32_t count,
                                   const CALayoutKey& key, int32_t page);
    [[nodiscard]] int RowActionClear(CVireonControl& control, int32_t line, int32_t sideFlag, int32_t count,
                                     const CALayoutKey& key, int32_t page);

private:
    [[nodiscard]] int ModifyLines(const CKeisenHalfPoint& p, const CKeisenHalfPoint& q);
    [[nodiscard]] int RowAction(CVireonControl& control, bool insert, int32_t line, int32_t sideFlag, int32_t count,
                                const CALayoutKey& key, int32_t page);
    [[nodiscard]] bool InsertLines(int32_t a, int32_t b);
    [[nodiscard]] bool InsertLinesMiddle(int32_t a, int32_t b);
    [[nodiscard]] bool RemoveLines(int32_t a, int32_t b);
    [[nodiscard]] bool RemoveLinesMiddle(int32_t a, int32_t b);
    // n rows built from the template's lines go in under line a, each new one right under it;
    // in the middle variant the template's bottom line stays only with the first (lowest).
    [[nodiscard]] bool InsertBuiltRows(CKeisenLineGrid& model, int32_t a, int32_t n);
    // One new row under line a with the template's lines (a row without lines is left plain).
    [[nodiscard]] bool InsertRowUnder(const CKeisenLineGrid& model, int32_t a);
    // Empty lines: n at line a's start (before it) or after it.
    [[nodiscard]] bool InsertEmptyLines(int32_t at, int32_t n);
    // Deletes lines first..last with their text.
    [[nodiscard]] bool DeleteLines(int32_t first, int32_t last);
    // A grid bound to the drawer, standing on line n and loaded; false with the error.
    [[nodiscard]] bool LoadLine(CKeisenLineGrid& grid, int32_t n);
    [[nodiscard]] bool IsTableLine(int32_t n);
    // Stores the grid into its row, or ends the row as a table row when it carries no line.
    [[nodiscard]] bool StoreOrEndRow(CKeisenLineGrid& grid);
    // Closes the manager's row bracket that PrepareLines opened (nothing when it opened none).
    void CloseBracket();

    CVireonControl* control_ = nullptr;
    CKeisenModifyOperation* modify_ = nullptr;
    bool middle_ = false;
    bool noRedraw_ = false;
    bool bracketOpen_ = false;
};

}  // namespace vlk
