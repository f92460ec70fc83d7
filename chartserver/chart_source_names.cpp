// The source names of the series and categories: GETSOURCENAME, and what a put keeps of them.
#include "chartserver/chart_source_names.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "chartserver/chart_series_objects.h"
#include "chartserver/chart_values.h"
#include "common/macro_string.h"
#include "platform/util/ascii_case.h"
#include "common/runtime/macro_array.h"
#include "platform/chart/chart_model.h"

namespace kchart {
namespace {

using plat::chart::ValueKind;

// The text of a string element; none for any other.
std::optional<std::u16string> TextOf(const kelto::CMacroValue& element) {
    const kelto::CMacroValue& value = kelto::Dereferenced(element);
    if (value.GetType() != kelto::macro_type::kString) return std::nullopt;
    kelto::CMacroString text;
    value.ToString(text);
    return std::u16string(text.View());
}

bool AnySource(const std::vector<std::u16string>& sources) {
    return std::any_of(sources.begin(), sources.end(), [](const std::u16string& source) { return !source.empty(); });
}

// The sources as an array keyed from 1; an empty array when none of them is a source.
void SetResultSources(kelto::CMacroValue& result, const std::vector<std::u16string>& sources) {
    result.Clear();
    result.MakeArray();
    if (!AnySource(sources)) return;
    kelto::MacroArray& array = *result.GetArray();
    for (size_t i = 0; i < sources.size(); ++i) SetResultText(array.Slot(static_cast<int32_t>(i + 1)), sources[i]);
}

// The value kind of a source-name selector (as VALUES takes it); none for an unknown one.
std::optional<ValueKind> SelectorKind(const kelto::CMacroArgs& args) {
    if (IsOmitted(args, 1)) return ValueKind::kY;
    return ValueKindOfIndex(kelto::Dereferenced(*args.GetItem(1)).ToLong());
}

bool AskedFor(const kelto::CMacroArgs& args, std::u16string_view what) {
    return !IsOmitted(args, 0) && plat::EqualsNoCaseAscii(std::u16string_view(ArgumentText(args, 0)), what);
}

}  // namespace

void MergeLinkedValues(const kelto::CMacroValue& put, const std::vector<double>& kept,
                       const std::vector<std::u16string>& keptSources, std::vector<double>& values,
                       std::vector<std::u16string>& sources) {
    sources.assign(values.size(), std::u16string());
    if (!AnySource(keptSources)) {
        sources.clear();
        return;
    }
    const kelto::CMacroValue& value = kelto::Dereferenced(put);
    const auto keep = [&](size_t i, const kelto::CMacroValue& element) {
        const std::optional<std::u16string> text = TextOf(element);
        if (i >= values.size() || i >= keptSources.size() || !text || keptSources[i].empty() || *text != keptSources[i]) return;
        if (i < kept.size()) values[i] = kept[i];
        sources[i] = keptSources[i];
    };
    const uint32_t type = value.GetType();
    if (type != kelto::macro_type::kArray && type != kelto::macro_type::kFixedArray) {
        keep(0, value);
    } else if (const kelto::MacroArray* array = value.GetArray()) {
        size_t i = 0;
        array->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) { keep(i++, element); });
    }
    if (!AnySource(sources)) sources.clear();
}

std::vector<std::u16string> SourcesOfTexts(const std::vector<std::u16string>& texts,
                                           const std::vector<std::u16string>& keptSources) {
    std::vector<std::u16string> sources(texts.size());
    for (size_t i = 0; i < texts.size() && i < keptSources.size(); ++i) {
        if (!keptSources[i].empty() && texts[i] == keptSources[i]) sources[i] = keptSources[i];
    }
    if (!AnySource(sources)) sources.clear();
    return sources;
}

// ("Name"): the name's source, a text; ("Values", selector): the values' sources, an array (empty
// when the values were typed); anything else "".
void CSeriesObject::GetSourceName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const plat::chart::SeriesSources& sources = document_->Model().series[Checked()].sources;
    if (AskedFor(args, u"Values")) {
        const std::optional<ValueKind> kind = SelectorKind(args);
        if (!kind) RaiseInvalidCall();
        SetResultSources(result, sources.values[static_cast<size_t>(*kind)]);
        return;
    }
    SetResultText(result, AskedFor(args, u"Name") ? sources.name : std::u16string());
}

// ("Names"): the labels' sources as an array (empty when typed); anything else "".
void CCategoriesObject::GetSourceName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (AskedFor(args, u"Names")) {
        SetResultSources(result, document_->Model().categorySources);
        return;
    }
    SetResultText(result, u"");
}

}  // namespace kchart
