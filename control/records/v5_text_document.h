#pragma once
// What the version-5 text passes need of their document beyond the text stores: the ranks of
// text-layout styles, marking a style used, the mark table, and the ruled-line objects of a
// text. The document model implements it over its style sheet and ruled-line manager; both
// lie above the record streams.

#include <cstdint>

namespace vlk {

class CTextPositionTable;

class IV5TextDocument {
public:
    // The rank (1-32) of the text-layout style of that number when its name is "ランク"
    // followed by the rank in full-width digits; -1 for any other name or no such style.
    [[nodiscard]] virtual int32_t RankOfTextStyle(uint16_t styleNumber) = 0;
    // Marks the text-layout style of that number as used, so that a save keeps it.
    virtual void MarkTextStyleUsed(uint16_t styleNumber) = 0;
    // The document's mark table; null when it has none.
    virtual CTextPositionTable* GetMarkTable() = 0;
    // Whether the document has a ruled-line manager.
    virtual bool HasRuledLineManager() = 0;
    // Copies the ruled-line objects of text `source` for text `target`, appended to the
    // document's list. False when an insertion fails; true without a manager.
    [[nodiscard]] virtual bool CopyTextObjects(uint16_t source, uint16_t target) = 0;
    // Removes the ruled-line objects of a text; nothing without a manager.
    virtual void RemoveTextObjects(uint16_t textId) = 0;

protected:
    ~IV5TextDocument() = default;
};

}  // namespace vlk
