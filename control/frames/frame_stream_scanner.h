#pragma once
// A reader over the "Frame" stream of a storage that tells which frame Types it holds, for the
// paste check of a storage without paste hints, and whether it holds a record of a frame index.
// Every read lies within the stream: a count larger than the chunks that follow only ends the
// scan early with a failure.

#include <cstdint>

#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

class CFrameStreamScanner {
public:
    // The highest Frame stream version the scanner reads.
    static constexpr uint16_t kHighestVersion = 2;

    // Opens the storage's "Frame" stream for reading; 1 when opened.
    [[nodiscard]] int32_t Open(plat::IStorage* storage);
    // Reads the header chunk: its version must be at most kHighestVersion. A stream whose first
    // chunk is no header is read again from its start as version 0. 1 or 0.
    [[nodiscard]] int32_t ReadVersionHeader();
    // Reads the count chunk; 1 with the count, 0 when the next chunk is not one.
    [[nodiscard]] int32_t ReadCount();
    // Reads count frame records and notes the Types 0, 1 and 2 among them; 0 when a record is
    // missing, is not a frame record or cannot be read.
    [[nodiscard]] int32_t ScanTypes();
    // Whether the storage's Frame stream holds a frame record with the index: records are read
    // until one has it (1) or they end or another chunk comes (0).
    [[nodiscard]] int32_t HasFrameRecord(plat::IStorage* storage, int32_t frameIndex);
    // The paste check for the Types seen: type class 2 when a Type-2 frame was seen, else class
    // 1 when a Type-1 frame was seen; else 1 (the other Types may be pasted anywhere).
    int32_t IsPasteAllowed(int32_t context) const;

    uint16_t GetVersion() const { return version_; }
    uint32_t GetFrameCount() const { return frameCount_; }
    bool HasType0() const { return hasType0_; }
    bool HasType1() const { return hasType1_; }
    bool HasType2() const { return hasType2_; }

private:
    plat::ComPtr<plat::IStream> stream_;
    uint16_t version_ = 0;
    uint32_t frameCount_ = 0;
    bool hasType0_ = false;
    bool hasType1_ = false;
    bool hasType2_ = false;
};

}  // namespace vlk
