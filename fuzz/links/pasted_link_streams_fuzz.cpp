// Reads arbitrary bytes as a pasted "FootnoteLink" (first byte 0 modulo 3), "NumberingLink" (1)
// or "NumberingReferenceLink" (2). Every record read is adopted into a fresh table and marked;
// the copy form written of the marked ones must read back to as many records.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_stream_io.h"
#include "control/links/numbering_settings.h"
#include "platform/storage/memory_storage.h"

namespace {

namespace result = vlk::engine_result;

// The bytes of the stream `name` of the storage.
std::vector<uint8_t> StreamBytes(plat::IStorage* storage, const char* name) {
    plat::ComPtr<plat::IStream> stream;
    std::vector<uint8_t> bytes;
    // Failing here aborts instead of returning empty bytes, because callers ask for the stream
    // only after a successful save of at least one marked record.
    if (plat::Failed(vlk::OpenStorageStream(storage, name, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out())) ||
        vlk::ReadWholeLinkStream(stream.Get(), bytes) != result::kOk) {
        std::abort();
    }
    return bytes;
}

void Footnotes(std::span<const uint8_t> bytes, plat::IStorage* storage) {
    std::vector<vlk::FootnoteLink> read;
    // A refused paste must hand back no records, so that a caller cannot adopt part of a bad
    // stream.
    if (vlk::CFootnoteManager::ReadPastedLinks(bytes, read) != result::kOk) {
        if (!read.empty()) std::abort();
        return;
    }
    vlk::CFootnoteManager target;
    if (target.Init(nullptr) != 1) std::abort();
    size_t adopted = 0;
    for (const vlk::FootnoteLink& pasted : read) {
        const int16_t id = target.AllocLinkId();
        // Running out of ids is not an error. The records adopted so far are still saved and
        // checked, which is why adopted is counted apart from the size of read.
        if (id < 0) break;
        if (target.AdoptPastedLink(id, pasted) != 1) std::abort();
        // SaveMarkedLinks is expected to write the marked links, so each adopted one has to be
        // marked or the count read back would fall short.
        target.MarkLink(id);
        ++adopted;
    }
    // The save must succeed even when nothing was marked; only the reading back is skipped in that
    // case.
    if (target.SaveMarkedLinks(storage) != result::kOk) std::abort();
    if (adopted == 0) return;
    std::vector<vlk::FootnoteLink> again;
    if (vlk::CFootnoteManager::ReadPastedLinks(StreamBytes(storage, vlk::CFootnoteManager::kStreamName), again) !=
            result::kOk ||
        again.size() != adopted) {
        std::abort();
    }
}

// Links and references differ in how they are read and adopted, but share the marking count, the
// save and the final comparison.
void Numberings(std::span<const uint8_t> bytes, bool references, plat::IStorage* storage) {
    vlk::CNumberingSettings target;
    if (target.Init(nullptr) != 1) std::abort();
    size_t adopted = 0;
    if (!references) {
        std::vector<vlk::NumberingLink> read;
        if (vlk::CNumberingSettings::ReadPastedLinks(bytes, read) != result::kOk) {
            if (!read.empty()) std::abort();
            return;
        }
        for (const vlk::NumberingLink& pasted : read) {
            // Unlike the footnote path, adopting also assigns the id, so a negative result is what
            // ends the loop.
            const int16_t id = target.AdoptPastedLink(pasted, {0, 0});
            if (id < 0) break;
            target.MarkLink(id);
            ++adopted;
        }
    } else {
        std::vector<vlk::NumberingReference> read;
        if (vlk::CNumberingSettings::ReadPastedReferences(bytes, read) != result::kOk) {
            if (!read.empty()) std::abort();
            return;
        }
        // Adopted references need a link to refer to, so one chapter link is created in the fresh
        // table and shared by all of them. It is not marked and does not enter the count.
        const int16_t chapter = target.AllocLinkId();
        if (chapter < 0 || target.CreateLink(0, -1, chapter) != 1) std::abort();
        for (const vlk::NumberingReference& pasted : read) {
            // Unresolved records are neither adopted nor counted: of three records with one
            // unresolved, two are marked and two must come back.
            if (pasted.resolved == 0) continue;
            const int16_t id = target.AdoptPastedReference(chapter);
            if (id < 0) break;
            target.MarkReference(id);
            ++adopted;
        }
    }
    if (target.SaveMarkedLinks(storage) != result::kOk) std::abort();
    // This also covers a paste whose references were all unresolved, where there is nothing to
    // compare.
    if (adopted == 0) return;
    size_t readBack = 0;
    if (references) {
        std::vector<vlk::NumberingReference> again;
        if (vlk::CNumberingSettings::ReadPastedReferences(
                StreamBytes(storage, vlk::CNumberingSettings::kReferenceStreamName), again) != result::kOk) {
            std::abort();
        }
        readBack = again.size();
    } else {
        std::vector<vlk::NumberingLink> again;
        if (vlk::CNumberingSettings::ReadPastedLinks(StreamBytes(storage, vlk::CNumberingSettings::kLinkStreamName),
                                                     again) != result::kOk) {
            std::abort();
        }
        readBack = again.size();
    }
    // The comparison is with the records adopted, not those read, since records may have been
    // skipped or left over when the ids ran out.
    if (readBack != adopted) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) std::abort();
    // The first byte only selects the form and is not part of the pasted bytes; a 5 gives
    // remainder 2 and so the references.
    switch (data[0] % 3) {
        case 0: Footnotes(bytes, storage.Get()); break;
        case 1: Numberings(bytes, false, storage.Get()); break;
        default: Numberings(bytes, true, storage.Get()); break;
    }
    return 0;
}
