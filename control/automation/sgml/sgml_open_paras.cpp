// The SGML callback object's slots on paragraphs (see sgml_open.h): the paragraph groups and
// page positions of the body, the removal of its page-style marks and of its paragraph-leading
// attribute blocks, and the attribute blocks of the text the caret is in, read key by key,
// changed and laid out as the library's 224-byte paragraph record.

#include <algorithm>
#include <array>
#include <cstring>

#include "control/automation/sgml/sgml_body.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

using plat::StoreLittle;

// Both marks and attribute blocks open with this unit, so it alone does not tell them apart. A
// mark has 0x20 next and 16 as its fifth unit, while a block has 16 as its second.
constexpr char16_t kItemStart = 0x1C;
constexpr char16_t kAttrBlockType = 16;
// The key whose value 0 (or absence) lets a paragraph-leading block go.
constexpr uint16_t kKeptBlockKey = 45;

// Whether a page-style mark starts at pos of the store: its type and its kind 16.
bool SgmlMarkAt(CTextStore& store, int32_t pos) {
    std::array<char16_t, CSGMLOpen::kPageStyleMarkUnits + 1> units{};
    // Near the end of the text fewer units are read, but units[4] is tested below, so anything
    // under five is no mark. The count is clamped because GetChars must return exactly the number
    // asked for.
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(units.size()), store.GetCount() - pos);
    if (pos < 0 || n < 5 || store.GetChars(pos, n, units.data()) != n) return false;
    return units[0] == kItemStart && units[1] == 0x20 && units[4] == 16;
}

// Whether an attribute block starts at pos of the store (four units read).
bool SgmlBlockAt(CTextStore& store, int32_t pos) {
    std::array<char16_t, 4> units{};
    // Subtracting 4 from the count, rather than adding it to pos, keeps a huge pos from
    // overflowing. In a text of three units the limit is -1, so even pos 0 fails.
    if (pos < 0 || pos > store.GetCount() - 4 || store.GetChars(pos, 4, units.data()) != 4) return false;
    return units[0] == kItemStart && units[1] == kAttrBlockType;
}

// The store of the text the caret is in, when pos lies inside it.
CTextStore* SgmlCaretStoreAt(CSgmlBody& body, int32_t pos) {
    // Positions given to the attribute block slots count in this text, not in body.Store(), which
    // the page-style and group functions use. The end position itself is refused, since no unit
    // stands there.
    CTextFieldAccess* fields = body.CaretFields();
    CTextStore* store = fields != nullptr ? fields->GetStore() : nullptr;
    return store != nullptr && pos >= 0 && pos < store->GetCount() ? store : nullptr;
}

// One key of an attribute block: whether it is there and its first values (the rest read as 0).
struct SgmlKeyValues {
    static constexpr int32_t kRead = 2 + 2 * 32;  // key 42: a word, the tab count and 32 pairs
    bool present = false;
    // Never above kRead, even when the block reports more values, so it is a valid bound for
    // indexing v.
    int32_t count = 0;
    std::array<char16_t, kRead> v{};
};

// The buffer is cleared again on failure, so callers may read any v[i] without looking at present,
// unless absence needs a value other than 0.
SgmlKeyValues SgmlReadKey(CAttrBlock& block, uint16_t key) {
    SgmlKeyValues out;
    int32_t count = 0;
    out.present = block.GetValue(key, out.v.data(), SgmlKeyValues::kRead, count) != 0;
    out.count = out.present ? std::min(count, SgmlKeyValues::kRead) : 0;
    if (!out.present) out.v.fill(0);
    return out;
}

// The 224-byte paragraph record of the attached block.
class SgmlParaRecord {
public:
    // Keeps only a reference, so the block must outlive this object. A block that is not attached
    // is accepted and gives the record of absent keys.
    explicit SgmlParaRecord(CAttrBlock& block) : block_(block) {}

