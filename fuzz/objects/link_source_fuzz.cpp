// Untrusted bytes as the "Link Source" data of a transfer: a moniker read from a stream as a
// container reads it, and when accepted, saved and read again to the same name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/storage/ole_moniker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(plat::CreateMemoryStream(stream.Out()))) return 0;
    uint32_t written = 0;
    if (plat::Failed(stream->Write(data, static_cast<uint32_t>(size), &written))) return 0;
    if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) return 0;
    plat::ComPtr<plat::IMoniker> moniker;
    if (plat::Failed(plat::OleLoadFromStream(stream.Get(), moniker.Out()))) return 0;
    std::u16string name;
    if (plat::Failed(moniker->GetDisplayName(&name))) std::abort();
    plat::ComPtr<plat::IStream> again;
    if (plat::Failed(plat::CreateMemoryStream(again.Out())) || plat::Failed(plat::OleSaveToStream(moniker.Get(), again.Get())) ||
        plat::Failed(again->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
        std::abort();
    }
    plat::ComPtr<plat::IMoniker> reread;
    std::u16string rereadName;
    if (plat::Failed(plat::OleLoadFromStream(again.Get(), reread.Out())) || plat::Failed(reread->GetDisplayName(&rereadName)) ||
        rereadName != name) {
        std::abort();
    }
    return 0;
}
