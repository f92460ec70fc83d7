// The document's macro site (see document_macro_site.h).

#include "control/document/document_macro_site.h"

#include "common/runtime/macro_error.h"
#include "platform/base/exceptions.h"

namespace vlk {

// An engine that cannot be made is not reported here: site_ stays null, and a later DocumentMacros
// call tries again through EnsureEngine.
CVireMacrosSite::CVireMacrosSite(kelto::CDispatchPart* parent) : parent_(parent) { static_cast<void>(EnsureEngine()); }

CVireMacrosSite::CVireMacrosSite(kelto::CDispatchPart* parent, plat::IStorage* stored, plat::HRESULT& error)
    : parent_(parent) {
    // A failed load does not fall back to a new engine, so the caller has to test HasEngine or
    // error afterwards.
    Adopt(CMacrosSite::CreateFrom(stored, false, error));
}

void CVireMacrosSite::Adopt(std::unique_ptr<CMacrosSite> site) {
    site_ = std::move(site);
    if (site_ == nullptr) return;
    try {
        site_->SetParent(parent_);
    } catch (const plat::CException&) {
        // an engine that takes no parent still serves
    }
}

bool CVireMacrosSite::EnsureEngine() {
    if (site_ == nullptr) {
        plat::HRESULT error = plat::S_OK;
        Adopt(CMacrosSite::CreateNew(error));
    }
    return site_ != nullptr;
}

int32_t CVireMacrosSite::GetMacroCount() {
    if (site_ == nullptr) return 0;
    kelto::CDispatchPart& engine = site_->Engine();
    try {
        const int32_t dispid = engine.GetDispidOfName(u"Count");
        // An engine without a Count member gives -1, like one that throws, so that a failure is
        // not mistaken for the 0 of an empty engine.
        if (dispid == kelto::kDispidUnknown) return -1;
        kelto::CMacroArgs none(0);
        kelto::CMacroValue count;
        engine.InvokeByDispid(dispid, u"Count", kelto::invoke_flag::kPropertyGet, none, count);
        return count.ToLong();
    } catch (const plat::CException&) {
        return -1;
    }
}

plat::HRESULT CVireMacrosSite::SaveMacros(plat::IStorage* storage) {
    return site_ != nullptr ? site_->SaveToStorage(storage) : plat::S_OK;
}

int32_t CVireMacrosSite::HasUnsavedMacros() const { return site_ != nullptr && site_->IsDirty() ? 1 : 0; }

void CVireMacrosSite::ReleaseIfUnchanged() {
    // A count of -1 also leaves here, so an engine that cannot tell how many macros it has is
    // kept.
    if (site_ == nullptr || site_->IsDirty() || GetMacroCount() != 0) return;
    try {
        site_->MarkSaved();
    } catch (const plat::CException&) {
        // the engine is let go all the same
    }
    site_.reset();
}

void CVireMacrosSite::DocumentMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (!EnsureEngine()) {
        // With arguments and no engine, result stays as the caller passed it.
        if (args.GetCount() == 0) result.SetNothing(kelto::macro_type::kObject);
        return;
    }
    if (args.GetCount() == 0) {
        // The result takes a reference of its own, so a client can go on holding the engine after
        // site_ is reset.
        result.SetObject(&site_->Engine(), kelto::macro_ref::kAddRef);
    } else if (args.GetCount() == 1) {
        kelto::InvokeDefaultMember(site_->Engine(), kelto::invoke_flag::kMethodOrGet, args, result);
    }
}

}  // namespace vlk
