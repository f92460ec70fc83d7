/*
 * Keeps checked metafiles in one process-wide handle table, as shared pointers to const objects. A
 * duplicate is a second handle to the same object, so the bytes last until the last handle and the
 * last pointer handed out are gone.
 */
#include "platform/gfx/enh_metafile.h"

#include <new>

#include "platform/util/handle_table.h"
#include "platform/util/process_wide.h"

namespace plat::gfx {
namespace {

HandleTable<std::shared_ptr<const EnhMetafile>>& Metafiles() {
    static ProcessWide<HandleTable<std::shared_ptr<const EnhMetafile>>> table;
    return *table;
}

}  // namespace

EnhMetafileHandle AddEnhMetafile(EnhMetafile metafile) {
    // The block is read only to see that it can be; the result is dropped. An inverted frame has a
    // negative side and is refused too.
    if (!ReadPictureBlock(metafile.recording) || metafile.frame.Width() < 1 || metafile.frame.Height() < 1) return 0;
    try {
        return Metafiles().Add(std::make_shared<const EnhMetafile>(std::move(metafile)));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

std::shared_ptr<const EnhMetafile> GetEnhMetafile(EnhMetafileHandle handle) {
    return Metafiles().With(handle, std::shared_ptr<const EnhMetafile>{},
                            [](const std::shared_ptr<const EnhMetafile>& metafile) { return metafile; });
}

EnhMetafileHandle DuplicateEnhMetafile(EnhMetafileHandle handle) {
    std::shared_ptr<const EnhMetafile> metafile = GetEnhMetafile(handle);
    return metafile ? Metafiles().Add(std::move(metafile)) : 0;
}

bool DeleteEnhMetafile(EnhMetafileHandle handle) { return Metafiles().Remove(handle); }

size_t LiveEnhMetafileCount() { return Metafiles().Count(); }

}  // namespace plat::gfx
