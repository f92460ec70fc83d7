// The colour palettes, gradations and parts settings come from the registry: any "Count" (none,
// a number of any size, a text), any palette, gradation and parts subkeys with values of any
// kind, under "\Common\ColorPalette", "\Common\Gradation" and "\Common\VLParts". The
// initialisations, the write procedures, the removal of a palette, the names by number and the
// parts settings either work or end in a runtime error. The collection never holds more tables
// than palettes registered, a number outside 1 to the registered count names nothing, a removal
// leaves one palette fewer (or as many when the name is not there), and settings written back
// whole read back the same.
//
// The input: per key (palettes, gradations, parts) a kind byte for "Count" (0 none, 1 a long of
// 4 bytes, 2 a text, 3 a small number) and up to 12 subkeys, each a number byte (its place in
// the key's numbering, or a name of its own when bit 7 is set) and up to 6 values, each a name
// byte (from the key's value names) and a kind byte (0 a long of 4 bytes, 1 a text of up to 24
// bytes, 2 bytes); then the number asked for by name and the name asked for by place and to
// remove (a byte choosing a palette's name or a text of its own).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "fuzz/support/byte_input.h"
#include "fuzz/support/registry_values.h"
#include "host/objects/macro_engine_object.h"
#include "host/objects/registry_object.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/color_palette_procedures.h"
#include "library/format/dialogs/gradation_procedures.h"
#include "library/format/dialogs/palette_registry_procedures.h"
#include "library/format/dialogs/parts_settings.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/color_palettes.h"
#include "platform/registry/registry.h"

