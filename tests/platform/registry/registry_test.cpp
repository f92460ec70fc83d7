/*
 * Exercises the registry through its public calls: case rules, enumeration, deletion, limits,
 * saving and the installed instance. Most tests use a registry without a store, so their changes
 * live in memory only. The saving test passes in a store that counts its writes and can refuse
 * them, which shows when the registry saves and what a caller sees when that fails.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

namespace registry_test {

using plat::RegistryRoot;
using plat::RegistryValue;
using plat::RegStatus;

TEST(Registry, KeysAndValuesIgnoreAsciiCaseButKeepTheirOwn) {
    plat::Registry registry;
    // One call creates every missing key on the path. The backslashes at both ends add no empty
    // parts, since the query below finds the value without them.
    ASSERT_EQ(registry.SetValue(RegistryRoot::LocalMachine, u"\\SOFTWARE\\Maker\\Common\\SETUP\\Folder\\", u"Vllib32",
                                RegistryValue::String(u"/opt/lib")),
              RegStatus::Success);

    RegistryValue value;
    ASSERT_EQ(registry.QueryValue(RegistryRoot::LocalMachine, u"software\\maker\\COMMON\\Setup\\folder", u"VLLIB32",
                                  value),
              RegStatus::Success);
    EXPECT_EQ(value, RegistryValue::String(u"/opt/lib"));
    EXPECT_EQ(registry.QueryValue(RegistryRoot::CurrentUser, u"SOFTWARE\\Maker\\Common\\SETUP\\Folder", u"Vllib32",
                                  value),
              RegStatus::FileNotFound);  // roots are separate trees

    // Replacing keeps the first spelling and position; the type may change.
    ASSERT_EQ(registry.SetValue(RegistryRoot::LocalMachine, u"software\\maker", u"B", RegistryValue::Dword(1)),
              RegStatus::Success);
    ASSERT_EQ(registry.SetValue(RegistryRoot::LocalMachine, u"software\\maker", u"A", RegistryValue::Dword(2)),
              RegStatus::Success);
    // "b" matches the existing "B", so this replaces the number with binary data and adds no third
    // value.
    ASSERT_EQ(registry.SetValue(RegistryRoot::LocalMachine, u"SOFTWARE\\MAKER", u"b",
                                RegistryValue::Binary({0x00, 0xFF})),
              RegStatus::Success);
    std::u16string name;
    // Index 0 still gives "B" although "A" sorts before it: values are listed in the order they
    // were first set.
    ASSERT_EQ(registry.EnumValue(RegistryRoot::LocalMachine, u"Software\\Maker", 0, name, value), RegStatus::Success);
    EXPECT_EQ(name, u"B");
    EXPECT_EQ(value, RegistryValue::Binary({0x00, 0xFF}));
    ASSERT_EQ(registry.EnumValue(RegistryRoot::LocalMachine, u"Software\\Maker", 1, name, value), RegStatus::Success);
    EXPECT_EQ(name, u"A");
    EXPECT_EQ(registry.EnumValue(RegistryRoot::LocalMachine, u"Software\\Maker", 2, name, value),
              RegStatus::NoMoreItems);

    // The spelling comes from the first SetValue, the call that created the key. The values "B"
    // and "A" of the same key do not appear among its subkeys.
    ASSERT_EQ(registry.EnumKey(RegistryRoot::LocalMachine, u"SOFTWARE\\maker", 0, name), RegStatus::Success);
    EXPECT_EQ(name, u"Common");
    EXPECT_EQ(registry.EnumKey(RegistryRoot::LocalMachine, u"SOFTWARE\\maker", 1, name), RegStatus::NoMoreItems);
    // A missing key is told apart from the end of the list, so a caller that loops until
    // NoMoreItems must also handle FileNotFound.
    EXPECT_EQ(registry.EnumKey(RegistryRoot::LocalMachine, u"NoSuchKey", 0, name), RegStatus::FileNotFound);
}

TEST(Registry, DeletingKeysAndValues) {
    plat::Registry registry;
    // Creates A and A\B on the way to C, which the deletions below rely on.
    ASSERT_EQ(registry.CreateKey(RegistryRoot::CurrentUser, u"A\\B\\C"), RegStatus::Success);
    // The empty name is a value like the others here: it can be set, deleted once, and is then not
    // found.
    ASSERT_EQ(registry.SetValue(RegistryRoot::CurrentUser, u"A", u"", RegistryValue::String(u"default")),
              RegStatus::Success);
    EXPECT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, u"a\\b\\c"), RegStatus::Success);

    EXPECT_EQ(registry.DeleteKey(RegistryRoot::CurrentUser, u"A\\B"), RegStatus::AccessDenied);  // has a subkey
    EXPECT_EQ(registry.DeleteKey(RegistryRoot::CurrentUser, u"A\\B\\C"), RegStatus::Success);
    EXPECT_EQ(registry.DeleteKey(RegistryRoot::CurrentUser, u"A\\B\\C"), RegStatus::FileNotFound);
    // An empty path means the root itself, which cannot be deleted.
    EXPECT_EQ(registry.DeleteKey(RegistryRoot::CurrentUser, u""), RegStatus::InvalidParameter);  // the root

    EXPECT_EQ(registry.DeleteValue(RegistryRoot::CurrentUser, u"A", u""), RegStatus::Success);
    EXPECT_EQ(registry.DeleteValue(RegistryRoot::CurrentUser, u"A", u""), RegStatus::FileNotFound);

    ASSERT_EQ(registry.CreateKey(RegistryRoot::CurrentUser, u"A\\B\\C\\D"), RegStatus::Success);
    // Unlike DeleteKey, this removes a key together with everything below it, here B, C and D.
    EXPECT_EQ(registry.DeleteTree(RegistryRoot::CurrentUser, u"A"), RegStatus::Success);
    EXPECT_EQ(registry.OpenKey(RegistryRoot::CurrentUser, u"A"), RegStatus::FileNotFound);
}

TEST(Registry, RefusesNamesAndPathsOverTheLimits) {
    plat::Registry registry;
    // One character over the limit. Dropping a character with substr(1) below gives a name of
    // exactly the limit, which must be accepted.
    const std::u16string longName(plat::kMaxRegistryKeyName + 1, u'k');
    EXPECT_EQ(registry.CreateKey(RegistryRoot::LocalMachine, longName), RegStatus::InvalidParameter);
    EXPECT_EQ(registry.CreateKey(RegistryRoot::LocalMachine, longName.substr(1)), RegStatus::Success);

    std::u16string deep;
    // The loop includes its upper bound, so the path has one part more than the allowed depth.
    for (size_t i = 0; i <= plat::kMaxRegistryDepth; ++i) deep += u"k\\";
    EXPECT_EQ(registry.CreateKey(RegistryRoot::LocalMachine, deep), RegStatus::InvalidParameter);
    EXPECT_EQ(registry.SetValue(RegistryRoot::LocalMachine, u"K", std::u16string(plat::kMaxRegistryValueName + 1, u'v'),
                                RegistryValue::Dword(0)),
              RegStatus::InvalidParameter);
    // The refused SetValue must not leave its key behind, so names have to be checked before the
    // path is created.
    EXPECT_EQ(registry.OpenKey(RegistryRoot::LocalMachine, u"K"), RegStatus::FileNotFound);

    // Names with an unpaired surrogate would not survive the registry file.
    EXPECT_EQ(registry.CreateKey(RegistryRoot::LocalMachine, u"A\\\xD800"), RegStatus::InvalidParameter);
    EXPECT_EQ(registry.SetValue(RegistryRoot::LocalMachine, u"K", u"\xDC00", RegistryValue::Dword(0)),
              RegStatus::InvalidParameter);
    // The same two-unit range is fine as a complete pair, so only halves standing alone are
    // refused.
    EXPECT_EQ(registry.SetValue(RegistryRoot::LocalMachine, u"K", u"\xD83D\xDE00", RegistryValue::Dword(0)),
              RegStatus::Success);
}

// A store without a file. It supplies one value on loading, counts the writes and can be told to
// refuse them, so a test can see each save the registry asks for.
class RecordingStore : public plat::RegistryStore {
public:
    plat::RegistryLoadStatus Load(plat::RegistryTree& tree) override {
        tree.Root(RegistryRoot::LocalMachine).SetValue(u"Loaded", RegistryValue::Dword(7));
        return plat::RegistryLoadStatus::Loaded;
    }
    bool Update(plat::RegistryTree& tree, const TreeChange& change) override {
        // The change runs on the tree first and tells whether it altered anything. If not, there
        // is nothing to write and the update counts as a success.
        if (!change(tree)) return true;
        ++saves;
        return acceptSaves;
    }
    std::vector<std::string> SetAsideFiles() const override { return {}; }

    // Counts refused writes too, since it goes up before acceptSaves is looked at.
    int saves = 0;
    bool acceptSaves = true;
};

TEST(Registry, LoadsFromItsStoreAndSavesAfterEveryChange) {
    auto owned = std::make_unique<RecordingStore>();
    // Taken before the pointer is moved into the registry. The store is then reachable only
    // through this reference, which stays good as long as the registry keeps the store.
    RecordingStore& store = *owned;
    plat::Registry registry(std::move(owned));

    RegistryValue value;
    ASSERT_EQ(registry.QueryValue(RegistryRoot::LocalMachine, u"", u"loaded", value), RegStatus::Success);
    EXPECT_EQ(value, RegistryValue::Dword(7));

    EXPECT_EQ(registry.CreateKey(RegistryRoot::LocalMachine, u"K"), RegStatus::Success);
    EXPECT_EQ(registry.CreateKey(RegistryRoot::LocalMachine, u"k"), RegStatus::Success);  // exists: nothing to save
    EXPECT_EQ(store.saves, 1);

    store.acceptSaves = false;
    EXPECT_EQ(registry.SetValue(RegistryRoot::LocalMachine, u"K", u"V", RegistryValue::Dword(1)),
              RegStatus::CantWrite);
    // The change had already been applied to the tree when the write was refused, so the value can
    // be read although the caller got CantWrite. An error here does not mean that nothing changed.
    EXPECT_EQ(registry.QueryValue(RegistryRoot::LocalMachine, u"K", u"V", value), RegStatus::Success);
    EXPECT_EQ(store.saves, 2);
}

TEST(Registry, InstalledRegistryIsCurrent) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    EXPECT_EQ(&plat::CurrentRegistry(), &registry);
    // Installing returns the registry that was current before. Putting the previous one back also
    // matters for later tests, because this one is a local that ends with the test.
    EXPECT_EQ(plat::InstallRegistry(previous), &registry);
}

}  // namespace registry_test
