/*
 * Decodes two fixed-size blocks into local paths and passes them to the font table only after the
 * loop, so an error in the second block also keeps the first path from being set. Failures come
 * back as result codes, running out of memory included.
 */
#include "control/recordstreams/font_paths.h"

#include <array>
#include <new>
#include <optional>
#include <string>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/stored_path.h"
#include "control/styles/font_table.h"

namespace vlk {
namespace {

constexpr size_t kBlockSize = 256;
constexpr int32_t kBadFontPath = -18;

}  // namespace

int32_t ReadFontPaths(plat::IStream* stream, CFontTable* fonts, std::u16string_view documentPath) {
    if (fonts == nullptr) return engine_result::kCannotCreate;
    try {
        std::array<std::optional<std::u16string>, 2> paths;
        for (std::optional<std::u16string>& path : paths) {
            std::array<uint8_t, kBlockSize> block{};
            if (ReadRecordBytes(stream, block) != engine_result::kOk) return engine_result::kBadData;
            // The path stays without a value, so the font table's setting for this file is not
            // touched.
            if (block[0] == 0) continue;
            path = DecodeStoredPath(block, kMaxStoredPathUnits, DocumentFolderOf(documentPath));
            // An empty optional here means a failed conversion, since unused blocks have already
            // been passed over.
            if (!path) return kBadFontPath;
        }
        if (paths[0]) fonts->SetExtCharFontPath(*paths[0]);
        if (paths[1]) fonts->SetExtCharFontPath2(*paths[1]);
        return engine_result::kOk;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

}  // namespace vlk
