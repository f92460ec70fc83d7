#pragma once
// Walks the fields of some kinds through one text, nested fields included, in text order.

#include <cstdint>
#include <vector>

namespace vlk {

class CTextFieldAccess;

class CFieldScanner {
public:
    // Over the accessor's text, looking for the kinds; the walk starts at unit 0.
    CFieldScanner(CTextFieldAccess& fields, std::vector<uint16_t> kinds);

    // Moves to the next field of a listed kind: true with Position and Kind set; false at the
    // end of the text or at damaged items.
    [[nodiscard]] bool Next();
    int32_t Position() const { return position_; }
    uint16_t Kind() const { return kind_; }
    // The walk goes on from pos (which must lie behind the current field's start): false when
    // that is not so.
    [[nodiscard]] bool ContinueAt(int32_t pos);

private:
    // Moves at to the next field item from at on: true, else false at the end or at damage.
    [[nodiscard]] bool NextFieldFrom(int32_t& at);

    CTextFieldAccess& fields_;
    std::vector<uint16_t> kinds_;
    int32_t position_ = -1;
    int32_t next_ = 0;
    uint16_t kind_ = 0;
};

}  // namespace vlk
