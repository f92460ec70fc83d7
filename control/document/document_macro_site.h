#pragma once
// The document's macro site: the holder of the document's embedded macro engine (macros_site.h)
// and of the engine's parent, the document's automation object. The document model keeps it
// with the document's content (it goes when the document is emptied or loaded anew); the file
// code loads the engine from the storage "DocumentMacro" and saves it there, and the document
// object hands the engine out (IDocument.DocumentMacros) and asks it for unsaved macros
// (Saved, IsEmpty). A site whose engine could not be made holds none: it counts no macros and
// saves nothing.

#include <cstdint>
#include <memory>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/document/macros_site.h"
#include "platform/storage/storage.h"

namespace vlk {

class CVireMacrosSite {
public:
    // A site with a new, empty engine whose parent is `parent` (not referenced here; null: none).
    explicit CVireMacrosSite(kelto::CDispatchPart* parent);
    // A site whose engine is loaded from the document's macro storage; error tells why it holds
    // no engine.
    CVireMacrosSite(kelto::CDispatchPart* parent, plat::IStorage* stored, plat::HRESULT& error);
    ~CVireMacrosSite() = default;
    CVireMacrosSite(const CVireMacrosSite&) = delete;
    CVireMacrosSite& operator=(const CVireMacrosSite&) = delete;

    bool HasEngine() const { return site_ != nullptr; }
    kelto::CDispatchPart* Parent() const { return parent_; }
    // The engine's "Count": 0 without an engine, -1 when the engine fails to answer.
    int32_t GetMacroCount();
    // The engine into the storage (S_OK without an engine); the engine's failing result.
    [[nodiscard]] plat::HRESULT SaveMacros(plat::IStorage* storage);
    // 1 when the engine holds changes not yet saved; 0 without an engine or when it holds none.
    int32_t HasUnsavedMacros() const;
    // The engine goes (a client that holds it keeps it, without a parent or storage).
    void ReleaseEngine() { site_.reset(); }
    // After a save that keeps no macros: an engine without macros and without unsaved changes
    // is marked saved and let go.
    void ReleaseIfUnchanged();
    // IDocument.DocumentMacros: a new engine when the site has none; with no argument the
    // engine itself (Nothing without one), with one argument the engine's default member called
    // with it; with more nothing.
    void DocumentMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // Makes the engine when there is none; false when it cannot be made.
    bool EnsureEngine();
    void Adopt(std::unique_ptr<CMacrosSite> site);

    kelto::CDispatchPart* parent_;
    std::unique_ptr<CMacrosSite> site_;
};

}  // namespace vlk
