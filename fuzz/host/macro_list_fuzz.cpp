// Reads arbitrary bytes as a macro list ("MacroList", with or without the trailer of comments
// and kinds): as bytes, whatever decodes must encode and decode again to the same macros; and
// through the macro component's storage interface, whatever it takes must save and load again to
// the same count.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/macro_list_format.h"
#include "host/objects/macros_object.h"
#include "platform/storage/memory_storage.h"

namespace {

constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

// The caller ends up with the only reference, held by the returned pointer. The query comes before
// the release, so the object is never without a reference in between.
plat::ComPtr<plat::IPersistStorage> NewEngine() {
    auto* engine = new khost::CMacrosObject;
    plat::ComPtr<plat::IPersistStorage> persist;
    if (plat::Failed(engine->ExternalQueryInterface(plat::IID_IPersistStorage, reinterpret_cast<void**>(persist.Out())))) {
        std::abort();
    }
    static_cast<void>(engine->ExternalRelease());
    return persist;
}

// Asks for the count by name through the dispatch interface instead of the C++ class, so the name
// lookup and the property call are exercised too.
int32_t Count(plat::IPersistStorage& persist) {
    plat::ComPtr<kelto::CDispatchPart> engine;
    if (plat::Failed(persist.QueryInterface(kelto::IID_IMacroDispatch, reinterpret_cast<void**>(engine.Out())))) {
        std::abort();
    }
    kelto::CMacroArgs none(0);
    kelto::CMacroValue count;
    engine->InvokeByDispid(engine->GetDispidOfName(u"Count"), u"Count", kelto::invoke_flag::kPropertyGet, none, count);
    return count.ToLong();
}

// Compares decoded macros, not bytes, so the encoder may lay the list out differently from the
// input. Bytes that don't decode end the check without an error.
void CheckListRoundTrip(std::span<const uint8_t> bytes) {
    const auto macros = khost::DecodeMacroList(bytes);
    if (!macros) return;
    const auto again = khost::DecodeMacroList(khost::EncodeMacroList(*macros));
    // Checked before the loop, which indexes both lists by the size of the first.
    if (!again || again->size() != macros->size()) __builtin_trap();
    for (size_t i = 0; i < macros->size(); ++i) {
        const khost::MacroImage& a = (*macros)[i];
        const khost::MacroImage& b = (*again)[i];
        if (a.name != b.name || a.script != b.script || a.comments != b.comments || a.kind != b.kind) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckListRoundTrip(std::span<const uint8_t>(data, size));
    plat::ComPtr<plat::IStorage> storage;
    plat::ComPtr<plat::IStream> stream;
    uint32_t written = 0;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out())) ||
        plat::Failed(storage->CreateStream(u"MacroList", kCreateMode, stream.Out())) ||
        plat::Failed(stream->Write(data, static_cast<uint32_t>(size), &written))) {
        // A failure while preparing the storage aborts, so it can't be mistaken for a refused
        // list.
        std::abort();
    }
    // The stream was created for exclusive use, so it is let go before Load works on the same
    // storage.
    stream.Reset();
    const plat::ComPtr<plat::IPersistStorage> engine = NewEngine();
    // Refusing the input is a valid result. Once it is accepted, saving and loading again must
    // both succeed.
    if (plat::Failed(engine->Load(storage.Get()))) return 0;
    plat::ComPtr<plat::IStorage> saved;
    // The false says that the target is not the storage the list was loaded from.
    if (plat::Failed(plat::CreateMemoryStorage(saved.Out())) || plat::Failed(engine->Save(saved.Get(), false))) {
        __builtin_trap();
    }
    const plat::ComPtr<plat::IPersistStorage> back = NewEngine();
    // Load runs first, so the counts are compared only once the saved list is in. Names, scripts,
    // comments and kinds are compared in CheckListRoundTrip, not on this path.
    if (plat::Failed(back->Load(saved.Get())) || Count(*back) != Count(*engine)) __builtin_trap();
    return 0;
}
