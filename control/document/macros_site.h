#pragma once
// The document's embedded macro engine: an object of the macro component "VL.Macros.1" (an
// outside component; this system only hosts it), made through the class registry and living
// on a storage of its own in memory. The site loads the engine from a copy of the document's
// macro storage or starts an empty one, names the engine's parent, saves the engine into a
// storage of the document and marks it saved. The engine's members used here are "Parent",
// "ReadOnly", "Saved" and "Count"; its dispatch part is what IDocument.DocumentMacros hands out.

#include <memory>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/hresult.h"
#include "platform/com/ole_interfaces.h"
#include "platform/storage/storage.h"

namespace vlk {

inline constexpr char16_t kMacroComponentProgId[] = u"VL.Macros.1";

class CMacrosSite {
public:
    // A new, empty engine; null with the failing result when the component is not registered,
    // lacks its interfaces, its memory storage cannot be made or it refuses to start.
    [[nodiscard]] static std::unique_ptr<CMacrosSite> CreateNew(plat::HRESULT& error);
    // An engine loaded from a copy of `stored` (readOnly: its "ReadOnly" is set first); null
    // with the failing result, STG_E_READFAULT when the storage holds another class's data.
    [[nodiscard]] static std::unique_ptr<CMacrosSite> CreateFrom(plat::IStorage* stored, bool readOnly,
                                                                plat::HRESULT& error);
    // The engine loses its parent and lets go of its storage before the site releases it, so
    // that a client that still holds it keeps a working object.
    ~CMacrosSite();
    CMacrosSite(const CMacrosSite&) = delete;
    CMacrosSite& operator=(const CMacrosSite&) = delete;

    kelto::CDispatchPart& Engine() const { return *engine_.Get(); }
    // The engine's "Parent": the object, or the number 0 for null. Errors of the engine pass as
    // CMacroException.
    void SetParent(kelto::CDispatchPart* parent);
    // The engine saves itself into its memory storage, which is then copied into `destination`
    // (given the engine's class unless it already has it). S_OK or the first failing result.
    [[nodiscard]] plat::HRESULT SaveToStorage(plat::IStorage* destination);
    // The engine's "Saved" becomes 1.
    void MarkSaved();
    // Whether the engine holds changes its storage has not received.
    bool IsDirty() const;

private:
    CMacrosSite() = default;
    // The memory storage and the engine with its storage interface.
    [[nodiscard]] plat::HRESULT Prepare();

    plat::ComPtr<kelto::CDispatchPart> engine_;
    plat::ComPtr<plat::IPersistStorage> persist_;
    plat::ComPtr<plat::IStorage> storage_;
};

}  // namespace vlk
