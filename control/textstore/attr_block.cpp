/*
 * Finds, reads and edits the keyed settings stored in an attribute block inside the text itself.
 * The cursor holds only the block's position and length, so it must be attached by Attach, Locate
 * or Create before keys can be used. Lookups and edits of a key go through FindEntry, which relies
 * on the ascending key order and also tells where a missing key belongs. An edit changes the text
 * first and then calls SetLength, which brings both stored lengths and the cursor back in step.
 */
#include "control/textstore/attr_block.h"

#include <algorithm>
#include <new>
#include <vector>

#include "control/textstore/field_item.h"
#include "control/textstore/item_run_builder.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Must stay even: ReadValues steps by whole chunks, and an odd size would split a value from its
// repeat count.
constexpr int32_t kDecodeChunk = 64;
// An entry's count is stored in a single 16-bit unit.
constexpr int32_t kMaxEntryCount = 0xFFFF;

uint16_t MappedKey(uint16_t key) { return key == CAttrBlock::kRunKeyAlias ? CAttrBlock::kRunKey : key; }

// The run-length form of key 143: the number of values, then (value, repeat) pairs. Values
// with nonzero low four bits carry their own record (stored by FromNeutral); the others carry
// the record of the nearest earlier pair that has one, or the blank record.
void EncodeRuns(CItemRunBuilder& run, int32_t n, const char16_t* values, const CTextAttrRecord* records) {
    const CTextAttrRecord& blank = CTextAttrRecord::Blank();
    // The length comes first so that a reader knows the number of values without decoding the
    // pairs. For example 5, 5, 5, 2 without records becomes 4, 5, 2, 2, 0: four values, 5 repeated
    // twice more, 2 not repeated.
    run.AddBlank(static_cast<char16_t>(n));
    CTextAttrRecord carried = blank;
    for (int32_t i = 0; i < n;) {
        const char16_t value = values[i];
        // Records split a run only for values with low bits set; for others a difference in
        // records is ignored and equal values still merge.
        const bool ownRecord = records != nullptr && (value & 0xF) != 0;
        int32_t j = i + 1;
        while (j < n && values[j] == value && (!ownRecord || EqualForRuns(records[j], records[i]))) ++j;
        if (ownRecord) {
            carried = records[i];
            carried.FromNeutral();
        }
        const CTextAttrRecord& record = records != nullptr ? carried : blank;
        run.Add(value, record);
        // The repeat excludes the first copy, so a run of one stores 0. It fits one unit because
        // SetEntry limits n to 0xFFFF.
        run.Add(static_cast<char16_t>(j - i - 1), record);
        i = j;
    }
}

// The block's units and records, read whole.
struct BlockImage {
    std::vector<char16_t> units;
    std::vector<CTextAttrRecord> records;
};

[[nodiscard]] bool ReadBlockImage(CTextStore& store, int32_t pos, int32_t length, BlockImage& image) {
    try {
        image.units.resize(static_cast<size_t>(length));
        image.records.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A short read counts as failure, so a caller never copies a partly filled image.
    return store.GetCharsAndAttrs(pos, length, image.units.data(), image.records.data()) == length;
}

}  // namespace

void CAttrBlock::Detach() {
    position_ = -1;
    length_ = 0;
}

int32_t CAttrBlock::Attach(int32_t pos) {
    // Detaching first means that a failed attempt leaves no hold on the previous block.
    Detach();
    if (store_ == nullptr || pos < 0) return 0;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    if (cursor.UnitAt(pos + 1) != item_type::kAttrBlock) return 0;
    const int32_t length = item_scan::CheckedItemLength(cursor, pos, item_type::kAttrBlock);
    if (length < 0) return 0;
    position_ = pos;
    length_ = length;
    return 1;
}

