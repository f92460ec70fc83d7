// Reads arbitrary bytes as the grouping-file stream (kind 0x01) and as the external-character
// font stream (kind 0x06). A grouping table that reads must write and read back to the same
// paths.
#include <cstdint>
#include <map>
#include <string>

#include "control/recordstreams/font_paths.h"
#include "control/recordstreams/grouping_files.h"
#include "control/styles/font_table.h"
#include "fuzz/style_tables/fuzz_stream.h"
#include "platform/util/ascii_case.h"

using style_tables_fuzz::Check;
using style_tables_fuzz::StreamOf;

namespace {

constexpr char16_t kDocument[] = u"C:\\docs\\doc.kls";

std::map<uint16_t, std::u16string> PathsOf(const vlk::CGroupingFiles& files) {
    std::map<uint16_t, std::u16string> paths;
    for (uint32_t number = 1; number <= 0x7FFF && paths.size() < files.Count(); ++number) {
        if (const std::u16string* path = files.PathOf(static_cast<uint16_t>(number))) paths[static_cast<uint16_t>(number)] = *path;
    }
    return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    plat::ComPtr<plat::IStream> input = StreamOf(storage.Get(), u"in", data, size);
    if (!input) return 0;

    vlk::CFontTable fonts(nullptr);
    static_cast<void>(vlk::ReadFontPaths(input.Get(), &fonts, kDocument));
    Check(plat::Succeeded(input->Seek(0, plat::STREAM_SEEK_SET, nullptr)));

    vlk::CGroupingFiles files;
    files.SetDocumentPath(kDocument);
    if (files.ReadGroupingFiles(input.Get()) != 1 || files.Count() == 0) return 0;
    const std::map<uint16_t, std::u16string> paths = PathsOf(files);
    Check(paths.size() == files.Count());

    plat::ComPtr<plat::IStream> out = StreamOf(storage.Get(), u"out", nullptr, 0);
    if (!out || files.WriteGroupingFiles(out.Get()) != 1) return 0;
    Check(plat::Succeeded(out->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    vlk::CGroupingFiles again;
    again.SetDocumentPath(kDocument);
    Check(again.ReadGroupingFiles(out.Get()) == 1);
    // A path in the document's folder comes back relative to it, in the folder's letter case.
    const std::map<uint16_t, std::u16string> back = PathsOf(again);
    Check(back.size() == paths.size());
    for (auto a = back.begin(), b = paths.begin(); a != back.end(); ++a, ++b) {
        Check(a->first == b->first && plat::EqualsNoCaseAscii<char16_t>(a->second, b->second));
    }
    return 0;
}
