// A stored menubar definition read once: its menus in order, found by name (the first of a name),
// a menu without ":" apart from one with no items, and the reading redone only when the stored
// text changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/objects/menu_definition.h"
#include "host/objects/project_element_object.h"

namespace khost {
namespace {

using Views = std::vector<std::u16string_view>;

TEST(MenuDefinitionTest, MenusAreReadInOrderAndFoundByName) {
    const std::u16string text = u"File:NEW,OPEN;Edit;Empty:;File:OTHER";
    const MenuDefinition definition(text);
    ASSERT_EQ(definition.Menus().size(), 4u);
    EXPECT_EQ(definition.Menus()[1].name, u"Edit");
    EXPECT_EQ(definition.Menus()[3].name, u"File");

    const MenuDefinition::Menu* file = definition.Find(u"File");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->items);
    EXPECT_EQ(SplitMenuItems(*file->items), (Views{u"NEW", u"OPEN"})) << "the first menu of a name";
    ASSERT_NE(definition.Find(u"Edit"), nullptr);
    EXPECT_FALSE(definition.Find(u"Edit")->items) << "no items mark";
    ASSERT_NE(definition.Find(u"Empty"), nullptr);
    ASSERT_TRUE(definition.Find(u"Empty")->items);
    EXPECT_TRUE(SplitMenuItems(*definition.Find(u"Empty")->items).empty());
    EXPECT_EQ(definition.Find(u"Format"), nullptr);
    EXPECT_EQ(SplitMenuItems(u"A,,B"), (Views{u"A", u"", u"B"}));

    EXPECT_TRUE(MenuDefinition(u"").Menus().empty());
}

TEST(MenuDefinitionTest, AStoredDefinitionIsReadOnceUntilItsTextChanges) {
    CStoredDefinitionObject& stored = *new CStoredDefinitionObject(u"File:NEW;Edit:COPY");
    const MenuDefinition* first = &stored.Menus();
    EXPECT_EQ(&stored.Menus(), first) << "every submenu of a bar shares one reading";
    EXPECT_EQ(SplitMenuItems(*stored.Menus().Find(u"Edit")->items), (Views{u"COPY"}));

    stored.SetText(u"Edit:PASTE");
    ASSERT_EQ(stored.Menus().Menus().size(), 1u);
    EXPECT_EQ(stored.Menus().Find(u"File"), nullptr);
    EXPECT_EQ(SplitMenuItems(*stored.Menus().Find(u"Edit")->items), (Views{u"PASTE"}));
    stored.ExternalRelease();
}

}  // namespace
}  // namespace khost
