// The process clipboard's storages, kept by format.

#include "platform/storage/clipboard_storage.h"

#include <map>

namespace plat {

namespace {

// Keeps the offered storages in one map, created on first use and shared by the functions that
// set, empty and look up formats; offering a format again replaces its storage.
std::map<uint32_t, ComPtr<IStorage>>& Offered() {
    static std::map<uint32_t, ComPtr<IStorage>> offered;
    return offered;
}

}  // namespace

void SetClipboardStorage(uint32_t format, IStorage* storage) {
    if (storage == nullptr) {
        Offered().erase(format);
        return;
    }
    Offered()[format] = ComPtr<IStorage>(storage);
}

void EmptyClipboardStorages() { Offered().clear(); }

ComPtr<IStorage> GetClipboardStorage(uint32_t format) {
    // Looks up with find because operator[] would add an empty entry for a format nobody offered.
    const auto found = Offered().find(format);
    return found != Offered().end() ? found->second : ComPtr<IStorage>();
}

}  // namespace plat
