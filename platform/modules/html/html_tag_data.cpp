/*
 * Owns the data behind tag-data handles in one process-wide table, where a mutex guards each
 * lookup and change but not the use of a datum found.
 */
#include "platform/modules/html/html_tag_data.h"

#include <limits>
#include <new>

namespace plat::html {

uint32_t HtmlTagDataTable::Add(std::unique_ptr<HtmlTagDatum> datum) {
    if (!datum) return 0;
    std::lock_guard lock(mutex_);
    if (lastHandle_ == std::numeric_limits<uint32_t>::max()) return 0;
    try {
        const uint32_t handle = lastHandle_ + 1;
        data_.emplace(handle, std::move(datum));
        // Advanced only after the insertion succeeded, so a failed one uses up no number.
        lastHandle_ = handle;
        return handle;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

HtmlTagDatum* HtmlTagDataTable::Find(uint32_t handle) const {
    std::lock_guard lock(mutex_);
    const auto found = data_.find(handle);
    return found != data_.end() ? found->second.get() : nullptr;
}

bool HtmlTagDataTable::Release(uint32_t handle) {
    // Outlives the inner block, so the datum's destructor runs unlocked and may itself call this
    // table.
    std::unique_ptr<HtmlTagDatum> released;
    {
        std::lock_guard lock(mutex_);
        const auto found = data_.find(handle);
        if (found == data_.end()) return false;
        released = std::move(found->second);
        data_.erase(found);
    }
    return true;
}

HtmlTagDataTable& TheHtmlTagData() {
    static HtmlTagDataTable table;
    return table;
}

}  // namespace plat::html
