// The proofreading style store and the spell-check selection come from the registry, which
// anyone may have changed: any values of any kind under the current-style key, the list key,
// two styles' keys of check items and the dictionary selection. Reading them never fails and
// always gives the key's form: a list of seven storable names or free slots, check items that
// are numbers, a selection whose files are texts and whose flags are numbers. Adding, deleting,
// the snapshot and its undo either work or end in a runtime error and leave the list in form.
//
// The input: per key a count byte and that many values, each a name byte (from the key's names
// or a slot number) and a kind byte (0 a long of 4 bytes, 1 a text of up to 24 characters from
// a small alphabet with a backslash, 2 bytes); then the name to add and the name to delete.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "fuzz/support/byte_input.h"
#include "fuzz/support/registry_values.h"
#include "host/objects/host_objects.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/proofing/proofing_dictionaries.h"
#include "library/proofing/proofreading_style_cache.h"
#include "library/proofing/stored_proofing_forms.h"
#include "platform/registry/registry.h"

namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kMaker[] = u"SOFTWARE\\VizaRidire";

struct Input : fuzz_support::ByteInput {
    std::u16string Text() { return TextOver(u"AB\\Styles手紙全部", 25); }
};

void Check(bool condition) {
    if (!condition) std::abort();
}

struct KeyShape {
    const char16_t* path;
    std::vector<const char16_t*> names;
};

const KeyShape kShapes[] = {
    {u"\\Common\\Pelmo\\PelmoStyle", {u"Style", u"手紙", u"全部", u"公用文"}},
    {u"\\Common\\Pelmo\\PelmoStyle\\Styles", {u"1", u"2", u"3", u"5", u"7", u"8", u"0", u"-1"}},
    {u"\\Common\\Pelmo\\PelmoStyle\\全部\\Current", {u"Tani", u"LimitSentence", u"Style", u"Other"}},
    {u"\\Common\\Pelmo\\PelmoStyle\\A\\Current", {u"Tani", u"Kyuji", u"MissCheck"}},
    {u"\\Common\\SpellCheck\\EDicUT\\DicSelect", {u"DicSelect", u"EWordDic", u"UserDic2Use", u"Other"}},
};

void FillKey(plat::Registry& registry, const KeyShape& shape, Input& input) {
    const std::u16string key = std::u16string(kMaker) + shape.path;
    for (int values = input.Byte() % 9; values > 0; --values) {
        const char16_t* name = shape.names[input.Byte() % shape.names.size()];
        static_cast<void>(registry.SetValue(plat::RegistryRoot::CurrentUser, key, name,
                                            fuzz_support::ArbitraryRegistryValue(input, 40)));
    }
}

template <typename Procedure>
void Runs(Procedure&& procedure) {
    try {
        procedure();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
}

void CheckList(const CMacroValue& list) { Check(klib::HasProofingKeyForm(klib::ProofingKeyForm::kStyleList, list)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static plat::Registry registry;
    static const bool installed = (plat::InstallRegistry(&registry), true);
    static_cast<void>(installed);
    static const khost::HostObjects objects;
    static_cast<void>(registry.DeleteTree(plat::RegistryRoot::CurrentUser, kMaker));
    klib::ResetPelmoStyleState();
    klib::ResetSpellCheckDictionaryCache();
    Input input{{data, size}};
    for (const KeyShape& shape : kShapes) FillKey(registry, shape, input);
    const std::u16string added = input.Text();
    const std::u16string deleted = input.Text();

    CMacroValue style;
    klib::CallProcedure(u"GETPELMOSTYLE", &style);
    Check(klib::IsTextValue(style));
    CMacroValue list;
    klib::CallProcedure(u"GETPELMOSTYLES", &list);
    CheckList(list);
    for (const char16_t* name : {u"全部", u"A"}) {
        CMacroValue items;
        klib::CallProcedure(u"GETPELMOSTYLEDATA", &items, CMacroArgSpec().SetWide(name));
        Check(kelto::IsEmptyValue(items) || klib::HasProofingKeyForm(klib::ProofingKeyForm::kCheckItems, items));
    }
    CMacroValue selection;
    klib::CallProcedure(u"GETSPELLCHECKDIC", &selection);
    Check(klib::HasProofingKeyForm(klib::ProofingKeyForm::kDictionarySelection, selection));

    Runs([] { klib::CallProcedure(u"PELMOSTYLEKEEP", nullptr); });
    Runs([&] { klib::CallProcedure(u"SETPELMOSTYLES", nullptr, CMacroArgSpec().SetWide(added.c_str())); });
    Runs([&] { klib::CallProcedure(u"ADDPELMOSTYLES", nullptr, CMacroArgSpec().SetWide(deleted.c_str())); });
    Runs([&] { klib::CallProcedure(u"PELMOSTYLESDEL", nullptr, CMacroArgSpec().SetWide(deleted.c_str())); });
    klib::CallProcedure(u"GETPELMOSTYLES", &list);
    CheckList(list);
    Runs([] { klib::CallProcedure(u"PELMOSTYLEUNDO", nullptr); });
    klib::CallProcedure(u"GETPELMOSTYLES", &list);
    CheckList(list);
    return 0;
}
