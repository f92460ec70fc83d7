#pragma once
// The macro component's object ("VL.Macros.1"): a collection of macros (macro_object.h). The
// system library makes one through MacroEngine.CreateObject for the system macros of the macro
// file (and to list a macro file, xvlGetList); the document control makes one through the class
// registry for each document with macros and keeps it on a storage of its own (IPersistStorage).
//
// Members: Parent (the application, the document object, or Nothing), Count, Saved (writing 1
// marks the macros saved), ReadOnly, Item (the default member: the macro at a position from 1 or
// of a name; the engine's "SearchError" for none), Add (name, kind) a new empty macro (the
// engine's "ConstraintError" for an empty name, one already there or one beyond kMaxMacros,
// "SyntaxError" for a name the engine does not accept, macro_name_rule.h), Load (path) the
// macros of a macro file, SaveAs (path) them written, FullName the file they were loaded from or
// saved to. A macro file is a compound file whose stream "MacroList" holds the list
// (macro_list_format.h), as the storage of a document's macros does; an empty file holds no
// macros. A file that cannot be read or holds no whole list changes nothing; a failed save leaves
// the old file whole.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/macro_list_format.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/ole_interfaces.h"
#include "platform/storage/storage.h"

namespace khost {

class CMacroObject;

// The status xvlGetList raises for a macro file it cannot read.
inline constexpr int32_t kMacroFileUnreadable = static_cast<int32_t>(0x8007000A);
// {3E8F0B52-6C1D-4A97-B2E4-9D05C71A6F38}
inline constexpr plat::CLSID kMacroComponentClsid{0x3E8F0B52, 0x6C1D, 0x4A97, {0xB2, 0xE4, 0x9D, 0x05, 0xC7, 0x1A, 0x6F, 0x38}};

class CMacrosObject : public kelto::CAutomationObject<CMacrosObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CMacrosObject() = default;
    ~CMacrosObject() override;
    CMacrosObject(const CMacrosObject&) = delete;
    CMacrosObject& operator=(const CMacrosObject&) = delete;

    // xvlGetList(path, kind): raises kMacroFileUnreadable when the file cannot be opened.
    void GetList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Load(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFullName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSaved(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSaved(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReadOnly(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutReadOnly(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    kelto::CDispatchPart* Parent() const { return parent_.Get(); }
    // The macro of that name; null when there is none.
    CMacroObject* Find(std::u16string_view name) const;
    // Raises the illegal-call error while read-only.
    void RequireWritable() const;
    // A macro changed: the macros are no longer saved.
    void MarkChanged() { dirty_ = true; }

protected:
    const plat::InterfaceMap& GetInterfaceMap() const override;

private:
    class CPersistPart final : public plat::IPersistStorage {
    public:
        explicit CPersistPart(CMacrosObject& outer) : outer_(outer) {}
        [[nodiscard]] plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override;
        uint32_t AddRef() override;
        uint32_t Release() override;
        [[nodiscard]] plat::HRESULT GetClassID(plat::CLSID* out) override;
        [[nodiscard]] plat::HRESULT IsDirty() override;
        [[nodiscard]] plat::HRESULT InitNew(plat::IStorage* storage) override;
        // STG_E_DOCFILECORRUPT for a list whose counts or lengths run past the stream.
        [[nodiscard]] plat::HRESULT Load(plat::IStorage* storage) override;
        [[nodiscard]] plat::HRESULT Save(plat::IStorage* storage, bool sameAsLoad) override;
        [[nodiscard]] plat::HRESULT SaveCompleted(plat::IStorage* storage) override;
        [[nodiscard]] plat::HRESULT HandsOffStorage() override;

    private:
        CMacrosObject& outer_;
    };
    static plat::IUnknown* LocatePersist(plat::CCmdTarget& target);
    static void RequireReadableMacroFile(const std::u16string& path);

    CMacroObject& MacroAt(size_t index) const;
    std::vector<MacroImage> Images() const;
    // The macros become those of the images; the ones there before are let go.
    void Replace(std::vector<MacroImage> images);
    // The list in the storage's "MacroList", or nothing with the failure in `error`.
    static std::optional<std::vector<MacroImage>> ReadList(plat::IStorage& storage, plat::HRESULT& error);
    [[nodiscard]] plat::HRESULT WriteList(plat::IStorage& storage) const;

    std::vector<plat::ComPtr<kelto::CDispatchPart>> macros_;
    std::u16string fullName_;
    plat::ComPtr<kelto::CDispatchPart> parent_;
    plat::ComPtr<plat::IStorage> storage_;
    bool dirty_ = false;
    bool readOnly_ = false;
    CPersistPart persist_{*this};
};

// Registers the component under its ProgID with the process's class registry (the host does at
// start-up), or removes it again.
[[nodiscard]] plat::HRESULT RegisterMacroComponent();
[[nodiscard]] plat::HRESULT UnregisterMacroComponent();

}  // namespace khost
