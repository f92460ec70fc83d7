#pragma once
// Style streams written and read segment by segment, so that tests can build streams byte by
// byte and look at what a save wrote.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/textstore/segment_stream.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage.h"
#include "platform/util/byte_order.h"

namespace vlk::style_test {

using Bytes = std::vector<uint8_t>;
using Segments = std::vector<std::pair<uint32_t, Bytes>>;

inline constexpr uint32_t kOpenForReading = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
inline constexpr uint32_t kCreateForWriting = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;

inline plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    return storage;
}

inline bool HasElement(plat::IStorage* storage, const std::u16string& name) {
    std::vector<plat::StatStg> elements;
    EXPECT_EQ(storage->EnumElements(&elements), plat::S_OK);
    for (const plat::StatStg& element : elements) {
        if (element.name == name) return true;
    }
    return false;
}

// Writes the segments, in the order given, as a segment stream of that name.
inline void WriteSegments(plat::IStorage* storage, const std::u16string& name, const Segments& segments) {
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(storage->CreateStream(name.c_str(), kCreateForWriting, stream.Out()), plat::S_OK);
    CSegmentStream writer;
    ASSERT_TRUE(writer.Attach(stream.Get(), false, CSegmentStream::kWriteMode));
    for (const auto& [id, bytes] : segments) {
        ASSERT_TRUE(writer.CreateSegment(id));
        ASSERT_EQ(writer.Write(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
        ASSERT_TRUE(writer.EndSegment());
    }
    ASSERT_TRUE(writer.Detach(true));
}

// Reads a stream of the storage as a segment stream and hands it to `look`.
template <class Look>
void WithSegments(plat::IStorage* storage, const std::u16string& name, Look look) {
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(storage->OpenStream(name.c_str(), kOpenForReading, stream.Out()), plat::S_OK);
    CSegmentStream reader;
    ASSERT_TRUE(reader.Attach(stream.Get(), true, 0));
    look(reader);
    static_cast<void>(reader.Detach(false));  // read-only: nothing to commit
}

inline std::optional<Bytes> SegmentBytes(CSegmentStream& stream, uint32_t id) {
    if (!stream.OpenSegment(id)) return std::nullopt;
    Bytes bytes(static_cast<size_t>(stream.GetSegmentSize()));
    if (stream.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) return std::nullopt;
    stream.EndSegment();
    return bytes;
}

inline void PutU16(Bytes& out, uint32_t value) { plat::BigEndianAppender(out).Append(static_cast<uint16_t>(value)); }

inline void PutU32(Bytes& out, uint32_t value) { plat::BigEndianAppender(out).Append(value); }

// A stored name: the unit count with the NUL, the units, the NUL.
inline void PutName(Bytes& out, std::u16string_view name) {
    PutU16(out, static_cast<uint32_t>(name.size() + 1));
    for (const char16_t unit : name) PutU16(out, unit);
    PutU16(out, 0);
}

inline Bytes VersionSegment(uint16_t version, uint16_t variant) {
    Bytes bytes;
    PutU16(bytes, version);
    PutU16(bytes, variant);
    return bytes;
}

// A record segment: magic, body length, name, encoded record.
inline Bytes RecordSegment(uint16_t magic, std::u16string_view name, const Bytes& encoded) {
    Bytes body;
    PutName(body, name);
    body.insert(body.end(), encoded.begin(), encoded.end());
    Bytes bytes;
    PutU16(bytes, magic);
    PutU16(bytes, static_cast<uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The two lists of a name index: {name, id} (segment 2) and {name, segment} (segment 1).
inline Segments NameIndex(const std::vector<std::pair<std::u16string, uint16_t>>& ids,
                          const std::vector<std::pair<std::u16string, uint32_t>>& segments) {
    Bytes idList;
    PutU16(idList, static_cast<uint32_t>(ids.size()));
    for (const auto& [name, id] : ids) {
        PutName(idList, name);
        PutU16(idList, id);
    }
    Bytes segmentList;
    PutU16(segmentList, static_cast<uint32_t>(segments.size()));
    for (const auto& [name, segment] : segments) {
        PutName(segmentList, name);
        PutU32(segmentList, segment);
    }
    return {{2, idList}, {1, segmentList}};
}

// The encoded record with `tail` added to the payload of its first section.
inline Bytes WithTail(Bytes encoded, const Bytes& tail) {
    const uint32_t length = plat::LoadBig<uint16_t>(encoded.data() + 2);
    encoded.insert(encoded.begin() + 4 + length, tail.begin(), tail.end());
    plat::StoreBig(encoded.data() + 2, static_cast<uint16_t>(length + tail.size()));
    return encoded;
}

}  // namespace vlk::style_test
