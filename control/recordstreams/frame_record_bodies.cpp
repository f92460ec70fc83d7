/*
 * Keeps the records of layout boxes and merge fields as byte fields of kept record bodies, where
 * the form in use is the one at offset 0. Loading unpacks the stored form and inserts the working
 * record in front of it; the get and set methods then use fixed offsets from the front. For a
 * save, records are added in working form, FixBoxReferences rewrites their chain links, and
 * PackFrameRecords inserts the stored form in front. That order matters, as packing moves the
 * links away from their offsets. SetFrameNumberBases separately gives merge fields, boxes and
 * objects their ranges of frame numbers.
 */
#include "control/recordstreams/frame_record_bodies.h"

#include <array>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/recordstreams/document_records.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Field data are addressed in units: a byte range must be whole units of the field.
bool FieldUnitRange(const CRecordFields& fields, uint16_t k, uint32_t offset, size_t size, uint32_t* first,
               uint32_t* count) {
    // A unit of 0 would divide by zero. With a unit of 2, offset 4 and size 6 give first 2 and
    // count 3, while offset 3 is refused.
    const uint16_t unit = fields.UnitSize(k);
    if (unit == 0 || offset % unit != 0 || size % unit != 0) return false;
    *first = offset / unit;
    *count = static_cast<uint32_t>(size / unit);
    return true;
}

bool ReadFrameFieldBytes(const CRecordFields& fields, uint16_t k, uint32_t offset, std::span<uint8_t> out) {
    uint32_t first = 0;
    uint32_t count = 0;
    return FieldUnitRange(fields, k, offset, out.size(), &first, &count) && count != 0 &&
           fields.GetField(k, first, count, out) == count;
}

// Inserts the bytes at offset: false, with the field unchanged, when they are not whole units
// or the buffer cannot grow.
bool InsertFrameFieldBytes(CRecordFields& fields, uint16_t k, uint32_t offset, std::span<const uint8_t> bytes) {
    uint32_t first = 0;
    uint32_t count = 0;
    return FieldUnitRange(fields, k, offset, bytes.size(), &first, &count) && count != 0 &&
           fields.InsertUnits(k, first, count, bytes) == count;
}

// Rewrites bytes that the field holds: the new bytes go in before the old ones are removed, so
// a failure leaves the field as it was.
bool OverwriteFrameFieldBytes(CRecordFields& fields, uint16_t k, uint32_t offset, std::span<const uint8_t> bytes) {
    uint32_t first = 0;
    uint32_t count = 0;
    if (!FieldUnitRange(fields, k, offset, bytes.size(), &first, &count) || count == 0 ||
        fields.UnitCount(k) < first + count) {
        return false;
    }
    // The insertion pushes the old units up by count. For two bytes at offset 4 the new ones take
    // 4 and 5, the old ones move to 6 and 7, and removing two from 6 brings back the old length.
    if (fields.InsertUnits(k, first, count, bytes) != count) return false;
    return fields.RemoveUnits(k, first + count, count) == count;
}

// Field k of an existing body holds a whole working record in single bytes (frame records are
// written with unit size 1; a field of another unit size cannot take a word at an odd offset).
bool HasWorkingRecord(const KeptRecordBody& records, uint16_t k, uint32_t recordSize) {
    const CRecordFields& fields = records.Fields();
    // At least recordSize, not exactly, because a field can hold the working and the stored form
    // one behind the other.
    return records.Exists() && fields.HasField(k) && fields.UnitSize(k) == 1 && fields.UnitCount(k) >= recordSize;
}

// Answers in 32 bits so that -1 stays apart from each of the word values 0 to 65535.
int32_t ReadWorkingWord(const KeptRecordBody& records, uint32_t recordSize, uint16_t k, uint32_t offset) {
    std::array<uint8_t, 2> word{};
    if (!HasWorkingRecord(records, k, recordSize) || !ReadFrameFieldBytes(records.Fields(), k, offset, word)) return -1;
    return plat::LoadLittle<uint16_t>(word.data());
}

int WriteWorkingWord(KeptRecordBody& records, uint32_t recordSize, uint16_t k, uint32_t offset, uint16_t value) {
    std::array<uint8_t, 2> word{};
    plat::StoreLittle(word.data(), value);
    return HasWorkingRecord(records, k, recordSize) && OverwriteFrameFieldBytes(records.Fields(), k, offset, word) ? 1 : 0;
}

int GetWorkingRecord(const KeptRecordBody& records, uint16_t k, std::span<uint8_t> out) {
    return HasWorkingRecord(records, k, static_cast<uint32_t>(out.size())) && ReadFrameFieldBytes(records.Fields(), k, 0, out) ? 1 : 0;
}

