// The font objects handed to the host's dialogs: one font information object of every font
// class kept across calls, the toolbox's font history object, and a font's style names listed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "host/objects/macro_engine_object.h"
#include "library/commands/font_information_objects.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/font_information.h"
#include "library/menus/toolbox_controls.h"
#include "tests/library/commands/style_list_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

class FontInformationObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { kelto::RegisterGlobalObject(u"MacroEngine", engine_); }
    void TearDown() override {
        ReleaseFontInformation();
        ReleaseFontCareerObject();
        kelto::ClearGlobalObjects();
    }

    static plat::ComPtr<kelto::CDispatchPart> Get(void (*procedure)(kelto::CMacroArgs&, CMacroValue&)) {
        kelto::CMacroArgs none(0);
        CMacroValue result;
        procedure(none, result);
        return ObjectOf(result);
    }

    std::vector<std::u16string> StyleNames(kelto::CDispatchPart& info, int32_t kind) {
        auto* list = new test::CStyleListFixture;
        const auto listPart = kelto::AdoptDispatch(list);
        kelto::CMacroArgs args(3);
        const CMacroArgSpec specs[] = {CMacroArgSpec().SetObject(&info), CMacroArgSpec().SetLong(kind), CMacroArgSpec().SetObject(listPart.Get())};
        const CMacroArgSpec* pointers[] = {&specs[0], &specs[1], &specs[2]};
        args.SetFromSpecs(pointers);
        CMacroValue none;
        EntryFontStyleListProcedure(args, none);
        return list->items;
    }

    plat::ComPtr<kelto::CDispatchPart> engine_ = kelto::AdoptDispatch(new khost::CMacroEngineObject);
};

TEST_F(FontInformationObjectsTest, OneInformationObjectOfEveryFontClassAndTheSharedHistory) {
    const auto first = Get(&GetFontInfObjProcedure);
    const auto second = Get(&GetFontInfObjProcedure);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(ReadLongMember(*first, u"Mask"), 65055);
    // The Latin and Japanese lists' objects are others.
    EXPECT_NE(&AlphabetFontInfo(), first.Get());

    const auto career = Get(&GetFontCareerObjProcedure);
    EXPECT_EQ(career.Get(), &GetFontCareerObject());
}

TEST_F(FontInformationObjectsTest, StyleNamesOfAFontKindAddedAtTheListsTail) {
    kelto::CDispatchPart& all = *Get(&GetFontInfObjProcedure);
    EXPECT_EQ(StyleNames(all, 2), (std::vector<std::u16string>{u"標準", u"斜体", u"太字", u"太字 斜体"}));
    EXPECT_EQ(StyleNames(all, 1), (std::vector<std::u16string>{u"標準", u"太字"}));
    // A kind without styles, and an object that selects no font of the kind, add nothing.
    EXPECT_TRUE(StyleNames(all, 7).empty());
    EXPECT_TRUE(StyleNames(AlphabetFontInfo(), 1).empty());
}

}  // namespace
}  // namespace klib
