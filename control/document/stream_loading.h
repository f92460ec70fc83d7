#pragma once
// Reading a stream of a document's storage into a table that is made only when the stream is
// there: 1 when the stream is absent (the table is left as it is), -20 when it is there but
// cannot be opened, -7 when the table cannot be made, else the reader's result.

#include <cstdint>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"
#include "platform/storage/storage_result.h"

namespace vlk {

template <class GetTable, class Read>
[[nodiscard]] int32_t LoadWhenPresent(plat::IStorage* storage, const char* name, GetTable getTable, Read read) {
    constexpr uint32_t kReadMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ;
    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = OpenStorageStream(storage, name, kReadMode, stream.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return engine_result::kOk;
    if (plat::Failed(opened)) return engine_result::kRequiredStreamAbsent;
    auto* table = getTable();
    if (table == nullptr) return engine_result::kNoMemory;
    return read(*table, stream.Get());
}

}  // namespace vlk
