#pragma once
// What the generated tables of the body text share (the index table, the table of contents):
// the table's lines stand as ordinary paragraphs between two marker paragraphs (item paragraphs
// whose kind names the table), before the paragraph group of the caret. The markers find the
// table again after undo, redo, saving and loading; a document state bit tells the table was
// made in this session. Each table kind has at most one table of the document's own entries.

#include <cstdint>

namespace vlk {

class CEditPublic;
class CParaCursor;
class CTextPos;

// The marker kinds of one kind of table and the document state bit that tells it was written.
struct TableMarkKinds {
    uint16_t start = 0;
    uint16_t end = 0;
    uint32_t stateBit = 0;
};

class CTableGenerator {
public:
    // Refusal of a place outside the body text.
    static constexpr int32_t kNotInBody = 0x01011BF0;
    // A table that could not be written or taken out.
    static constexpr int32_t kTableFailure = 0x01010001;

    CTableGenerator(CEditPublic& edit, const TableMarkKinds& kinds) : edit_(edit), kinds_(kinds) {}
    virtual ~CTableGenerator() = default;
    CTableGenerator(const CTableGenerator&) = delete;
    CTableGenerator& operator=(const CTableGenerator&) = delete;

    // Whether the body text holds the table's start marker.
    [[nodiscard]] bool HasTable();
    // Removes the table with both markers, as one undo step. 1, also when there is no table; 0
    // (nothing changed) when the end marker is missing or the text refuses.
    [[nodiscard]] int32_t DeleteTable();
    // Whether a table may be written at the position: 0, or kNotInBody.
    [[nodiscard]] static int32_t TestAt(CEditPublic& edit, const CTextPos& position);

    // The refusal code of the last insertion (0 none).
    int32_t GetRefusal() const { return refusal_; }

protected:
    // The caret's place for a new table: the start of the first paragraph of the caret's
    // paragraph group in the body text, that group's first line. False when the caret is not in
    // the body text (refusal kNotInBody) or the place cannot be had.
    [[nodiscard]] bool FindTablePlace(CParaCursor& cursor, int32_t& at, int32_t& firstLine);
    // The same for a place other than the caret's.
    [[nodiscard]] bool FindTablePlaceAt(CParaCursor& cursor, const CTextPos& place, int32_t& at, int32_t& firstLine);
    // The table's lines [at, at + length) go between the two markers: the units inserted in all
    // (lines and markers), or -1 after taking the lines out again when a marker cannot go in.
    [[nodiscard]] int32_t EncloseInMarkers(CParaCursor& cursor, int32_t at, int32_t length);
    // The line of the body text holding the marker of the kind from line `from` on; -1 when none.
    static int32_t FindMarker(CParaCursor& cursor, uint16_t kind, int32_t from);
    // Removes the whole lines first..last of the body text (as laid out by FindMarker); false
    // (nothing removed) when a line cannot be reached or the text refuses.
    [[nodiscard]] static bool DeleteLines(CParaCursor& cursor, int32_t first, int32_t last);
    void SetTableFlag(bool on);
    // Opens the table's undo step.
    void StoreUndoStep();
    // Lays out from the table's first line on and places the caret again.
    void Finish(CParaCursor& cursor, int32_t firstLine);

    CEditPublic& Edit() const { return edit_; }
    const TableMarkKinds& Kinds() const { return kinds_; }
    void SetRefusal(int32_t code) { refusal_ = code; }

private:
    CEditPublic& edit_;
    TableMarkKinds kinds_;
    int32_t refusal_ = 0;
};

}  // namespace vlk
