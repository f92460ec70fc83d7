// Reads arbitrary bytes as the body of a page-style (0x4001) or text-style (0x4011) record. The
// first byte picks the record and the format code. A page-style table that reads must write
// back and read again into the same working records.
#include <cstdint>

#include "control/recordstreams/style_tables.h"
#include "fuzz/style_tables/fuzz_stream.h"

using style_tables_fuzz::Check;
using style_tables_fuzz::StreamOf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static constexpr int32_t kCodes[] = {3, 4, 8, 9, 5};
    vlk::RecordPass pass;
    pass.kind = vlk::record_pass_kind::kMain;
    pass.formatCode = kCodes[(data[0] >> 1) % 5];
    const bool pageStyles = (data[0] & 1) == 0;
    ++data;
    --size;

    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    plat::ComPtr<plat::IStream> input = StreamOf(storage.Get(), u"in", data, size);
    if (!input) return 0;
    vlk::CStyleTables tables(pass);
    const auto length = static_cast<uint32_t>(size);
    if (!pageStyles) {
        if (tables.ReadTextStyles(input.Get(), vlk::style_record_tag::kTextStyles, length) == 1) {
            Check(tables.TextStyles().Count() == tables.TextStyles().idMap.size());
        }
        return 0;
    }
    if (tables.ReadPageStyles(input.Get(), vlk::style_record_tag::kPageStyles, length) != 1) return 0;
    const auto& read = tables.PageStyles();
    Check(read.Count() == read.idMap.size());
    if (read.Count() == 0 || read.Count() > vlk::kMaxStoredStyles) return 0;

    plat::ComPtr<plat::IStream> out = StreamOf(storage.Get(), u"out", nullptr, 0);
    if (!out) return 0;
    uint32_t written = 0;
    Check(tables.WritePageStyles(out.Get(), &written) == 1);
    Check(plat::Succeeded(out->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    vlk::CStyleTables again(pass);
    Check(again.ReadPageStyles(out.Get(), vlk::style_record_tag::kPageStyles, written) == 1);
    Check(again.PageStyles().records == read.records);
    return 0;
}
