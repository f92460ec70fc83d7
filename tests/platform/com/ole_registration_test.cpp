/*
 * Checks the queries that take a class's user type and status bits from the description given at
 * its registration. The fixture puts one class with a description and one without into the shared
 * registry before each test and removes both afterwards, while a third id is never registered, so
 * the two kinds of missing data can be told apart.
 */
#include "platform/com/ole_registration.h"

#include <gtest/gtest.h>

#include "tests/support/null_class_factory.h"

namespace ole_registration_test {

constexpr plat::CLSID kDescribed{0x3333, 3, 3, {3, 3, 3, 3, 3, 3, 3, 3}};
constexpr plat::CLSID kPlain{0x4444, 4, 4, {4, 4, 4, 4, 4, 4, 4, 4}};
constexpr plat::CLSID kAbsent{0x5555, 5, 5, {5, 5, 5, 5, 5, 5, 5, 5}};

class OleRegistrationTest : public testing::Test {
protected:
    void SetUp() override {
        plat::ClassDescription description;
        description.userType = u"Sample Control";
        description.miscStatus = 0x20191;
        ASSERT_EQ(plat::TheClassRegistry().RegisterClass(kDescribed, u"Sample.Described.1", &factory_, description),
                  plat::S_OK);
        ASSERT_EQ(plat::TheClassRegistry().RegisterClass(kPlain, u"Sample.Plain.1", &factory_), plat::S_OK);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped at a failed assertion, so a class may not be
        // registered here and the result is ignored.
        static_cast<void>(plat::TheClassRegistry().UnregisterClass(kDescribed));
        static_cast<void>(plat::TheClassRegistry().UnregisterClass(kPlain));
    }

private:
    // The registry keeps a pointer to this factory, which is why TearDown unregisters both classes
    // before the member is destroyed.
    test_support::NullClassFactory factory_;
};

TEST_F(OleRegistrationTest, UserTypeAndMiscStatusComeFromTheRegisteredDescription) {
    // The description holds a single user type, and each of the three forms answers with it.
    for (int32_t form = 1; form <= 3; ++form) {
        std::u16string type;
        EXPECT_EQ(plat::OleRegGetUserType(kDescribed, form, type), plat::S_OK) << form;
        EXPECT_EQ(type, u"Sample Control") << form;
    }
    uint32_t status = 0;
    EXPECT_EQ(plat::OleRegGetMiscStatus(kDescribed, 1, status), plat::S_OK);
    EXPECT_EQ(status, 0x20191u);
}

TEST_F(OleRegistrationTest, ClassesWithoutADescriptionOrRegistrationAreReported) {
    struct Case {
        plat::CLSID clsid;
        int32_t form;
        plat::HRESULT expected;
    };
    // A registered class without a description is told apart from an unregistered one. Forms 0 and
    // 4 lie just outside the valid range of 1 to 3.
    for (const Case& c : {Case{kPlain, 1, plat::REGDB_E_READREGDB}, Case{kAbsent, 1, plat::REGDB_E_CLASSNOTREG},
                          Case{kDescribed, 0, plat::E_INVALIDARG}, Case{kDescribed, 4, plat::E_INVALIDARG}}) {
        std::u16string type = u"kept";
        EXPECT_EQ(plat::OleRegGetUserType(c.clsid, c.form, type), c.expected) << c.form;
        EXPECT_EQ(type, u"kept");
    }
    uint32_t status = 7;
    EXPECT_EQ(plat::OleRegGetMiscStatus(kPlain, 1, status), plat::REGDB_E_READREGDB);
    EXPECT_EQ(plat::OleRegGetMiscStatus(kAbsent, 1, status), plat::REGDB_E_CLASSNOTREG);
    // Neither failed query wrote to its output, so the preset 7 is still there.
    EXPECT_EQ(status, 7u);

    // A refused registration leaves the class's description as it was.
    ASSERT_EQ(plat::TheClassRegistry().RegisterClass(kDescribed, u"Sample.Described.1",
                                                     static_cast<plat::IClassFactory*>(nullptr)),
              plat::E_INVALIDARG);
    std::u16string type;
    EXPECT_EQ(plat::OleRegGetUserType(kDescribed, 1, type), plat::S_OK);
}

}  // namespace ole_registration_test
