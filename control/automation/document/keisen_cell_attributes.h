#pragma once
// The formatting of ruled-line table cells as the cell object reads and sets it: the shading
// pattern, decoration colour, character colour, italic and bold live in the record of the
// first unit of the cell's code-48 item, the alignment in the item's third value. The cells
// concerned are those of the table rows a range covers: for a box range the cells whose half
// positions overlap the box's band, for any other range the cells whose text the range
// overlaps; for a caret position the cell that holds it. A row whose grid item or cell items are
// damaged makes the whole change refused and the query find nothing.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "control/keisen/keisen_row_cells.h"

namespace vlk {

class CParaCursor;
class CRangeUnit;
class CTextPos;
class CTextStore;

// The attribute slots, in the order of the cell object's properties.
enum class KeisenCellSlot : int32_t { kPattern, kDecoColor, kCharColor, kItalic, kBold, kAlignment };
inline constexpr int32_t kKeisenCellSlotCount = 6;

// One value per slot; a slot without a value is left alone.
using KeisenCellValues = std::array<std::optional<int32_t>, kKeisenCellSlotCount>;

// What the cells concerned hold in one slot.
struct KeisenCellAnswer {
    enum State { kNothing, kUnset, kUniform, kMixed };
    State state = kNothing;
    int32_t value = 0;  // the value when kUniform
};

class CKeisenCellAttributes {
public:
    // Over the range's text: the cursor selects it.
    CKeisenCellAttributes(CParaCursor& cursor, const CRangeUnit& range) : cursor_(cursor), range_(&range) {}
    // Over the cell at a caret position.
    CKeisenCellAttributes(CParaCursor& cursor, const CTextPos& caret) : cursor_(cursor), caret_(&caret) {}

    // Whether a value can be stored in the slot: patterns 0-254, alignments 0-4, italic and bold
    // any (non-zero is on), colours any.
    static bool IsStorable(KeisenCellSlot slot, int32_t value);

    // Sets (or, with cancel, unsets) the given slots of every cell concerned; the rows are laid
    // out again and, after an alignment was set, the blanks at both ends of each changed cell's
    // text are removed. True when some cell changed; false with nothing changed when there is no
    // cell, a row is damaged or a value cannot be stored.
    [[nodiscard]] bool Apply(const KeisenCellValues& values, bool cancel);
    // The slot over the cells concerned.
    KeisenCellAnswer Query(KeisenCellSlot slot);

private:
    struct Row {
        int32_t line = 0;
        CKeisenRowCells cells;
        std::vector<int32_t> concerned;  // indexes into cells
    };

    // The table rows of the range with their cells concerned; false when the range's text cannot
    // be had or a row is damaged.
    [[nodiscard]] bool CollectRows(std::vector<Row>& rows);
    [[nodiscard]] bool ChangeCell(CTextStore& store, const KeisenRowCell& cell, const KeisenCellValues& values,
                                  bool cancel);
    // The blanks at both ends of the cell's text removed; the units removed.
    int32_t TrimCellBlanks(const KeisenRowCell& cell);

    // The rows and cells a caret position concerns: the one cell that holds it.
    [[nodiscard]] bool CollectCaretCell(std::vector<Row>& rows);
    // The table rows of the lines first..last of the cursor's text, each once; false when a row
    // is damaged.
    [[nodiscard]] bool CollectTableRows(CTextStore& store, int32_t first, int32_t last, std::vector<Row>& rows);

    CParaCursor& cursor_;
    const CRangeUnit* range_ = nullptr;  // the range form
    const CTextPos* caret_ = nullptr;    // the caret form
};

}  // namespace vlk
