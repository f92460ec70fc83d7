// The field scanner: field items found one by one, stepping into each field's parameters so
// that the fields nested in them are found too.

#include "control/fieldhandlers/field_scanner.h"

#include <algorithm>
#include <utility>

#include "control/textstore/text_field_access.h"

namespace vlk {

CFieldScanner::CFieldScanner(CTextFieldAccess& fields, std::vector<uint16_t> kinds)
    : fields_(fields), kinds_(std::move(kinds)) {}

namespace {

constexpr char16_t kItemStartUnit = 0x1C;
constexpr char16_t kParamItemType = 1;
constexpr int32_t kParamItemUnits = 7;
constexpr int32_t kChunkUnits = 4096;

// The text read a chunk at a time, forward.
class ChunkReader {
public:
    explicit ChunkReader(CTextFieldAccess& fields) : fields_(fields) {}

    // Makes the chunk hold pos; false at the end of the text.
    bool Cover(int32_t pos) {
        if (pos >= base_ && pos < base_ + count_) return true;
        base_ = pos;
        count_ = std::max(0, fields_.GetChars(pos, units_, kChunkUnits));
        return count_ > 0;
    }
    // The first item-start unit from pos on within the chunk (which holds pos), else the end
    // of the chunk.
    int32_t FindItemStart(int32_t pos) const {
        const char16_t* end = units_ + count_;
        return base_ + static_cast<int32_t>(std::find(units_ + (pos - base_), end, kItemStartUnit) - units_);
    }
    int32_t End() const { return base_ + count_; }
    char16_t At(int32_t pos) const { return units_[pos - base_]; }

private:
    CTextFieldAccess& fields_;
    int32_t base_ = 0;
    int32_t count_ = 0;
    char16_t units_[kChunkUnits];
};

}  // namespace

// The next field item from `at` on. From an element boundary every unit before the next
// item-start unit is an ordinary unit or part of an end mark (which holds none), so the text is
// searched a chunk at a time for item starts; parameter items are stepped over whole, and the
// accessor's checked element walk takes over at any other item (or damage).
bool CFieldScanner::NextFieldFrom(int32_t& at) {
    ChunkReader text(fields_);
    for (;;) {
        if (!text.Cover(at)) return false;
        at = text.FindItemStart(at);
        if (at == text.End()) continue;
        if (!text.Cover(at + 1)) return false;
        if (text.At(at + 1) == kParamItemType) {
            at += kParamItemUnits;
            continue;
        }
        return fields_.NextFieldAt(at, -1) != 0;
    }
}

bool CFieldScanner::Next() {
    if (next_ < 0) return false;
    for (int32_t at = next_; NextFieldFrom(at);) {
        // Into the field's parameters: its header item is passed whole.
        const int32_t inside = fields_.AfterFieldHeader(at);
        if (inside <= at) return false;
        const uint16_t kind = fields_.GetFieldKind(at);
        if (std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end()) {
            position_ = at;
            kind_ = kind;
            next_ = inside;
            return true;
        }
        at = inside;
    }
    next_ = -1;
    return false;
}

bool CFieldScanner::ContinueAt(int32_t pos) {
    if (pos <= position_) return false;
    next_ = pos;
    return true;
}

}  // namespace vlk
