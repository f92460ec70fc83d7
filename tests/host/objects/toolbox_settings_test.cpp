// The toolbox's small state by name: setters and getters, the customise target held and given
// back, the refused toolbar-name characters, and an entry taken out of the toolbox table.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_state.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// Calls a getter without arguments and returns its result as a number; a boolean result can then
// be compared with 0.
int32_t Ask(const char16_t* procedure) {
    CMacroValue value;
    klib::CallProcedure(procedure, &value);
    return value.ToLong();
}

// The toolbox state belongs to the process, so it is reset after a test while objects_ is still
// alive. Tests can therefore rely on an empty table and unset flags at their start.
class ToolboxSettingsTest : public ::testing::Test {
protected:
    ~ToolboxSettingsTest() override {
        klib::ResetToolboxState();
        kelto::ResetMacroError();
    }
    const HostObjects objects_;
};

TEST_F(ToolboxSettingsTest, EachSetterIsReadBackByItsGetter) {
    // Setter, getter and the value it starts with, put back for the process's other tests.
    const struct {
        const char16_t* setter;
        const char16_t* getter;
        int32_t initial;
    } longs[] = {
        {u"TBX_SETSTDLSTINDEX", u"TBX_GETSTDLSTINDEX", 0},
        {u"TBX_SETTBTNWIDTH", u"TBX_GETTBTNWIDTH", 0},
        {u"TBX_SETTBTNAUTOSIZE", u"TBX_GETTBTNAUTOSIZE", 1},
    };
    for (const auto& [setter, getter, initial] : longs) {
        // 27 differs from the starting values 0 and 1, so reading it back proves that the setter
        // stored it.
        klib::CallProcedure(setter, nullptr, CMacroArgSpec().SetLong(27));
        EXPECT_EQ(Ask(getter), 27);
        klib::CallProcedure(setter, nullptr, CMacroArgSpec().SetLong(initial));
    }
    const std::pair<const char16_t*, const char16_t*> flags[] = {
        {u"TBX_SETFDROP", u"TBX_GETFDROP"},
        {u"SETTBXCSTMMODE", u"GETTBXCSTMMODE"},
    };
    for (const auto& [setter, getter] : flags) {
        // -1 is the macro language's true. The getter is held to a value other than 0 and not to
        // -1 itself.
        klib::CallProcedure(setter, nullptr, CMacroArgSpec().SetBool(-1));
        EXPECT_NE(Ask(getter), 0);
        klib::CallProcedure(setter, nullptr, CMacroArgSpec().SetBool(0));
        EXPECT_EQ(Ask(getter), 0);
    }
    // Nothing is read back here: both calls have to return without throwing, and the flag is left
    // at 0.
    klib::CallProcedure(u"TBX_SETSRCNEW", nullptr, CMacroArgSpec().SetBool(-1));
    klib::CallProcedure(u"TBX_SETSRCNEW", nullptr, CMacroArgSpec().SetBool(0));
}

TEST_F(ToolboxSettingsTest, TheCustomiseTargetIsHeldAndAValueWithoutObjectClearsIt) {
    // The toolbar collection serves as the target because the test compares identity alone.
    const auto button = klib::GetGlobalObject(u"ToolBars");
    ASSERT_TRUE(button);
    klib::CallProcedure(u"SETCSTMTGTBTN", nullptr, CMacroArgSpec().SetObject(button.Get()));
    CMacroValue held;
    klib::CallProcedure(u"GETCSTMTGTBTN", &held);
    EXPECT_EQ(klib::ObjectOf(held).Get(), button.Get());
    // A number carries no object, so the setter clears the target. held still contains the object
    // from the first read, which means the getter must overwrite it for the next check to pass.
    klib::CallProcedure(u"SETCSTMTGTBTN", nullptr, CMacroArgSpec().SetLong(5));
    klib::CallProcedure(u"GETCSTMTGTBTN", &held);
    EXPECT_FALSE(klib::ObjectOf(held));
    CMacroValue dropped;
    klib::CallProcedure(u"TBX_GETDROPOBJ", &dropped);
    EXPECT_FALSE(klib::ObjectOf(dropped));
}

TEST_F(ToolboxSettingsTest, RefusedNameCharacters) {
    // The half-width cases sit at the edges of the refused kana: U+FF65, the middle dot, is
    // accepted and U+FF71 refused; U+FF9F, the last of the kana marks, is refused and U+FFA0 right
    // after it accepted.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"作図", false}, {u"MyTools", false}, {u"a.b", true}, {u"a\\b", true}, {u"a/b", true},
        {u"a:b", true},   {u"a!", true},       {u"\uFF71", true}, {u"\uFF65", false}, {u"\uFF9F", true},
        {u"\uFFA0", false}, {u"", true},
    };
    for (const auto& [name, refused] : cases) {
        CMacroValue result;
        klib::CallProcedure(u"TBX_GETEXISTKANA", &result, CMacroArgSpec().SetWide(name));
        // The first character is printed as a number to tell the cases apart, for example 65393
        // for U+FF71. The five names that begin with a all print 97.
        EXPECT_EQ(result.ToBool(), refused) << static_cast<int>(name[0]);
    }
}

// Joins the table into one text of key digit and group name, so one comparison checks keys, names
// and order. The digit is right for keys up to 9, and a text key would make std::get throw.
std::u16string Names() {
    std::u16string names;
    klib::TheToolboxState().table.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue&) {
        names += static_cast<char16_t>(u'0' + std::get<int32_t>(key));
        names += klib::ToolboxGroupName(std::get<int32_t>(key));
    });
    return names;
}

TEST_F(ToolboxSettingsTest, RemovingATableEntryMovesTheLaterOnesDown) {
    for (const char16_t* name : {u"a", u"b", u"c", u"d"}) {
        klib::CallProcedure(u"ADDTOOLBOXTABLE", nullptr, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetBool(0));
    }
    // b leaves, c moves from 3 to 2 and d from 4 to 3.
    klib::CallProcedure(u"TBX_TABLEREMOVE", nullptr, CMacroArgSpec().SetLong(2));
    EXPECT_EQ(Names(), u"1a2c3d");
    // Outside the table: refused, nothing changed.
    for (const int32_t index : {0, 4, -1}) {
        EXPECT_THROW(klib::CallProcedure(u"TBX_TABLEREMOVE", nullptr, CMacroArgSpec().SetLong(index)),
                     kelto::CMacroException);
        // Clears the error raised by the refused call, so the next call starts without it.
        kelto::ResetMacroError();
        EXPECT_EQ(Names(), u"1a2c3d");
    }
    // Taking the last entry moves nothing (1a2c); taking the first then moves c down to 1.
    klib::CallProcedure(u"TBX_TABLEREMOVE", nullptr, CMacroArgSpec().SetLong(3));
    klib::CallProcedure(u"TBX_TABLEREMOVE", nullptr, CMacroArgSpec().SetLong(1));
    EXPECT_EQ(Names(), u"1c");
}

}  // namespace
}  // namespace khost::test
