#pragma once
// The chart-format collection ("VL.ChartFormats.1") and its formats. FULLPATH: the path of the
// chart formats file (kept as given: at most kMaxFormatsPathUnits units, a longer one the
// invalid-call error; a bare file name until the caller puts a folder before it). ITEM(name or
// index), the default member: the format of that name (compared without regard to ASCII case)
// or at that position (from 1) in the file, read anew on each call; COUNT: how many the file
// holds; ADD(name, chart): the chart's format saved into the file under the name, replacing one
// of the same name, and given back. A format (platform/chart/chart_formats.h) has NAME and TYPE;
// a chart's GALLERY takes it (chart_gallery.cpp). A name or position the file does not hold, a
// path that names no local file, and a file that cannot be read or written are the invalid-call
// error, with the file unchanged.

#include <cstddef>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/chart/chart_formats.h"

namespace kchart {

inline constexpr char16_t kChartFormatsProgId[] = u"VL.ChartFormats.1";
inline constexpr size_t kMaxFormatsPathUnits = 1024;
inline constexpr char16_t kDefaultFormatsFile[] = u"ChartFormats.kcf";

class CChartFormatsObject : public kelto::CAutomationObject<CChartFormatsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetFullPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFullPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::string LocalPath() const;
    std::vector<plat::chart::ChartFormat> Formats() const;

    std::u16string fullPath_ = kDefaultFormatsFile;
};

class CChartFormatObject : public kelto::CAutomationObject<CChartFormatObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CChartFormatObject(plat::chart::ChartFormat format) : format_(std::move(format)) {}
    const plat::chart::ChartFormat& Format() const { return format_; }

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    plat::chart::ChartFormat format_;
};

}  // namespace kchart
