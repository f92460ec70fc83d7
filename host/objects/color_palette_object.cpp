/*
 * Keeps named colour tables in memory for macros and moves a single table to or from the registry
 * on request. The palette object owns one collection for its whole life, and the collection owns
 * the tables, which macros reach by name or by position. Changes to a table stay in memory until
 * WriteToRegistry is called, and ReadFromRegistry replaces the colours held so far. Positions are
 * 1-based for macros and in the registry names, but 0-based in the vectors.
 */
#include "host/objects/color_palette_object.h"

#include <algorithm>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/registry_values.h"

namespace khost {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Decimal digits and the minus sign are ASCII, so widening each char gives the right UTF-16 text.
std::u16string Decimal(int32_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// Where a table given `key` keeps itself.
KeyPlace PaletteKeyPlace(const kelto::CMacroArgs& args) { return PlaceOf(u"\\Common\\" + ArgumentText(args, 0)); }

// A missing value and one of a non-integer type both count as 0, so a damaged registry entry does
// not stop the reading of a table.
int32_t NumberOr0(const CMacroValue* value) {
    if (!value) return 0;
    const uint32_t type = value->GetType();
    const bool whole = type == kelto::macro_type::kLong || type == kelto::macro_type::kShort ||
                       type == kelto::macro_type::kByte;
    return whole ? value->ToLong() : 0;
}

}  // namespace

void CPaletteTableObject::GetName(kelto::CMacroArgs&, CMacroValue& result) { SetResultText(result, name_); }

void CPaletteTableObject::PutName(kelto::CMacroArgs& args, CMacroValue&) { name_ = ArgumentText(args, 0); }

void CPaletteTableObject::GetColorCount(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(colors_.size()));
}

void CPaletteTableObject::GetColor(kelto::CMacroArgs& args, CMacroValue& result) {
    const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // The index is tested before the subtraction, so 0 and negative indexes never reach the
    // vector.
    const bool inside = index >= 1 && index <= static_cast<int32_t>(colors_.size());
    result.SetLong(inside ? colors_[static_cast<size_t>(index - 1)] : 0);
}

void CPaletteTableObject::SetColor(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const int32_t color = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    const int32_t count = static_cast<int32_t>(colors_.size());
    // With 3 colours, index 2 replaces, index 4 appends and index 5 raises the error, so the list
    // never gets gaps. A full table still accepts replacements at 1 to 256; just the append at 257
    // is refused.
    if (index >= 1 && index <= count) {
        colors_[static_cast<size_t>(index - 1)] = color;
    } else if (index == count + 1 && count < kMaxPaletteColors) {
        colors_.push_back(color);
    } else {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
}

void CPaletteTableObject::ReadFromRegistry(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue values;
    values.MakeArray();
    ReadValues(PaletteKeyPlace(args), values);
    const MacroArray& stored = *values.GetArray();
    // The stored count is not relied on: -5 becomes 0 and 1000 becomes 256, which bounds the loop
    // below.
    const int32_t count =
        std::clamp(NumberOr0(stored.Find(MacroArray::Key{std::u16string(u"ColorCount")})), 0, kMaxPaletteColors);
    colors_.clear();
    for (int32_t i = 1; i <= count; ++i) {
        // A missing entry still adds a 0, so the colours after it keep their positions.
        colors_.push_back(NumberOr0(stored.Find(MacroArray::Key{u"Color" + Decimal(i)})));
    }
}

void CPaletteTableObject::WriteToRegistry(kelto::CMacroArgs& args, CMacroValue&) {
    NamedValues values;
    values.emplace_back(u"Name", plat::RegistryValue::String(name_));
    values.emplace_back(u"ColorCount", plat::RegistryValue::Dword(static_cast<uint32_t>(colors_.size())));
    for (size_t i = 0; i < colors_.size(); ++i) {
        // The colour at vector index 0 is written as "Color1", matching the numbering
        // ReadFromRegistry expects. The cast to unsigned keeps the bits of a negative colour.
        values.emplace_back(u"Color" + Decimal(static_cast<int32_t>(i + 1)),
                            plat::RegistryValue::Dword(static_cast<uint32_t>(colors_[i])));
    }
    WriteValuesExactly(PaletteKeyPlace(args), std::move(values));
}

// Compares the current names exactly, including letter case. PutName can give two tables the same
// name; the one added first is then found. The index is valid for both vectors because Add and
// Remove change them together.
kelto::CDispatchPart* CPaletteTablesObject::Find(std::u16string_view name) const {
    for (size_t i = 0; i < tables_.size(); ++i) {
        if (tables_[i]->Name() == name) return parts_[i].Get();
    }
    return nullptr;
}

void CPaletteTablesObject::Item(kelto::CMacroArgs& args, CMacroValue& result) {
    kelto::CDispatchPart* const found =
        NamedOrNumberedItem(args, parts_, [this](std::u16string_view name) { return Find(name); });
    result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CPaletteTablesObject::GetCount(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(parts_.size()));
}

void CPaletteTablesObject::Add(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    kelto::CDispatchPart* table = Find(name);
    if (!table) {
        // The reference in parts_ keeps the table alive; tables_ holds a plain pointer to the same
        // object for access to its C++ methods. Both must be appended together to keep the indexes
        // matched.
        auto* made = new CPaletteTableObject(name);
        parts_.push_back(kelto::AdoptDispatch(made));
        tables_.push_back(made);
        table = parts_.back().Get();
    }
    result.SetObject(table, kelto::macro_ref::kAddRef);
}

void CPaletteTablesObject::Remove(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CDispatchPart* const found =
        NamedOrNumberedItem(args, parts_, [this](std::u16string_view name) { return Find(name); });
    for (size_t i = 0; i < parts_.size(); ++i) {
        // When nothing was found the pointer is null and matches no part, so the loop ends without
        // a change.
        if (parts_[i].Get() != found) continue;
        parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i));
        // The plain pointer must go along with its owner, or Find would read a table that may
        // already be destroyed. Returning at once avoids going on with shifted indexes.
        tables_.erase(tables_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// tables_ is declared before tablesPart_ and so is initialised first; tablesPart_ then takes
// ownership of that same object, which keeps tables_ valid as long as this object lives.
CColorPaletteObject::CColorPaletteObject() : tables_(new CPaletteTablesObject), tablesPart_(kelto::AdoptDispatch(tables_)) {}

void CColorPaletteObject::GetTables(kelto::CMacroArgs& args, CMacroValue& result) {
    // An argument that is present but empty counts as none and gives the whole collection.
    if (args.GetCount() == 0 || kelto::IsEmptyValue(kelto::Dereferenced(*args.GetItem(0)))) {
        result.SetObject(tablesPart_.Get(), kelto::macro_ref::kAddRef);
        return;
    }
    tables_->Item(args, result);
}

}  // namespace khost
