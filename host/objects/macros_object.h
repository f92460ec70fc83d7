#pragma once
// The macro component's object ("VL.Macros.1"): a collection of named macros. The system library
// makes one through MacroEngine.CreateObject to list a macro file (xvlGetList); the document
// control makes one through the class registry for each document with macros and keeps it on a
// storage of its own (IPersistStorage). This host keeps the macros as named texts and runs none.
//
// Members: Parent (the document object, or 0), Count, Saved (writing 1 marks the macros saved),
// ReadOnly, Add (name, text) a macro or its new text, Item (position from 1 or name, the default
// member) its text, Load (a macro file checked and named as FullName). The storage holds one stream "MacroList": a 32-bit count, then per macro the
// name and the text, each a 32-bit length in UTF-16 units and its units, all little-endian.

#include <string>
#include <utility>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/ole_interfaces.h"
#include "platform/storage/storage.h"

namespace khost {

// The status xvlGetList raises for a macro file it cannot read.
inline constexpr int32_t kMacroFileUnreadable = static_cast<int32_t>(0x8007000A);
// {3E8F0B52-6C1D-4A97-B2E4-9D05C71A6F38}
inline constexpr plat::CLSID kMacroComponentClsid{0x3E8F0B52, 0x6C1D, 0x4A97, {0xB2, 0xE4, 0x9D, 0x05, 0xC7, 0x1A, 0x6F, 0x38}};

class CMacrosObject : public kelto::CAutomationObject<CMacrosObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CMacrosObject() = default;

    // xvlGetList(path, kind): raises kMacroFileUnreadable when the file cannot be opened.
    void GetList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Load(path): the same check; the path becomes the FullName (no macro is read from it).
    void Load(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFullName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSaved(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSaved(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReadOnly(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutReadOnly(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Raises the illegal-call error while read-only.
    void CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Empty for a position or name that names no macro.
    void GetItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);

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

    std::vector<std::pair<std::u16string, std::u16string>> macros_;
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