    // Lays out the record by fixed byte offsets, little-endian. Fields without a written default
    // stay 0 from the memset. Flag bits gather in the members and are never reset, so each object
    // serves one call.
    void Fill(uint8_t* b) {
        std::memset(b, 0, sizeof(plat::SgmlParaAttrs::bytes));
        Word(b, 0, 0, 0xFFFF);
        Word(b, 2, 1, 0);
        const SgmlKeyValues k2 = SgmlReadKey(block_, 2);
        // Key 2 is split between this word and flag bit 0. Values {240, 0} store 1 and leave the
        // bit clear; {0, 0} or {240, 5} store 0 and set the bit; an absent key does neither.
        StoreLittle<uint16_t>(b + 4, k2.present && k2.v[0] != 0 && k2.v[1] == 0 ? 1 : 0);
        if (k2.present && (k2.v[0] == 0 || k2.v[1] != 0)) flags1_ |= 1u;
        const SgmlKeyValues k3 = SgmlReadKey(block_, 3);
        for (int32_t i = 0; i < 4; ++i) StoreLittle<uint16_t>(b + 6 + 2 * i, k3.present ? k3.v[i] : 0xFFFF);
        // Offsets 16, 20 and 24 would point into a record that lives only during the call:
        // the library gets no address it could use afterwards.
        Word(b, 28, 4, 0);
        Word(b, 30, 5, 0);
        Word(b, 32, 6, 0x8000);
        StoreLittle<uint16_t>(b + 34, 0x8000);
        Byte(b, 36, 8);
        Byte(b, 37, 9);
        LowByteWord(b, 38, 10);
        Word(b, 40, 11, 0x8000);
        for (int32_t i = 0; i < 4; ++i) Byte(b, 42 + i, static_cast<uint16_t>(13 + i));
        Word(b, 46, 17, 0xFFFF);
        Word(b, 48, 18, 0xFFFF);
        const SgmlKeyValues k19 = SgmlReadKey(block_, 19);
        b[50] = k19.present ? static_cast<uint8_t>(k19.v[0]) : 0xFF;
        for (int32_t i = 0; i < 3; ++i) {
            const SgmlKeyValues k = SgmlReadKey(block_, static_cast<uint16_t>(20 + i));
            // The low word comes first here: values {0x5678, 0x1234} give 0x12345678.
            StoreLittle<uint32_t>(b + 52 + 4 * i, k.present ? (uint32_t{k.v[1]} << 16) | k.v[0] : 0xFFFFFFFFu);
        }
        Byte(b, 64, 23);
        const SgmlKeyValues k24 = SgmlReadKey(block_, 24);
        // Only the second value goes here; the first is turned into a flag pair further down.
        if (k24.present) StoreLittle<uint16_t>(b + 66, k24.v[1]);
        const SgmlKeyValues k32 = SgmlReadKey(block_, 32);
        // Absence shows only in byte 68 as 0xFF, while bytes 69 to 73 stay 0. The second and third
        // values change places in the record.
        b[68] = k32.present ? static_cast<uint8_t>(k32.v[0]) : 0xFF;
        if (k32.present) {
            b[69] = static_cast<uint8_t>(k32.v[2]);
            StoreLittle<uint16_t>(b + 70, k32.v[1]);
            StoreLittle<uint16_t>(b + 72, k32.v[3]);
        }
        for (int32_t i = 0; i < 3; ++i) {
            const SgmlKeyValues k = SgmlReadKey(block_, static_cast<uint16_t>(33 + i));
            if (!k.present) continue;
            // Here the high word comes first, and its bit 15 is no part of the number but an
            // on/off switch read later by OnOffBit15. The number has 31 bits, so bit 30 is its
            // sign and is copied to bit 31: {0xFFFF, 0xFFFE} gives 0x7FFFFFFE, then 0xFFFFFFFE,
            // which is -2.
            uint32_t value = (uint32_t{k.v[0] & 0x7FFFu} << 16) | k.v[1];
            if ((value & (1u << 30)) != 0) value |= 1u << 31;
            StoreLittle<uint32_t>(b + 76 + 4 * i, value);
        }
        Byte(b, 88, 36);
        Byte(b, 89, 37);
        const SgmlKeyValues k38 = SgmlReadKey(block_, 38);
        if (k38.present) {
            // The first value is skipped because it feeds the flag table below.
            for (int32_t i = 0; i < 4; ++i) StoreLittle<uint16_t>(b + 90 + 2 * i, k38.v[1 + i]);
        }
        const SgmlKeyValues k42 = SgmlReadKey(block_, 42);
        if (k42.present) {
            // The pairs the block holds, at most the 32 the record has room for.
            const int32_t pairs = std::min<int32_t>({k42.v[1], 32, std::max(0, (k42.count - 2) / 2)});
            StoreLittle<uint16_t>(b + 98, static_cast<uint16_t>(pairs));
            for (int32_t i = 0; i < pairs; ++i) {
                // The two arrays have room for 32 entries each: bytes 100 to 131, then words 132
                // to 195, right up to the next field at 196.
                b[100 + i] = static_cast<uint8_t>(k42.v[2 + 2 * i]);
                StoreLittle<uint16_t>(b + 132 + 2 * i, k42.v[3 + 2 * i]);
            }
        }
        Word(b, 196, 48, 0);
        Word(b, 198, 49, 0x8000);
        Byte(b, 200, 51);
        LowByteWord(b, 202, 60);
        const SgmlKeyValues k62 = SgmlReadKey(block_, 62);
        for (int32_t i = 0; i < 3; ++i) b[204 + i] = k62.present ? static_cast<uint8_t>(k62.v[i]) : 0xFF;
        Byte(b, 207, 63);
        Byte(b, 208, 64);
        Word(b, 210, 46, 0xFFFF);
        // Key 12 has its "on" bit below its "off" bit, the reverse of the tables below, which
        // derive "on" by shifting "off" left.
        OnOff(flags1_, 12, 0x20, 0x10);
        OnOff(flags1_, 24, 0x40, 0x80);
        OnOffBit15(flags1_, 33, 0x100, 0x200);
        OnOffBit15(flags1_, 34, 0x400, 0x800);
        OnOffBit15(flags1_, 35, 0x1000, 0x2000);
        const struct {
            uint16_t key;
            uint32_t off;
        } flags1[] = {{38, 0x4000},    {42, 0x10000},    {44, 0x40000},     {45, 0x100000},
                      {50, 0x400000},  {52, 0x1000000},  {53, 0x4000000},   {54, 0x10000000}};
        // Each key owns two neighbouring bits, so key 38 sets 0x4000 for off or 0x8000 for on.
        for (const auto& f : flags1) OnOff(flags1_, f.key, f.off, f.off << 1);
        const struct {
            uint16_t key;
            uint32_t off;
        } flags2[] = {{55, 0x1}, {56, 0x4}, {57, 0x10}, {58, 0x40}, {59, 0x100}, {61, 0x400}};
        for (const auto& f : flags2) OnOff(flags2_, f.key, f.off, f.off << 1);
        // Stored last, because bits are collected from key 2 onwards.
        StoreLittle<uint32_t>(b + 216, flags1_);
        StoreLittle<uint32_t>(b + 220, flags2_);
    }

private:
    void Word(uint8_t* b, size_t at, uint16_t key, uint16_t absent) {
        const SgmlKeyValues k = SgmlReadKey(block_, key);
        StoreLittle<uint16_t>(b + at, k.present ? k.v[0] : absent);
    }
    void Byte(uint8_t* b, size_t at, uint16_t key) {
        const SgmlKeyValues k = SgmlReadKey(block_, key);
        // Values are cut to their low byte, so one ending in 0xFF looks the same as an absent key.
        b[at] = k.present ? static_cast<uint8_t>(k.v[0]) : 0xFF;
    }
    void LowByteWord(uint8_t* b, size_t at, uint16_t key) {
        const SgmlKeyValues k = SgmlReadKey(block_, key);
        // The upper byte is cleared, so a present value is at most 0x00FF and cannot be mistaken
        // for the absent 0xFFFF.
        StoreLittle<uint16_t>(b + at, k.present ? static_cast<uint16_t>(k.v[0] & 0xFF) : 0xFFFF);
    }
    void OnOff(uint32_t& flags, uint16_t key, uint32_t off, uint32_t on) {
        const SgmlKeyValues k = SgmlReadKey(block_, key);
        // Three states are kept: on, off, and neither bit when the key is absent.
        if (k.present) flags |= k.v[0] != 0 ? on : off;
    }
    void OnOffBit15(uint32_t& flags, uint16_t key, uint32_t off, uint32_t on) {
        const SgmlKeyValues k = SgmlReadKey(block_, key);
        if (k.present) flags |= (k.v[0] & 0x8000) != 0 ? on : off;
    }

