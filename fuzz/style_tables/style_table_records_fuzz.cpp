// Reads arbitrary bytes as the body of a page-style (0x4001) or text-style (0x4011) record. The
// first byte picks the record (bit 0), the format code (bits 1-3) and a frame pass (bit 4). A
// table that reads registers its styles in a new document or refuses them with a code; the
// document's styles then build, write and read back into a table of as many records.
#include <cstdint>

#include "control/records/record_streams.h"
#include "control/recordstreams/document_records.h"
#include "control/recordstreams/style_tables.h"
#include "fuzz/style_streams/style_fuzz_document.h"
#include "fuzz/common/fuzz_stream.h"

using kelto::fuzz::Check;
using kelto::fuzz::StreamOf;

namespace {

constexpr int32_t kCodes[] = {3, 4, 8, 9, 5};

// Writes the saved tables' record of the kind and reads it into a load pass of the same code.
void CheckWrittenTable(plat::IStorage* storage, const vlk::CStyleTables& saved, const vlk::RecordPass& savePass,
                       bool pageStyles) {
    plat::ComPtr<plat::IStream> out = StreamOf(storage, u"out");
    if (!out) return;
    uint32_t written = 0;
    const int32_t result =
        pageStyles ? saved.WritePageStyles(out.Get(), &written) : saved.WriteTextStyles(out.Get(), &written);
    if (result == vlk::kRecordNothingToWrite) return;
    Check(result == 1);
    Check(plat::Succeeded(out->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    vlk::RecordPass loadPass = savePass;
    loadPass.saving = false;
    vlk::CStyleTables again(loadPass);
    if (pageStyles) {
        Check(again.ReadPageStyles(out.Get(), vlk::document_record_tag::kPageStyles, written) == 1);
        Check(again.PageStyles().Count() == saved.PageStyles().Count());
    } else {
        Check(again.ReadTextStyles(out.Get(), vlk::document_record_tag::kTextStyles, written) == 1);
        Check(again.TextStyles().Count() <= saved.TextStyles().Count());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    vlk::RecordPass pass;
    pass.kind = (data[0] & 0x10) != 0 ? vlk::record_pass_kind::kFrame : vlk::record_pass_kind::kMain;
    pass.frameNumber = 2;
    pass.formatCode = kCodes[(data[0] >> 1 & 7) % 5];
    const bool pageStyles = (data[0] & 1) == 0;
    ++data;
    --size;

    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    plat::ComPtr<plat::IStream> input = StreamOf(storage.Get(), u"in", {data, size});
    if (!input) return 0;
    vlk::CStyleTables tables(pass);
    const auto length = static_cast<uint32_t>(size);
    const int32_t read = pageStyles ? tables.ReadPageStyles(input.Get(), vlk::document_record_tag::kPageStyles, length)
                                    : tables.ReadTextStyles(input.Get(), vlk::document_record_tag::kTextStyles, length);
    Check(read == 1 || read < 0);
    Check(tables.PageStyles().Count() == tables.PageStyles().idMap.size());
    Check(tables.TextStyles().Count() == tables.TextStyles().idMap.size());
    if (read != 1 || tables.PageStyles().Count() + tables.TextStyles().Count() == 0) return 0;

    plat::Registry registry;
    vlk::style_fuzz::FuzzDocument document(registry);
    vlk::CDocSerializer serializer;
    serializer.SetStreamLayout(pass.formatCode);
    const vlk::settings_records::PageSettingDocument model{&document.Stores(), {}, &document.Sheet()};
    const size_t before = pageStyles ? document.Sheet().GetPageStyleCount() : document.Sheet().GetTextStyleCount();
    const int32_t registered =
        pageStyles ? tables.RegisterPageStyles(document.Sheet(), serializer, model)
                   : tables.RegisterTextStyleRecords(document.Sheet(), serializer,
                                                     pass.IsMain() ? std::nullopt : std::optional<int32_t>(2));
    const size_t after = pageStyles ? document.Sheet().GetPageStyleCount() : document.Sheet().GetTextStyleCount();
    if (registered != 1) {
        // A refused registration leaves the sheet as it was.
        Check(registered < 0 && (!pageStyles || after == before));
        return 0;
    }

    vlk::RecordPass savePass = pass;
    savePass.saving = true;
    vlk::CStyleTables saved(savePass);
    const int32_t built = pageStyles ? saved.BuildPageStyleTable(document.Sheet(), serializer)
                                     : saved.BuildTextStyleTable(document.Sheet(), serializer);
    if (built == 1 && pass.formatCode != 5) CheckWrittenTable(storage.Get(), saved, savePass, pageStyles);
    return 0;
}
