#pragma once
// A list of ruled-line table styles ("KeltoB.KeisenTableList.1"), kept in the stream "Samples" of
// a compound file: OPEN reads every style of the file (creating file and stream when missing),
// CLOSE writes them all back in list order, commits the file and lets the styles go.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/base/runtime_class.h"
#include "platform/storage/storage.h"

namespace klib {

class CKeisenTableName;

class CKeisenTableNames : public kelto::CAutomationObject<CKeisenTableNames> {
    PLAT_DECLARE_DYNCREATE(CKeisenTableNames)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from keisen_table_names.members

    CKeisenTableNames();
    ~CKeisenTableNames() override;

    size_t Count() const { return styles_.size(); }
    CKeisenTableName& At(size_t index) const;
    // OPEN: true; false when the stream can be neither opened nor made; the empty value when the
    // file can be neither opened nor made.
    bool Open(std::u16string_view fileName, kelto::CMacroValue& result);
    // CLOSE: true when every style reached the file, false when a write or the commit failed (the
    // file is then left as it was); the empty value when closed or the stream cannot be emptied.
    void Close(kelto::CMacroValue& result);
    CKeisenTableName& Add();
    // Deletes the style at index; false outside the list.
    bool Remove(size_t index);

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void OpenMember(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CloseMember(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ITEM(name): the first style of that name, or the empty value.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ITEMNAME(1-based position): its name, or the empty value.
    void ItemName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddMember(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void ReleaseStyles();

    plat::ComPtr<plat::IStorage> storage_;
    plat::ComPtr<plat::IStream> stream_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> styles_;
    std::u16string fileName_;
    kelto::CMacroValue parent_;
};

}  // namespace klib
