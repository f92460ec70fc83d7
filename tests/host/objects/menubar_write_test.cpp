// A menubar written back as it stands: edited menus with their separators, a menu never filled
// as it was read, and the menus the stored text has no form for refused with the target left
// alone. Menus the host knows by their Japanese text take their internal names and keep the
// text as caption and as the text they are filled from and stored under.
#include <gtest/gtest.h>

#include <string>

#include "common/runtime/macro_error.h"
#include "host/objects/menubars_object.h"
#include "host/objects/project_element_object.h"
#include "library/frame/late_bound_call.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

Part ObjectIn(const CMacroValue& value) { return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject())); }

class MenubarWriteTest : public ::testing::Test {
protected:
    MenubarWriteTest() {
        CMacroValue added;
        EXPECT_TRUE(klib::CallMethodByName(*bars_, u"Add", &added, CMacroArgSpec().SetWide(u"Main"), CMacroArgSpec().SetLong(0)));
        bar_ = ObjectIn(added);
        EXPECT_TRUE(klib::CallMethodByName(*bar_, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(source_.Get())));
        CMacroValue menus;
        EXPECT_TRUE(klib::GetPropertyByName(*bar_, u"Menus", menus));
        menus_ = &static_cast<CHostMenusObject&>(*ObjectIn(menus)->GetOuterObject());
    }
    ~MenubarWriteTest() override { kelto::ResetMacroError(); }

    // The menu's items filled from the source.
    CHostMenusObject& Filled(size_t menu) {
        CMenuItemObject& item = menus_->At(menu);
        EXPECT_TRUE(klib::CallMethodByName(item.DispatchPart(), u"xvlLoadSubMenu", nullptr, CMacroArgSpec().SetObject(source_.Get())));
        return item.Items();
    }
    // WriteTo into a target holding "before": what it holds afterwards, or "refused".
    std::u16string Written() {
        auto* target = new CStoredDefinitionObject(u"before");
        const Part held = kelto::AdoptDispatch(target);
        try {
            EXPECT_TRUE(klib::CallMethodByName(*bar_, u"WriteTo", nullptr, CMacroArgSpec().SetObject(held.Get())));
        } catch (const kelto::CMacroException& error) {
            EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kInvalidCall);
            EXPECT_EQ(target->Text(), u"before");
            kelto::ResetMacroError();
            return u"refused";
        }
        return target->Text();
    }

    const Part bars_ = kelto::AdoptDispatch(new CMenuBarsObject);
    const Part source_ = kelto::AdoptDispatch(new CStoredDefinitionObject(u"File:NEW,OPEN;Edit:COPY;Empty:;Plain"));
    Part bar_;
    CHostMenusObject* menus_ = nullptr;
};

TEST_F(MenubarWriteTest, EditedMenusAreWrittenAndUnfilledOnesAsRead) {
    EXPECT_EQ(Written(), u"File:NEW,OPEN;Edit:COPY;Empty:;Plain");

    CHostMenusObject& file = Filled(0);
    file.Add().type = 3;
    CMenuItemObject& save = file.Add();
    save.name = save.command = u"SAVE";
    CHostMenusObject& plain = menus_->At(3).Items();
    CMenuItemObject& quit = plain.Add();
    quit.name = quit.command = u"QUIT";
    EXPECT_EQ(Written(), u"File:NEW,OPEN,-,SAVE;Edit:COPY;Empty:;Plain:QUIT");

    // Read again, the separator comes back as one.
    const Part again = kelto::AdoptDispatch(new CStoredDefinitionObject(u"File:NEW,-,SAVE"));
    CMenuItemObject& reread = menus_->At(0);
    EXPECT_TRUE(klib::CallMethodByName(reread.DispatchPart(), u"xvlLoadSubMenu", nullptr, CMacroArgSpec().SetObject(again.Get())));
    ASSERT_EQ(reread.Items().Size(), 3u);
    EXPECT_EQ(reread.Items().At(1).type, 3);
    EXPECT_EQ(reread.Items().At(2).command, u"SAVE");
}

TEST_F(MenubarWriteTest, MenusTheTextCannotHoldAreRefused) {
    CHostMenusObject& edit = Filled(1);
    edit.Add().type = 2;  // a submenu below a menu
    EXPECT_EQ(Written(), u"refused");
    edit.Remove(edit.At(1));
    EXPECT_EQ(Written(), u"File:NEW,OPEN;Edit:COPY;Empty:;Plain");

    for (const char16_t* command : {u"A,B", u"A;B", u"-"}) {
        CMenuItemObject& odd = edit.Add();
        odd.name = odd.command = command;
        EXPECT_EQ(Written(), u"refused") << "command " << plat::Utf16ToUtf8(command);
        edit.Remove(odd);
    }
    menus_->At(2).name = u"Em:pty";
    EXPECT_EQ(Written(), u"refused");
    menus_->At(2).name = u"Em,pty";  // a comma splits items only
    EXPECT_EQ(Written(), u"File:NEW,OPEN;Edit:COPY;Em,pty;Plain");

    menus_->Add().name = u"TOP";  // a command at the top
    EXPECT_EQ(Written(), u"refused");
}

TEST(MenubarNamesTest, KnownMenusAreNamedInternallyAndStoredUnderTheirCaption) {
    const Part bars = kelto::AdoptDispatch(new CMenuBarsObject);
    const Part source = kelto::AdoptDispatch(new CStoredDefinitionObject(u"ファイル:AOP,ASV;作業:BCT"));
    CMacroValue added;
    ASSERT_TRUE(klib::CallMethodByName(*bars, u"Add", &added, CMacroArgSpec().SetWide(u"Main"), CMacroArgSpec().SetLong(0)));
    const Part bar = ObjectIn(added);
    ASSERT_TRUE(klib::CallMethodByName(*bar, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(source.Get())));
    CMacroValue menusValue;
    ASSERT_TRUE(klib::GetPropertyByName(*bar, u"Menus", menusValue));
    const Part menus = ObjectIn(menusValue);
    CMacroValue file;
    klib::CallDefaultMember(*menus, file, CMacroArgSpec().SetWide(u"File"));
    auto& fileMenu = static_cast<CMenuItemObject&>(*ObjectIn(file)->GetOuterObject());
    EXPECT_EQ(fileMenu.caption, u"ファイル");
    EXPECT_TRUE(klib::CallMethodByName(fileMenu.DispatchPart(), u"xvlLoadSubMenu", nullptr,
                                       CMacroArgSpec().SetObject(source.Get())));
    EXPECT_EQ(fileMenu.Items().Size(), 2u);
    const auto& other = static_cast<CHostMenusObject&>(*menus->GetOuterObject()).At(1);
    EXPECT_EQ(other.name, u"作業");  // not one the host knows: its text is its name
    auto* target = new CStoredDefinitionObject(u"");
    const Part held = kelto::AdoptDispatch(target);
    ASSERT_TRUE(klib::CallMethodByName(*bar, u"WriteTo", nullptr, CMacroArgSpec().SetObject(held.Get())));
    EXPECT_EQ(target->Text(), u"ファイル:AOP,ASV;作業:BCT");
}

}  // namespace
}  // namespace khost
