#pragma once
// The text walker of the search: the plain text of one text store, chunk by chunk, with the
// character index of each unit and the named field items met on the way. In-text items are left
// out (the texts of their parameters are walked as text), so are the control units 2, 4, 6 and
// the ruled-line break 14; every break (10-13, 16, 18) is given as 10.

#include <cstdint>
#include <string_view>
#include <vector>

#include "control/textstore/store_unit_cursor.h"

namespace vlk {

class CTextStore;

// The name the search gives a field item of that kind ("索引項目" for kind 17); empty for a kind
// without a name.
std::u16string_view FieldItemName(uint16_t kind);

class CTextWalker {
public:
    // A walk's first chunk is short and each next one twice as long, up to kChunkUnits: a
    // search that ends near its start (the next hit of a replace-all) reads little past it.
    static constexpr int32_t kFirstChunkUnits = 64;
    static constexpr int32_t kChunkUnits = 1024;

    struct Item {
        int32_t position = 0;
        uint16_t kind = 0;
        std::u16string_view name;
    };
    struct Chunk {
        std::vector<char16_t> units;
        std::vector<int32_t> positions;
        std::vector<Item> items;  // named field items, in text order
        bool last = false;        // the walk ends with this chunk
    };

    // Walks [from, limit) of the store; limit -1 (or past the text) is the text's end.
    CTextWalker(CTextStore& store, int32_t from, int32_t limit);

    // The next chunk; false when the walk has ended before it.
    bool Next(Chunk& chunk);
    int32_t Limit() const { return limit_; }

private:
    CStoreUnitCursor cursor_;
    int32_t position_;
    int32_t limit_;
    int32_t chunkUnits_ = kFirstChunkUnits;
};

}  // namespace vlk
