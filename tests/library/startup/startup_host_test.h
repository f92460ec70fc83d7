#pragma once
// The test base of the start-up procedures: an in-memory registry behind the host's registry
// object ("Registry"), one logging host stand-in as the application, KeltoStatus, the status
// bar and the key table, and the host's procedures; the home edition unless a test stores
// another.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/macro_value.h"
#include "platform/registry/registry.h"
#include "tests/library/startup/startup_host_fixture.h"

namespace klib::test {

class StartupHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A profile setting of the edition, written as the library writes it.
    void SetProfileLong(const char16_t* subkey, const char16_t* name, int32_t value);
    void SetProfileText(const char16_t* subkey, const char16_t* name, const char16_t* value);
    // A folder of "\COMMON\Setup\Folder".
    void SetSetupFolder(const char16_t* name, const char16_t* folder);
    // The host serves as "Registry" too (the login record).
    void UseHostAsRegistry();
    // The log, emptied.
    std::vector<std::u16string> TakeLog();

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    CStartupHostFixture* host_ = nullptr;
};

}  // namespace klib::test
