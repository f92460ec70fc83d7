// Reads arbitrary bytes as the grouping-file stream (kind 0x01) and as the external-character
// font stream (kind 0x06). A grouping table that reads must keep its paths through every
// write and read after the first.
#include <cstdint>
#include <map>
#include <string>

#include "control/recordstreams/font_paths.h"
#include "control/recordstreams/grouping_files.h"
#include "control/styles/font_table.h"
#include "fuzz/common/fuzz_stream.h"

using kelto::fuzz::Check;
using kelto::fuzz::StreamOf;

namespace {

constexpr char16_t kDocument[] = u"C:\\docs\\doc.kls";

std::map<uint16_t, std::u16string> PathsOf(const vlk::CGroupingFiles& files) {
    std::map<uint16_t, std::u16string> paths;
    for (uint32_t number = 1; number <= 0x7FFF && paths.size() < files.Count(); ++number) {
        if (const std::u16string* path = files.PathOf(static_cast<uint16_t>(number)))
            paths[static_cast<uint16_t>(number)] = *path;
    }
    return paths;
}

// Writes the table into a new stream and reads it back into `into`: false when the write fails.
bool RoundTrip(plat::IStorage* storage, vlk::CGroupingFiles& files, vlk::CGroupingFiles& into) {
    plat::ComPtr<plat::IStream> out = StreamOf(storage, u"out");
    if (!out || files.WriteGroupingFiles(out.Get()) != 1) return false;
    Check(plat::Succeeded(out->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    into.SetDocumentPath(kDocument);
    Check(into.ReadGroupingFiles(out.Get()) == 1);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    plat::ComPtr<plat::IStream> input = StreamOf(storage.Get(), u"in", {data, size});
    if (!input) return 0;

    vlk::CFontTable fonts(nullptr);
    static_cast<void>(vlk::ReadFontPaths(input.Get(), &fonts, kDocument));
    Check(plat::Succeeded(input->Seek(0, plat::STREAM_SEEK_SET, nullptr)));

    vlk::CGroupingFiles files;
    files.SetDocumentPath(kDocument);
    if (files.ReadGroupingFiles(input.Get()) != 1 || files.Count() == 0) return 0;
    Check(PathsOf(files).size() == files.Count());
    // A stored path comes back made absolute and normalised against the document's folder;
    // from then on every write and read keeps it as it is.
    vlk::CGroupingFiles second;
    vlk::CGroupingFiles third;
    if (!RoundTrip(storage.Get(), files, second)) return 0;
    const std::map<uint16_t, std::u16string> paths = PathsOf(second);
    if (!RoundTrip(storage.Get(), second, third)) return 0;
    Check(PathsOf(third) == paths);
    return 0;
}
