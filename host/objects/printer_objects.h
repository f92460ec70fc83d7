#pragma once
// The host's print servers over platform/print: the printer-setup object ("VL.PrinterSetup.1"),
// whose NameList names the printers the platform knows, and the paper-information collection
// ("VL.PaperInformations.1") of the named papers, each with its size and kind. The papers come
// from the platform's paper table: AddFromFile reads it again and Save has nothing of the
// user's to write, since no paper can be added or changed here.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/print/printer_info.h"

namespace khost {

class CPrinterSetupObject : public kelto::CAutomationObject<CPrinterSetupObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // NameList: { 1: name, 2: name ... }, the default printer first.
    void GetNameList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlPrintOptions: the keyed array of print options the print command set last (a copy),
    // empty before; this host's printing reads none of them.
    void GetPrintOptions(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPrintOptions(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    kelto::CMacroValue printOptions_;
};

class CPaperInformationObject : public kelto::CAutomationObject<CPaperInformationObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CPaperInformationObject(std::u16string name, const plat::NamedPaper& paper)
        : name_(std::move(name)), paper_(paper) {}

    const std::u16string& Name() const { return name_; }

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Type: 1 plain paper, 2 a label sheet (3, manuscript paper, is not in the table).
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Portrait width and height in 0.1 mm.
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Labels across and down a label sheet: 1 each for plain paper.
    void GetHCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string name_;
    plat::NamedPaper paper_;
};

class CPaperInformationsObject : public kelto::CAutomationObject<CPaperInformationsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Item(name or position from 1); nothing for a paper not there. Names match without case.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // AddFromFile(): the papers read again from the platform's table.
    void AddFromFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Save(): the papers are the platform's own; nothing of the user's to write.
    void Save(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::vector<plat::ComPtr<kelto::CDispatchPart>> papers_;
    std::vector<std::u16string> names_;
};

}  // namespace khost
