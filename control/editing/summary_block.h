#pragma once
// The document summary's block in the body text: a start-marker paragraph (range item 96), the
// title's paragraph and an end-marker paragraph (range item 97), written before the paragraph
// group that holds the start of the selection. The summary's extraction leaves the block out;
// the document state bit IEditRootLink::kSummaryBlockStateBit tells it was inserted and not
// deleted.

#include <cstdint>
#include <string_view>

#include "control/core/shell/edit_root_link.h"
#include "control/editing/table_generator.h"

namespace vlk {

inline constexpr TableMarkKinds kSummaryBlockKinds{96, 97, IEditRootLink::kSummaryBlockStateBit};

class CSummaryBlock : private CTableGenerator {
public:
    using Result = IEditRootLink::SummaryBlockResult;

    explicit CSummaryBlock(CEditPublic& edit) : CTableGenerator(edit, kSummaryBlockKinds) {}

    // The block with the title (units that would end its line or open an item become spaces),
    // as one undo step; the caret then stands on the title's line. The selection is dropped in
    // every case.
    [[nodiscard]] Result Insert(std::u16string_view title);
    // Type 2: the paragraphs between the marker paragraphs; any other type: the whole block and
    // the state bit. One undo step; the caret keeps its line, moved with the paragraphs.
    [[nodiscard]] Result Delete(int32_t type);

private:
    // Where the block goes: the start of the first listed range, else the caret.
    [[nodiscard]] bool FindPlace(CParaCursor& cursor, int32_t& at, int32_t& firstLine);
};

}  // namespace vlk
