#include "control/links/page_index_file_owner.h"

#include <array>
#include <new>
#include <vector>

#include "control/fileio/file_results.h"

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
    if (size != 0 && (plat::Failed(data->Write(text.data(), size, &written)) || written != size)) {
        return fr::kGeneralFailure;
    }
    return fr::kOk;
}

uint16_t CPageIndexFileOwner::LoadStyles(plat::IStorage*, uint32_t, int32_t) { return fr::kNotSupported; }

uint16_t CPageIndexFileOwner::SaveStyles(plat::IStorage*, uint32_t) { return fr::kNotSupported; }

}  // namespace vlk
