#pragma once
// The planned edits of one table row. A planner puts every new edit at the front of the list,
// so the list reads from the row's end toward its start: replayed from its front, each edit
// changes the text after (to the right of) every edit still waiting, and the positions noted
// while planning stay valid.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace vlk {

namespace keisen_edit {
inline constexpr int32_t kRowEnd = 0;      // insert a code 14 at Position
inline constexpr int32_t kBreak = 1;       // insert a code 10
inline constexpr int32_t kBlanks = 2;      // insert Count blanks (code 32)
inline constexpr int32_t kTab = 3;         // insert a code 9
inline constexpr int32_t kNewCell = 4;     // insert a cell item First..End, alignment 255
inline constexpr int32_t kCopyCell = 5;    // insert a copy of the cell item at Source as First..End
inline constexpr int32_t kSetFirst = 6;    // the cell item's first half position := First
inline constexpr int32_t kSetEnd = 7;      // the cell item's end half position := End
inline constexpr int32_t kDelete = 8;      // delete Count characters
inline constexpr int32_t kRemoveCell = 9;  // delete the cell item at Position
}  // namespace keisen_edit

// One edit: its kind, where it applies and three operands (Source; Count or First; End).
struct KeisenRowEdit {
    int32_t Kind = 0;
    int32_t Position = 0;
    int32_t Source = 0;
    int32_t Value = 0;  // Count for kinds 2 and 8, First for kinds 4-6
    int32_t End = 0;    // End for kinds 4, 5 and 7

    bool operator==(const KeisenRowEdit&) const = default;
};

class CKeisenRowEditList {
public:
    void PushFront(const KeisenRowEdit& edit) { edits_.push_front(edit); }
    // A deletion of count characters; nothing for a count below 1.
    void EmitDelete(int32_t position, int32_t count);
    // A new cell item with the column range first..end.
    void EmitItem(int32_t position, int32_t first, int32_t end);
    // A row-end code.
    void EmitRowEnd(int32_t position);
    // An edit of a kind that carries only a position (kinds 0, 1, 3, 9).
    void EmitAt(int32_t kind, int32_t position);
    // count blanks; nothing for a count below 1.
    void EmitBlanks(int32_t position, int32_t count);
    void EmitSetFirst(int32_t position, int32_t first);
    void EmitSetEnd(int32_t position, int32_t end);
    void EmitCopy(int32_t position, int32_t source, int32_t first, int32_t end);

    void Clear() { edits_.clear(); }
    bool IsEmpty() const { return edits_.empty(); }
    int32_t GetCount() const { return static_cast<int32_t>(edits_.size()); }
    auto begin() const { return edits_.begin(); }
    auto end() const { return edits_.end(); }
    const KeisenRowEdit& operator[](int32_t i) const { return edits_[static_cast<size_t>(i)]; }

private:
    std::deque<KeisenRowEdit> edits_;
};

}  // namespace vlk
