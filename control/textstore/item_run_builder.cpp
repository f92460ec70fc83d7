/*
 * Collects units and their attribute records in two parallel arrays, then hands both to the store
 * in a single call. The free functions lay out framed items, parameter items and end marks on top
 * of the same Add step. A memory failure is remembered in the run instead of being reported by
 * each call, so callers can add everything first and learn the outcome from InsertInto.
 */
#include "control/textstore/item_run_builder.h"

#include <new>

#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

void CItemRunBuilder::Add(char16_t unit, const CTextAttrRecord& record) {
    // After one failure later units are dropped too, since a run with a gap would be a malformed
    // item.
    if (failed_) return;
    try {
        units_.push_back(unit);
        records_.push_back(record);
    } catch (const std::bad_alloc&) {
        // The unit may already be stored without its record, so the arrays can differ in length
        // from here on.
        failed_ = true;
    }
}

void CItemRunBuilder::AddJoined(uint32_t value, const CTextAttrRecord& record) {
    Add(plat::LowHalf(value), record);
    Add(plat::HighHalf(value), record);
}

void CItemRunBuilder::AddUnits(const char16_t* units, int32_t n, const CTextAttrRecord* records,
                               const CTextAttrRecord& fallback) {
    for (int32_t i = 0; i < n; ++i) Add(units[i], records != nullptr ? records[i] : fallback);
}

int32_t CItemRunBuilder::InsertInto(CTextStore& store, int32_t pos) const {
    if (failed_ || units_.empty()) return 0;
    return store.InsertCharsWithAttrs(pos, Size(), units_.data(), records_.data());
}

int32_t InsertBlankRun(CTextStore& store, int32_t pos, const char16_t* units, int32_t n) {
    CItemRunBuilder run;
    run.AddUnits(units, n, nullptr, CTextAttrRecord::Blank());
    return run.InsertInto(store, pos);
}

int32_t AddFramedItem(CItemRunBuilder& run, uint16_t type, const char16_t* head, int32_t headCount,
                      const char16_t* body, int32_t bodyCount, const CTextAttrRecord* bodyRecords,
                      const CTextAttrRecord& frameRecord) {
    // The 8 counts four frame units on each side: start, type and two length units, then their
    // mirror. A head of 2 and a body of 5 give 15.
    const int32_t length = 8 + headCount + bodyCount;
    run.Add(item_unit::kItemStart, frameRecord);
    run.Add(type, frameRecord);
    run.AddJoined(static_cast<uint32_t>(length), frameRecord);
    run.AddUnits(head, headCount, nullptr, frameRecord);
    run.AddUnits(body, bodyCount, bodyRecords, frameRecord);
    // The repeated length and type let CheckedTrailerLength find the item's start from its last
    // unit.
    run.AddJoined(static_cast<uint32_t>(length), frameRecord);
    run.Add(type, frameRecord);
    run.Add(item_unit::kItemEnd, frameRecord);
    return length;
}

void AddParamItem(CItemRunBuilder& run, uint16_t key, uint16_t flags, const CTextAttrRecord& record,
                  const uint16_t* fonts) {
    // The run may already hold other units, so the font records are addressed from this offset.
    const int32_t first = run.Size();
    const char16_t units[kParamItemLength] = {item_unit::kItemStart, item_type::kParam, kParamItemLength, 0,
                                              key, flags, item_unit::kParamItemEnd};
    run.AddUnits(units, kParamItemLength, nullptr, record);
    // RecordAt does no range check, and a failed run may lack these records.
    if (fonts == nullptr || run.Failed()) return;
    for (int32_t i = 0; i < 4; ++i) run.RecordAt(first + i).Font = fonts[i];
}

void AddEndMark(CItemRunBuilder& run) {
    // IsEndMarkEnd recognises the mark by the 1 just before the closing unit.
    static constexpr char16_t kUnits[kEndMarkLength] = {item_unit::kEndMarkStart, kEndMarkLength, 0, 1,
                                                         item_unit::kItemEnd};
    run.AddUnits(kUnits, kEndMarkLength, nullptr, CTextAttrRecord::Blank());
}

}  // namespace vlk
