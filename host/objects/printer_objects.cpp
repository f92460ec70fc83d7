/*
 * Answers scripts' questions about printers and papers from the platform's tables, turning their
 * code page 932 names into UTF-16. The printer list is built anew on each read, while the paper
 * collection stays empty until AddFromFile fills it. Item then finds a paper by position or by
 * folded name.
 */
#include "host/objects/printer_objects.h"

#include <algorithm>

#include "common/runtime/macro_array.h"
#include "common/runtime/value_kinds.h"
#include "host/objects/host_value.h"
#include "platform/print/printer_info.h"
#include "platform/text/code_page_932.h"

namespace khost {
namespace {

std::u16string FromCp932(std::string_view bytes) {
    // Bytes that are not valid in the code page are replaced rather than refused, and a conversion
    // without a result gives an empty name.
    return plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(std::u16string());
}

// ASCII letters folded to capitals; the papers' names are capitals and kana.
std::u16string Folded(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& unit : folded) {
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
    }
    return folded;
}

}  // namespace

void CPrinterSetupObject::GetNameList(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    int32_t position = 0;
    for (const std::string& name : plat::PrinterNames()) {
        // The position is raised before use, so the first printer gets key 1, not 0.
        SetResultText(result.GetArray()->Slot(kelto::MacroArray::Key{++position}), FromCp932(name));
    }
}

void CPrinterSetupObject::GetPrintOptions(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    kelto::runtime::CopyOwned(result, printOptions_);
}

void CPrinterSetupObject::PutPrintOptions(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The new options are copied before the old ones are cleared, so an error raised during the
    // copy leaves the old options in place.
    kelto::CMacroValue copy;
    kelto::runtime::CopyOwned(copy, kelto::Dereferenced(*args.GetPutValue()));
    printOptions_.Clear();
    kelto::runtime::MoveValue(printOptions_, copy);
}

void CPaperInformationObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }
void CPaperInformationObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(paper_.type); }
void CPaperInformationObject::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(paper_.width); }
void CPaperInformationObject::GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(paper_.height); }
void CPaperInformationObject::GetHCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(paper_.across); }
void CPaperInformationObject::GetVCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(paper_.down); }

void CPaperInformationsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // A name's index in names_ is also its paper's index in papers_. The name asked for is folded
    // like the stored ones, so "a4" finds "A4"; of two equal names, the first wins.
    kelto::CDispatchPart* const found = NamedOrNumberedItem(args, papers_, [this](std::u16string_view name) {
        const auto at = std::find(names_.begin(), names_.end(), Folded(name));
        return at == names_.end() ? nullptr : papers_[static_cast<size_t>(at - names_.begin())].Get();
    });
    result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CPaperInformationsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(papers_.size()));
}

void CPaperInformationsObject::AddFromFile(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // Both lists are emptied and refilled together, in the same order, because Item relies on
    // matching indexes. A paper object that a script still holds keeps its own copy of the data.
    papers_.clear();
    names_.clear();
    for (const plat::NamedPaper& paper : plat::NamedPapers()) {
        const std::u16string name = FromCp932(paper.name);
        papers_.push_back(kelto::AdoptDispatch(new CPaperInformationObject(name, paper)));
        names_.push_back(Folded(name));
    }
}

void CPaperInformationsObject::Save(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace khost
