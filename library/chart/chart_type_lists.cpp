/*
 * Converts between chart type codes and their positions in a dialog list, and fills such a list.
 * The type table is read once into two lists, from which ListOf assembles the one for the
 * requested kind. Filling a control and translating in either direction all use ListOf, so a
 * position means the same entry in each of them as long as the same kind is passed.
 */
#include "library/chart/chart_type_lists.h"

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/chart/chart_element_access.h"
#include "library/chart/chart_type_table.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kAllTypes = 1;
constexpr int32_t kListedTypes = 2;
constexpr int32_t kNoneThenListed = 3;

struct TypeEntry {
    int32_t code;
    std::u16string name;
};

struct TypeLists {
    std::vector<TypeEntry> all;
    std::vector<TypeEntry> listed;
};

// Built from the type table once; never destroyed.
const TypeLists& Lists() {
    // Initialisation of a local static runs once, even with several threads. The object is held by
    // pointer and not deleted, so it stays usable while other statics are destroyed at exit.
    static const TypeLists* const lists = [] {
        auto* built = new TypeLists;
        // Relies on the table having every row from 1 to kChartTypeRows with all three columns
        // filled; the found cells are dereferenced directly.
        const kelto::MacroArray& rows = *ChartTypeTable().GetArray();
        for (int32_t row = 1; row <= kChartTypeRows; ++row) {
            const kelto::MacroArray& cells = *rows.Find(row)->GetArray();
            TypeEntry entry{cells.Find(chart_type_column::kNumber)->ToLong(), TextOf(*cells.Find(chart_type_column::kName))};
            // Must come before the next push, which moves the entry's name away.
            if (cells.Find(chart_type_column::kCombination)->ToLong() == 1) built->listed.push_back(entry);
            built->all.push_back(std::move(entry));
        }
        return built;
    }();
    return *lists;
}

// Any number other than 2 or 3, such as 0 or 7, is taken as kind 1.
int32_t KindOf(const CMacroValue& value) {
    const int32_t kind = kelto::Dereferenced(value).ToLong();
    return kind == kListedTypes || kind == kNoneThenListed ? kind : kAllTypes;
}

// The list of a kind: the "なし" entry (code 0) first for kind 3.
std::vector<TypeEntry> ListOf(int32_t kind) {
    if (kind == kAllTypes) return Lists().all;
    std::vector<TypeEntry> list;
    if (kind == kNoneThenListed) list.push_back({0, u"なし"});
    list.insert(list.end(), Lists().listed.begin(), Lists().listed.end());
    return list;
}

// The codes are keyed from 1 in list order, so the element found is the position. For kind 3 the
// code 0 is at position 1 and each listed type sits one place later than in kind 2.
int32_t PositionOfType(int32_t kind, const CMacroValue& code) {
    CMacroValue codes;
    codes.MakeArray();
    int32_t position = 0;
    for (const TypeEntry& entry : ListOf(kind)) codes.GetArray()->Slot(++position).SetLong(entry.code);
    CMacroValue found;
    CMacroValue wanted;
    // A local copy without the reference, because the search is given a pointer to the value.
    wanted.Copy(kelto::Dereferenced(code));
    CallProcedure(u"FindElement", &found, CMacroArgSpec().SetValueRef(&wanted), CMacroArgSpec().SetValueRef(&codes));
    return found.ToLong();
}

}  // namespace

void CreateTypeListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const ChartObject control = ChartArgument(args, 0);
    const int32_t kind = KindOf(*args.GetItem(1));
    // Old entries have to go first; otherwise the new names would be appended behind them and the
    // focus position computed below would point at the wrong one.
    RequireMemberFound(CallMethodByName(*control, u"RemoveAll", nullptr));
    for (const TypeEntry& entry : ListOf(kind)) {
        RequireMemberFound(CallMethodByName(*control, u"AddTail", nullptr, CMacroArgSpec().SetWide(entry.name.c_str())));
    }
    RequireMemberFound(CallMethodByName(*control, u"SetFocusIndex", nullptr,
                                        CMacroArgSpec().SetLong(PositionOfType(kind, *args.GetItem(2)))));
}

void GetSelectionFromTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(PositionOfType(KindOf(*args.GetItem(0)), *args.GetItem(1)));
}

void GetTypeFromSelectionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::vector<TypeEntry> list = ListOf(KindOf(*args.GetItem(0)));
    const int32_t position = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    // Positions below 1 or past the end give 0. In kind 3 position 1 gives 0 as well, as the code
    // of its first entry.
    const bool inside = position >= 1 && position <= static_cast<int32_t>(list.size());
    result.SetLong(inside ? list[static_cast<size_t>(position - 1)].code : 0);
}

}  // namespace klib
