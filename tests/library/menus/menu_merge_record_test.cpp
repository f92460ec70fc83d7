// Menu records of the merge table applied to the host's menubars: commands removed with their
// separators, a submenu going with its last command, separators between commands and above a
// submenu, and the records that cannot apply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "library/menus/menu_merge_record.h"
#include "tests/library/menus/menu_fixture.h"
#include "tests/library/menus/menubar_set_fixture.h"
#include "tests/library/menus/merge_table_bytes.h"
#include "tests/library/menus/toolbox_fixture.h"

namespace klib::test {
namespace {

// These are the keys under which a record spec carries its values. The tests pass the path and
// submenu keys with strings and the other four with numbers.
constexpr uint32_t kItemField = 12;
constexpr uint32_t kSubmenuField = 16;
constexpr uint32_t kAfterField = 48;
constexpr uint32_t kBeforeField = 56;
constexpr uint32_t kSeparatorField = 72;
constexpr uint32_t kPathField = 76;

// Starts with one host menubar, "Main", whose top level is empty. A test fills it through the
// static helpers, applies a record and compares the names that are left.
class MenuMergeRecordTest : public ::testing::Test {
protected:
    MenuMergeRecordTest() {
        // ApplyMenuMergeRecord is given no menubar, so it has to find the host's menus through
        // these global objects.
        kelto::RegisterGlobalObject(u"MenuBars", menuBars_->GetDispatch());
        kelto::RegisterGlobalObject(u"KeltoStatus", status_->GetDispatch());
        // top_ points into the menubar that menuBars_ holds, so it is valid only until menuBars_
        // is released.
        top_ = &menuBars_->AddBar(u"Main").TopMenus();
    }
    ~MenuMergeRecordTest() override {
        // Clears a macro error that a record may have left, so that it does not carry over into
        // the next test.
        kelto::ResetMacroError();
        kelto::ClearGlobalObjects();
        menuBars_->ExternalRelease();
        status_->ExternalRelease();
    }

    // Adds a command named after its id, so id 2 gives "cmd2". The id has to be 0 to 9, because it
    // is turned into a single character by adding it to '0'. The name repeats the command so that
    // Names can show it.
    static CFakeMenuItem& Command(CFakeMenus& menus, int id) {
        CFakeMenuItem& item = menus.Add(1, u"cmd" + std::u16string(1, static_cast<char16_t>(u'0' + id)));
        item.name = item.command;
        return item;
    }
    static void Separator(CFakeMenus& menus) { menus.Add(3, u""); }
    // Makes an item of type 2 with a menu list of its own and links that list back to the item.
    // The item owns the list, so the returned reference is good only while the submenu stays in
    // its menu.
    static CFakeMenus& Submenu(CFakeMenus& menus, std::u16string name) {
        CFakeMenuItem& item = menus.Add(2, u"");
        item.name = std::move(name);
        auto* below = new CFakeMenus;
        below->parent = &item.DispatchPart();
        item.menus = kelto::AdoptDispatch(below);
        return *below;
    }
    // Lists one level only, without going down into submenus. A separator appears as "-", so one
    // comparison checks the items, their order and their separators.
    static std::vector<std::u16string> Names(const CFakeMenus& menus) {
        std::vector<std::u16string> names;
        for (size_t i = 0; i < menus.items.size(); ++i) {
            const CFakeMenuItem& item = menus.At(i);
            names.push_back(item.type == 3 ? u"-" : item.name);
        }
        return names;
    }

    // Applies one record made from the spec (menubar "Main" unless named otherwise).
    int32_t Apply(MergeRecordSpec spec, uint32_t operation = 0) {
        // Only the first string is looked at, so a spec that names another menubar has to put that
        // name first. Otherwise "Main" is put in front of it.
        if (spec.strings.empty() || spec.strings.front().first != merge_field::kMenubarName) {
            spec.strings.insert(spec.strings.begin(), {merge_field::kMenubarName, u"Main"});
        }
        // The record is built into table bytes and parsed back, so each test also runs through the
        // table's byte form. What goes into sections[0] is read back as the kMenuByVersion
        // section.
        MergeTableBytes bytes;
        bytes.sections[0].push_back(spec);
        MergeTable table;
        EXPECT_EQ(table.Parse(bytes.Build()), 0);
        return ApplyMenuMergeRecord(table.Records(MergeSection::kMenuByVersion).front(), operation, nullptr);
    }

