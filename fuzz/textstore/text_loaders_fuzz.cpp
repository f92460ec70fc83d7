// Bytes from outside read by every loader of the text store: as a segment stream (the text
// segments, the position segments and the body with its piece table), as a "MarkTag" stream
// and as plain text and CSV (into a store and into a string, alike). Nothing may crash or hang;
// a body that loads and reads whole must save and load again to the same text.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>

#include "control/textstore/lazy_text_store.h"
#include "control/textstore/plain_text_import.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_position_table.h"
#include "platform/base/exceptions.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace vlk;

constexpr uint32_t kStreamMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

plat::ComPtr<plat::IStream> NewStream(plat::IStorage* storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->CreateStream(name, kStreamMode, stream.Out()))) std::abort();
    return stream;
}

void Rewind(plat::IStream* stream) {
    if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) std::abort();
}

std::u16string AllUnits(CTextStore& store) {
    std::u16string units(static_cast<size_t>(store.GetCount()), u'\0');
    units.resize(static_cast<size_t>(store.GetChars(0, store.GetCount(), units.data())));
    return units;
}

void LoadSegments(plat::IStream* stream) {
    Rewind(stream);
    CSegmentStream segments;
    if (!segments.Attach(stream, true, 0)) return;
    for (uint32_t id = 0; id < 4; ++id) {
        CTextStore store(nullptr, static_cast<uint16_t>(id + 2), false);
        static_cast<void>(store.LoadSegment(segments, id));  // only a crash or a leak is a finding
        static_cast<void>(store.LoadPositionEntries(segments, id));  // only a crash or a leak is a finding
        AllUnits(store);
    }
}

void LoadBodyAndSaveAgain(plat::IStorage* storage, plat::IStream* stream) {
    Rewind(stream);
    CLazyTextStore body(nullptr, 0, false);
    if (!body.LoadBody(stream, true)) return;
    const std::u16string units = AllUnits(body);
    // A damaged piece that a lazy load left for later shows only now, as a failed read.
    if (units.size() != static_cast<size_t>(body.GetCount())) return;
    plat::ComPtr<plat::IStream> saved = NewStream(storage, u"Saved");
    CLazyTextStore reloaded(nullptr, 0, false);
    if (!body.SaveBody(saved.Get(), true) || !reloaded.LoadBody(saved.Get(), false)) std::abort();
    if (AllUnits(reloaded) != units) std::abort();
}

void LoadMarkNames(plat::IStream* stream) {
    Rewind(stream);
    CTextPositionTable marks(nullptr);
    static_cast<void>(marks.LoadMarkNames(stream));  // only a crash or a leak is a finding
}

// Each stream import into a store, and its reader into a string, which must give the same units
// or fail alike.
void ImportAsText(plat::IStream* stream, std::span<const uint8_t> bytes) {
    using ImportFn = int32_t (*)(plat::IStream*, CTextStore*, int32_t, bool);
    using ReadFn = std::u16string (*)(plat::IStream*, bool);
    const std::pair<ImportFn, ReadFn> kinds[] = {{&ImportTextStream, &ReadTextStreamUnits},
                                                 {&ImportCsvLines, &ReadCsvLinesUnits},
                                                 {&ImportCsvTabs, &ReadCsvTabsUnits}};
    for (const auto& [import, read] : kinds) {
        Rewind(stream);
        CTextStore store(nullptr, 2, false);
        bool imported = true;
        try {
            static_cast<void>(import(stream, &store, 0, true));
        } catch (const plat::CException&) {
            if (store.GetCount() != 1) std::abort();
            imported = false;
        }
        Rewind(stream);
        std::u16string units;
        bool readWhole = true;
        try {
            units = read(stream, true);
        } catch (const plat::CException&) {
            readWhole = false;
        }
        if (readWhole != imported) std::abort();
        if (imported && units != AllUnits(store).substr(0, static_cast<size_t>(store.GetCount() - 1))) std::abort();
    }
    CTextStore store(nullptr, 2, false);
    static_cast<void>(ImportTextMemoryUtf16(bytes, &store, 0, false));  // only a crash or a leak is a finding
    static_cast<void>(ImportTextMemoryCp932(bytes, &store, 0, false));  // only a crash or a leak is a finding
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) std::abort();
    plat::ComPtr<plat::IStream> stream = NewStream(storage.Get(), u"Input");
    uint32_t written = 0;
    if (size > 0 && (plat::Failed(stream->Write(data, static_cast<uint32_t>(size), &written)) || written != size)) {
        return 0;
    }
    const std::span<const uint8_t> bytes(data, size);
    LoadSegments(stream.Get());
    LoadBodyAndSaveAgain(storage.Get(), stream.Get());
    LoadMarkNames(stream.Get());
    ImportAsText(stream.Get(), bytes);
    return 0;
}
