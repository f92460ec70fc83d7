#pragma once
// The named text positions (marks) of a range of a text that an import step replaces: the
// marks of the range are held while it is deleted and its replacement inserted, then put where
// the replacement begins. Without them, the delete would drop the marks of the range, and
// marks at its start would end behind the inserted text.

#include <cstdint>
#include <vector>

namespace vlk {

class CTextPositionTable;

class CHtmlHeldMarks {
public:
    // Takes the marks of [pos, pos + count) of the text storeId and puts them at pos + count,
    // so that deleting the range keeps them. A null table holds nothing.
    CHtmlHeldMarks(CTextPositionTable* marks, uint16_t storeId, int32_t pos, int32_t count);
    // Puts every held mark that still exists in that text at pos.
    void PlaceAt(int32_t pos);

private:
    CTextPositionTable* marks_;
    uint16_t storeId_;
    std::vector<uint16_t> ids_;
};

}  // namespace vlk
