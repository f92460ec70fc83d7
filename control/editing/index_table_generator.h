#pragma once
// The index table: the entries of the document's page index written into the body text as
// ordinary paragraphs, one line for each word (its sub-entries indented below their main entry,
// the pages where the word stands behind a tab), between two marker paragraphs
// (table_generator.h).

#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/table_generator.h"

namespace vlk {

class CPageIndexManager;
class CParaCursor;
struct PageIndexEntry;

namespace index_table {
// The first words of the marker paragraphs' items.
inline constexpr uint16_t kStartMark = 64;
inline constexpr uint16_t kEndMark = 65;
// The document state bit that tells the document has an index table.
inline constexpr uint32_t kHasIndexTableBit = 1u << 9;
inline constexpr TableMarkKinds kMarkKinds{kStartMark, kEndMark, kHasIndexTableBit};
}  // namespace index_table

class CIndexTableGenerator final : public CTableGenerator {
public:
    // Over the edit root object's body text, with the document's index (null: it has none).
    CIndexTableGenerator(CEditPublic& edit, CPageIndexManager* index)
        : CTableGenerator(edit, index_table::kMarkKinds), index_(index) {}

    // Sorts the index and writes its table before the caret's paragraph group, as one undo step.
    // 1; 0 with nothing changed when the caret is not in the body text (the refusal in
    // GetRefusal), the index is empty, the document has a table already or the text refuses.
    [[nodiscard]] int32_t InsertIndex();

    // Whether an index table may be written at the position: the body text only (the refusals of
    // a footnote mark's place), not on a protected line nor in a marker paragraph. 0, else the
    // refusal.
    [[nodiscard]] static int32_t TestIndexAt(CEditPublic& edit, const CTextPos& position);
    static constexpr int32_t kProtectedLine = 0x010111FD;
    static constexpr int32_t kInMarkerParagraph = 0x01010FE8;

    // The table's lines for entries in list order: each ends in a paragraph break.
    static std::u16string EntryLines(const std::vector<PageIndexEntry>& entries);

private:
    // Each index entry takes the page (from 1) of its field in the body text.
    static void RefreshEntryPages(CParaCursor& cursor);

    CPageIndexManager* index_;
};

}  // namespace vlk
