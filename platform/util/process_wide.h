// A process-wide object that is built on first use and never destroyed.
//
// The deliverables keep their module objects, class factories and controls in static objects,
// and a control torn down while the process exits still calls into the tables of the layers
// below (memory blocks, clipboard formats, cursors, printers, loaded modules). Static
// destruction runs in the reverse order of construction, so a table first used after such a
// static object was made would be gone before the object's destructor reaches it. A table held
// in a ProcessWide is never destroyed: its memory is reclaimed with the process.
//
// Use it as a function-local static:
//   FormatTable& Formats() {
//       static plat::ProcessWide<FormatTable> table;
//       return *table;
//   }
#pragma once

#include <new>
#include <utility>

namespace plat {

template <typename T>
class ProcessWide {
public:
    template <typename... Args>
    explicit ProcessWide(Args&&... args) {
        new (storage_) T(std::forward<Args>(args)...);
    }
    ProcessWide(const ProcessWide&) = delete;
    ProcessWide& operator=(const ProcessWide&) = delete;
    // Trivial on purpose: the object held is never destroyed, and no exit handler is registered.
    ~ProcessWide() = default;

    T& operator*() { return *Get(); }
    T* operator->() { return Get(); }
    const T& operator*() const { return *Get(); }
    const T* operator->() const { return Get(); }

private:
    T* Get() { return std::launder(reinterpret_cast<T*>(storage_)); }
    const T* Get() const { return std::launder(reinterpret_cast<const T*>(storage_)); }

    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace plat
