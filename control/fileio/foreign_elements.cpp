#include "control/fileio/foreign_elements.h"

#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/document_io_flags.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/native_file_catalogue.h"
#include "platform/storage/memory_storage.h"

namespace vlk {

int32_t CForeignElements::KeepForeignElements(plat::IStorage* source) {
    kept_.Reset();
    if (source == nullptr) return MapStreamResult(plat::STG_E_INVALIDPOINTER);
    std::vector<plat::StatStg> elements;
    if (const plat::HRESULT hr = source->EnumElements(&elements); plat::Failed(hr)) return MapStreamResult(hr);
    std::vector<std::u16string> excluded;
    for (const plat::StatStg& element : elements) {
        if (!IsCarriedOver(element.name)) excluded.push_back(element.name);
    }
    if (excluded.size() == elements.size()) return engine_result::kOk;
    plat::ComPtr<plat::IStorage> copy;
    if (const plat::HRESULT hr = plat::CreateMemoryStorage(copy.Out()); plat::Failed(hr)) return MapStreamResult(hr);
    if (const plat::HRESULT hr = source->CopyTo(excluded, copy.Get()); plat::Failed(hr)) return MapStreamResult(hr);
    kept_ = std::move(copy);
    return engine_result::kOk;
}

int32_t CForeignElements::RestoreForeignElements(plat::IStorage* target, uint32_t flags) const {
    if (kept_.Get() == nullptr || (flags & (document_io::kFast | document_io::kNoCarryOver)) != 0) return engine_result::kOk;
    if (target == nullptr) return MapStreamResult(plat::STG_E_INVALIDPOINTER);
    plat::StatStg own;
    if (const plat::HRESULT hr = target->Stat(&own, plat::STATFLAG_NONAME); plat::Failed(hr)) return MapStreamResult(hr);
    if (const plat::HRESULT hr = kept_->CopyTo({}, target); plat::Failed(hr)) return MapStreamResult(hr);
    if (const plat::HRESULT hr = target->SetClass(own.clsid); plat::Failed(hr)) return MapStreamResult(hr);
    return engine_result::kOk;
}

}  // namespace vlk
