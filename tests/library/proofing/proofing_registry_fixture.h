/*
 * Gives a test a private registry, puts the library's remembered proofreading state back to its
 * start, and reaches the library through procedure names. Tests write raw values with Store or
 * registry_, run a procedure with Call, LongOf or TextCall, and read back with Stored. The static
 * helpers then take one element out of the returned array and answer a marker when it is absent.
 * Procedures and helpers work on the same keys, those below SOFTWARE\VizaRidire of the current
 * user, so paths are given without that prefix.
 */
#pragma once
// A registry of the test's own under the host's standing objects, the library's proofreading
// state as at load, and calls of the library's procedures by name.

#include <gtest/gtest.h>

#include <concepts>
#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/proofreading_confirm.h"
#include "library/proofing/proofing_dictionaries.h"
#include "library/proofing/proofreading_style_cache.h"
#include "platform/registry/registry.h"
#include "tests/support/scoped_registry.h"

namespace klib::test {

class ProofingRegistryTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the resets happen with the test's registry
    // already in place. Without them a style list or dictionary remembered by an earlier test
    // would hide what this test stores.
    ProofingRegistryTest() {
        ResetPelmoStyleState();
        ResetSpellCheckDictionaryCache();
        ResetProofreadingConfirm();
    }
    // Tests that expect a raised error leave it as the current one, so it is dropped here.
    ~ProofingRegistryTest() override { kelto::ResetMacroError(); }

    template <std::same_as<kelto::CMacroArgSpec>... Specs>
    void Call(const char16_t* name, kelto::CMacroValue& result, const Specs&... specs) {
        CallProcedure(name, &result, specs...);
    }
    int32_t LongOf(const char16_t* name, const char16_t* text) {
        kelto::CMacroValue result;
        CallProcedure(name, &result, kelto::CMacroArgSpec().SetWide(text));
        return result.ToLong();
    }
    std::u16string TextCall(const char16_t* name) {
        kelto::CMacroValue result;
        CallProcedure(name, &result);
        return TextOf(result);
    }
    // The key's values as stored (an array, empty for a key without values).
    void Stored(std::u16string_view path, kelto::CMacroValue& values) {
        // SetWide takes a bare pointer, and a view need not end in a null, hence the copy.
        const std::u16string key(path);
        CallProcedure(u"READREGDATABYSPRDATA", &values, kelto::CMacroArgSpec().SetWide(key.c_str()),
                      kelto::CMacroArgSpec().SetWide(u"NoRepairExpected"));
    }
    void Store(std::u16string_view path, std::u16string_view name, plat::RegistryValue value) {
        const std::u16string key = u"SOFTWARE\\VizaRidire" + std::u16string(path);
        // A failed ASSERT leaves just this helper. The test goes on, though marked as failed.
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, key, name, std::move(value)), plat::RegStatus::Success);
    }
    bool KeyExists(std::u16string_view path) {
        const std::u16string key = u"SOFTWARE\\VizaRidire" + std::u16string(path);
        return registry_.OpenKey(plat::RegistryRoot::CurrentUser, key) == plat::RegStatus::Success;
    }

    // Element of an array by key or slot: its long (-999 when absent), its text.
    static int32_t LongAt(const kelto::CMacroValue& array, std::u16string_view name) {
        // The marker keeps an absent item apart from a stored 0.
        if (array.GetType() != kelto::macro_type::kArray) return -999;
        const kelto::CMacroValue* element = array.GetArray()->Find(kelto::MacroArray::Key{std::u16string(name)});
        return element ? element->ToLong() : -999;
    }
    static std::u16string TextAt(const kelto::CMacroValue& array, const kelto::MacroArray::Key& key) {
        if (array.GetType() != kelto::macro_type::kArray) return u"<none>";
        const kelto::CMacroValue* element = array.GetArray()->Find(key);
        return element ? TextOf(*element) : u"<absent>";
    }
    // Slots are looked up by number, while the registry value behind slot 1 is named with the text
    // "1".
    static std::u16string Slot(const kelto::CMacroValue& list, int32_t slot) { return TextAt(list, kelto::MacroArray::Key{slot}); }
    static std::u16string Named(const kelto::CMacroValue& array, std::u16string_view name) {
        return TextAt(array, kelto::MacroArray::Key{std::u16string(name)});
    }

    plat::Registry registry_;
    // Declared after registry_, which it refers to, and so destroyed before it.
    test_support::ScopedRegistry scoped_{registry_};
    const khost::HostObjects objects_;
};

}  // namespace klib::test
