#pragma once
// The index table: the entries of the document's page index written into the body text as
// ordinary paragraphs, one line for each word (its sub-entries indented below their main entry,
// the pages where the word stands behind a tab), between two marker paragraphs. One table of the
// document's own entries at most; it is found again by its markers, so that it survives undo,
// redo, saving and loading.

#include <cstdint>
#include <string>
#include <vector>

namespace vlk {

class CEditPublic;
class CPageIndexManager;
class CParaCursor;
struct PageIndexEntry;

namespace index_table {
// The first words of the marker paragraphs' items.
inline constexpr uint16_t kStartMark = 64;
inline constexpr uint16_t kEndMark = 65;
// The document state bit that tells the document has an index table.
inline constexpr uint32_t kHasIndexTableBit = 1u << 9;
// Refusal of a caret outside the body text.
inline constexpr int32_t kNotInBody = 0x01011BF0;
}  // namespace index_table

class CIndexTableGenerator {
public:
    // Over the edit root object's body text, with the document's index (null: it has none).
    CIndexTableGenerator(CEditPublic& edit, CPageIndexManager* index) : edit_(edit), index_(index) {}

    // Sorts the index and writes its table before the caret's paragraph group, as one undo step.
    // 1; 0 with nothing changed when the caret is not in the body text (the refusal in
    // GetRefusal), the index is empty, the document has a table already or the text refuses.
    [[nodiscard]] int32_t InsertIndex();
    // Removes the table with both markers, as one undo step. 1, also when there is no table; 0
    // (nothing changed) when the end marker is missing or the text refuses.
    [[nodiscard]] int32_t DeleteTable();
    // Whether the body text holds the table's start marker.
    [[nodiscard]] bool HasTable();

    int32_t GetRefusal() const { return refusal_; }

    // The table's lines for entries in list order: each ends in a paragraph break.
    static std::u16string EntryLines(const std::vector<PageIndexEntry>& entries);

private:
    // The line of the body text holding the marker of the kind from line `from` on; -1 when none.
    static int32_t FindMarker(CParaCursor& cursor, uint16_t kind, int32_t from);
    // Each index entry takes the page (from 1) of its field in the body text.
    static void RefreshEntryPages(CParaCursor& cursor);
    void SetTableFlag(bool on);
    void Finish(CParaCursor& cursor, int32_t firstLine);

    CEditPublic& edit_;
    CPageIndexManager* index_;
    int32_t refusal_ = 0;
};

}  // namespace vlk
