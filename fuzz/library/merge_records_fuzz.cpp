// Merge records come from outside (the merge table beside the program): any bytes that parse as
// a table have every menu record applied, adding and removing, to a host menubar "Main" with a
// submenu, and every toolbox record to a host toolbar "Std" with controls. Each record either
// applies or ends in a result code or a runtime error, never a crash or a hang. Then every key
// of the keyed sections is made an active add-on package and the packages' records are merged
// into "Main" and "Std" as the host's menubar and toolbar set-up asks.
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/dispatch/global_objects.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_menus_object.h"
#include "host/objects/host_objects.h"
#include "library/frame/late_bound_call.h"
#include "common/runtime/macro_array.h"
#include "library/menus/addon_packages.h"
#include "library/menus/menu_insert_point.h"
#include "library/menus/menu_merge_record.h"
#include "library/menus/merge_table.h"
#include "library/menus/toolbar_editing.h"

namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

plat::ComPtr<kelto::CDispatchPart> ObjectIn(const CMacroValue& value) {
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

void AddCommand(khost::CHostMenusObject& menus, const char16_t* command) {
    khost::CMenuItemObject& item = menus.Add();
    item.name = item.command = command;
}

// "Main" with AOP, a separator, the submenu "File" (ASV, APR) and CBD; "Std" with four buttons.
void MakeBars() {
    CMacroValue bar;
    if (!klib::CallMethodByName(*kelto::LookupGlobalObject(u"MenuBars"), u"Add", &bar, CMacroArgSpec().SetWide(u"Main"),
                                CMacroArgSpec().SetLong(0))) {
        return;
    }
    CMacroValue menus;
    if (!klib::GetPropertyByName(*ObjectIn(bar), u"Menus", menus)) return;
    auto& top = static_cast<khost::CHostMenusObject&>(*ObjectIn(menus)->GetOuterObject());
    AddCommand(top, u"AOP");
    top.Add().type = 3;
    khost::CMenuItemObject& file = top.Add();
    file.type = 2;
    file.name = u"File";
    AddCommand(file.Items(), u"ASV");
    AddCommand(file.Items(), u"APR");
    AddCommand(top, u"CBD");

    CMacroValue toolbar;
    if (!klib::CallMethodByName(*kelto::LookupGlobalObject(u"ToolBars"), u"DemandAdd", &toolbar,
                                CMacroArgSpec().SetWide(u"Std"), CMacroArgSpec().SetLong(1))) {
        return;
    }
    CMacroValue controls;
    if (!klib::GetPropertyByName(*ObjectIn(toolbar), u"Controls", controls)) return;
    for (const char16_t* name : {u"AAN", u"AOP", u"ASV", u"CBD"}) {
        if (!klib::CallMethodByName(*ObjectIn(controls), u"Add", nullptr, CMacroArgSpec().SetWide(u"BitmapButton"),
                                    CMacroArgSpec().SetWide(name), CMacroArgSpec().SetLong(-1), CMacroArgSpec().SetLong(-1),
                                    CMacroArgSpec().SetLong(0))) {
            return;
        }
    }
}

template <typename Apply>
void ApplyEach(std::span<const klib::MergeRecord> records, Apply apply) {
    for (const klib::MergeRecord& record : records) {
        for (const uint32_t operation : {record.Operation(), 0u}) {
            try {
                static_cast<void>(apply(record, operation));
            } catch (const kelto::CMacroException&) {
                kelto::ResetMacroError();
            }
        }
    }
}

// Every key of the keyed sections an active package.
void ActivateKeys(const klib::MergeTable& table) {
    CMacroValue& list = klib::AddOnPackageList();
    list.MakeArray();
    for (const klib::MergeSection section : {klib::MergeSection::kMenuByKey, klib::MergeSection::kToolboxByKey}) {
        for (const klib::MergeRecord& record : table.Records(section)) {
            list.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(record.Key())}).SetBool(-1);
        }
    }
}

void MergePackages(const klib::MergeTable& table) {
    ActivateKeys(table);
    try {
        CMacroValue bar;
        CMacroValue menus;
        if (klib::CallMethodByName(*kelto::LookupGlobalObject(u"MenuBars"), u"Item", &bar, CMacroArgSpec().SetWide(u"Main")) &&
            klib::GetPropertyByName(*ObjectIn(bar), u"Menus", menus)) {
            static_cast<void>(klib::MergePackageMenuRecords(table, u"Main", *ObjectIn(menus)));
        }
        static_cast<void>(klib::MergePackageToolboxRecords(table, u"Std"));
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
    klib::ClearAddOnPackageList();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    klib::MergeTable table;
    if (table.Parse(std::span<const uint8_t>(data, size)) != 0) return 0;
    const khost::HostObjects objects;
    MakeBars();
    const auto menu = [](const klib::MergeRecord& record, uint32_t operation) {
        return klib::ApplyMenuMergeRecord(record, operation, nullptr);
    };
    const auto toolbox = [](const klib::MergeRecord& record, uint32_t operation) {
        return klib::ApplyToolboxMergeRecord(record, operation);
    };
    ApplyEach(table.Records(klib::MergeSection::kMenuByVersion), menu);
    ApplyEach(table.Records(klib::MergeSection::kMenuByKey), menu);
    ApplyEach(table.Records(klib::MergeSection::kToolboxByVersion), toolbox);
    ApplyEach(table.Records(klib::MergeSection::kToolboxByKey), toolbox);
    klib::TheMenuInsertPoint() = klib::MenuInsertPoint{};
    MergePackages(table);
    klib::TheMenuInsertPoint() = klib::MenuInsertPoint{};
    return 0;
}