int32_t CAttrBlock::Locate(int32_t pos) {
    Detach();
    if (store_ == nullptr) return 0;
    CTextFieldAccess access(store_, nullptr);
    // Steps over fields standing in a row before the block. Each round either attaches, gives up,
    // or moves p past the parameters of one field; a -1 from EndOfParams ends the loop as not
    // found.
    for (int32_t p = pos; p >= 0 && p < store_->GetCount();) {
        if (store_->GetChar(p) != item_unit::kItemStart) return 0;
        if (store_->GetChar(p + 1) == item_type::kAttrBlock) return Attach(p);
        uint32_t flags = 0;
        // A field without this flag does not lead to a block, so the search must not look behind
        // it.
        if (!access.IsFieldAt(p) || access.GetFieldFlags(p, flags) == 0 ||
            (flags & CTextFieldAccess::kBlockFollowsParams) == 0) {
            return 0;
        }
        CFieldItem field(store_);
        if (field.Open(p) == 0) return 0;
        p = field.EndOfParams();  // beyond p, or -1
    }
    return 0;
}

int32_t CAttrBlock::GetPosition(int32_t& pos) const {
    if (!IsAttached()) return 0;
    pos = position_;
    return 1;
}

int32_t CAttrBlock::GetLength(int32_t& length) const {
    if (!IsAttached()) return 0;
    length = length_;
    return 1;
}

int32_t CAttrBlock::GetPlacement(int32_t& pos, int32_t& length) const {
    if (!IsAttached()) return 0;
    pos = position_;
    length = length_;
    return 1;
}

int32_t CAttrBlock::Create(int32_t pos, int32_t& length) {
    if (store_ == nullptr) return 0;
    const char16_t terminator[2] = {kEndKey, 0};
    CItemRunBuilder run;
    AddFramedItem(run, item_type::kAttrBlock, nullptr, 0, terminator, 2, nullptr, CTextAttrRecord::Blank());
    // The empty block is 4 header units, the terminator's 2 and 4 trailer units, which makes
    // kEmptyLength. The cursor moves to it only when all of them went in.
    if (run.InsertInto(*store_, pos) != kEmptyLength) return 0;
    position_ = pos;
    length_ = kEmptyLength;
    length = kEmptyLength;
    return 1;
}

int32_t CAttrBlock::Delete(int32_t& length) {
    if (!IsAttached() || store_->DeleteChars(position_, length_) != length_) return 0;
    length = length_;
    Detach();
    return 1;
}

// Scans in key order and stops at the first key not below the wanted one. With entries 10 and 143,
// a search for 20 stops at 143 and returns 0 with keyPos there, which is where 20 has to be
// inserted. A keyPos of -1 means that the walk failed and there is no place to insert.
int32_t CAttrBlock::FindEntry(uint16_t key, bool acceptAlias, int32_t& keyPos, int32_t& count) {
    keyPos = -1;
    count = 0;
    if (!IsAttached()) return 0;
    // The terminator entry stands right before the 4-unit trailer; every entry lies before it.
    const int32_t terminator = position_ + length_ - 6;
    for (int32_t p = position_ + 4; p <= terminator;) {
        char16_t entry[2] = {};
        if (store_->GetChars(p, 2, entry) != 2) return 0;
        const int32_t entryEnd = p + 2 + entry[1];
        // The terminator is exempt because its own two units always end beyond the limit. Any
        // other entry reaching past it has a count that cannot be right, and following it would
        // leave the block.
        if (entry[0] != kEndKey && entryEnd > terminator) return 0;  // damaged block
        // The end key is the greatest 16-bit value, so this test holds at the terminator at the
        // latest.
        if (entry[0] >= key) {
            keyPos = p;
            // Accepting the alias here is enough because 143 and 144 are neighbours: no other key
            // can stand between them. If both are present, 143 is met first and wins.
            if (entry[0] != key && !(acceptAlias && entry[0] == kRunKeyAlias)) return 0;
            count = entry[1];
            return 1;
        }
        p = entryEnd;
    }
    return 0;
}

