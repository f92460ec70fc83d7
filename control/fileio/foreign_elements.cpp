/*
 * Carries elements from a loaded root storage over to later saves through one in-memory storage,
 * kept_. KeepForeignElements fills it; the two restore methods read it without changing it, so one
 * load can serve many saves. They split its content by IsUnreadOwnName, and each kept element
 * belongs to exactly one of them. Storage failures come back through MapStreamResult.
 */
#include "control/fileio/foreign_elements.h"

#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/document_io_flags.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/native_file_catalogue.h"
#include "control/fileio/storage_calls.h"
#include "platform/storage/memory_storage.h"

namespace vlk {

namespace {

// Copies the elements of kept whose names `take` accepts into target, which keeps its own class
// id; 1 or the mapped storage result of the failing call.
template <class Take>
[[nodiscard]] int32_t CopyKeptElements(plat::IStorage* kept, plat::IStorage* target, Take take) {
    if (target == nullptr) return MapStreamResult(plat::STG_E_INVALIDPOINTER);
    std::vector<plat::StatStg> elements;
    if (const plat::HRESULT hr = kept->EnumElements(&elements); plat::Failed(hr)) return MapStreamResult(hr);
    // CopyTo takes the names to leave out, so the list is built from the elements that take
    // rejects.
    std::vector<std::u16string> excluded;
    for (const plat::StatStg& element : elements) {
        if (!take(element.name)) excluded.push_back(element.name);
    }
    // Nothing accepted, or kept is empty: target is not touched at all.
    if (excluded.size() == elements.size()) return engine_result::kOk;
    plat::StatStg own;
    // The class id is read before the copy and set again after it, so that the copy cannot leave
    // target with that of kept.
    if (const plat::HRESULT hr = target->Stat(&own, plat::STATFLAG_NONAME); plat::Failed(hr)) return MapStreamResult(hr);
    if (const plat::HRESULT hr = kept->CopyTo(excluded, target); plat::Failed(hr)) return MapStreamResult(hr);
    if (const plat::HRESULT hr = target->SetClass(own.clsid); plat::Failed(hr)) return MapStreamResult(hr);
    return engine_result::kOk;
}

bool IsForeignName(std::u16string_view name) { return !IsUnreadOwnName(name); }

}  // namespace

int32_t CForeignElements::KeepForeignElements(plat::IStorage* source) {
    // Dropped before anything can fail, so a failed load cannot leave the previous document's
    // elements to be saved into this one.
    kept_.Reset();
    if (source == nullptr) return MapStreamResult(plat::STG_E_INVALIDPOINTER);
    std::vector<plat::StatStg> elements;
    if (const plat::HRESULT hr = source->EnumElements(&elements); plat::Failed(hr)) return MapStreamResult(hr);
    std::vector<std::u16string> excluded;
    for (const plat::StatStg& element : elements) {
        if (!IsCarriedOver(element.name)) excluded.push_back(element.name);
    }
    // Leaves kept_ null instead of holding an empty storage, which is what IsEmpty tests.
    if (excluded.size() == elements.size()) return engine_result::kOk;
    plat::ComPtr<plat::IStorage> copy;
    if (const plat::HRESULT hr = plat::CreateMemoryStorage(copy.Out()); plat::Failed(hr)) return MapStreamResult(hr);
    if (const plat::HRESULT hr = source->CopyTo(excluded, copy.Get()); plat::Failed(hr)) return MapStreamResult(hr);
    // Assigned only once the copy is complete; a partial copy is released with the local pointer.
    kept_ = std::move(copy);
    return engine_result::kOk;
}

int32_t CForeignElements::RestoreUnreadOwnElements(plat::IStorage* target) const {
    if (target == nullptr) return MapStreamResult(plat::STG_E_INVALIDPOINTER);
    // Removal comes before the copy, which would otherwise be undone, and before the test of
    // kept_, so a document that keeps nothing still clears these names from target.
    for (const NativeElement& element : kOwnElements) {
        if (element.carryOver == CarryOver::kUntilRead && !RemoveElementIfPresent(target, element.name)) {
            return engine_result::kOtherFailure;
        }
    }
    return kept_.Get() == nullptr ? engine_result::kOk : CopyKeptElements(kept_.Get(), target, IsUnreadOwnName);
}

int32_t CForeignElements::RestoreForeignElements(plat::IStorage* target, uint32_t flags) const {
    // Either flag bit alone is enough to skip the copy. The null test also guards
    // CopyKeptElements, which uses kept unchecked.
    if (kept_.Get() == nullptr || (flags & (document_io::kFast | document_io::kNoCarryOver)) != 0) return engine_result::kOk;
    return CopyKeptElements(kept_.Get(), target, IsForeignName);
}

}  // namespace vlk
