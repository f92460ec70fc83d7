// The drawing object, the parts window's settings in "\Common\VLParts" with their defaults, and
// the parts window's shortcut menus in the host's MenuBars.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/menubars_object.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/drawing_object.h"
#include "library/format/dialogs/parts_settings.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/format/palette_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// Subkeys are appended with their own leading backslash, as in \File\History.
constexpr std::u16string_view kParts = u"\\Common\\VLParts";

using Value = std::unique_ptr<CMacroValue>;

// Calls a library procedure as a macro would, with copies of the arguments. A null second gives a
// call with one argument, which is not the same as passing an empty second one.
Value Call(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), const CMacroValue& first,
           const CMacroValue* second = nullptr) {
    kelto::CMacroArgs args(second ? 2 : 1);
    args.GetItemAt(0)->Copy(first);
    if (second) args.GetItemAt(1)->Copy(*second);
    // Allocated on the heap so that the value can be handed back by moving the pointer, without
    // moving or copying the value itself.
    auto result = std::make_unique<CMacroValue>();
    procedure(args, *result);
    return result;
}
Value Text(std::u16string_view text) {
    auto value = std::make_unique<CMacroValue>();
    SetTextValue(*value, text);
    return value;
}
Value Long(int32_t number) {
    auto value = std::make_unique<CMacroValue>();
    value->SetLong(number);
    return value;
}
// Gives null both when the key is missing and when the value is no array. The tests therefore
// check the result before going a level deeper.
const CMacroValue* Element(const CMacroValue& array, std::u16string_view key) {
    return array.GetType() == kelto::macro_type::kArray ? array.GetArray()->Find(MacroArray::Key{std::u16string(key)})
                                                        : nullptr;
}

// Each test gets its own PaletteHost, so settings written and menus built by one test are not
// meant to reach another.
class PartsSettingsTest : public ::testing::Test {
protected:
    Value Parts(std::u16string_view name, int32_t number) {
        return Call(GetRegistryPartsProcedure, *Text(name), Long(number).get());
    }
    // Answers the Menus collection of the named menubar. The temporaries in the nested call last
    // until the whole statement ends, which keeps the menubar alive while its property is read.
    plat::ComPtr<kelto::CDispatchPart> PopupMenus(std::u16string_view name) {
        CMacroValue menus;
        EXPECT_TRUE(GetPropertyByName(*ObjectOf(*Call(GetPartsPopupMenubarProcedure, *Text(name))), u"Menus", menus));
        return ObjectOf(menus);
    }

    PaletteHost host_;
};

TEST_F(PartsSettingsTest, DrawingObjectIsHeldUntilANonObjectReplacesIt) {
    // Any object would do here; the test is concerned only with its identity.
    const plat::ComPtr<kelto::CDispatchPart> drawing = kelto::AdoptDispatch(new khost::CMenuBarsObject);
    CMacroValue held;
    held.SetObject(drawing.Get(), kelto::macro_ref::kAddRef);
    kelto::CMacroArgs none(0);
    CMacroValue result;
    Call(SetVlDrawProcedure, held);
    // Compares addresses: the very object passed in must be held, not a copy of it.
    EXPECT_EQ(GetDrawObject(), drawing.Get());
    GetVlDrawProcedure(none, result);
    EXPECT_EQ(ObjectOf(result).Get(), drawing.Get());
    // The number 0 is not an object, so it clears the one held. The getter then answers an empty
    // value.
    Call(SetVlDrawProcedure, *Long(0));
    EXPECT_EQ(GetDrawObject(), nullptr);
    GetVlDrawProcedure(none, result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));
}

TEST_F(PartsSettingsTest, TheWholeKeyIsAnsweredWhateverTheArguments) {
    // One value lies directly in the key and one two levels below it, so the answer has to include
    // the subkeys.
    host_.SetLong(kParts, u"PositionX", 12);
    host_.SetText(std::u16string(kParts) + u"\\File\\History", u"Path1", u"C:\\PARTS");
    const Value whole = Parts(u"", 0);
    const Value named = Parts(u"\\File", 3);
    // The two calls differ in both arguments, yet each must give the same tree from the top.
    for (const CMacroValue* parts : {whole.get(), named.get()}) {
        ASSERT_NE(Element(*parts, u"PositionX"), nullptr);
        EXPECT_EQ(Element(*parts, u"PositionX")->ToLong(), 12);
        // Subkeys appear in the answer under names with a leading backslash, values under their
        // bare names. That keeps a subkey and a value of the same name apart.
        const CMacroValue* file = Element(*parts, u"\\File");
        ASSERT_NE(file, nullptr);
        const CMacroValue* history = Element(*file, u"\\History");
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(TextOf(*Element(*history, u"Path1")), u"C:\\PARTS");
    }
}

TEST_F(PartsSettingsTest, SettingsAreWrittenByNameOrWhole) {
    Call(SetRegistryPartsProcedure, *Text(u"DisplayMethod"), Long(3).get());
    // The number 3 is read back as text because host_.Value answers strings.
    EXPECT_EQ(host_.Value(kParts, u"DisplayMethod"), u"3");
    CMacroValue whole;
    whole.MakeArray();
    whole.GetArray()->Slot(MacroArray::Key{std::u16string(u"PositionY")}).SetLong(7);
    // The backslash in front of the name marks this element as a subkey, so its array is written
    // below the key and not as a value.
    CMacroValue& filer = whole.GetArray()->Slot(MacroArray::Key{std::u16string(u"\\Filer")});
    filer.MakeArray();
    filer.GetArray()->Slot(MacroArray::Key{std::u16string(u"SortOrder")}).SetLong(1);
    Call(SetRegistryPartsProcedure, *Text(u""), &whole);
    EXPECT_EQ(host_.Value(kParts, u"PositionY"), u"7");
    // DisplayMethod was written just before but is missing from the array, and it is gone
    // afterwards: writing the whole replaces the key's contents and does not merge into them.
    EXPECT_EQ(host_.Value(kParts, u"DisplayMethod"), u"");
    EXPECT_EQ(host_.Value(std::u16string(kParts) + u"\\Filer", u"SortOrder"), u"1");
    // Neither a name nor an array: nothing is written.
    Call(SetRegistryPartsProcedure, *Text(u""), Long(9).get());
    EXPECT_EQ(host_.Value(kParts, u"PositionY"), u"7");
}

