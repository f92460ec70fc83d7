// Reads arbitrary bytes as a "GroupingFileName" stream: as a document's table (Load) and as a
// transfer storage merged into a table that holds a file already (PasteFrom, then FinishPaste).
// What loads must save and load back to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/styles/grouping_file_table.h"
#include "platform/storage/memory_storage.h"

namespace {

constexpr char16_t kStreamName[] = u"GroupingFileName";
constexpr uint32_t kWriteMode = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;

// The stream is opened for exclusive use, so the caller must let go of one pointer before asking
// for another. A missing stream aborts the run, so call this only where the stream must exist.
plat::ComPtr<plat::IStream> OpenStream(plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(kStreamName, plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) std::abort();
    return stream;
}

// Lists the paths in rising id order and skips ids that give none. The ids themselves are dropped,
// so two tables compare equal when their paths and order match, even if the numbering differs.
std::vector<std::u16string> Paths(const vlk::CGroupingFileTable& table) {
    std::vector<std::u16string> paths;
    for (uint32_t id = 1; id < 0xFFFF; ++id) {
        std::u16string path;
        if (table.GetPathText(static_cast<uint16_t>(id), path)) paths.push_back(path);
    }
    return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::CreateMemoryStorage(storage.Out()) != plat::S_OK) std::abort();
    {
        // The inner scope releases the writing stream before OpenStream asks for exclusive access
        // to the same name.
        plat::ComPtr<plat::IStream> stream;
        if (storage->CreateStream(kStreamName, kWriteMode, stream.Out()) != plat::S_OK) std::abort();
        uint32_t written = 0;
        if (size > 0 && stream->Write(data, static_cast<uint32_t>(size), &written) != plat::S_OK) std::abort();
    }
    vlk::CVireonControl control;

    auto pasted = vlk::CGroupingFileTable::Create(&control);
    uint16_t held = 0;
    if (pasted->AddFile(u"C:\\held.txt", vlk::CGroupingFileTable::kRootId, held, true) != 1) std::abort();
    // The temporary stream pointer lives until the end of this statement, so the Load below can
    // open the stream again.
    const int32_t merged = pasted->PasteFrom(vlk::CGroupingFileTable::kRootId, OpenStream(storage.Get()).Get());
    uint16_t found = 0;
    static_cast<void>(pasted->FindPasted(1, found));
    // The paste is closed whether or not the merge worked, and the file added beforehand must
    // still be found in both cases.
    pasted->FinishPaste(merged == vlk::engine_result::kOk);
    if (pasted->Find(held) == nullptr) std::abort();

    auto table = vlk::CGroupingFileTable::Create(&control);
    if (table->Load(OpenStream(storage.Get()).Get()) != vlk::engine_result::kOk) return 0;
    plat::ComPtr<plat::IStorage> saved;
    if (plat::CreateMemoryStorage(saved.Out()) != plat::S_OK) std::abort();
    if (table->Save(saved.Get()) != vlk::engine_result::kOk) std::abort();
    auto again = vlk::CGroupingFileTable::Create(&control);
    // With a count of 1 or less the saved stream is not opened, and the freshly created table must
    // then already list the same paths.
    if (table->GetCount() > 1 && again->Load(OpenStream(saved.Get()).Get()) != vlk::engine_result::kOk) std::abort();
    if (Paths(*again) != Paths(*table)) std::abort();
    return 0;
}
