// The registry object's members that read and write a key together with its subkeys, and its
// single string value.
#include <string>
#include <utility>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/registry_object.h"
#include "host/objects/registry_values.h"

namespace khost {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Declared ahead because a key plan holds subkey plans and each of those holds a key plan.
struct SubkeyPlan;

// A key to write: its values and the subkeys given, all converted.
struct KeyPlan {
    NamedValues values;
    std::vector<SubkeyPlan> subkeys;
};

struct SubkeyPlan {
    std::u16string name;
    KeyPlan plan;
};

// The subkey name of an element key "\name"; empty for any other key.
std::u16string SubkeyNameOf(const MacroArray::Key& key) {
    const std::u16string* text = std::get_if<std::u16string>(&key);
    if (!text || text->size() < 2 || (*text)[0] != u'\\') return {};
    return text->substr(1);
}

// `values` must already be an array. The key itself is depth 0; at depth 8 a key's values are
// still read but its subkeys are not.
void ReadNested(const KeyPlace& place, int depth, CMacroValue& values) {
    ReadValues(place, values);
    if (depth >= kNestedKeyDepth) return;
    const plat::Registry& registry = plat::CurrentRegistry();
    std::u16string name;
    for (uint32_t index = 0; registry.EnumKey(place.root, place.path, index, name) == plat::RegStatus::Success;
         ++index) {
        CMacroValue& subkey = values.GetArray()->Slot(MacroArray::Key{u"\\" + name});
        // A value whose name is also "\name" may have filled this slot already; clearing it lets
        // the subkey take its place.
        subkey.Clear();
        subkey.MakeArray();
        ReadNested({place.root, place.path + u"\\" + name}, depth + 1, subkey);
    }
}

// Converts without touching the registry, calling itself for each subkey, so a value that cannot
// be kept is reported before the first write, however deep it lies.
KeyPlan PlanOf(const MacroArray& array, int depth) {
    KeyPlan plan;
    bool convertible = true;
    array.ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        if (!convertible) return;
        const std::u16string subkey = SubkeyNameOf(key);
        if (!subkey.empty() && element.GetType() == kelto::macro_type::kArray) {
            // The limit is the one ReadNested keeps. A backslash in the name would reach several
            // levels down at once and escape the depth count.
            if (depth >= kNestedKeyDepth || subkey.find(u'\\') != std::u16string::npos) {
                convertible = false;
                return;
            }
            plan.subkeys.push_back({subkey, PlanOf(*element.GetArray(), depth + 1)});
            return;
        }
        // This also takes an element keyed "\name" that holds no array: it becomes a value of that
        // name.
        auto converted = RegistryValueOf(element);
        if (!converted) {
            convertible = false;
            return;
        }
        plan.values.emplace_back(kelto::KeyText(key), std::move(*converted));
    });
    if (!convertible) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    return plan;
}

// The key comes before its subkeys, and WriteValuesExactly makes it when missing. Only a registry
// error can stop the work here, with the keys before it already written.
void WritePlan(const KeyPlace& place, KeyPlan plan) {
    WriteValuesExactly(place, std::move(plan.values));
    for (SubkeyPlan& subkey : plan.subkeys) WritePlan({place.root, place.path + u"\\" + subkey.name}, std::move(subkey.plan));
}

}  // namespace

void CRegistryObject::GetNestedKeyArray(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string path = ArgumentText(args, 0);
    const KeyPlace place = PlaceOf(path);
    ReadNested(place, 0, KeyedByPath(result, path));
}

void CRegistryObject::SetNestedKeyArray(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string path = ArgumentText(args, 0);
    const KeyPlace place = PlaceOf(path);
    // The argument may be a reference, so it is followed to the value before its type is tested.
    const CMacroValue& keyArray = kelto::Dereferenced(*args.GetItem(1));
    const CMacroValue* values =
        keyArray.GetType() == kelto::macro_type::kArray ? keyArray.GetArray()->Find(MacroArray::Key{path}) : nullptr;
    if (!values || values->GetType() != kelto::macro_type::kArray) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    WritePlan(place, PlanOf(*values->GetArray(), 0));
}

// Sets one value and leaves the key's others alone, unlike WriteValuesExactly. The key is made
// first so that SetValue has a key to write into.
void CRegistryObject::SetString(kelto::CMacroArgs& args, CMacroValue&) {
    const KeyPlace place = PlaceOf(ArgumentText(args, 0));
    plat::Registry& registry = plat::CurrentRegistry();
    if (const plat::RegStatus made = registry.CreateKey(place.root, place.path); made != plat::RegStatus::Success) {
        RaiseRegistryError(made);
    }
    const plat::RegStatus status =
        registry.SetValue(place.root, place.path, ArgumentText(args, 1), plat::RegistryValue::String(ArgumentText(args, 2)));
    if (status != plat::RegStatus::Success) RaiseRegistryError(status);
}

}  // namespace khost
