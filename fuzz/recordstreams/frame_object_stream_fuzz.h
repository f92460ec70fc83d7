#pragma once
// Reads arbitrary bytes as one stream of the frame and object tables. A read that succeeds
// must write back, and what was written must read again into tables that write the same bytes;
// a read that fails must leave the tables empty.
#include <cstdint>
#include <span>
#include <vector>

#include "control/recordstreams/frame_object_streams.h"
#include "fuzz/common/fuzz_stream.h"
#include "tests/control/records/record_body_fixture.h"

namespace vlk::frame_object_fuzz {

using StreamReader = int32_t (*)(plat::IStream*, CFrameObjectTables&);
using StreamWriter = int32_t (*)(plat::IStream*, const CFrameObjectTables&);

using kelto::fuzz::Check;

inline std::vector<uint8_t> Written(const CFrameObjectTables& tables, StreamWriter write) {
    const record_test::StreamFixture out;
    Check(out.Stream() != nullptr && write(out.Stream(), tables) == 1);
    plat::StatStg stat;
    Check(plat::Succeeded(out.Stream()->Stat(&stat, plat::STATFLAG_NONAME)));
    std::vector<uint8_t> bytes(stat.size);
    uint32_t got = 0;
    Check(plat::Succeeded(out.Stream()->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    Check(plat::Succeeded(out.Stream()->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &got)));
    Check(got == bytes.size());
    return bytes;
}

inline bool Empty(const CFrameObjectTables& tables) {
    return tables.FrameEntryCount() == 0 && tables.ObjectCount() == 0 && tables.DescriptionCount() == 0;
}

// Descriptions are written by the object count: a table read alone gets objects to match.
inline void MatchObjects(CFrameObjectTables& tables) {
    if (tables.DescriptionCount() == tables.ObjectCount()) return;
    Check(tables.SetObjectEntries(std::vector<ObjectTableEntry>(tables.DescriptionCount())) == 1);
}

inline int Run(const uint8_t* data, size_t size, StreamReader read, StreamWriter write) {
    const record_test::StreamFixture input(std::span<const uint8_t>(data, size));
    if (input.Stream() == nullptr) return 0;
    CFrameObjectTables tables;
    const int32_t result = read(input.Stream(), tables);
    Check(result == 1 || result == -1 || result == -7);
    if (result != 1) {
        Check(Empty(tables));
        return 0;
    }
    MatchObjects(tables);
    const std::vector<uint8_t> first = Written(tables, write);
    if (first.empty()) return 0;  // an empty frame table is not written
    const record_test::StreamFixture again(first);
    CFrameObjectTables reread;
    Check(read(again.Stream(), reread) == 1);
    MatchObjects(reread);
    // Frame entries of one key come back in reverse order; a second pass restores the first.
    CFrameObjectTables third;
    const record_test::StreamFixture once_more(Written(reread, write));
    Check(read(once_more.Stream(), third) == 1);
    MatchObjects(third);
    Check(Written(third, write) == first);
    return 0;
}

}  // namespace vlk::frame_object_fuzz
