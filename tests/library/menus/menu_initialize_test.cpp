// The menus at start-up when the configured menu file cannot be used: one fall-back to the
// edition's standard file in the user's home folder, which becomes the setting; none when the
// configured file is that file already.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "host/objects/registry_object.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/grayout_startup.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/menu_initialize.h"
#include "library/startup/registry_settings.h"
#include "platform/registry/registry.h"
#include "platform/util/path_map.h"
#include "tests/library/menus/definition_project_fixture.h"
#include "tests/library/menus/settings_procedures_fixture.h"
#include "tests/support/ascii_wide.h"

namespace klib::test {
namespace {

using Names = std::vector<std::u16string>;

// Gives a test its own temporary home folder and its own registry, and sets the Projects fixture
// to fail with class kFile and number 320. The tests can then read from openedNames and
// removedNames which menu files were tried and what was taken away.
class MenuInitializeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so the template has to be a
        // writable array and not a string literal.
        char folder[] = "/tmp/menu_init_XXXXXX";
        folder_ = ::mkdtemp(folder);
        // The registry that was installed before is kept, because TearDown has to put it back.
        previous_ = plat::InstallRegistry(&registry_);
        kelto::RegisterGlobalObject(u"Registry", kelto::AdoptDispatch(new khost::CRegistryObject));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CSettingsProceduresFixture));
        constexpr std::u16string_view kFolders = u"SOFTWARE\\VizaRidire\\COMMON\\Setup\\Folder";
        // A fatal check that fails in SetUp skips the test body, but TearDown still runs.
        ASSERT_EQ(registry_.CreateKey(plat::RegistryRoot::CurrentUser, kFolders), plat::RegStatus::Success);
        // This value is the user's home folder, and the standard file's path is built on it. If it
        // holds /tmp/menu_init_a1B2c3, the standard file is /tmp/menu_init_a1B2c3/KEH_STK.MNU.
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, kFolders, u"Vllib32UserKeltoZove",
                                     plat::RegistryValue::String(test_support::AsciiWide(folder_))),
                  plat::RegStatus::Success);

        // Both files exist but neither opens as a project.
        configured_ = test_support::AsciiWide(folder_) + u"/user.mnu";
        standard_ = test_support::AsciiWide(folder_) + u"/KEH_STK.MNU";
        for (const std::u16string& name : {configured_, standard_}) {
            const auto local = plat::ProcessPathMapper().ToLocalAbsolute(name);
            ASSERT_TRUE(local);
            std::ofstream(*local) << "not a project";
            // The mapped local path is stored, not the wide name, since std::remove in TearDown
            // takes a narrow path.
            files_.push_back(*local);
        }
        projects_->project = file_;
        projects_->failureClass = project_error_class::kFile;
        projects_->failureNumber = 320;
        kelto::RegisterGlobalObject(u"Projects", projects_->GetDispatch());
    }
    void TearDown() override {
        // The files go first, because rmdir removes only an empty folder.
        for (const std::string& file : files_) std::remove(file.c_str());
        ::rmdir(folder_.c_str());
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        // registry_ is a member and dies with the fixture, so the earlier registry is put back
        // before that.
        plat::InstallRegistry(previous_);
        // The global registrations are cleared before the fixture gives up its own references to
        // the two objects.
        projects_->ExternalRelease();
        file_->ExternalRelease();
    }

    // Stores the name under the setting that MenuInitialize starts from and that
    // GetRegFileName(u"Menu") reads back in the checks.
    void ConfigureMenuFile(const std::u16string& name) {
        kelto::CMacroValue value;
        SetTextValue(value, name);
        WriteProfileSetting(u"\\General\\File", u"Menu", value);
    }

    std::string folder_;
    std::vector<std::string> files_;
    std::u16string configured_;
    std::u16string standard_;
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    CDefinitionProjectsFixture* projects_ = new CDefinitionProjectsFixture;
    CDefinitionProjectFixture* file_ = new CDefinitionProjectFixture;
};

TEST_F(MenuInitializeTest, AFailedFileFallsBackOnceToTheStandardFile) {
    ConfigureMenuFile(configured_);

    EXPECT_EQ(MenuInitialize(), kMenuFileUnusable);

    // The order counts: the configured file is tried first, then the standard one, and neither is
    // tried twice.
    EXPECT_EQ(projects_->openedNames, (Names{configured_, standard_}));
    // Two openings fail but MENU is removed only once, so the removal does not happen for each
    // failure.
    EXPECT_EQ(projects_->removedNames, Names{u"MENU"});
    // The setting moves to the standard file even though that file could not be opened either.
    EXPECT_EQ(GetRegFileName(u"Menu"), standard_);
}

TEST_F(MenuInitializeTest, TheStandardFileFailingIsNotTriedTwice) {
    ConfigureMenuFile(standard_);

    EXPECT_EQ(MenuInitialize(), kMenuFileUnusable);

    EXPECT_EQ(projects_->openedNames, Names{standard_});
    // With no second file to try, nothing is removed from Projects.
    EXPECT_EQ(projects_->removedNames, Names{});
}

TEST_F(MenuInitializeTest, WithoutAHomeFolderNoStandardFileIsTried) {
    ConfigureMenuFile(configured_);
    // Takes away the home folder that SetUp stored, which leaves nothing to build the standard
    // file's path from.
    ASSERT_EQ(registry_.DeleteValue(plat::RegistryRoot::CurrentUser, u"SOFTWARE\\VizaRidire\\COMMON\\Setup\\Folder",
                                    u"Vllib32UserKeltoZove"),
              plat::RegStatus::Success);

    EXPECT_EQ(MenuInitialize(), kMenuFileUnusable);

    // The program's folder is not the user's: nothing is made or set there.
    EXPECT_EQ(projects_->openedNames, Names{configured_});
    // With no fall-back, the setting still names the file that failed.
    EXPECT_EQ(GetRegFileName(u"Menu"), configured_);
}

}  // namespace
}  // namespace klib::test
