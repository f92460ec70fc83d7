#pragma once
// The frame record bodies a pass keeps whole in the document record stream, and the working
// records of layout boxes and merge fields in them:
//   layout boxes (record 0x4101) and merge fields (0x4111): field k belongs to frame index k and
//   begins with its working record (1298 and 1312 bytes). On a save the field holds only that
//   record until PackFrameRecords puts the 1052-byte stored record in front of it; on a load
//   LoadLayoutBox and LoadMergeField put the unpacked working record in front of the stored one.
//   Every change rewrites the working record in place, so a field's length does not change.
//   frame texts (0x4102) and frame pictures (0x4103): field k holds a u32 byte count and the
//   image of a compound file; the field count is the next free index.
// The packing between the working and the stored records is the caller's (the record codecs).
//
// Results: 1/0 for the operations on a record, a number or -1 for the lookups.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "control/recordstreams/kept_record_body.h"

namespace vlk {

inline constexpr uint32_t kStoredFrameRecordSize = 1052;
inline constexpr uint32_t kLayoutBoxWorkingSize = 1298;
inline constexpr uint32_t kMergeFieldWorkingSize = 1312;
inline constexpr uint32_t kFramePlacementBlockSize = 60;
// The link and state value of a working record that stands for nothing.
inline constexpr uint16_t kNoFrameLink = 0xFFFF;
// The state word of a working record that was not loaded.
inline constexpr uint16_t kFrameRecordNotLoaded = 4096;

// Offsets in both working records (the first words are those of the stored record too).
namespace frame_working {
inline constexpr uint32_t kText = 0;           // text store number (layout box) or merge-text store id
inline constexpr uint32_t kPicture = 2;        // picture index in the 0x4103 body
inline constexpr uint32_t kAlongExtent = 4;
inline constexpr uint32_t kAcrossExtent = 6;   // stored units
inline constexpr uint32_t kPrevious = 8;       // previous frame of the text chain
inline constexpr uint32_t kNext = 10;          // next frame of the text chain
inline constexpr uint32_t kState = 12;         // kFrameRecordNotLoaded marks a record not loaded
inline constexpr uint32_t kBoxPlacement = 20;  // the layout box's 60-byte placement block
inline constexpr uint32_t kMergePlacement = 16;
}  // namespace frame_working

// Unpacks a 1052-byte stored record into a working record of the body's size, or packs one
// into it: false when it cannot.
using FrameRecordUnpacker = std::function<bool(std::span<const uint8_t> stored, std::span<uint8_t> working)>;
using FrameRecordPacker = std::function<bool(std::span<const uint8_t> working, std::span<uint8_t> stored)>;

class CFrameRecordBodies {
public:
    KeptRecordBody& LayoutBoxes() { return layoutBoxes_; }
    KeptRecordBody& MergeFields() { return mergeFields_; }
    KeptRecordBody& FrameTexts() { return frameTexts_; }
    KeptRecordBody& FramePictures() { return framePictures_; }
    const KeptRecordBody& FrameTexts() const { return frameTexts_; }
    const KeptRecordBody& FramePictures() const { return framePictures_; }
    // The body of a record tag of the four; null for any other tag.
    KeptRecordBody* BodyOfTag(uint16_t tag);

    // Numbering on load. -----------------------------------------------------------------------
    // Fixes the number bases from the count of the document's frames: merge fields come first,
    // then layout boxes, object frames (objectCount of them) and simple boxes in the order met.
    void SetFrameNumberBases(int32_t frameCount, uint16_t objectCount);
    // Base plus index; -1 before the bases are set, for a negative index or one not below the
    // body's (or the object table's) count.
    int32_t MergeFieldNumber(int32_t k) const;
    int32_t BoxIndexToFrameNumber(int32_t k) const;
    int32_t ObjectFrameNumber(int32_t k) const;
    // The number of the next simple box met; -1 before the bases are set.
    int32_t NextSimpleBoxNumber();