int PutWorkingRecord(KeptRecordBody& records, uint16_t k, std::span<const uint8_t> record) {
    return HasWorkingRecord(records, k, static_cast<uint32_t>(record.size())) &&
                   OverwriteFrameFieldBytes(records.Fields(), k, 0, record)
               ? 1
               : 0;
}

int32_t AddWorkingRecord(KeptRecordBody& records, std::span<const uint8_t> record) {
    if (records.Create() != engine_result::kOk) return -1;
    CRecordFields& fields = records.Fields();
    const uint16_t k = fields.FieldCount();
    if (k > kMaxRecordFieldIndex || fields.DefineField(k, 1) != 1) return -1;
    // With unit size 1 the unit count equals the byte count. On failure the field just defined is
    // removed again, so no empty field is left to take an index.
    if (fields.InsertUnits(k, 0, static_cast<uint32_t>(record.size()), record) != record.size()) {
        (void)fields.RemoveField(k);
        return -1;
    }
    return k;
}

uint16_t LoadRecordWord(std::span<const uint8_t> record, uint32_t offset) {
    return plat::LoadLittle<uint16_t>(record.data() + offset);
}

void StoreRecordWord(std::span<uint8_t> record, uint32_t offset, uint16_t value) {
    plat::StoreLittle(record.data() + offset, value);
}

