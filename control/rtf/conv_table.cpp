/*
 * Keeps the table grid as lists of separately allocated elements, each owned by its parent: a
 * table owns rows, a row cells, a cell ranges. Adding, looking up and removing go through three
 * shared templates, so the index checks and null answers agree at every level. Pointers handed out
 * stay valid while a list grows or shifts, since only the owning pointers move.
 */
#include "control/rtf/conv_table.h"

#include <new>

namespace vlk {

namespace {

// Appends or inserts a new element; null when memory runs out.
template <class T>
T* InsertNew(std::vector<std::unique_ptr<T>>& list, size_t index) {
    try {
        // Made before the list is touched, so running out of memory here or in insert leaves the
        // list as it was and frees the element.
        auto element = std::make_unique<T>();
        T* made = element.get();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
        return made;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

template <class T>
T* At(const std::vector<std::unique_ptr<T>>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get() : nullptr;
}

template <class T>
std::unique_ptr<T> Take(std::vector<std::unique_ptr<T>>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    std::unique_ptr<T> taken = std::move(list[static_cast<size_t>(index)]);
    // Later elements move down one index, so a loop that removes must not advance after a removal.
    list.erase(list.begin() + index);
    return taken;
}

}  // namespace

CConvCellRange* CConvTableCell::AddRange() { return InsertNew(ranges_, ranges_.size()); }
CConvCellRange* CConvTableCell::RangeAt(int32_t index) const { return At(ranges_, index); }
std::unique_ptr<CConvCellRange> CConvTableCell::RemoveRange(int32_t index) { return Take(ranges_, index); }

CConvTableCell* CConvTableRow::AddCell() { return InsertNew(cells_, cells_.size()); }
CConvTableCell* CConvTableRow::InsertCell(int32_t index) {
    // An index equal to the count is allowed and appends.
    if (index < 0 || static_cast<size_t>(index) > cells_.size()) return nullptr;
    return InsertNew(cells_, static_cast<size_t>(index));
}
CConvTableCell* CConvTableRow::CellAt(int32_t index) const { return At(cells_, index); }
std::unique_ptr<CConvTableCell> CConvTableRow::RemoveCell(int32_t index) { return Take(cells_, index); }

CConvTableRow* CConvTable::AddRow() { return InsertNew(rows_, rows_.size()); }
CConvTableRow* CConvTable::RowAt(int32_t index) const { return At(rows_, index); }
std::unique_ptr<CConvTableRow> CConvTable::RemoveRow(int32_t index) { return Take(rows_, index); }

}  // namespace vlk
