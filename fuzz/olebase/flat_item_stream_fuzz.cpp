// An item's storage laid out flat in one stream, as the older document format keeps it: what
// reads must write flat again and read back to the same tree, and a "CONTENTS" stream it brings
// is trimmed by its header, never grown.
#include <cstdint>
#include <span>
#include <vector>

#include "control/core/olebase/flat_item_stream.h"
#include "fuzz/common/fuzz_stream.h"

namespace {

using kelto::fuzz::Check;

// The names and sizes of a tree, depth first.
void Describe(plat::IStorage* storage, std::vector<std::pair<std::u16string, uint64_t>>& out) {
    std::vector<plat::StatStg> elements;
    Check(plat::Succeeded(storage->EnumElements(&elements)));
    for (const plat::StatStg& element : elements) {
        out.emplace_back(element.name, element.size);
        if (element.type != plat::STGTY_STORAGE) continue;
        plat::ComPtr<plat::IStorage> sub;
        Check(plat::Succeeded(storage->OpenStorage(element.name.c_str(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, sub.Out())));
        Describe(sub.Get(), out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> scratch;
    plat::ComPtr<plat::IStorage> read;
    if (plat::Failed(plat::CreateMemoryStorage(scratch.Out())) || plat::Failed(plat::CreateMemoryStorage(read.Out()))) return 0;
    const plat::ComPtr<plat::IStream> stream = kelto::fuzz::StreamOf(scratch.Get(), u"Flat", {data, size});
    if (!stream) return 0;
    vlk::FlatFormatRecord formats[2];
    if (!vlk::ReadFlatStream(stream.Get(), read.Get(), &formats)) return 0;

    const plat::ComPtr<plat::IStream> again = kelto::fuzz::StreamOf(scratch.Get(), u"Again");
    Check(again && vlk::WriteFlatStream(read.Get(), formats[0], again.Get()));
    Check(plat::Succeeded(again->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    plat::ComPtr<plat::IStorage> back;
    Check(plat::Succeeded(plat::CreateMemoryStorage(back.Out())));
    Check(vlk::ReadFlatStream(again.Get(), back.Get(), nullptr));
    std::vector<std::pair<std::u16string, uint64_t>> first;
    std::vector<std::pair<std::u16string, uint64_t>> second;
    Describe(read.Get(), first);
    Describe(back.Get(), second);
    Check(first == second);

    plat::ComPtr<plat::IStream> contents;
    if (plat::Failed(read->OpenStream(u"CONTENTS", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, contents.Out()))) return 0;
    plat::StatStg before;
    Check(plat::Succeeded(contents->Stat(&before, plat::STATFLAG_NONAME)));
    contents.Reset();
    static_cast<void>(vlk::FixContentsStream(read.Get()));
    Check(plat::Succeeded(read->OpenStream(u"CONTENTS", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, contents.Out())));
    plat::StatStg after;
    Check(plat::Succeeded(contents->Stat(&after, plat::STATFLAG_NONAME)) && after.size <= before.size);
    return 0;
}
