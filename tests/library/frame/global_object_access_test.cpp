// The host's objects by name and the application object.
#include <gtest/gtest.h>

#include <string>

#include "common/dispatch/global_objects.h"
#include "common/macro_string.h"
#include "library/frame/global_object_access.h"
#include "tests/library/frame/late_bound_fixture.h"

namespace klib::test {
namespace {

// One object serves both as "KeltoStatus" and as the application, so its reference count shows
// whether an accessor hands out a reference.
class GlobalObjectAccessTest : public ::testing::Test {
protected:
    GlobalObjectAccessTest() {
        status_ = new CLateBoundFixture;
        kelto::RegisterGlobalObject(u"KeltoStatus", status_->GetDispatch());
        kelto::SetApplicationObject(status_->GetDispatch());
    }
    ~GlobalObjectAccessTest() override {
        kelto::ClearGlobalObjects();
        // Released last, so the object is still alive while the registry lets go of it.
        status_->ExternalRelease();
    }

    CLateBoundFixture* status_ = nullptr;  // the test holds the creator reference
};

TEST_F(GlobalObjectAccessTest, ObjectsFoundByNameComeWithAReference) {
    const uint32_t before = status_->ReferenceCount();
    {
        // Three spellings reach the same object, and each holder adds one reference until the
        // block ends.
        auto wide = GetGlobalObject(u"keltostatus");
        auto held = GetGlobalObjectByString(kelto::CMacroString::ConstructFromWide(u"KELTOSTATUS"));
        auto ansi = FindGlobalObjectA("KeltoStatus");
        ASSERT_TRUE(wide && held && ansi);
        EXPECT_EQ(ansi.Get(), &status_->DispatchPart());
        EXPECT_EQ(status_->ReferenceCount(), before + 3);
    }
    EXPECT_EQ(status_->ReferenceCount(), before);
}

TEST_F(GlobalObjectAccessTest, UnknownAndOverlongNamesAreNotFound) {
    EXPECT_FALSE(GetGlobalObject(u"Keys"));
    EXPECT_FALSE(GetGlobalObject(nullptr));
    // One extra byte after a known name is enough to miss it.
    EXPECT_FALSE(FindGlobalObjectA("KeltoStatus\x82"));
    // 11 + 60 = 71 characters. The wide lookup finds this name, so the narrow one fails because of
    // the length and not for want of a registration.
    const std::string longName = "KeltoStatus" + std::string(60, ' ');
    kelto::RegisterGlobalObject(std::u16string(longName.begin(), longName.end()), status_->GetDispatch());
    EXPECT_TRUE(GetGlobalObject(std::u16string(longName.begin(), longName.end()).c_str()));
    EXPECT_FALSE(FindGlobalObjectA(longName.c_str()));
}

TEST_F(GlobalObjectAccessTest, ApplicationWithAndWithoutAReference) {
    const uint32_t before = status_->ReferenceCount();
    // The plain pointer carries no reference, so the caller must not release it.
    EXPECT_EQ(PeekApplication(), &status_->DispatchPart());
    EXPECT_EQ(status_->ReferenceCount(), before);
    // This one owns a reference, which it gives back when `application` goes out of scope.
    auto application = GetApplication();
    EXPECT_EQ(application.Get(), &status_->DispatchPart());
    EXPECT_EQ(status_->ReferenceCount(), before + 1);
}

}  // namespace
}  // namespace klib::test
