#pragma once
// The transfer document: one native document of type "KeltoV8.0" in a compound file held in
// memory, which a copy fills with the copied content's streams, exactly as a native file holds
// them, plus "PasteProperty". Once committed, its image (the compound file's bytes) is what the
// clipboard offers under the document format and what the paste side opens again.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

class CTextStore;

class CTransferDocument {
public:
    // The kind of position entries in a transfer document's position-table streams.
    static constexpr int32_t kTransferPositionKind = 6;

    // Makes the compound file in memory and stamps it as a "KeltoV8.0" document: 1, or -7.
    [[nodiscard]] int32_t Create();
    bool IsOpen() const { return root_.Get() != nullptr; }
    // The document's storage; null before Create.
    plat::IStorage* Storage() const { return root_.Get(); }

    // The whole text of a store (its end mark included) as the segment stream `textName`, and
    // its position entries as `positionName`, which goes again when the store has none. 1, or
    // -3 when a stream cannot be made or written.
    [[nodiscard]] int32_t WriteText(CTextStore& text, const char* textName, const char* positionName);
    // A stream of the given bytes (replacing any of that name): 1, or -3.
    [[nodiscard]] int32_t WriteStream(const char* name, std::span<const uint8_t> bytes);
    // Commits the root: 1, or -3.
    [[nodiscard]] int32_t Commit();
    // The compound file's bytes as they stand: 1, or -7.
    [[nodiscard]] int32_t SaveImage(std::vector<uint8_t>& image) const;

private:
    plat::ComPtr<plat::IStorage> root_;
};

}  // namespace vlk
