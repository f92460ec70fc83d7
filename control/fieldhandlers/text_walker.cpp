/*
 * Turns a stretch of a text store into chunks of searchable units for a caller that calls Next
 * until it returns false or a chunk has last set. The constructor clamps the stretch. Next steps
 * through it element by element, keeping ordinary units and recording the fields that
 * FieldItemName can name. position_ carries over between calls, so a chunk starts at the element
 * behind the last one read. A hit at units[i] maps back to the store through positions[i], whose
 * values may have gaps.
 */
#include "control/fieldhandlers/text_walker.h"

#include <algorithm>

#include "control/textstore/item_scan.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Both ends are inclusive, so 14 and 15 share one entry.
struct NamedKind {
    uint16_t first;
    uint16_t last;
    std::u16string_view name;
};

// The names of field items by kind.
constexpr NamedKind kFieldNames[] = {
    {5, 5, u"ﾙﾋﾞ"},
    {7, 7, u"均等"},
    {9, 9, u"ｽﾍﾟｰｽ"},
    {10, 10, u"連番"},
    {11, 11, u"連番参照"},
    {12, 12, u"ﾍﾟｰｼﾞ参照位置"},
    {13, 13, u"ﾍﾟｰｼﾞ参照"},
    {14, 15, u"脚注"},
    {17, 17, u"索引項目"},
    {20, 20, u"付き位置"},
    {21, 21, u"ﾘｰﾀﾞ"},
    {25, 25, u"注釈"},
    {29, 29, u"差込"},
    {34, 34, u"文書ﾎﾞﾀﾝ"},
    {49, 49, u"文字ﾌｨｰﾙﾄﾞ"},
    {50, 50, u"数字ﾌｨｰﾙﾄﾞ"},
    {51, 51, u"日付ﾌｨｰﾙﾄﾞ"},
    {52, 52, u"時間ﾌｨｰﾙﾄﾞ"},
    {53, 53, u"ﾍﾟｰｼﾞ番号ﾌｨｰﾙﾄﾞ"},
    {54, 54, u"文書情報ﾌｨｰﾙﾄﾞ"},
    {63, 63, u"SGMLﾀｸﾞ"},
    {65, 65, u"添削挿入"},
    {66, 66, u"添削削除"},
    {69, 69, u"範囲名"},
    {70, 70, u"汎用枠"},
    {72, 72, u"ﾊｲﾊﾟｰﾘﾝｸ"},
};

constexpr int32_t kFieldKindUnit = 4;

bool IsLeftOut(char16_t unit) { return unit == 2 || unit == 4 || unit == 6 || unit == 14; }
bool IsBreak(char16_t unit) { return (unit >= 10 && unit <= 13) || unit == 16 || unit == 18; }

}  // namespace

// The view points at a string literal, so it outlives the chunk it is put in.
std::u16string_view FieldItemName(uint16_t kind) {
    for (const NamedKind& named : kFieldNames) {
        if (kind >= named.first && kind <= named.last) return named.name;
    }
    return {};
}

// A start behind the limit is not pulled back; Next then returns false at once.
CTextWalker::CTextWalker(CTextStore& store, int32_t from, int32_t limit)
    : cursor_(store, CStoreUnitCursor::Direction::kForward), position_(std::max(from, 0)) {
    const int32_t length = cursor_.TextLength();
    limit_ = limit < 0 || limit > length ? length : limit;
}

bool CTextWalker::Next(Chunk& chunk) {
    chunk.units.clear();
    chunk.positions.clear();
    chunk.items.clear();
    chunk.last = false;
    if (position_ >= limit_) return false;
    const int32_t chunkUnits = chunkUnits_;
    chunkUnits_ = std::min(chunkUnits_ * 2, kChunkUnits);
    // Counts kept units, not store positions, so a chunk of left-out elements can come back empty
    // with last set.
    while (position_ < limit_ && static_cast<int32_t>(chunk.units.size()) < chunkUnits) {
        const item_scan::Element element = item_scan::ReadElement(cursor_, position_);
        switch (element.kind) {
        case item_scan::ElementKind::kOrdinary: {
            const char16_t unit = cursor_.UnitAt(position_);
            if (unit == item_unit::kEndOfText) {
                position_ = limit_;
                continue;
            }
            if (!IsLeftOut(unit)) {
                chunk.units.push_back(IsBreak(unit) ? char16_t{10} : unit);
                chunk.positions.push_back(position_);
            }
            break;
        }
        case item_scan::ElementKind::kField: {
            const uint16_t kind = cursor_.UnitAt(position_ + kFieldKindUnit);
            const std::u16string_view name = FieldItemName(kind);
            if (!name.empty()) chunk.items.push_back({position_, kind, name});
            break;
        }
        case item_scan::ElementKind::kParamItem:
            // The parameter's text follows its header and is walked as text.
            break;
        default:
            break;
        }
        // At least one unit forward, or an element of length 0 would hold the loop in place.
        position_ += std::max(element.length, 1);
    }
    chunk.last = position_ >= limit_;
    return true;
}

}  // namespace vlk
