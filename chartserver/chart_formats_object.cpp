/*
 * Serves a file of named chart formats to macros as a collection, and single formats as objects.
 * Nothing of the file is cached: a lookup, a count or an add turns the kept path into a local one,
 * reads the whole list and works on that copy. Only an add writes the list back. A format handed
 * out is a value of its own, so later changes to the file do not reach it.
 */
#include "chartserver/chart_formats_object.h"

#include <algorithm>

#include "chartserver/chart_object.h"
#include "chartserver/chart_values.h"
#include "common/runtime/macro_error.h"
#include "platform/util/ascii_case.h"
#include "platform/util/path_map.h"

namespace kchart {
namespace {

using plat::chart::ChartFormat;

bool IsNumber(const kelto::CMacroValue& value) {
    switch (kelto::Dereferenced(value).GetType()) {
        case kelto::macro_type::kByte:
        case kelto::macro_type::kShort:
        case kelto::macro_type::kLong:
        case kelto::macro_type::kSingle:
        case kelto::macro_type::kDouble: return true;
        default: return false;
    }
}

// Gives the first match in file order, or the end iterator when there is none; callers must test
// for that before using it.
std::vector<ChartFormat>::const_iterator Named(const std::vector<ChartFormat>& formats, std::u16string_view name) {
    return std::find_if(formats.begin(), formats.end(), [&](const ChartFormat& format) {
        return plat::EqualsNoCaseAscii(std::u16string_view(format.name), name);
    });
}

void SetResultFormat(kelto::CMacroValue& result, ChartFormat format) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartFormatObject(std::move(format))));
}

}  // namespace

void CChartFormatsObject::GetFullPath(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, fullPath_); }

void CChartFormatsObject::PutFullPath(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The value being put is the last argument, after any index arguments, hence count minus one;
    // a call without arguments falls back to index 0.
    std::u16string path = ArgumentText(args, args.GetCount() > 0 ? args.GetCount() - 1u : 0u);
    if (path.size() > kMaxFormatsPathUnits) RaiseInvalidCall();
    fullPath_ = std::move(path);
}

// The path as a local file's: a drive path through the process's drive map, else as it stands.
std::string CChartFormatsObject::LocalPath() const {
    const plat::PathMapper& mapper = plat::ProcessPathMapper();
    std::optional<std::string> local = mapper.ToLocalAbsolute(fullPath_);
    // The second mapping is tried only when the first gives nothing; an empty result of either is
    // refused below, so callers get a path with at least one character.
    if (!local) local = mapper.ToLocal(fullPath_);
    if (!local || local->empty()) RaiseInvalidCall();
    return *local;
}

std::vector<ChartFormat> CChartFormatsObject::Formats() const {
    std::vector<ChartFormat> formats;
    if (plat::chart::ReadFormatsFile(LocalPath(), formats) != 0) RaiseInvalidCall();
    return formats;
}

void CChartFormatsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (IsOmitted(args, 0)) RaiseInvalidCall();
    std::vector<ChartFormat> formats = Formats();
    // The type of the argument decides, not its content: the number 2 asks for the second format,
    // the text "2" for a format named 2.
    if (IsNumber(*args.GetItem(0))) {
        const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
        if (position < 1 || static_cast<size_t>(position) > formats.size()) RaiseInvalidCall();
        // Positions count from 1, so position 1 is element 0; the check above keeps the
        // subtraction from going below zero.
        SetResultFormat(result, std::move(formats[static_cast<size_t>(position - 1)]));
        return;
    }
    const auto found = Named(formats, ArgumentText(args, 0));
    if (found == formats.end()) RaiseInvalidCall();
    SetResultFormat(result, *found);
}

void CChartFormatsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(Formats().size()));
}

void CChartFormatsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    std::u16string name = ArgumentText(args, 0);
    if (name.empty() || name.size() > plat::chart::kMaxFormatNameUnits) RaiseInvalidCall();
    const CChartObject& chart = ObjectArgument<CChartObject>(*args.GetItem(1));
    std::vector<ChartFormat> formats = Formats();
    // The name is moved into the format here, so the search below must use the format's name and
    // not the emptied local.
    ChartFormat format = plat::chart::FormatOfChart(chart.Document()->Model(), std::move(name));
    const auto found = Named(formats, format.name);
    if (found != formats.end()) {
        // Replacing in place keeps the format's position and adds no entry, so it works in a full
        // list too; the limit applies only to a new name.
        formats[static_cast<size_t>(found - formats.begin())] = format;
    } else {
        if (formats.size() >= plat::chart::kMaxChartFormats) RaiseInvalidCall();
        formats.push_back(format);
    }
    // The file is first touched here, after the checks, and the result is set only once the write
    // has succeeded.
    if (plat::chart::WriteFormatsFile(LocalPath(), formats) != 0) RaiseInvalidCall();
    SetResultFormat(result, std::move(format));
}

void CChartFormatObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, format_.name); }

void CChartFormatObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(format_.type); }

}  // namespace kchart