int32_t CAttrBlock::FindKey(uint16_t key, int32_t& keyPos, int32_t& count, int32_t& logicalLength) {
    logicalLength = 0;
    key = MappedKey(key);
    const int32_t found = FindEntry(key, key == kRunKey, keyPos, count);
    // The count covers the stored units, while the first of them tells how many values they decode
    // to.
    if (found != 0 && key == kRunKey && count > 0) logicalLength = store_->GetChar(keyPos + 2);
    return found;
}

int32_t CAttrBlock::FindKeyPos(uint16_t key, int32_t& valuePos, int32_t& count) {
    int32_t keyPos = -1;
    int32_t logicalLength = 0;
    const int32_t found = FindKey(key, keyPos, count, logicalLength);
    // Set for a missing key too, then two units past the place where the key belongs; only a
    // return of 1 makes it a value position.
    valuePos = keyPos < 0 ? -1 : keyPos + 2;
    return found;
}

// Copies plain keys as stored and expands the run-coded key chunk by chunk. Without a positive
// limit the buffer must hold as many values as GetValueLength reports. Count is written only on
// success, though the buffer may be partly filled when 0 is returned.
int32_t CAttrBlock::ReadValues(uint16_t key, char16_t* buffer, CTextAttrRecord* records, int32_t limit,
                               int32_t& count) {
    int32_t keyPos = -1;
    int32_t stored = 0;
    int32_t logicalLength = 0;
    if (FindKey(key, keyPos, stored, logicalLength) == 0) return 0;
    const int32_t valuePos = keyPos + 2;
    if (MappedKey(key) != kRunKey) {
        const int32_t n = limit > 0 ? std::min(stored, limit) : stored;
        if (n > 0 && store_->GetChars(valuePos, n, buffer) != n) return 0;
        if (n > 0 && records != nullptr && store_->GetCharAttrs(valuePos, n, records) != n) return 0;
        count = n;
        return 1;
    }
    const int32_t wanted = limit > 0 && limit < logicalLength ? limit : logicalLength;
    int32_t produced = 0;
    char16_t pairs[kDecodeChunk];
    CTextAttrRecord pairRecords[kDecodeChunk];
    // Offset starts at 1 to skip the length unit. For a stored count of 5 it covers the two pairs
    // at offsets 1 and 3.
    for (int32_t offset = 1; produced < wanted && offset + 1 < stored;) {
        // The mask drops a last unit that has no partner.
        const int32_t n = std::min(kDecodeChunk, (stored - offset) & ~1);
        // The pairs' records are read only for a caller that takes them.
        const int32_t got = records != nullptr ? store_->GetCharsAndAttrs(valuePos + offset, n, pairs, pairRecords)
                                               : store_->GetChars(valuePos + offset, n, pairs);
        if (got != n) return 0;
        for (int32_t i = 0; i + 1 < n && produced < wanted; i += 2) {
            // The cap keeps the buffer within bounds when the limit falls inside a run: a pair (5,
            // 2) with two values still wanted gives 2 copies, not 3.
            const int32_t copies = std::min<int32_t>(pairs[i + 1] + 1, wanted - produced);
            std::fill_n(buffer + produced, copies, pairs[i]);
            if (records != nullptr) {
                CTextAttrRecord neutral = pairRecords[i];
                // Undoes the FromNeutral that EncodeRuns applied before storing.
                neutral.ToNeutral();
                std::fill_n(records + produced, copies, neutral);
            }
            produced += copies;
        }
        offset += n;
    }
    // The pairs stand for fewer values than the length unit promises.
    if (produced < wanted) return 0;
    count = wanted;
    return 1;
}

int32_t CAttrBlock::GetValue(uint16_t key, char16_t* buffer, int32_t limit, int32_t& count) {
    return ReadValues(key, buffer, nullptr, limit, count);
}

int32_t CAttrBlock::GetValueWithAttrs(uint16_t key, char16_t* buffer, CTextAttrRecord* records, int32_t limit,
                                      int32_t& count) {
    return ReadValues(key, buffer, records, limit, count);
}

