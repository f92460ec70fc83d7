/*
 * Carries index text between a file and the page index: a load gathers the stream in memory up to
 * a limit and hands it over in one piece, so the source list takes new entries only after the
 * whole text has been read and converted. LoadIndexSourceFile empties that list first, then lends
 * CAuxFile an owner that lives on the stack for the one call. Saving runs the other way and sorts
 * the document's list as a side effect.
 */
#include "control/links/page_index_file_owner.h"

#include <array>
#include <new>
#include <vector>

#include "control/fileio/auxiliary_file.h"
#include "control/fileio/file_results.h"
#include "control/fileio/load_save_options.h"

namespace vlk {

namespace fr = file_result;

uint16_t CPageIndexFileOwner::LoadIndexEntries(plat::IStream* data) {
    if (data == nullptr) return fr::kGeneralFailure;
    std::vector<uint8_t> text;
    std::array<uint8_t, 4096> piece{};
    try {
        for (;;) {
            uint32_t read = 0;
            if (plat::Failed(data->Read(piece.data(), static_cast<uint32_t>(piece.size()), &read))) {
                return fr::kGeneralFailure;
            }
            if (read == 0) break;
            // text.size() never passes the limit, so the subtraction cannot wrap; a total of
            // exactly 16 MiB still passes.
            if (read > kMaxIndexTextBytes - text.size()) return fr::kGeneralFailure;
            text.insert(text.end(), piece.begin(), piece.begin() + read);
        }
    } catch (const std::bad_alloc&) {
        return fr::kNoMemory;
    }
    return manager_.ReadIndexText(text) == 1 ? fr::kOk : fr::kGeneralFailure;
}

uint16_t CPageIndexFileOwner::SaveIndexEntries(plat::IStream* data) {
    if (data == nullptr) return fr::kGeneralFailure;
    const std::vector<uint8_t> text = manager_.IndexText();
    if (text.size() > kMaxIndexTextBytes) return fr::kGeneralFailure;
    uint32_t written = 0;
    const auto size = static_cast<uint32_t>(text.size());
    // An empty text counts as saved without a write.
    if (size != 0 && (plat::Failed(data->Write(text.data(), size, &written)) || written != size)) {
        return fr::kGeneralFailure;
    }
    return fr::kOk;
}

int32_t LoadIndexSourceFile(CPageIndexManager& manager, std::u16string_view password) {
    manager.ClearSourceList();
    if (manager.FileName().empty()) return 0;
    CPageIndexFileOwner owner(manager);
    CAuxFile file;
    file.Init(&owner);
    CLoadSaveOptions options;
    try {
        return file.Load(manager.FileName(), password, aux_file_type::kIndexEntries, 0, &options) == fr::kOk ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

uint16_t CPageIndexFileOwner::LoadStyles(plat::IStorage*, uint32_t, int32_t) { return fr::kNotSupported; }

uint16_t CPageIndexFileOwner::SaveStyles(plat::IStorage*, uint32_t) { return fr::kNotSupported; }

}  // namespace vlk
