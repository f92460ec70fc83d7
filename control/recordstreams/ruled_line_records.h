#pragma once
// The ruled-line object records of a pass: one list for the main stored text (stream kind 0x17:
// the body, or a frame's text in the frame's sub-storage) and one for the footnote text (kind
// 0x18). Each record is a diagonal line or a brace of the text in 16 bytes (eight little-endian
// words, ruled_line_object_codec.h); a stream holds the u32 total length 16 n + 6, the n
// records and the u16 n. The export fills a list and the writer stores it; the reader fills a
// list and the import turns it back into objects.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

struct RuledLineRecord {
    static constexpr uint32_t kSize = 16;
    std::array<uint16_t, 8> words{};

    friend bool operator==(const RuledLineRecord&, const RuledLineRecord&) = default;
};

class CRuledLineRecords {
public:
    static constexpr int32_t kMainList = 0;
    static constexpr int32_t kFootnoteList = 1;
    // The trailing count is 16-bit: a list never holds more records.
    static constexpr int32_t kMaxRecords = 0xFFFF;

    // Empties both lists.
    void Clear();
    // Makes the list empty and ready: 1, or 0 for a list that is neither 0 nor 1.
    [[nodiscard]] int32_t CreateList(int32_t list);
    // Stores the record at index, which must be the count, and raises the count by one: 1, or 0
    // for a bad list, another index or a full list.
    [[nodiscard]] int32_t AppendRecord(int32_t list, const RuledLineRecord& record, int32_t index);
    // Copies record index: 1, or 0 for a bad list or an index outside the count.
    [[nodiscard]] int32_t GetRecord(int32_t list, RuledLineRecord& out, int32_t index) const;
    int32_t Count(int32_t list) const;
    // Objects the export could not store (a paragraph number past 16 bits, a full list) since
    // the last Clear: the save goes on without them and reports them.
    int32_t DroppedCount() const { return dropped_; }
    void NoteDropped() { ++dropped_; }

    // Reads a stream of kind 0x17 or 0x18 into the list (its earlier records go): 1; -2 when the
    // total length is not 4 plus whole records and at most the two bytes of the count word, runs
    // past the stream or
    // gives more than kMaxRecords records (the list is then empty); -7 when memory runs out.
    // The count word after the records is not read: the records read are the count.
    [[nodiscard]] int32_t Read(int32_t list, plat::IStream* stream);
    // Writes the list's stream from offset 0: 1; -9 (nothing to write) for an empty list; -3
    // when a write fails.
    [[nodiscard]] int32_t Write(int32_t list, plat::IStream* stream) const;

private:
    const std::vector<RuledLineRecord>* ListOf(int32_t list) const;
    std::vector<RuledLineRecord>* ListOf(int32_t list);

    std::array<std::vector<RuledLineRecord>, 2> lists_;
    int32_t dropped_ = 0;
};

}  // namespace vlk
