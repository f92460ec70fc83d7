#pragma once
// Stand-ins for the document-information view of the file dialogs: the view with its records,
// and a document-information object (also the macro engine that makes it) whose properties
// answer from a table.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CFakeViewRecord : public kelto::CAutomationObject<CFakeViewRecord> {
public:
    static const kelto::MemberTableDesc kMembers;
    void PutData(CMacroArgs& args, CMacroValue& result);

    std::u16string title;
    CMacroValue data;  // empty until put
    bool dataPut = false;
};

class CFakeViewRecords : public kelto::CAutomationObject<CFakeViewRecords> {
public:
    static const kelto::MemberTableDesc kMembers;
    void Item(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    void Add(CMacroArgs& args, CMacroValue& result);

    CFakeViewRecord& Record(size_t row) const;  // 1-based
    std::vector<plat::ComPtr<kelto::CDispatchPart>> records;
};

class CFakePropertyView : public kelto::CAutomationObject<CFakePropertyView> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetRecords(CMacroArgs& args, CMacroValue& result);
    void PutNoEntry(CMacroArgs& args, CMacroValue& result);
    void PutNoEntryMsg(CMacroArgs& args, CMacroValue& result);
    void Refresh(CMacroArgs& args, CMacroValue& result);

    plat::ComPtr<kelto::CDispatchPart> records;
    bool noEntry = false;
    std::u16string noEntryMsg;
    int32_t refreshes = 0;
};

class CFakePropertyInfo : public kelto::CAutomationObject<CFakePropertyInfo> {
public:
    static const kelto::MemberTableDesc kMembers;
    void CreateObject(CMacroArgs& args, CMacroValue& result);
    void Open(CMacroArgs& args, CMacroValue& result);
    void Close(CMacroArgs& args, CMacroValue& result);
    void GetText(CMacroArgs& args, CMacroValue& result);  // every text property: the file's name
    void GetPageCount(CMacroArgs& args, CMacroValue& result);
    void GetEditingTime(CMacroArgs& args, CMacroValue& result);

    std::vector<std::u16string> opened;
    int32_t closes = 0;
    int32_t pageCount = 3;
    uint32_t editingTimeWord = 0x002B0000u;  // the time value's first word: 42 minutes
};

}  // namespace klib::test