TEST_F(PartsSettingsTest, DefaultsAreWrittenOnlyWhenTheKeyCannotBeRead) {
    kelto::CMacroArgs none(0);
    CMacroValue settings;
    // A key that does not exist yet counts as readable and empty. The answer is an array without
    // elements, and the call does not create the key.
    InitPartsPropertyProcedure(none, settings);
    ASSERT_EQ(settings.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(settings.GetArray()->Count(), 0u);
    EXPECT_FALSE(host_.KeyExists(kParts));

    // Both attempts have to fail before the defaults are used, hence the 2.
    host_.RegistryObject().nestedReadFailures = 2;  // the read and its retry after the repair
    InitPartsPropertyProcedure(none, settings);
    // The defaults are answered to the caller as well as written, so the array is checked first
    // and the registry after it.
    EXPECT_EQ(Element(settings, u"DisplayMethod")->ToLong(), 1);
    const CMacroValue* filer = Element(settings, u"\\Filer");
    ASSERT_NE(filer, nullptr);
    EXPECT_EQ(TextOf(*Element(*filer, u"SortTarget")), u"更新日時");
    EXPECT_EQ(host_.Value(std::u16string(kParts) + u"\\Filer", u"DirectoryListRatio"), u"30");
    // Count starts at 5 although the history already has a Path9, so it does not tell how many
    // path values exist.
    EXPECT_EQ(host_.Value(std::u16string(kParts) + u"\\File\\History", u"Count"), u"5");
    EXPECT_TRUE(host_.KeyExists(std::u16string(kParts) + u"\\File\\History"));
    plat::RegistryValue path9;
    // Asks the registry itself whether Path9 exists. host_.Value answers an empty text for a value
    // that is gone, as the test above shows, so it could not tell a missing path from an empty
    // one.
    EXPECT_EQ(host_.Registry().QueryValue(plat::RegistryRoot::CurrentUser,
                                          PaletteHost::MakerPath(std::u16string(kParts) + u"\\File\\History"), u"Path9",
                                          path9),
              plat::RegStatus::Success);
}

TEST_F(PartsSettingsTest, PartsMenusAreBuiltOnceWithTheirItems) {
    struct Expected {
        const char16_t* caption;
        const char16_t* name;
    };
    const Expected fileView[] = {{u"削除", u"Remove"}, {u"リネーム", u"Rename"}};
    const plat::ComPtr<kelto::CDispatchPart> view = PopupMenus(u"PopupPartsFView");
    // ASSERT, because the loop below would otherwise fetch items that are not there.
    ASSERT_EQ(ReadLongMember(*view, u"Count"), 2);
    for (int32_t i = 1; i <= 2; ++i) {
        CMacroValue item;
        CallDefaultMember(*view, item, CMacroArgSpec().SetLong(i));
        // Menu items are numbered from 1 and the expected table from 0, hence i - 1.
        EXPECT_EQ(ReadTextMember(*ObjectOf(item), u"Caption"), fileView[i - 1].caption);
        EXPECT_EQ(ReadTextMember(*ObjectOf(item), u"Name"), fileView[i - 1].name);
    }
    // The first call builds the menu and its result is dropped. If the second built it again, the
    // items would be there twice and the count would be 8 and not 4.
    PopupMenus(u"PopupPartsMenu");
    const plat::ComPtr<kelto::CDispatchPart> menu = PopupMenus(u"PopupPartsMenu");
    ASSERT_EQ(ReadLongMember(*menu, u"Count"), 4);  // two items, the separator and the tree
    CMacroValue tree;
    CallDefaultMember(*menu, tree, CMacroArgSpec().SetLong(4));
    EXPECT_EQ(ReadTextMember(*ObjectOf(tree), u"Name"), u"ShowTree");
    EXPECT_EQ(ReadTextMember(*ObjectOf(tree), u"Message"), u"フォルダツリーの表示、非表示を設定します");

    // Any other name is only looked up: an existing menubar is answered as it is.
    CMacroValue added;
    ASSERT_TRUE(CallMethodByName(*kelto::LookupGlobalObject(u"MenuBars"), u"Add", &added,
                                 CMacroArgSpec().SetWide(u"Other"), CMacroArgSpec().SetLong(2)));
    // The menubar added by hand has no items, and it must still have none after the lookup. The
    // built-in items belong to the known names only.
    EXPECT_EQ(ReadLongMember(*PopupMenus(u"Other"), u"Count"), 0);
    try {
        Call(GetPartsPopupMenubarProcedure, *Text(u"Missing"));
        // Reached only when no exception was thrown, which is the failure being tested for.
        ADD_FAILURE() << "a missing menubar was answered";
    } catch (const kelto::CMacroException&) {
        // The expected exception leaves an error behind, which is cleared so that it does not
        // reach later tests.
        kelto::ResetMacroError();
    }
}

}  // namespace
}  // namespace klib::test
