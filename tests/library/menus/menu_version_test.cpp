// The version check of a menu definition file.
#include <gtest/gtest.h>

#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_array_access.h"
#include "library/menus/menu_version.h"
#include "tests/library/menus/definition_project_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;

// Holds one project that passes the version check as it is set up. A test spoils or ages single
// properties of it and looks at the result code and at what was written back.
class MenuVersionTest : public ::testing::Test {
protected:
    MenuVersionTest() {
        // The caption has to be an array before SetCreator can store the creator under its "CRT"
        // key.
        project_->caption.MakeArray();
        SetCreator(u"Kelto");
    }
    ~MenuVersionTest() override { project_->ExternalRelease(); }

    // The value comes before the key in this call. It changes the caption directly, so it does not
    // add to captionWrites.
    void SetCreator(const char16_t* creator) {
        PutArrayItem(project_->caption, CMacroArgSpec().SetWide(creator), CMacroArgSpec().SetWide(u"CRT"));
    }
    int32_t Check(int32_t mode, bool allowUpdate) {
        kelto::CMacroValue project;
        // The value takes a reference of its own, so when it goes out of scope project_ still has
        // the one that the destructor releases.
        project.SetObject(&project_->DispatchPart(), kelto::macro_ref::kAddRef);
        return CheckMenuFileVersion(project, mode, allowUpdate);
    }
    bool HasCache() {
        return HasArrayElementAt(project_->caption, CMacroArgSpec().SetWide(u"CACHE"));
    }

    CDefinitionProjectFixture* project_ = new CDefinitionProjectFixture;
};

TEST_F(MenuVersionTest, CurrentFilesAreUsableAndRevisionOneGetsAnEmptyCache) {
    EXPECT_EQ(Check(0, true), 0);
    // A file that is already current must not be written to.
    EXPECT_EQ(project_->captionWrites, 0);
    EXPECT_FALSE(HasCache());

    project_->revision = 1;
    // "VL Kelto" is accepted as a creator just as "Kelto" is.
    SetCreator(u"VL Kelto");
    EXPECT_EQ(Check(0, true), 0);
    EXPECT_EQ(project_->captionWrites, 1);
    kelto::CMacroValue cache;
    ASSERT_TRUE(GetArrayItem(project_->caption, cache, CMacroArgSpec().SetWide(u"CACHE")));
    // The key now exists, but its value is a plain Long and not an array.
    EXPECT_EQ(cache.GetType(), kelto::macro_type::kLong);
}

TEST_F(MenuVersionTest, OtherFilesAreRefusedWithTheModesCodes) {
    struct Case {
        const char* what;
        std::u16string name;
        const char16_t* creator;
        int32_t major;
        int32_t revision;
        int32_t mode0;
        int32_t mode1;
    };
    // Each row departs from the accepted state, MENU by Kelto with major 8 and revision 2, in one
    // property. A wrong name and a wrong creator share one pair of codes; a wrong major version
    // and a wrong revision share the other.
    const Case cases[] = {
        {"another project", u"TOOLBOX", u"Kelto", 8, 2, 0x1030032, 0x10321FD},
        {"another creator", u"MENU", u"Other", 8, 2, 0x1030032, 0x10321FD},
        {"version 7", u"MENU", u"Kelto", 7, 2, 0x1030033, 0x10321FC},
        {"version 9", u"MENU", u"Kelto", 9, 2, 0x1030033, 0x10321FC},
        {"revision 3", u"MENU", u"Kelto", 8, 3, 0x1030033, 0x10321FC},
    };
    for (const Case& c : cases) {
        // The same project serves all the rows, so the properties are set anew each time and
        // nothing is left from the row before.
        project_->name = c.name;
        SetCreator(c.creator);
        project_->major = c.major;
        project_->minor = c.major == 8 ? 2 : 1;  // a 7.1 file is refused even when updates are allowed
        project_->revision = c.revision;
        EXPECT_EQ(Check(0, true), c.mode0) << c.what;
        EXPECT_EQ(Check(1, false), c.mode1) << c.what;
    }
}

TEST_F(MenuVersionTest, AnOlderEightFileIsUsedAsItIsWhenUpdatesAreNotAllowed) {
    // Makes the file version 8.0. It is accepted, and the minor number staying 0 shows that no
    // update took place.
    project_->minor = 0;
    EXPECT_EQ(Check(0, false), 0);
    EXPECT_EQ(project_->minor, 0);
}

}  // namespace
}  // namespace klib::test
