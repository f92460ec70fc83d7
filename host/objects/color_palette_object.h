#pragma once
// The colour-palette component ("VL.ColorPalette", made by the macro engine): a collection of
// palette tables under `Tables`. A table has a name and up to kMaxPaletteColors colours (RGB
// longs); it reads and writes itself under "\Common\" followed by the key it is given
// ("ColorPalette\Palette2"): "Name", "ColorCount" and "Color1" to "ColorN".

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

inline constexpr int32_t kMaxPaletteColors = 256;

class CPaletteTableObject : public kelto::CAutomationObject<CPaletteTableObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CPaletteTableObject(std::u16string name) : name_(std::move(name)) {}
    const std::u16string& Name() const { return name_; }

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColorCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Color(i): the i-th colour, 1-based; 0 outside.
    void GetColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetColor(i, colour): replaces the i-th colour or, for i one past the last, adds one; any
    // other i, or a table already full, raises the invalid-call error.
    void SetColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ReadFromRegistry(key): the colours stored under the key ("ColorCount" limited to
    // kMaxPaletteColors, a colour that is not a number read as 0); the name stays.
    void ReadFromRegistry(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // WriteToRegistry(key): the key holds exactly the name and the colours.
    void WriteToRegistry(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string name_;
    std::vector<int32_t> colors_;
};

// The palette tables: `Item`(1-based index or name), the default member, is Nothing for one
// that is not there; `Add`(name) adds a table (or answers the one of that name).
class CPaletteTablesObject : public kelto::CAutomationObject<CPaletteTablesObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Remove(index or name): takes the table out; nothing for one that is not there.
    void Remove(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    kelto::CDispatchPart* Find(std::u16string_view name) const;

    std::vector<plat::ComPtr<kelto::CDispatchPart>> parts_;
    std::vector<CPaletteTableObject*> tables_;
};

class CColorPaletteObject : public kelto::CAutomationObject<CColorPaletteObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CColorPaletteObject();
    // Tables: the collection; Tables(index or name): that table, as the collection's Item.
    void GetTables(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CPaletteTablesObject* tables_;
    plat::ComPtr<kelto::CDispatchPart> tablesPart_;
};

}  // namespace khost
