#pragma once
// What the style stream fuzz target works on: a whole document engine (control, undo journal,
// model, text stores, font table and style sheet) over its own in-memory registry and the
// fixed-metrics font service, and the input cut into the streams of a memory storage.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/styles/font_default_records.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/registry/registry.h"
#include "platform/storage/memory_storage.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"
#include "platform/util/byte_order.h"

namespace vlk::style_fuzz {

// The fixed-metrics faces keep runs independent of the machine's fonts.
inline void UseFixedFonts() {
    static plat::FixedFontService service;
    static const bool installed = [] {
        plat::InstallFontService(&service);
        LoadDefaultFontDescriptions();
        return true;
    }();
    (void)installed;
}

// A new document whose style sheet reads the registry given (installed for its lifetime).
class FuzzDocument {
public:
    explicit FuzzDocument(plat::Registry& registry) : previousRegistry_(plat::InstallRegistry(&registry)) {
        UseFixedFonts();
        if (CreateEngine(control_, site_) != 1) std::abort();
    }
    ~FuzzDocument() {
        control_.DestroyEngine();
        plat::InstallRegistry(previousRegistry_);
    }
    FuzzDocument(const FuzzDocument&) = delete;
    FuzzDocument& operator=(const FuzzDocument&) = delete;

    CLayoutStyleSheet& Sheet() { return *GetDocumentModel(control_)->GetStyleSheet(); }
    CDocTextStores& Stores() { return *GetDocumentModel(control_)->GetTextStores(); }
    CDocumentModel& Model() { return *GetDocumentModel(control_); }

private:
    plat::Registry* previousRegistry_;
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
};

// The input after its selector byte: parts of {length u16 little-endian, bytes}; a length past
// the end takes what is left, and a part that does not begin is absent.
class InputParts {
public:
    explicit InputParts(std::span<const uint8_t> rest) : rest_(rest) {}

    std::optional<std::span<const uint8_t>> Next() {
        if (rest_.size() < 2) return std::nullopt;
        const size_t length = std::min<size_t>(plat::LoadLittle<uint16_t>(rest_.data()), rest_.size() - 2);
        const std::span<const uint8_t> part = rest_.subspan(2, length);
        rest_ = rest_.subspan(2 + length);
        return part;
    }

private:
    std::span<const uint8_t> rest_;
};

inline constexpr uint32_t kFuzzStreamMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

inline plat::ComPtr<plat::IStorage> NewMemoryStorage() {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) std::abort();
    return storage;
}

// A stream of that name holding the bytes, rewound.
inline plat::ComPtr<plat::IStream> PutStream(plat::IStorage* storage, const char16_t* name,
                                             std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->CreateStream(name, kFuzzStreamMode, stream.Out()))) std::abort();
    uint32_t written = 0;
    if (!bytes.empty() &&
        (plat::Failed(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)) ||
         written != bytes.size())) {
        std::abort();
    }
    if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) std::abort();
    return stream;
}

// The next part as a stream of the storage, when the input has it.
inline plat::ComPtr<plat::IStream> PutNextStream(plat::IStorage* storage, const char16_t* name, InputParts& parts) {
    const std::optional<std::span<const uint8_t>> part = parts.Next();
    return part ? PutStream(storage, name, *part) : plat::ComPtr<plat::IStream>();
}

}  // namespace vlk::style_fuzz
