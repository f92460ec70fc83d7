// Untrusted bytes as the class information stream of a document: read, and when accepted,
// written and read again to the same information.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/convlib/class_information.h"
#include "platform/storage/memory_storage.h"

// Plants the input as the class information stream of a fresh memory storage, then runs the
// reader, the writer and the reader again on it. Failures up to the first read end the run
// quietly; after that read accepts, a failure or difference aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint32_t kWrite = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->CreateStream(plat::kClassInformationStream.data(), kWrite, stream.Out()))) return 0;
    uint32_t written = 0;
    if (plat::Failed(stream->Write(data, static_cast<uint32_t>(size), &written))) return 0;
    // The stream was created for exclusive use, so it is released before the reader opens it by
    // name.
    stream.Reset();

    plat::ClassInformation info;
    if (plat::Failed(plat::ReadClassInformation(storage.Get(), info))) return 0;
    if (plat::Failed(plat::WriteClassInformation(storage.Get(), info))) std::abort();
    plat::ClassInformation again;
    if (plat::Failed(plat::ReadClassInformation(storage.Get(), again))) std::abort();
    // Only the decoded fields are compared, so input bytes that differ from the writer's own
    // encoding still pass.
    if (again.className != info.className || again.converterName != info.converterName ||
        again.version != info.version || again.flags != info.flags) {
        std::abort();
    }
    return 0;
}