// Field k's own index in the table of loaded fields, grown on demand.
bool MarkRecordLoaded(std::vector<bool>& loaded, uint16_t k) {
    try {
        if (loaded.size() <= k) loaded.resize(size_t{k} + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    loaded[k] = true;
    return true;
}

// The list grows only as far as the highest field marked, so an index past its end means not
// loaded.
bool IsRecordLoaded(const std::vector<bool>& loaded, uint16_t k) { return k < loaded.size() && loaded[k]; }

// Replaces the chain links of every working record by the states of the frames they name.
bool FixChainLinks(KeptRecordBody& records, uint32_t recordSize, std::span<const int16_t> frameStates) {
    // No body means no records of this kind, which is success, not failure.
    if (!records.Exists()) return true;
    const uint16_t count = records.Fields().FieldCount();
    for (uint16_t k = 0; k < count; ++k) {
        for (const uint32_t offset : {frame_working::kPrevious, frame_working::kNext}) {
            const int32_t link = ReadWorkingWord(records, recordSize, k, offset);
            if (link < 0) return false;
            if (link == kNoFrameLink) continue;
            if (static_cast<size_t>(link) >= frameStates.size()) return false;
            // A link of 3 with frameStates[3] at 7 becomes 7, and a state of -1 is stored as
            // 65535. Links are replaced in place, so the pass may run just once: a second one
            // would take the new values for frame indexes again.
            if (WriteWorkingWord(records, recordSize, k, offset, static_cast<uint16_t>(frameStates[link])) != 1) return false;
        }
    }
    return true;
}

bool PackWorkingRecords(KeptRecordBody& records, uint32_t recordSize, const FrameRecordPacker& pack) {
    if (!records.Exists()) return true;
    std::vector<uint8_t> working(recordSize);
    std::array<uint8_t, kStoredFrameRecordSize> stored{};
    const uint16_t count = records.Fields().FieldCount();
    for (uint16_t k = 0; k < count; ++k) {
        // Cleared for each record, so bytes that pack leaves alone are 0 and not those of the
        // record before.
        stored.fill(0);
        if (GetWorkingRecord(records, k, working) != 1 || !pack(working, stored) ||
            !InsertFrameFieldBytes(records.Fields(), k, 0, stored)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The pointer leads to a member of this object, which keeps ownership; an unknown tag gives null,
// which callers must test.
KeptRecordBody* CFrameRecordBodies::BodyOfTag(uint16_t tag) {
    switch (tag) {
        case document_record_tag::kLayoutBoxes: return &layoutBoxes_;
        case document_record_tag::kFrameDocuments: return &frameTexts_;
        case document_record_tag::kFramePictures: return &framePictures_;
        case document_record_tag::kMergeFields: return &mergeFields_;
        default: return nullptr;
    }
}

// With 10 frames, 3 merge fields, 4 layout boxes and 2 objects, merge fields get 10 to 12, boxes
// 13 to 16, objects 17 and 18, and simple boxes start at 19. The field counts are taken now and
// the bases are not moved later, so both bodies must be complete before the call.
void CFrameRecordBodies::SetFrameNumberBases(int32_t frameCount, uint16_t objectCount) {
    mergeFieldBase_ = frameCount;
    layoutBoxBase_ = mergeFieldBase_ + mergeFields_.Fields().FieldCount();
    objectFrameBase_ = layoutBoxBase_ + layoutBoxes_.Fields().FieldCount();
    objectCount_ = objectCount;
    nextSimpleBox_ = objectFrameBase_ + objectCount;
    basesSet_ = true;
}

int32_t CFrameRecordBodies::MergeFieldNumber(int32_t k) const {
    return basesSet_ && k >= 0 && k < mergeFields_.Fields().FieldCount() ? mergeFieldBase_ + k : -1;
}

int32_t CFrameRecordBodies::BoxIndexToFrameNumber(int32_t k) const {
    return basesSet_ && k >= 0 && k < layoutBoxes_.Fields().FieldCount() ? layoutBoxBase_ + k : -1;
}

int32_t CFrameRecordBodies::ObjectFrameNumber(int32_t k) const {
    return basesSet_ && k >= 0 && k < objectCount_ ? objectFrameBase_ + k : -1;
}

// Each call uses up a number, so ask once per box. Before the bases are set it answers -1 and uses
// up none.
int32_t CFrameRecordBodies::NextSimpleBoxNumber() { return basesSet_ ? nextSimpleBox_++ : -1; }

int CFrameRecordBodies::LoadWorkingRecord(KeptRecordBody& records, uint32_t recordSize, uint16_t k,
                                          const FrameRecordUnpacker& unpack, bool isBox, std::vector<bool>& loaded) {
    // A second load would read the working record at the front as if it were the stored form, and
    // insert another.
    if (IsRecordLoaded(loaded, k)) return 1;
    // The stored form of a field that names another; empty when it cannot be had.
    const auto unpackField = [&records, recordSize, &unpack](uint16_t field, std::vector<uint8_t>& working) {
        std::array<uint8_t, kStoredFrameRecordSize> stored{};
        return HasWorkingRecord(records, field, kStoredFrameRecordSize) &&
               ReadFrameFieldBytes(records.Fields(), field, 0, stored) && unpack(stored, working);
    };
    std::vector<uint8_t> working(recordSize);
    if (!unpackField(k, working)) return 0;
    if (LoadRecordWord(working, frame_working::kState) == kFrameRecordNotLoaded) {
        if (isBox) (void)records.Fields().RemoveField(k);
        return 0;
    }
    if (isBox) {
        std::vector<uint8_t> linked(recordSize);
        for (const uint32_t offset : {frame_working::kPrevious, frame_working::kNext}) {
            const uint16_t link = LoadRecordWord(working, offset);
            if (link == kNoFrameLink) continue;
            if (!unpackField(link, linked) || LoadRecordWord(linked, frame_working::kState) == kFrameRecordNotLoaded) {
                StoreRecordWord(working, offset, kNoFrameLink);
            }
        }
    }
    // The flag comes first because growing its list can fail: done after the insertion, that
    // failure would leave a working record in the field that counts as not loaded. If the
    // insertion fails, the flag is taken back.
    if (!MarkRecordLoaded(loaded, k)) return 0;
    if (!InsertFrameFieldBytes(records.Fields(), k, 0, working)) {
        loaded[k] = false;
        return 0;
    }
    return 1;
}

int CFrameRecordBodies::LoadLayoutBox(uint16_t k, const FrameRecordUnpacker& unpack) {
    return LoadWorkingRecord(layoutBoxes_, kLayoutBoxWorkingSize, k, unpack, true, loadedBoxes_);
}

int CFrameRecordBodies::LoadMergeField(uint16_t k, const FrameRecordUnpacker& unpack) {
    return LoadWorkingRecord(mergeFields_, kMergeFieldWorkingSize, k, unpack, false, loadedMergeFields_);
}

// Tells only that the field is there, not that LoadLayoutBox has unpacked it.
int CFrameRecordBodies::HasBox(uint16_t k) const {
    return layoutBoxes_.Exists() && layoutBoxes_.Fields().HasField(k) ? 1 : 0;
}

// Here and in the methods below, the offset is that of the working form, so the box must have been
// loaded or added before and not yet packed; loadedBoxes_ is not consulted.
int32_t CFrameRecordBodies::GetBoxText(uint16_t k) const {
    return ReadWorkingWord(layoutBoxes_, kLayoutBoxWorkingSize, k, frame_working::kText);
}

int32_t CFrameRecordBodies::GetBoxNext(uint16_t k) const {
    return ReadWorkingWord(layoutBoxes_, kLayoutBoxWorkingSize, k, frame_working::kNext);
}

int CFrameRecordBodies::HasPreviousBox(uint16_t k) const {
    const int32_t previous = ReadWorkingWord(layoutBoxes_, kLayoutBoxWorkingSize, k, frame_working::kPrevious);
    return previous >= 0 && previous != kNoFrameLink ? 1 : 0;
}

int CFrameRecordBodies::GetBoxPlacement(uint16_t k, std::span<uint8_t, kFramePlacementBlockSize> out) const {
    return HasWorkingRecord(layoutBoxes_, k, kLayoutBoxWorkingSize) &&
                   ReadFrameFieldBytes(layoutBoxes_.Fields(), k, frame_working::kBoxPlacement, out)
               ? 1
               : 0;
}

int CFrameRecordBodies::SetBoxPlacement(uint16_t k, std::span<const uint8_t, kFramePlacementBlockSize> block) {
    return HasWorkingRecord(layoutBoxes_, k, kLayoutBoxWorkingSize) &&
                   OverwriteFrameFieldBytes(layoutBoxes_.Fields(), k, frame_working::kBoxPlacement, block)
               ? 1
               : 0;
}

int CFrameRecordBodies::SetBoxText(uint16_t k, uint16_t textIndex) {
    return WriteWorkingWord(layoutBoxes_, kLayoutBoxWorkingSize, k, frame_working::kText, textIndex);
}

int CFrameRecordBodies::SetBoxCrossExtent(uint16_t k, uint16_t value) {
    return WriteWorkingWord(layoutBoxes_, kLayoutBoxWorkingSize, k, frame_working::kAcrossExtent, value);
}

// Both working forms keep this word at the same offset, as they do the chain links, so one set of
// helpers serves them.
int CFrameRecordBodies::SetMergeFieldCrossExtent(uint16_t k, uint16_t value) {
    return WriteWorkingWord(mergeFields_, kMergeFieldWorkingSize, k, frame_working::kAcrossExtent, value);
}

int CFrameRecordBodies::GetLayoutBoxRecord(uint16_t k, std::span<uint8_t, kLayoutBoxWorkingSize> out) const {
    return GetWorkingRecord(layoutBoxes_, k, out);
}

int CFrameRecordBodies::GetMergeFieldRecord(uint16_t k, std::span<uint8_t, kMergeFieldWorkingSize> out) const {
    return GetWorkingRecord(mergeFields_, k, out);
}

int CFrameRecordBodies::PutLayoutBoxRecord(uint16_t k, std::span<const uint8_t, kLayoutBoxWorkingSize> record) {
    return PutWorkingRecord(layoutBoxes_, k, record);
}

int CFrameRecordBodies::PutMergeFieldRecord(uint16_t k, std::span<const uint8_t, kMergeFieldWorkingSize> record) {
    return PutWorkingRecord(mergeFields_, k, record);
}

int32_t CFrameRecordBodies::AddLayoutBoxRecord(std::span<const uint8_t, kLayoutBoxWorkingSize> record) {
    return AddWorkingRecord(layoutBoxes_, record);
}

int32_t CFrameRecordBodies::AddMergeFieldRecord(std::span<const uint8_t, kMergeFieldWorkingSize> record) {
    return AddWorkingRecord(mergeFields_, record);
}

int32_t CFrameRecordBodies::NextFrameTextField() {
    if (frameTexts_.Create() != engine_result::kOk) return -1;
    CRecordFields& fields = frameTexts_.Fields();
    const uint16_t k = fields.FieldCount();
    return k <= kMaxRecordFieldIndex && fields.DefineField(k, 1) == 1 ? k : -1;
}

// Merge fields go first, and if one of them fails the boxes are not touched.
int CFrameRecordBodies::FixBoxReferences(std::span<const int16_t> frameStates) {
    return FixChainLinks(mergeFields_, kMergeFieldWorkingSize, frameStates) &&
                   FixChainLinks(layoutBoxes_, kLayoutBoxWorkingSize, frameStates)
               ? 1
               : 0;
}

// A second call would pack the stored form now in front as if it were a working record, so call
// this once per save.
int CFrameRecordBodies::PackFrameRecords(const FrameRecordPacker& packLayoutBox,
                                         const FrameRecordPacker& packMergeField) {
    return PackWorkingRecords(mergeFields_, kMergeFieldWorkingSize, packMergeField) &&
                   PackWorkingRecords(layoutBoxes_, kLayoutBoxWorkingSize, packLayoutBox)
               ? 1
               : 0;
}

void CFrameRecordBodies::Reset() {
    layoutBoxes_.Drop();
    mergeFields_.Drop();
    frameTexts_.Drop();
    framePictures_.Drop();
    // Flags left set would make LoadWorkingRecord answer 1 for a field of a later body that was
    // never unpacked.
    loadedBoxes_.clear();
    loadedMergeFields_.clear();
    // Clearing this one flag is enough for the numbers, as each method that gives one tests it
    // first.
    basesSet_ = false;
}

}  // namespace vlk
