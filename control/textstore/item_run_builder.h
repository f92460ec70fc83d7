#pragma once
// Builds a run of units with one attribute record each, so that an item (or a whole field
// parameter) goes into a text store with one insertion: either all of it is inserted or the
// text is left as it was.

#include <cstdint>
#include <vector>

#include "control/textstore/text_attr_record.h"

namespace vlk {

class CTextStore;

class CItemRunBuilder {
public:
    void Add(char16_t unit, const CTextAttrRecord& record);
    void AddBlank(char16_t unit) { Add(unit, CTextAttrRecord::Blank()); }
    // The 32-bit value as two units, low half first.
    void AddJoined(uint32_t value, const CTextAttrRecord& record);
    // n units with their own records, or all with `fallback` when records is null.
    void AddUnits(const char16_t* units, int32_t n, const CTextAttrRecord* records,
                  const CTextAttrRecord& fallback);

    int32_t Size() const { return static_cast<int32_t>(units_.size()); }
    bool Failed() const { return failed_; }
    CTextAttrRecord& RecordAt(int32_t index) { return records_[static_cast<size_t>(index)]; }
    void SetUnitAt(int32_t index, char16_t unit) { units_[static_cast<size_t>(index)] = unit; }

    // Inserts the run at pos; returns the units inserted, 0 when the store refused (or memory
    // ran out while building) and nothing was inserted.
    [[nodiscard]] int32_t InsertInto(CTextStore& store, int32_t pos) const;

private:
    bool failed_ = false;  // memory ran out while building
    std::vector<char16_t> units_;
    std::vector<CTextAttrRecord> records_;
};

// The units with blank records, inserted at pos: the units inserted, or 0.
[[nodiscard]] int32_t InsertBlankRun(CTextStore& store, int32_t pos, const char16_t* units, int32_t n);

// Adds a framed item: 0x1C, type, length, the head units, the body units, length, type, 0x1F.
// The frame and head units get frameRecord, the body units their own records or frameRecord.
// Returns the item's length.
int32_t AddFramedItem(CItemRunBuilder& run, uint16_t type, const char16_t* head, int32_t headCount,
                      const char16_t* body, int32_t bodyCount, const CTextAttrRecord* bodyRecords,
                      const CTextAttrRecord& frameRecord);
// The 7-unit parameter item with one record on every unit; fonts (four font ids, one per script
// class) go into the Font fields of the first four records.
void AddParamItem(CItemRunBuilder& run, uint16_t key, uint16_t flags, const CTextAttrRecord& record,
                  const uint16_t* fonts);
// The 5-unit end mark with blank records.
void AddEndMark(CItemRunBuilder& run);

}  // namespace vlk