    CAttrBlock& block_;
    uint32_t flags1_ = 0;
    uint32_t flags2_ = 0;
};

}  // namespace

// Finds the group with the given zero-based index, not counting groups that start with a
// page-style mark. The outputs are written only on success.
int32_t CSGMLOpen::GetGroupRange(int32_t index, int32_t* start, int32_t* end) {
    CSgmlBody body(*this);
    CParaCursor* cursor = body.CursorAt(0);
    if (cursor == nullptr || start == nullptr || end == nullptr || index < 0) return 0;
    CParaTable& table = cursor->GetTable();
    const int32_t lastLine = table.GetTextLastPara();
    int32_t counted = 0;
    for (int32_t line = 0; line >= 0 && line <= lastLine;) {
        const int32_t first = table.GetGroupFirstPara(line);
        const int32_t last = table.GetGroupLastPara(line);
        const int32_t groupStart = table.GetParaStart(first);
        // A group ending before the current line would stop the walk from advancing, so it ends
        // the search.
        if (groupStart < 0 || last < line) return 0;
        // The counter moves only for groups without a mark. With text, mark, text, index 1 finds
        // the third group.
        if (!SgmlMarkAt(*body.Store(), groupStart) && counted++ == index) {
            *start = groupStart;
            *end = table.GetParaStart(last) + table.GetParaLength(last) - 1;
            return 1;
        }
        line = last + 1;
    }
    return 0;
}