int32_t CAttrBlock::GetValueLength(uint16_t key, int32_t& count) {
    int32_t keyPos = -1;
    int32_t stored = 0;
    int32_t logicalLength = 0;
    if (FindKey(key, keyPos, stored, logicalLength) == 0) return 0;
    count = MappedKey(key) == kRunKey ? logicalLength : stored;
    return 1;
}

// Builds the whole new content in memory first, so bad arguments, a failed build or an oversized
// result are refused before the text is touched. A new key goes in as one run of key, count and
// values; an existing one keeps its key and has its values exchanged. An entry stored as 144
// therefore stays 144 when set through the mapping.
int32_t CAttrBlock::SetEntry(uint16_t key, int32_t n, const char16_t* values, const CTextAttrRecord* records,
                             Mapping mapping, int32_t& delta) {
    delta = 0;
    if (!IsAttached() || key == kEndKey || n < 0 || n > kMaxEntryCount ||
        (n > 0 && values == nullptr)) {
        return 0;
    }
    if (mapping == Mapping::kMapped) key = MappedKey(key);
    // An unmapped key is stored literally, so even 143 gets its values as they are, without run
    // coding.
    const bool runCoded = mapping == Mapping::kMapped && key == kRunKey;
    const CTextAttrRecord& blank = CTextAttrRecord::Blank();

    int32_t keyPos = -1;
    int32_t oldCount = 0;
    const bool found = FindEntry(key, runCoded, keyPos, oldCount) != 0;
    // A missing key still has a place to go; without one the block could not be walked, and
    // inserting would be guesswork.
    if (keyPos < 0) return 0;

    CItemRunBuilder run;
    if (!found) {
        run.AddBlank(key);
        run.AddBlank(0);  // the count, known once the values are in
    }
    const int32_t valuesStart = run.Size();
    if (runCoded) {
        EncodeRuns(run, n, values, records);
    } else {
        run.AddUnits(values, n, records, blank);
    }
    const int32_t newCount = run.Size() - valuesStart;
    // Checked again after coding because runs can grow: 40000 values that all differ from their
    // neighbours take 1 + 2 * 40000 = 80001 units.
    if (run.Failed() || newCount > kMaxEntryCount) return 0;

    if (!found) {
        run.SetUnitAt(1, static_cast<char16_t>(newCount));
        // Two new values for a missing key insert 4 units, so an empty block grows from 10 to 14.
        delta = run.InsertInto(*store_, keyPos);
        if (delta == 0) return 0;
    } else {
        // The new values go in before the old ones, which are then deleted.
        const int32_t valuePos = keyPos + 2;
        if (newCount > 0 && run.InsertInto(*store_, valuePos) != newCount) return 0;
        if (oldCount > 0 && store_->DeleteChars(valuePos + newCount, oldCount) != oldCount) {
            // rollback of the units just inserted
            if (newCount > 0) static_cast<void>(store_->DeleteChars(valuePos, newCount));
            return 0;
        }
        delta = newCount - oldCount;
        // With equal counts, the stored count and both block lengths are still right.
        if (delta == 0) return 1;
        const char16_t countUnit = static_cast<char16_t>(newCount);
        static_cast<void>(store_->SetChars(keyPos + 1, 1, &countUnit));  // the unit lies inside the block
    }
    SetLength(length_ + delta);
    return 1;
}

int32_t CAttrBlock::SetValue(uint16_t key, int32_t n, const char16_t* values, int32_t& delta) {
    return SetEntry(key, n, values, nullptr, Mapping::kMapped, delta);
}

int32_t CAttrBlock::SetValueWithAttrs(uint16_t key, int32_t n, const char16_t* values, const CTextAttrRecord* records,
                                      int32_t& delta) {
    return SetEntry(key, n, values, records, Mapping::kMapped, delta);
}

int32_t CAttrBlock::SetValueUnmapped(uint16_t key, int32_t n, const char16_t* values, const CTextAttrRecord* records,
                                     int32_t& delta) {
    return SetEntry(key, n, values, records, Mapping::kUnmapped, delta);
}

