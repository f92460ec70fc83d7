/*
 * Checks how the type library registry chooses a version. The major number has to match exactly,
 * and the highest minor registered under it is loaded, provided it is not below the one asked for.
 * Removal is stricter and wants the exact pair.
 */
#include "platform/com/type_library_registry.h"

#include <gtest/gtest.h>

namespace type_library_registry_test {

constexpr plat::GUID kLibrary{0x1111, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1}};
constexpr plat::GUID kOther{0x2222, 2, 2, {2, 2, 2, 2, 2, 2, 2, 2}};

// Every description shares one library id, so only the version separates the entries, and the name
// shows which of them was loaded.
plat::TypeLibraryDescription Library(uint16_t major, uint16_t minor, std::u16string name) {
    return {kLibrary, major, minor, 0, std::move(name), u"module"};
}

TEST(TypeLibraryRegistry, LoadsTheHighestMinorVersionOfTheAskedMajorVersion) {
    plat::TypeLibraryRegistry registry;
    ASSERT_EQ(registry.Register(Library(1, 0, u"one-zero")), plat::S_OK);
    ASSERT_EQ(registry.Register(Library(1, 2, u"one-two")), plat::S_OK);
    ASSERT_EQ(registry.Register(Library(2, 0, u"two-zero")), plat::S_OK);

    struct Case {
        uint16_t major, minor;
        plat::HRESULT expected;
        const char16_t* name;
    };
    // Asking for 1.0 gives 1.2, the highest minor of major 1. Asking for 1.3 fails because 2 is
    // below 3, and the search does not go on to 2.0.
    for (const Case& c : {Case{1, 0, plat::S_OK, u"one-two"}, Case{1, 2, plat::S_OK, u"one-two"},
                          Case{1, 3, plat::TYPE_E_LIBNOTREGISTERED, u""}, Case{2, 0, plat::S_OK, u"two-zero"},
                          Case{0, 0, plat::TYPE_E_LIBNOTREGISTERED, u""},
                          Case{3, 0, plat::TYPE_E_LIBNOTREGISTERED, u""}}) {
        plat::TypeLibraryDescription found;
        EXPECT_EQ(registry.Load(kLibrary, c.major, c.minor, found), c.expected) << c.major << '.' << c.minor;
        EXPECT_EQ(found.name, c.name) << c.major << '.' << c.minor;
    }
    plat::TypeLibraryDescription found;
    EXPECT_EQ(registry.Load(kOther, 1, 0, found), plat::TYPE_E_LIBNOTREGISTERED);
}

TEST(TypeLibraryRegistry, RemovesOnlyWhatIsRegistered) {
    plat::TypeLibraryRegistry registry;
    EXPECT_EQ(registry.Unregister(kLibrary, 1, 0), plat::TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(registry.Register({plat::GUID_NULL, 1, 0, 0, u"x", u"m"}), plat::E_INVALIDARG);
    ASSERT_EQ(registry.Register(Library(1, 0, u"lib")), plat::S_OK);
    // Version 1.1 does not remove 1.0, so the next call still finds its entry. Removing that one
    // twice fails the second time.
    EXPECT_EQ(registry.Unregister(kLibrary, 1, 1), plat::TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(registry.Unregister(kLibrary, 1, 0), plat::S_OK);
    EXPECT_EQ(registry.Unregister(kLibrary, 1, 0), plat::TYPE_E_REGISTRYACCESS);
    plat::TypeLibraryDescription found;
    EXPECT_EQ(registry.Load(kLibrary, 1, 0, found), plat::TYPE_E_LIBNOTREGISTERED);
}

}  // namespace type_library_registry_test
