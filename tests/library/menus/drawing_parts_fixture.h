#pragma once
// Stand-ins for what the drawing toolbox's lists and buttons reach: the control, a command
// status with greyed names, the window's function mode, the application's command set and the
// procedures run by name (the customise mode, the edition, the simple drawing's start check and
// the drawing library's checks and list procedures). Every call they see goes to DrawingLog().

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CFakeDrawingControl : public kelto::CAutomationObject<CFakeDrawingControl> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetName(CMacroArgs& args, CMacroValue& result);
    void GetValue(CMacroArgs& args, CMacroValue& result);
    void PutValue(CMacroArgs& args, CMacroValue& result);
    void GetIconName(CMacroArgs& args, CMacroValue& result);
    void PutCancelPush(CMacroArgs& args, CMacroValue& result);
    void PutHintText(CMacroArgs& args, CMacroValue& result);
    void PutSwitch(CMacroArgs& args, CMacroValue& result);
    void PutCascade(CMacroArgs& args, CMacroValue& result);

    std::u16string name = u"draw";
    int32_t value = 0;
    std::u16string icon;
    int32_t cancelPush = -1;  // -1 until put
    std::u16string hint;
    int32_t switchButton = -1;
    int32_t cascade = -1;
};

// Greyed commands are named; a tool hint is "hint:" and a help text "help:" before the name; a
// written name converts to itself.
class CFakeDrawingStatus : public kelto::CAutomationObject<CFakeDrawingStatus> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetGrayoutStatus(CMacroArgs& args, CMacroValue& result);
    void GetToolHint(CMacroArgs& args, CMacroValue& result);
    void GetHelpText(CMacroArgs& args, CMacroValue& result);
    void ConvertName(CMacroArgs& args, CMacroValue& result);
    void GetCommandID(CMacroArgs& args, CMacroValue& result);

    std::set<std::u16string> greyed;
};

class CFakeDrawingWindow : public kelto::CAutomationObject<CFakeDrawingWindow> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetFunctionMode(CMacroArgs& args, CMacroValue& result);
};

class CFakeDrawingCommandSet : public kelto::CAutomationObject<CFakeDrawingCommandSet> {
public:
    static const kelto::MemberTableDesc kMembers;
    void Run(CMacroArgs& args, CMacroValue& result);
};

class CFakeDrawingApplication : public kelto::CAutomationObject<CFakeDrawingApplication> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetCommandSet(CMacroArgs& args, CMacroValue& result);
};

class CFakeDrawingProcedures : public kelto::CAutomationObject<CFakeDrawingProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};
void DrawingCustomiseMode(CMacroArgs& args, CMacroValue& result);
void DrawingEdition(CMacroArgs& args, CMacroValue& result);
void DrawingFigureStartCheck(CMacroArgs& args, CMacroValue& result);
void DrawingChangeBoxToLine(CMacroArgs& args, CMacroValue& result);
void DrawingBoxRangeCountCheck(CMacroArgs& args, CMacroValue& result);
void DrawingRangeCountCheck(CMacroArgs& args, CMacroValue& result);
void DrawingSetLineStyleInfo(CMacroArgs& args, CMacroValue& result);
void DrawingSetLineSizeInfo(CMacroArgs& args, CMacroValue& result);
void DrawingSetArrowInfo(CMacroArgs& args, CMacroValue& result);

struct DrawingAnswers {
    bool customising = false;
    int32_t edition = 1;
    int32_t functionMode = 1;
    bool figureMayStart = true;
    bool figureCheckNotBuilt = false;  // the start check raises the not-implemented error
    bool changeBoxToLine = true;
    bool boxRangeCount = false;
    bool rangeCount = true;
    bool listProcedureFails = false;
    std::vector<std::u16string> log;
};
DrawingAnswers& Drawing();
std::vector<std::u16string>& DrawingLog();

}  // namespace klib::test
