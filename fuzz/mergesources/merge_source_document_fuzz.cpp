// Splits arbitrary bytes into the record streams of a version-5 or version-6 document (its text,
// the piece tables, the edit list, the appended text and the merge table), opens the document
// through the conversion library as merge data and reads its records, its field names and its
// comma-separated export. Every read ends with one of its results; a table that exports passes
// the table check.
//
// Input: one byte whose bit 0 picks version 5 or 6, then chunks of {u8 slot, u16 length
// (little-endian), length bytes}; slots 0-5 are the streams of kinds 0x02, 0x0E, 0x11, 0x12, 0x14
// and 0x1F. A chunk cut short takes what is left.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/mergedata/merge_source_reads.h"
#include "control/mergedata/v6_merge_table_export.h"
#include "control/records/record_stream_name.h"
#include "control/records/record_streams.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/convlib/class_information.h"
#include "platform/convlib/conversion_library.h"

namespace {

using kelto::fuzz::Check;

constexpr std::array<uint16_t, 6> kStreamKinds{0x02, 0x0E, 0x11, 0x12, 0x14, 0x1F};

bool OneOf(int32_t value, std::initializer_list<int32_t> allowed) {
    for (const int32_t a : allowed) {
        if (value == a) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    plat::ClassInformation info;
    info.className = u"VL Kelto";
    info.version = (data[0] & 1) != 0 ? 6 : 5;
    if (plat::Failed(plat::WriteClassInformation(storage.Get(), info))) return 0;
    std::array<std::vector<uint8_t>, kStreamKinds.size()> streams;
    for (size_t at = 1; at + 3 <= size;) {
        const uint8_t slot = data[at];
        const size_t length = std::min<size_t>(data[at + 1] | (size_t{data[at + 2]} << 8), size - at - 3);
        if (slot < streams.size()) streams[slot].assign(data + at + 3, data + at + 3 + length);
        at += 3 + length;
    }
    for (size_t i = 0; i < streams.size(); ++i) {
        if (streams[i].empty()) continue;
        const auto stream = vlk::CreateRecordStream(storage.Get(), vlk::RecordStreamId::OfKind(kStreamKinds[i]));
        if (stream.Get() == nullptr || vlk::WriteRecordBytes(stream.Get(), streams[i]) != 1) return 0;
    }
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t file = plat::kNoHandle;
    if (plat::Failed(library.OpenDocumentOverStorage(storage.Get(), false, file))) return 0;

    vlk::CMergeRecordStore store;
    vlk::MergeConvertedPair pair;
    uint32_t count = 0;
    Check(OneOf(vlk::ReadMergeRecords(file, false, count, store, pair, {}), {1, -2, -7, -23, -32}));
    std::u16string names;
    Check(OneOf(vlk::ReadMergeFieldNames(&names, file, count, pair, {}), {1, -1, -2, -7}));
    const int32_t check = vlk::CheckV6MergeTable(file);
    size_t written = 0;
    const int32_t converted = vlk::ConvertV6MergeTable(file, [&written](std::span<const uint8_t> bytes) {
        written += bytes.size();
        return true;
    });
    Check(OneOf(converted, {1, -1, -21}));
    Check(converted != 1 || check == 1);
    pair.Release();
    library.CloseFile(file);
    return 0;
}
