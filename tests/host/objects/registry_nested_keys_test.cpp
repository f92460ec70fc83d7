// Keys read and written with their subkeys: a nested array round trip, subkeys left out of a
// write kept, and shapes the registry cannot hold refused before anything changes.
#include <gtest/gtest.h>

#include <string>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/registry_object.h"
#include "library/frame/macro_text_value.h"
#include "platform/registry/registry.h"

namespace khost {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

constexpr char16_t kPath[] = u"\\Common\\Nested";

// Turns a value that is not yet an array into one first, so nested shapes can be built by chaining
// calls. A value of another type is replaced by that.
CMacroValue& Slot(CMacroValue& array, const std::u16string& key) {
    if (array.GetType() != kelto::macro_type::kArray) array.MakeArray();
    return array.GetArray()->Slot(MacroArray::Key{key});
}
// Gives null both for a missing key and for a value that is no array.
const CMacroValue* Find(const CMacroValue& array, const std::u16string& key) {
    return array.GetType() == kelto::macro_type::kArray ? array.GetArray()->Find(MacroArray::Key{key}) : nullptr;
}

// The order of the members matters: registry_ is built before its address is installed in the
// initializer of previous_, and registry_object_ is created after that, with the test's registry
// already current.
class RegistryNestedKeysTest : public ::testing::Test {
protected:
    RegistryNestedKeysTest() : previous_(plat::InstallRegistry(&registry_)) {}
    // Clears the error and puts the former registry back even when a test stops early, so the next
    // test starts unaffected.
    ~RegistryNestedKeysTest() override {
        kelto::ResetMacroError();
        plat::InstallRegistry(previous_);
    }

    // The second argument is an array with one entry, the path, whose value holds the key's
    // content.
    void Write(const CMacroValue& values) {
        kelto::CMacroArgs args(2);
        klib::SetTextValue(*args.GetItemAt(0), kPath);
        Slot(*args.GetItemAt(1), kPath).Copy(values);
        CMacroValue result;
        registry_object_->SetNestedKeyArray(args, result);
    }
    // Takes the content out of the entry named by the path, so that entry has to be in the answer.
    void Read(CMacroValue& values) {
        kelto::CMacroArgs args(1);
        klib::SetTextValue(*args.GetItemAt(0), kPath);
        CMacroValue keyArray;
        registry_object_->GetNestedKeyArray(args, keyArray);
        values.Clear();
        values.Copy(*Find(keyArray, kPath));
    }

    plat::Registry registry_;
    plat::Registry* previous_;
    CRegistryObject* registry_object_ = new CRegistryObject;
    plat::ComPtr<kelto::CDispatchPart> part_ = kelto::AdoptDispatch(registry_object_);
};

TEST_F(RegistryNestedKeysTest, SubkeysRoundTripAndThoseLeftOutStay) {
    CMacroValue values;
    Slot(values, u"Count").SetLong(2);
    // A name that begins with a backslash stands for a subkey and its value is an array; other
    // names are plain values.
    CMacroValue& first = Slot(values, u"\\Item1");
    klib::SetTextValue(Slot(first, u"Name"), u"Red");
    Slot(Slot(first, u"\\Deeper"), u"Level").SetLong(3);
    Slot(Slot(values, u"\\Item2"), u"Name").SetLong(9);
    Write(values);

    CMacroValue read;
    Read(read);
    EXPECT_EQ(Find(read, u"Count")->ToLong(), 2);
    const CMacroValue* item1 = Find(read, u"\\Item1");
    ASSERT_NE(item1, nullptr);
    EXPECT_EQ(klib::TextOf(*Find(*item1, u"Name")), u"Red");
    ASSERT_NE(Find(*item1, u"\\Deeper"), nullptr);
    EXPECT_EQ(Find(*Find(*item1, u"\\Deeper"), u"Level")->ToLong(), 3);

    // The key's values are replaced; the subkey not given keeps its own.
    CMacroValue fewer;
    Slot(fewer, u"Count").SetLong(1);
    Slot(Slot(fewer, u"\\Item1"), u"Other").SetLong(4);
    Write(fewer);
    Read(read);
    EXPECT_EQ(Find(read, u"Count")->ToLong(), 1);
    // Item1 was given again with only Other, so its old Name is gone, while Item2 was not
    // mentioned and keeps its 9.
    EXPECT_EQ(Find(*Find(read, u"\\Item1"), u"Name"), nullptr);
    EXPECT_EQ(Find(*Find(read, u"\\Item2"), u"Name")->ToLong(), 9);
}

TEST_F(RegistryNestedKeysTest, ShapesTheRegistryCannotHoldChangeNothing) {
    CMacroValue kept;
    Slot(kept, u"Count").SetLong(5);
    Write(kept);
    CMacroValue slashed;
    Slot(slashed, u"Count").SetLong(6);
    // One name that spans two levels of keys.
    Slot(Slot(slashed, u"\\A\\B"), u"Name").SetLong(1);
    CMacroValue deep;
    Slot(deep, u"Count").SetLong(7);
    CMacroValue* level = &deep;
    // Runs kNestedKeyDepth + 1 times, because depth starts at 0 and the limit itself is included,
    // so the shape is one subkey too deep.
    for (int depth = 0; depth <= kNestedKeyDepth; ++depth) level = &Slot(*level, u"\\Level");
    Slot(*level, u"Name").SetLong(1);
    CMacroValue object;
    Slot(object, u"Count").SetLong(8);
    // The slot takes a reference of its own beside the one in part_.
    Slot(Slot(object, u"\\Sub"), u"Thing").SetObject(part_.Get(), kelto::macro_ref::kAddRef);
    for (const CMacroValue* bad : {&slashed, &deep, &object}) {
        EXPECT_THROW(Write(*bad), kelto::CMacroException);
        EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kTypeMismatch);
        kelto::ResetMacroError();
        CMacroValue read;
        Read(read);
        // The refused shapes carry a Count of 6, 7 and 8, so a write that began before the check
        // would show here.
        EXPECT_EQ(Find(read, u"Count")->ToLong(), 5);
        EXPECT_EQ(read.GetArray()->Count(), 1u);
    }
}

}  // namespace
}  // namespace khost