int32_t CAttrBlock::RemoveKey(uint16_t key, int32_t& removed) {
    removed = 0;
    int32_t keyPos = -1;
    int32_t count = 0;
    int32_t logicalLength = 0;
    if (key == kEndKey || FindKey(key, keyPos, count, logicalLength) == 0) return 0;
    // The entry takes its values plus two units for key and count. The count comes from the stored
    // form, so a run-coded entry is removed by its coded size and not its logical length.
    if (store_->DeleteChars(keyPos, count + 2) != count + 2) return 0;
    removed = count + 2;
    SetLength(length_ - removed);
    return 1;
}

// Works from an image read before the insertion, so the source may shift without harm. The plain
// copy takes the units as they are; with dropKey144 the block is rebuilt entry by entry and needs
// new lengths.
int32_t CAttrBlock::CopyBlockTo(int32_t target, int32_t& copied, bool dropKey144) {
    copied = 0;
    if (!IsAttached()) return 0;
    const int32_t end = position_ + length_;
    // A plain copy may go at the block's own start or right after its end, just not between. The
    // filtering copy is accepted only from the end onwards.
    if (dropKey144 ? target < end : target > position_ && target < end) return 0;
    BlockImage image;
    if (!ReadBlockImage(*store_, position_, length_, image)) return 0;

    CItemRunBuilder run;
    if (!dropKey144) {
        run.AddUnits(image.units.data(), length_, image.records.data(), CTextAttrRecord::Blank());
    } else {
        // Header, every entry but those stored as 144 up to the terminator, trailer.
        const auto addRange = [&](int32_t from, int32_t n) {
            run.AddUnits(image.units.data() + from, n, image.records.data() + from, CTextAttrRecord::Blank());
        };
        addRange(0, 4);
        int32_t p = 4;
        for (;;) {
            if (p + 2 > length_ - 4) return 0;  // damaged block
            const char16_t key = image.units[static_cast<size_t>(p)];
            const int32_t entryLength = 2 + image.units[static_cast<size_t>(p + 1)];
            if (p + entryLength > length_ - 4) return 0;
            if (key != kRunKeyAlias) addRange(p, entryLength);
            p += entryLength;
            // The terminator is copied before the loop ends, so the new block is closed too.
            if (key == kEndKey) break;
        }
        addRange(length_ - 4, 4);
        if (run.Failed()) return 0;
        // Header and trailer were copied with the old length. Both are overwritten with the size
        // of the run, low half first: dropping an entry with 3 values from a block of 15 units
        // leaves 10.
        const auto newLength = static_cast<uint32_t>(run.Size());
        run.SetUnitAt(2, plat::LowHalf(newLength));
        run.SetUnitAt(3, plat::HighHalf(newLength));
        run.SetUnitAt(run.Size() - 4, plat::LowHalf(newLength));
        run.SetUnitAt(run.Size() - 3, plat::HighHalf(newLength));
    }
    const int32_t inserted = run.InsertInto(*store_, target);
    if (inserted == 0) return 0;
    // An insertion at or before the block pushes it along by the units inserted.
    if (target <= position_) position_ += inserted;
    copied = inserted;
    return 1;
}

// Call this only after the text has its new size: the trailer is found from newLength, and with
// entries not yet inserted or deleted the write would hit the wrong units. Does nothing on a
// detached cursor.
void CAttrBlock::SetLength(int32_t newLength) {
    if (!IsAttached()) return;
    const auto length = static_cast<uint32_t>(newLength);
    const char16_t units[2] = {plat::LowHalf(length), plat::HighHalf(length)};
    static_cast<void>(store_->SetChars(position_ + 2, 2, units));  // the units lie inside the block
    static_cast<void>(store_->SetChars(position_ + newLength - 4, 2, units));  // the units lie inside the block
    length_ = newLength;
}

}  // namespace vlk