// The argument is a text position, and the end of the text is allowed. The result counts from 0 at
// the page's first paragraph: current paragraph 17 on a page starting with 15 gives 2. Failure
// gives -1.
int32_t CSGMLOpen::GetParaIndexInPage(int32_t index) {
    CSgmlBody body(*this);
    if (index < 0 || index > body.Length()) return -1;
    CParaCursor* cursor = body.CursorAt(index);
    if (cursor == nullptr) return -1;
    const int32_t first = cursor->FirstParaOfCurPage();
    return first >= 0 ? cursor->GetCurrentPara() - first : -1;
}

int32_t CSGMLOpen::RemoveAllPageStyleMarks() {
    CSgmlBody body(*this);
    CParaCursor* cursor = body.CursorAt(0);
    if (cursor == nullptr) return kNotDone;
    constexpr int32_t kMarkUnits = kPageStyleMarkUnits + 1;
    CParaTable& table = cursor->GetTable();
    // The last line is asked for on every pass because deletions shrink the table. The loop still
    // ends: a line is repeated only after a whole mark was removed, and a mark that cannot be
    // removed is stepped over.
    for (int32_t line = 0; line <= table.GetTextLastPara();) {
        const int32_t start = table.GetParaStart(line);
        if (start < 0) break;
        // A line that loses its mark is looked at again: the next line moved up into it.
        if (SgmlMarkAt(*body.Store(), start) && body.IsChangeRange(start, kMarkUnits) &&
            cursor->SeekPara(line) >= 0 && cursor->DeleteUnits(start, kMarkUnits, true) == kMarkUnits) {
            continue;
        }
        ++line;
    }
    body.KeepCaretInside();
    return kDone;
}

int32_t CSGMLOpen::StripParaAttrBlocks() {
    CSgmlBody body(*this);
    CParaCursor* cursor = body.CursorAt(0);
    if (cursor == nullptr) return kNotDone;
    CParaTable& table = cursor->GetTable();
    // The last line keeps its block.
    for (int32_t line = 0; line < table.GetTextLastPara(); ++line) {
        const int32_t start = table.GetParaStart(line);
        if (start < 0) break;
        if (!SgmlBlockAt(*body.Store(), start)) continue;
        CAttrBlock block(body.Store());
        if (block.Attach(start) == 0) continue;
        std::array<char16_t, 1> kept{};
        int32_t count = 0;
        // A block stays only if the key is present, has a value, and that value is not 0.
        if (block.GetValue(kKeptBlockKey, kept.data(), 1, count) != 0 && count > 0 && kept[0] != 0) continue;
        // The cursor is moved to the line before deleting through it. A failed deletion leaves the
        // block in place and the loop goes on.
        if (cursor->SeekPara(line) >= 0) static_cast<void>(cursor->DeleteUnits(start, block.Length(), true));
    }
    body.KeepCaretInside();
    return kDone;
}

