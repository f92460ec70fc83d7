#pragma once
// The table of contents written into the body text: one paragraph for each contents entry (its
// text, then, as its rank's format asks, a gap, a leader and the page number), before the
// caret's paragraph group. The document's own entries stand between the two marker paragraphs
// of the table (table_generator.h); the lines of entries a host gathered stand without them.

#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/contents_entries.h"
#include "control/editing/table_generator.h"

namespace vlk {

class CParaCursor;

class CContentsTableGenerator final : public CTableGenerator {
public:
    explicit CContentsTableGenerator(CEditPublic& edit) : CTableGenerator(edit, contents_table::kMarkKinds) {}

    // Writes the entries' lines as one undo step: 1 with result 0; else 0 with the result code,
    // nothing changed: kNotInBody, contents_table::kNoEntries, or kTableFailure when the text
    // refuses a line (what was written is taken out again).
    [[nodiscard]] int32_t InsertTable(const std::vector<ContentsEntry>& entries, const ContentsLevelFormats& formats,
                                      bool ownEntries, int32_t& result);

    // The page number as written: decimal digits, full-width ones when asked.
    static std::u16string PageNumberText(int32_t page, bool fullWidth);

private:
    // One entry's line at pos: the units written (0 for an entry that shows no text), -1 when a
    // part of it could not go in (also for want of memory).
    int32_t WriteLine(CParaCursor& cursor, int32_t pos, const ContentsEntry& entry, const ContentsLevelFormat& format);
    int32_t WriteLineParts(CParaCursor& cursor, int32_t pos, const ContentsEntry& entry,
                           const ContentsLevelFormat& format);
    // The line at pos takes the paragraph style of the name; a name the style sheet lacks leaves
    // the line as it is.
    void ApplyParagraphStyle(int32_t pos, const std::u16string& name);
    // A failed table: the units [at, at + length) it wrote go out again.
    void TakeOut(CParaCursor& cursor, int32_t at, int32_t length);
    // The caret goes to the table's first line, behind the start marker when there is one.
    void PlaceCaretOnTable(CParaCursor& cursor, int32_t at, bool behindMarker);
};

}  // namespace vlk
