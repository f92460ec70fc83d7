#pragma once
// The chart's text style and plot area as objects of their own.
//
// Text style: KANJIFONT (a font name, at most the model's text bound); ALPHABETFONT, the font
// of the alphabet; a put of it with the index 2 and the value 2 makes it follow the kanji font
// (read back as the kanji font's name), a put without an index sets a name of its own.
// Plot area: LEFT, TOP, WIDTH, HEIGHT in thousandths of the chart (0-1000, the area kept inside
// the chart; a put past that is the invalid-call error) and AUTOSIZE; a put of a side ends the
// automatic size, a put of AUTOSIZE true puts the area back in its automatic place.

#include <memory>

#include "chartserver/chart_document.h"
#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

class CChartCharStyleObject : public kelto::CAutomationObject<CChartCharStyleObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CChartCharStyleObject(std::shared_ptr<ChartDocument> document) : document_(std::move(document)) {}

    void GetKanjiFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKanjiFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAlphabetFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAlphabetFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<ChartDocument> document_;
};

class CPlotAreaObject : public kelto::CAutomationObject<CPlotAreaObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CPlotAreaObject(std::shared_ptr<ChartDocument> document) : document_(std::move(document)) {}

    void GetLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAutoSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAutoSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // chart_element_looks.cpp
    void GetBorder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInterior(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // 516 (chart_element_parts.cpp)
    void GetObjectType(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<ChartDocument> document_;
};

}  // namespace kchart
