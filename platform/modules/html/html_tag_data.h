#pragma once
// The tag data of the HTML parser and model: what a 32-bit tag-data handle (a data block's
// handles, a solid's, a map's, a table's) stands for. Both libraries add their data here and
// read it back by handle; HteGlobalFreeTagUniqueDataALL releases a handle with all its data.
// Handles are never 0 and are not given again while the process runs. Thread-safe.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace plat::html {

// The base of every datum held under a handle.
class HtmlTagDatum {
public:
    virtual ~HtmlTagDatum() = default;
};

class HtmlTagDataTable {
public:
    // The new handle of datum; 0 (and the datum freed) when memory runs out or handles are used
    // up.
    [[nodiscard]] uint32_t Add(std::unique_ptr<HtmlTagDatum> datum);
    // The datum of a handle, null when the handle is 0, released or was never given. The
    // pointer stays valid until the handle is released.
    [[nodiscard]] HtmlTagDatum* Find(uint32_t handle) const;
    template <typename T>
    [[nodiscard]] T* FindAs(uint32_t handle) const {
        return dynamic_cast<T*>(Find(handle));
    }
    // False for a handle that is not held.
    bool Release(uint32_t handle);

private:
    mutable std::mutex mutex_;
    std::unordered_map<uint32_t, std::unique_ptr<HtmlTagDatum>> data_;
    uint32_t lastHandle_ = 0;
};

// The process's tag data.
HtmlTagDataTable& TheHtmlTagData();

}  // namespace plat::html
