// The start-up message for each damaged registry file that was set aside.

#include "host/objects/registry_notice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/registry/json_registry_store.h"
#include "tests/support/temp_folder.h"

namespace khost {
namespace {

TEST(RegistryNotice, EachSetAsideFileIsShownAndAnIntactOneShowsNothing) {
    const test_support::TempFolder folder("registry_notice");
    const std::string path = (folder.Path() / "registry.json").string();
    // The text breaks off after the colon, so it is not valid JSON. The stream is a temporary,
    // closed at the end of the statement, before the store opens the file.
    std::ofstream(path) << "{\"HKEY_CURRENT_USER\": ";
    const plat::Registry damaged(std::make_unique<plat::JsonRegistryStore>(path));
    ASSERT_EQ(damaged.SetAsideFiles().size(), 1u);
    testing::internal::CaptureStdout();
    ShowSetAsideRegistryFiles(damaged);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "message 0x7f000001 File=" + damaged.SetAsideFiles()[0] + " -> 4\n");

    // Opening the stream again truncates whatever is at the path, and an empty object is valid
    // JSON, so nothing is set aside this time.
    std::ofstream(path) << "{}";
    const plat::Registry intact(std::make_unique<plat::JsonRegistryStore>(path));
    testing::internal::CaptureStdout();
    ShowSetAsideRegistryFiles(intact);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace khost
