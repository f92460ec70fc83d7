#pragma once
// A key-assignment table ("VL.KeyBTable.1"): the assignments of every key mode, in the order
// that keeps each mode's assignments together, loaded from and saved to a key-table file. ADD,
// lookups by name and GETKEY work in the current mode. A file read merges into the assignments
// there; a file that ends early leaves none.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/keys/key_table_file.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeyAssign;

class CKeyAssigns : public kelto::CAutomationObject<CKeyAssigns> {
    PLAT_DECLARE_DYNCREATE(CKeyAssigns)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from key_assigns.members

    CKeyAssigns();
    ~CKeyAssigns() override;

    size_t Count() const { return assigns_.size(); }
    CKeyAssign& At(size_t index) const;
    // Stores a new assignment in the current mode; null when the name does not parse or the
    // script is empty.
    CKeyAssign* Add(std::string_view name, std::u16string script, uint16_t kind);
    // The first assignment of the current mode on that key; null when there is none.
    CKeyAssign* FindKey(uint16_t keyCode, uint16_t shift) const;
    // LOAD and SAVE of a file given by name; both answer the status. A table of more assignments
    // than a file can count is not saved (status 99), so that no file keeps only a part of it.
    int32_t Load(std::u16string_view fileName);
    int32_t Save();
    // Removes this very assignment (and the table's reference); false when it is not there.
    bool Remove(CKeyAssign& assign);
    void DeleteAll();

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVersion(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVersion(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ITEM(0-based position or key name): the assignment, or the empty value.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddMember(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // _NEWENUM: an enumerator over the assignments there now.
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GETKEY(key code, shift state): as FindKey, with the key code normalised.
    void GetKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void LoadMember(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SaveMember(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteAllMember(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    bool SetFileName(std::u16string_view fileName);
    // The add-or-replace rule: an assignment of the same key in the same mode is replaced, else
    // the new one goes before the first of its mode, else at the end.
    void Store(std::vector<plat::ComPtr<kelto::CDispatchPart>> incoming);
    std::optional<size_t> IndexOfName(std::u16string_view name) const;

    uint16_t mode_ = 0;
    std::optional<std::string> fileName_;  // code page 932
    int32_t version_ = 0;
    int32_t status_ = key_table_status::kDone;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> assigns_;
};

}  // namespace klib