    // Loading the working records. ----------------------------------------------------------------
    // Unpacks the stored record at the start of field k and puts the working record in front
    // of it (once: a loaded field is left as it is). A layout box marked not loaded fails and
    // its field is removed; a chain link to a box that cannot be read or is marked so becomes
    // -1. A merge field marked not loaded fails and is kept.
    [[nodiscard]] int LoadLayoutBox(uint16_t k, const FrameRecordUnpacker& unpack);
    [[nodiscard]] int LoadMergeField(uint16_t k, const FrameRecordUnpacker& unpack);

    // Accessors over the working records (0, or -1 for a number, when the body, the field or
    // the whole record is not there). ---------------------------------------------------------
    int HasBox(uint16_t k) const;
    int32_t GetBoxText(uint16_t k) const;
    int32_t GetBoxNext(uint16_t k) const;
    int HasPreviousBox(uint16_t k) const;
    [[nodiscard]] int GetBoxPlacement(uint16_t k, std::span<uint8_t, kFramePlacementBlockSize> out) const;
    [[nodiscard]] int SetBoxPlacement(uint16_t k, std::span<const uint8_t, kFramePlacementBlockSize> block);
    [[nodiscard]] int SetBoxText(uint16_t k, uint16_t textIndex);
    [[nodiscard]] int SetBoxCrossExtent(uint16_t k, uint16_t value);
    [[nodiscard]] int SetMergeFieldCrossExtent(uint16_t k, uint16_t value);
    // The whole working record of field k; 0 when it is not there.
    [[nodiscard]] int GetLayoutBoxRecord(uint16_t k, std::span<uint8_t, kLayoutBoxWorkingSize> out) const;
    [[nodiscard]] int GetMergeFieldRecord(uint16_t k, std::span<uint8_t, kMergeFieldWorkingSize> out) const;
    [[nodiscard]] int PutLayoutBoxRecord(uint16_t k, std::span<const uint8_t, kLayoutBoxWorkingSize> record);
    [[nodiscard]] int PutMergeFieldRecord(uint16_t k, std::span<const uint8_t, kMergeFieldWorkingSize> record);

    // Saving. -------------------------------------------------------------------------------------
    // Appends the working record as a new field (creating the body on first use): its index, or
    // -1.
    [[nodiscard]] int32_t AddLayoutBoxRecord(std::span<const uint8_t, kLayoutBoxWorkingSize> record);
    [[nodiscard]] int32_t AddMergeFieldRecord(std::span<const uint8_t, kMergeFieldWorkingSize> record);
    // The frame-text body (created on first use) with an empty field defined for the next
    // index: that index, or -1.
    [[nodiscard]] int32_t NextFrameTextField();
    // Replaces every chain link of the merge fields and then the layout boxes that is not -1,
    // a frame number, by that frame's state (its new index): 1, or 0 when a link names no
    // state or a record cannot be read.
    [[nodiscard]] int FixBoxReferences(std::span<const int16_t> frameStates);
    // Puts the packed stored record in front of every working record of the merge fields and
    // then the layout boxes: 1, or 0 when one cannot be read, packed or put.
    [[nodiscard]] int PackFrameRecords(const FrameRecordPacker& packLayoutBox, const FrameRecordPacker& packMergeField);

    // Drops the four bodies and the number bases.
    void Reset();

private:
    // Loads field k of a body whose working records have recordSize bytes; a box marked not
    // loaded is removed and its chain links are checked.
    int LoadWorkingRecord(KeptRecordBody& records, uint32_t recordSize, uint16_t k, const FrameRecordUnpacker& unpack,
                          bool isBox, std::vector<bool>& loaded);

    KeptRecordBody layoutBoxes_;
    KeptRecordBody mergeFields_;
    KeptRecordBody frameTexts_;
    KeptRecordBody framePictures_;
    std::vector<bool> loadedBoxes_;
    std::vector<bool> loadedMergeFields_;
    bool basesSet_ = false;
    int32_t mergeFieldBase_ = 0;
    int32_t layoutBoxBase_ = 0;
    int32_t objectFrameBase_ = 0;
    uint16_t objectCount_ = 0;
    int32_t nextSimpleBox_ = 0;
};

}  // namespace vlk