namespace {

using kelto::CMacroValue;

constexpr char16_t kMaker[] = u"SOFTWARE\\VizaRidire";

struct Input : fuzz_support::ByteInput {
    std::u16string Text() { return TextOver(u"ABCDEF", 25); }
};

void Check(bool condition) {
    if (!condition) std::abort();
}

std::u16string Decimal(int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

struct KeyShape {
    const char16_t* path;
    const char16_t* subkey;
    std::vector<const char16_t*> names;
};

const KeyShape kShapes[] = {
    {u"\\Common\\ColorPalette", u"Palette", {u"Name", u"ColorCount", u"Color1", u"Color2", u"CURRENT2"}},
    {u"\\Common\\Gradation", u"Gradation", {u"TYPE", u"PointX", u"PointY", u"Angle"}},
    {u"\\Common\\VLParts", u"File", {u"DisplayMethod", u"CurrentPath", u"Count", u"SortTarget"}},
};

void SetValue(plat::Registry& registry, const std::u16string& path, const char16_t* name, Input& input) {
    static_cast<void>(registry.SetValue(plat::RegistryRoot::CurrentUser, path, name,
                                        fuzz_support::ArbitraryRegistryValue(input, 12)));
}

void FillKey(plat::Registry& registry, const KeyShape& shape, Input& input) {
    const std::u16string key = std::u16string(kMaker) + shape.path;
    switch (input.Byte() % 4) {
        case 1:
            static_cast<void>(registry.SetValue(plat::RegistryRoot::CurrentUser, key, u"Count",
                                                plat::RegistryValue::Dword(input.Long())));
            break;
        case 2:
            static_cast<void>(registry.SetValue(plat::RegistryRoot::CurrentUser, key, u"Count",
                                                plat::RegistryValue::String(input.Text())));
            break;
        case 3:
            static_cast<void>(registry.SetValue(plat::RegistryRoot::CurrentUser, key, u"Count",
                                                plat::RegistryValue::Dword(input.Byte() % 8)));
            break;
        default:
            break;
    }
    for (int subkeys = input.Byte() % 13; subkeys > 0; --subkeys) {
        const uint8_t number = input.Byte();
        const std::u16string name = (number & 0x80) ? input.Text() : std::u16string(shape.subkey) + Decimal(number % 10);
        const std::u16string path = key + u"\\" + name;
        static_cast<void>(registry.CreateKey(plat::RegistryRoot::CurrentUser, path));
        for (int values = input.Byte() % 7; values > 0; --values) {
            SetValue(registry, path, shape.names[input.Byte() % shape.names.size()], input);
        }
    }
}

template <typename Procedure>
bool Runs(Procedure&& procedure) {
    try {
        procedure();
        return true;
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return false;
    }
}

// Runs the procedure with up to two arguments into `result` (a scratch value without one).
void Call(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), CMacroValue* result = nullptr,
          const CMacroValue* first = nullptr, const CMacroValue* second = nullptr) {
    kelto::CMacroArgs args(second ? 2 : first ? 1 : 0);
    if (first) args.GetItemAt(0)->Copy(*first);
    if (second) args.GetItemAt(1)->Copy(*second);
    CMacroValue scratch;
    procedure(args, result ? *result : scratch);
}

int32_t PaletteCount() {
    CMacroValue count;
    Call(klib::GetPaletteCountProcedure, &count);
    return count.ToLong();
}

int32_t TableCount() {
    const auto& collection = klib::ThePaletteObjects().collection;
    if (!collection) return 0;
    CMacroValue tables;
    if (!klib::GetPropertyByName(*collection, u"Tables", tables)) std::abort();
    return klib::ReadLongMember(*klib::ObjectOf(tables), u"Count");
}

bool SameValues(const CMacroValue& a, const CMacroValue& b) {
    if (a.GetType() != kelto::macro_type::kArray || b.GetType() != kelto::macro_type::kArray) return false;
    if (a.GetArray()->Count() != b.GetArray()->Count()) return false;
    bool same = true;
    a.GetArray()->ForEach([&](const kelto::MacroArray::Key& key, const CMacroValue& element) {
        const CMacroValue* other = b.GetArray()->Find(key);
        if (!other) {
            same = false;
        } else if (element.GetType() == kelto::macro_type::kArray) {
            same = same && SameValues(element, *other);
        } else {
            same = same && element.GetType() == other->GetType() && klib::TextOf(element) == klib::TextOf(*other);
        }
    });
    return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static plat::Registry registry;
    static const bool prepared = [] {
        plat::InstallRegistry(&registry);
        kelto::RegisterGlobalObject(u"Registry", kelto::AdoptDispatch(new khost::CRegistryObject));
        kelto::RegisterGlobalObject(u"MacroEngine", kelto::AdoptDispatch(new khost::CMacroEngineObject));
        return true;
    }();
    static_cast<void>(prepared);
    static_cast<void>(registry.DeleteTree(plat::RegistryRoot::CurrentUser, kMaker));
    klib::ReleasePaletteObjects();
    Input input{{data, size}};
    for (const KeyShape& shape : kShapes) FillKey(registry, shape, input);
    const int32_t askedNumber = static_cast<int32_t>(input.Long());
    const uint8_t nameChoice = input.Byte();
    const std::u16string ownName = input.Text();

    const int32_t registered = PaletteCount();
    Check(registered >= 0 && registered <= 12);
    if (Runs([] { klib::InitColorPalette(); })) Check(TableCount() <= 1);
    if (Runs([] { klib::InitAllColorPalette(); })) Check(TableCount() <= registered);

    CMacroValue number;
    number.SetLong(askedNumber);
    CMacroValue name;
    Runs([&] { Call(klib::GetPaletteNameFromNumberProcedure, &name, &number); });
    if (askedNumber < 1 || askedNumber > registered) Check(kelto::IsEmptyValue(name));
    CMacroValue wanted;
    klib::SetTextValue(wanted, nameChoice % 2 == 0 && klib::IsTextValue(name) ? klib::TextOf(name) : ownName);
    Runs([&] {
        CMacroValue place;
        Call(klib::GetPositionProcedure, &place, &wanted);
        Check(kelto::IsEmptyValue(place) || (place.ToLong() >= 1 && place.ToLong() <= TableCount()));
    });
    Runs([] { Call(klib::WriteColorPaletteProcedure); });
    Runs([] { Call(klib::WritePaletteCountProcedure); });
    const int32_t before = PaletteCount();
    if (Runs([&] { Call(klib::DeleteColorPaletteProcedure, nullptr, &wanted); })) {
        const int32_t after = PaletteCount();
        Check(after == before || after == before - 1);
    }

    if (Runs([] { klib::InitGradation(); }) && Runs([] { Call(klib::WriteGradationProcedure); })) {
        const plat::ComPtr<kelto::CDispatchPart> table = klib::ThePaletteObjects().gradations;
        CMacroValue gradations;
        if (!klib::GetPropertyByName(*table, u"Gradations", gradations)) std::abort();
        const int32_t written = klib::ReadLongMember(*klib::ObjectOf(gradations), u"Count");
        klib::ReleasePaletteObjects();
        if (Runs([] { klib::InitGradation(); })) {
            CMacroValue reread;
            if (!klib::GetPropertyByName(*klib::ThePaletteObjects().gradations, u"Gradations", reread)) std::abort();
            Check(klib::ReadLongMember(*klib::ObjectOf(reread), u"Count") == written);
        }
    }

    CMacroValue parts;
    if (Runs([&] { Call(klib::InitPartsPropertyProcedure, &parts); })) {
        CMacroValue empty;
        klib::SetTextValue(empty, u"");
        if (Runs([&] { Call(klib::SetRegistryPartsProcedure, nullptr, &empty, &parts); })) {
            CMacroValue zero;
            zero.SetLong(0);
            CMacroValue reread;
            Call(klib::GetRegistryPartsProcedure, &reread, &empty, &zero);
            Check(SameValues(parts, reread));
        }
    }
    klib::ReleasePaletteObjects();
    return 0;
}
