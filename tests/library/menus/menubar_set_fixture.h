#pragma once
// Stand-ins for the host's menubars as the menubar loading reaches them by name: the "MenuBars"
// collection by name and its menubars, each reading and writing its stored image.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "tests/library/menus/menu_fixture.h"

namespace klib::test {

class CFakeMenubarSet;

class CFakeMenubar : public kelto::CAutomationObject<CFakeMenubar> {
public:
    static const kelto::MemberTableDesc kMembers;
    CFakeMenubar();

    void GetName(CMacroArgs& args, CMacroValue& result);
    void GetMenus(CMacroArgs& args, CMacroValue& result);
    void ReadFrom(CMacroArgs& args, CMacroValue& result);
    void WriteTo(CMacroArgs& args, CMacroValue& result);
    void Delete(CMacroArgs& args, CMacroValue& result);
    void Activate(CMacroArgs& args, CMacroValue& result);
    // Marks a menubar among the parents of menus.
    void GetBuiltIn(CMacroArgs& args, CMacroValue& result);

    // A top-level submenu that is filled on demand.
    CFakeMenuItem& AddDemandSubmenu();
    CFakeMenus& TopMenus() const;

    std::u16string name;
    int32_t kind = 0;
    std::u16string readFrom;  // the text of the image read
    std::u16string writtenTo;  // the text of the area written
    plat::ComPtr<kelto::CDispatchPart> menus;
    CFakeMenubarSet* owner = nullptr;
};

class CFakeMenubarSet : public kelto::CAutomationObject<CFakeMenubarSet> {
public:
    static const kelto::MemberTableDesc kMembers;

    void IsExisted(CMacroArgs& args, CMacroValue& result);
    void Item(CMacroArgs& args, CMacroValue& result);
    void Add(CMacroArgs& args, CMacroValue& result);

    CFakeMenubar& AddBar(std::u16string name);
    CFakeMenubar* Find(const std::u16string& name) const;

    std::vector<plat::ComPtr<kelto::CDispatchPart>> bars;
    std::vector<std::u16string> deleted;
};

// A menu file's element: its name and the stamps of a stored menubar.
class CFakeMenuElement : public kelto::CAutomationObject<CFakeMenuElement> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetName(CMacroArgs& args, CMacroValue& result);
    void PutType(CMacroArgs& args, CMacroValue& result);
    void PutSubType(CMacroArgs& args, CMacroValue& result);
    void PutLocationType(CMacroArgs& args, CMacroValue& result);
    void PutLocation(CMacroArgs& args, CMacroValue& result);

    std::u16string name;
    int32_t type = 0;
    int32_t subType = 0;
    int32_t locationType = 0;
    std::u16string location;
};

// A menu file opened writable: its elements and the areas a menubar is written to.
class CFakeMenuFile : public kelto::CAutomationObject<CFakeMenuFile> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetElements(CMacroArgs& args, CMacroValue& result);
    void GetArea(CMacroArgs& args, CMacroValue& result);
    void DeleteArea(CMacroArgs& args, CMacroValue& result);
    // Elements: Count, Item(index), Add(name), Remove(name).
    void GetCount(CMacroArgs& args, CMacroValue& result);
    void Item(CMacroArgs& args, CMacroValue& result);
    void Add(CMacroArgs& args, CMacroValue& result);
    void Remove(CMacroArgs& args, CMacroValue& result);

    // The new file's naming, caption, stamps, save and close.
    void SaveAs(CMacroArgs& args, CMacroValue& result);
    void GetCaption(CMacroArgs& args, CMacroValue& result);
    void PutCaption(CMacroArgs& args, CMacroValue& result);
    void PutMajorVersion(CMacroArgs& args, CMacroValue& result);
    void PutMinorVersion(CMacroArgs& args, CMacroValue& result);
    void PutRevision(CMacroArgs& args, CMacroValue& result);
    void Save(CMacroArgs& args, CMacroValue& result);
    void Close(CMacroArgs& args, CMacroValue& result);

    CFakeMenuElement& Element(size_t index) const;

    std::u16string savedAs;
    CMacroValue caption;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t revision = 0;
    bool saveFails = false;  // Save raises the access error 121/351
    int32_t saves = 0;
    int32_t closes = 0;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> elements;
    std::vector<std::u16string> areasWritten;
    std::vector<std::u16string> areasDeleted;
    bool areaFails = false;  // GetArea raises the access error 121/351
};

}  // namespace klib::test
