#pragma once
// Moving a link table's stream between a storage and memory in one piece: the tables build and
// parse their streams as byte vectors (so that the parsers see only bytes already read and can
// check every length against them) and hand them to these helpers.
//
// Results are the engine's codes: 1 success, -1 a stream cannot be created, -2 a failed read,
// -3 a failed write, -7 memory ran out.

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/storage/storage.h"
#include "platform/util/byte_order.h"

namespace vlk {

// The head most link streams start with: two version words, the stream's total length and its
// record count; their records end with an end word and a zero word.
struct LinkStreamHead {
    uint16_t version0 = 0;
    uint16_t version1 = 0;
    uint32_t total = 0;
    uint16_t count = 0;
};
inline constexpr uint32_t kLinkStreamHeadSize = 10;

// Appends a head whose length and count FinishLinkStream fills in.
void BeginLinkStream(plat::BigEndianAppender& out, uint16_t version0, uint16_t version1);
// Appends the end word and a zero word, then stores the stream's length and `count` in its head.
void FinishLinkStream(std::vector<uint8_t>& bytes, uint16_t endWord, uint16_t count);
// Reads the head; false when the bytes are too short for it.
[[nodiscard]] bool ReadLinkStreamHead(plat::BigEndianReader& reader, LinkStreamHead& head);

// Writes `bytes` as the stream `name` of the storage (replacing one there). A failed write
// removes the half-written stream.
[[nodiscard]] int32_t WriteWholeLinkStream(plat::IStorage* storage, const char* name, const std::vector<uint8_t>& bytes);

// Removes the stream `name` when it is there: 1, or -3 when an old one stays.
[[nodiscard]] int32_t RemoveLinkStream(plat::IStorage* storage, const char* name);

// Reads the stream from its current position to its end into `bytes`; the vector grows only as
// bytes arrive.
[[nodiscard]] int32_t ReadWholeLinkStream(plat::IStream* stream, std::vector<uint8_t>& bytes);

// A copy writes the records marked for it in chain order: appends to `written` those of the
// `marked` ids that the chain walk did not meet (not chained yet), by id. `read(id, record)`
// answers 1 for a record read.
template <class Record, class Read>
void AppendUnchainedMarked(const std::unordered_set<int16_t>& marked, std::vector<Record>& written, Read read) {
    std::unordered_set<int16_t> met;
    for (const Record& record : written) met.insert(record.id);
    std::vector<int16_t> rest;
    for (const int16_t id : marked) {
        if (!met.contains(id)) rest.push_back(id);
    }
    std::sort(rest.begin(), rest.end());
    for (const int16_t id : rest) {
        Record record;
        if (read(id, record) == 1) written.push_back(record);
    }
}

}  // namespace vlk