int32_t CSGMLOpen::GetAttrBlockValues(int32_t pos, uint16_t key, uint16_t* values, int32_t* count) {
    // Zeroed first, so every early return leaves a count of 0. A return of 0 can also mean the key
    // is there without values.
    if (count != nullptr) *count = 0;
    CSgmlBody body(*this);
    CTextStore* store = SgmlCaretStoreAt(body, pos);
    if (store == nullptr || values == nullptr || !SgmlBlockAt(*store, pos)) return 0;
    CAttrBlock block(store);
    int32_t n = 0;
    if (block.Attach(pos) == 0 || block.GetValue(key, reinterpret_cast<char16_t*>(values), 0, n) == 0) return 0;
    if (count != nullptr) *count = n;
    return n;
}

int32_t CSGMLOpen::SetParaAttrValues(int32_t index, uint16_t key, int32_t valueCount, const uint16_t* values,
                                     int32_t* length) {
    // An entry holds at most a 16-bit count of values.
    constexpr int32_t kMaxValues = 0xFFFF;
    CSgmlBody body(*this);
    CParaCursor* cursor = body.CaretCursorAt(index);
    if (cursor == nullptr || length == nullptr || valueCount < 0 || valueCount > kMaxValues ||
        (valueCount > 0 && values == nullptr)) {
        return kRefused;
    }
    CTextStore* store = body.CaretFields()->GetStore();
    // Taken before the change, since the reported length is the difference in store size: growth
    // from 500 to 504 units gives 4, and a shrinking block gives a negative number.
    const int32_t before = store->GetCount();
    if (cursor->SetParaAttrValue(key, valueCount, reinterpret_cast<const char16_t*>(values), true) == 0) {
        return kRefused;
    }
    *length = store->GetCount() - before;
    return kDone;
}

// Returns the number of units removed, or 0 when no block starts at pos or the deletion fails.
int32_t CSGMLOpen::DeleteAttrBlock(int32_t pos) {
    CSgmlBody body(*this);
    CTextStore* store = SgmlCaretStoreAt(body, pos);
    if (store == nullptr || !SgmlBlockAt(*store, pos)) return 0;
    CAttrBlock block(store);
    int32_t length = 0;
    if (block.Attach(pos) == 0 || block.Delete(length) == 0) return 0;
    body.KeepCaretInside();
    return length;
}

int32_t CSGMLOpen::RemoveAttrBlockKey(int32_t pos, uint16_t key) {
    CSgmlBody body(*this);
    CTextStore* store = SgmlCaretStoreAt(body, pos);
    if (store == nullptr || !SgmlBlockAt(*store, pos)) return kRefused;
    CAttrBlock block(store);
    int32_t removed = 0;
    // A failed attach or a key that is not there still counts as done; only a position without a
    // block is refused.
    if (block.Attach(pos) != 0) static_cast<void>(block.RemoveKey(key, removed));
    body.KeepCaretInside();
    return kDone;
}

int32_t CSGMLOpen::GetAttrBlockRecord(int32_t pos, plat::SgmlParaAttrs* out) {
    CSgmlBody body(*this);
    CTextStore* store = SgmlCaretStoreAt(body, pos);
    if (out == nullptr) return kRefused;
    CAttrBlock block(store);
    // Without a block every key reads as absent.
    if (store != nullptr && SgmlBlockAt(*store, pos)) static_cast<void>(block.Attach(pos));
    // With no block the call still succeeds: for example, offset 0 holds 0xFFFF, offset 32 holds
    // 0x8000 and both flag words are 0.
    SgmlParaRecord(block).Fill(out->bytes);
    return kDone;
}

}  // namespace vlk