    CFakeMenubarSet* menuBars_ = new CFakeMenubarSet;
    CFakeToolStatus* status_ = new CFakeToolStatus;
    CFakeMenus* top_ = nullptr;
};

TEST_F(MenuMergeRecordTest, ACommandGoesWithItsSeparatorAndTheEmptiedSubmenuWithIt) {
    CFakeMenus& file = Submenu(*top_, u"File");
    Command(file, 1);
    Separator(file);
    Command(file, 2);
    Command(*top_, 9);

    // The separator number 1 takes the separator above command 2 as well: cmd1, -, cmd2 becomes
    // cmd1.
    EXPECT_EQ(Apply({.strings = {{kPathField, u"File"}}, .numbers = {{kItemField, 2}, {kSeparatorField, 1}}}), 0);
    EXPECT_EQ(Names(file), (std::vector<std::u16string>{u"cmd1"}));

    // Command 1 is the last one in File, so the submenu goes from the top level too. The reference
    // named file must not be used after this.
    EXPECT_EQ(Apply({.strings = {{kPathField, u"File"}}, .numbers = {{kItemField, 1}}}), 0);
    EXPECT_EQ(Names(*top_), (std::vector<std::u16string>{u"cmd9"}));

    // A menubar keeps its last menu.
    EXPECT_EQ(Apply({.numbers = {{kItemField, 9}}}), 0);
    // The record still reports 0, although its command was left in place.
    EXPECT_EQ(Names(*top_), (std::vector<std::u16string>{u"cmd9"}));
}

TEST_F(MenuMergeRecordTest, SeparatorsBetweenCommandsAndAboveASubmenu) {
    Command(*top_, 1);
    Separator(*top_);
    Command(*top_, 2);
    Separator(*top_);
    Submenu(*top_, u"Tools");
    Command(Submenu(*top_, u"Spare"), 3);

    // Item -1 removes no command here. Naming command 1 in the after field takes away the
    // separator that follows cmd1, while the one above Tools stays.
    EXPECT_EQ(Apply({.numbers = {{kItemField, -1}, {kAfterField, 1}, {kBeforeField, -1}}}), 0);
    EXPECT_EQ(Names(*top_), (std::vector<std::u16string>{u"cmd1", u"cmd2", u"-", u"Tools", u"Spare"}));

    // Item -10 with a submenu name leaves the submenu itself alone, even an empty one such as
    // Tools, and removes only the separator above it.
    EXPECT_EQ(Apply({.strings = {{kSubmenuField, u"Tools"}}, .numbers = {{kItemField, -10}, {kSeparatorField, 1}}}), 0);
    EXPECT_EQ(Names(*top_), (std::vector<std::u16string>{u"cmd1", u"cmd2", u"Tools", u"Spare"}));
}

TEST_F(MenuMergeRecordTest, RecordsThatCannotApplyChangeNothing) {
    Command(*top_, 1);
    Command(Submenu(*top_, u"File"), 2);
    const std::vector<std::u16string> before = Names(*top_);

    // The result tells the failures apart: -1 for a menubar the host does not have, -3 for a path
    // that leads nowhere, and -255 for a path that ends at a command instead of a submenu.
    EXPECT_EQ(Apply({.strings = {{merge_field::kMenubarName, u"Other"}}, .numbers = {{kItemField, 1}}}), -1);
    EXPECT_EQ(Apply({.strings = {{kPathField, u"Gone"}}, .numbers = {{kItemField, 2}}}), -3);
    EXPECT_EQ(Apply({.strings = {{kPathField, u"cmd1"}}, .numbers = {{kItemField, 2}}}), -255);
    // A command the host does not know removes nothing, not the items without a command.
    EXPECT_EQ(Apply({.numbers = {{kItemField, 0}}}), 0);
    // No command has the id 0, so there is no place at which to look for a separator. That counts
    // as success, not as an error.
    EXPECT_EQ(Apply({.numbers = {{kItemField, -1}, {kAfterField, 0}, {kBeforeField, 0}}}), 0);
    EXPECT_EQ(Names(*top_), before);
}

}  // namespace
}  // namespace klib::test
