/*
 * Turns a command line into start flags and start-up actions. KeltoParseCommandLine hands the text
 * and the option table to the host's parser; ApplyCommandLine flattens the resulting array into
 * Elements and gives them to the pass asked for. The passes share the StartFlags object from
 * TheStartFlags. The first pass must come before the main one, because it stores the macro file
 * that the main pass later runs. The procedures at the end let macros read those flags or put the
 * current ones back to their base values.
 */
#include "library/startup/command_line.h"

#include <string>
#include <variant>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/command_line_actions.h"
#include "library/startup/start_flags.h"
#include "library/startup/startup_steps.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// OptionOf casts a row number of kOptionRows straight to this type, so a new option has to go in
// at the same place in both lists. kUnknown must stay last, since it also serves as the row count.
enum class Option {
    kP, kNoLogo, kExist, kAc, kTsr, kForumInf, kMf, kMfl, kMflPlus, kMflMinus, kMd, kMdl, kMdlPlus,
    kMdlMinus, kM, kHLink, kX, kY, kW, kH, kVlEditTool, kVlEditNew, kVlEditParm, kVlEditAsk, kUnknown
};

struct OptionRow {
    const char16_t* name;
    // Read only when the option table is built for the host's parser; the passes choose their
    // action from Option alone.
    int32_t kind;
};

// In the order of Option, which is the table's row order.
constexpr OptionRow kOptionRows[] = {
    {u"P", 0},     {u"NOLOGO", 0}, {u"EXIST", 0}, {u"AC", 1},    {u"TSR", 0},        {u"FORUMINF", 2},
    {u"MF", 0},    {u"MFL", 0},    {u"MFL+", 0},  {u"MFL-", 0},  {u"MD", 0},         {u"MDL", 0},
    {u"MDL+", 0},  {u"MDL-", 0},   {u"M", 1},     {u"HLINK", 1}, {u"X", 1},          {u"Y", 1},
    {u"W", 1},     {u"H", 1},      {u"VLEDITTOOL", 1}, {u"VLEDITNEW", 0}, {u"VLEDITPARM", 1}, {u"VLEDITASK", 0},
};
// Stops the build when a row or an enumerator is added on one side only. Two rows in swapped order
// would still compile.
static_assert(std::size(kOptionRows) == static_cast<size_t>(Option::kUnknown));

// Compares the uppercased key with whole names, so "mfl+" becomes kMflPlus and not kMfl. A name
// outside the table gives kUnknown, which the passes skip through their default case.
Option OptionOf(const std::u16string& key) {
    kelto::CMacroString name = kelto::CMacroString::ConstructFromWide(key.c_str());
    name.ToUpperInPlace();
    for (size_t row = 0; row < std::size(kOptionRows); ++row) {
        if (name.IsEqualWide(kOptionRows[row].name)) return static_cast<Option>(row);
    }
    return Option::kUnknown;
}

// One element of the parser's result: an option, or a file argument at its position.
struct Element {
    // File elements carry kUnknown too, so a pass that switches on the option without testing
    // isFile passes over them.
    Option option = Option::kUnknown;
    bool isFile = false;
    // Points into the parsed array and owns nothing: that array must outlive the elements and stay
    // unchanged while a pass runs.
    const CMacroValue* value = nullptr;
};

// A result that is not an array gives an empty list, not an error, so the chosen pass still runs.
// The main pass can then still start a macro file stored earlier.
std::vector<Element> ElementsOf(const CMacroValue& parsed) {
    std::vector<Element> elements;
    if (parsed.GetType() != kelto::macro_type::kArray) return elements;
    parsed.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& value) {
        // A string key names an option. With a number key only the value is kept; the file's place
        // follows from the walk order.
        if (const auto* name = std::get_if<std::u16string>(&key)) {
            elements.push_back({OptionOf(*name), false, &value});
        } else {
            elements.push_back({Option::kUnknown, true, &value});
        }
    });
    return elements;
}

// Of the flags, only startupFile is reset first; the others keep their value unless an option
// changes them. Elements apply in order, so a later option overrides an earlier one: MF followed
// by MFL- leaves the base flag true and the current flag false.
void ApplyStartFlagsPass(const std::vector<Element>& elements) {
    StartFlags& flags = TheStartFlags();
    flags.startupFile = false;
    bool files = false;
    for (const Element& element : elements) {
        if (element.isFile) {
            files = true;
            continue;
        }
        switch (element.option) {
            // MF sets base and current together, while the MFL forms touch only the current flag.
            // That difference is what ResetAutoMacroLocalMode relies on to undo them.
            case Option::kMf: flags.autoMacroOffBase = flags.autoMacroOffCurrent = true; break;
            case Option::kMfl:
            case Option::kMflPlus: flags.autoMacroOffCurrent = true; break;
            case Option::kMflMinus: flags.autoMacroOffCurrent = false; break;
            case Option::kMd: flags.autoLoadMessageOffBase = flags.autoLoadMessageOffCurrent = true; break;
            case Option::kMdl:
            case Option::kMdlPlus: flags.autoLoadMessageOffCurrent = true; break;
            case Option::kMdlMinus: flags.autoLoadMessageOffCurrent = false; break;
            // Only stored here. RunStartupMacroFile takes it during the main pass, once files have
            // been handled.
            case Option::kM: flags.startupMacroFile = TextOf(*element.value); break;
            case Option::kHLink: flags.startupFile = true; break;
            case Option::kVlEditTool:
                flags.startupFile = true;
                SetEditToolMode(edit_tool::kExecName);
                flags.editToolExecName = TextOf(*element.value);
                break;
            case Option::kVlEditNew: SetEditToolMode(edit_tool::kNewWindow); break;
            case Option::kP: flags.printOnly = true; break;
            default: break;
        }
    }
    // Set after the walk, so one file argument is enough wherever it stands among the options.
    if (files) flags.startupFile = true;
}

// An option that is not given leaves its flag as it was, so X and Y alone move the window without
// changing the stored width and height.
void ApplyWindowPositionPass(const std::vector<Element>& elements) {
    StartFlags& flags = TheStartFlags();
    for (const Element& element : elements) {
        switch (element.option) {
            case Option::kX: flags.windowX = element.value->ToLong(); break;
            case Option::kY: flags.windowY = element.value->ToLong(); break;
            case Option::kW: flags.windowWidth = element.value->ToLong(); break;
            case Option::kH: flags.windowHeight = element.value->ToLong(); break;
            default: break;
        }
    }
}

// Walks the elements to collect values, then runs the steps in a fixed order whatever the order on
// the command line: edit tool or files, start-up macro, AC command, forum command, quit. HLINK is
// the exception, as its step runs during the walk itself.
void ApplyMainPass(const std::vector<Element>& elements) {
    StartFlags& flags = TheStartFlags();
    // Read once: a load among the steps takes the mode for itself.
    const bool editToolStart = flags.editToolMode != 0;
    StartupSteps steps;
    bool printEach = false;
    std::u16string acCommand;
    EditToolRequest editTool;
    std::vector<std::u16string> files;
    bool hyperlink = false;
    for (const Element& element : elements) {
        if (element.isFile) {
            files.push_back(TextOf(*element.value));
            continue;
        }
        switch (element.option) {
            case Option::kP: printEach = true; break;
            case Option::kAc: acCommand = TextOf(*element.value); break;
            case Option::kTsr: flags.tsr = true; break;
            case Option::kForumInf:
                flags.forumInf = true;
                flags.forumInfText = TextOf(*element.value);
                break;
            // HLINK ends the walk, so options after it are not seen: with HLINK before P,
            // printEach stays false and the application does not quit. Files collected before it
            // are not opened either.
            case Option::kHLink: {
                const std::u16string target = TextOf(*element.value);
                steps.Run([&] { OpenHyperlinkFromCommandLine(target); });
                hyperlink = true;
                break;
            }
            case Option::kVlEditParm: editTool.parameter = TextOf(*element.value); break;
            case Option::kVlEditAsk: editTool.ask = 1; break;
            default: break;
        }
        // The break inside the switch leaves only the switch; this one leaves the loop.
        if (hyperlink) break;
    }
    if (!hyperlink) {
        // An edit-tool start takes precedence over file arguments, which are then collected but
        // not opened.
        if (editToolStart) {
            steps.Run([&] { StartEditTool(editTool); });
        } else if (!files.empty()) {
            steps.Run([&] { OpenCommandLineFiles(files, printEach); });
        }
    }
    // Placed after the files step so that the macro finds the named files already handled.
    if (!editToolStart) steps.Run([] { RunStartupMacroFile(); });
    if (!acCommand.empty()) steps.Run([&] { RunMenuCommand(acCommand); });
    // Tests the shared flag, not a local one, so a FORUMINF recorded by an earlier main pass
    // counts as well.
    if (flags.forumInf) steps.Run([] { RunMenuCommand(u"ﾎｰﾑﾍﾟｰｼﾞ作成"); });
    // Has to be the last step, or the application would be told to quit before printing, macro and
    // commands had their turn. It depends on P alone, so P without files also quits.
    if (printEach) steps.Run([] { QuitApplication(); });
    steps.Finish();
}

}  // namespace

// The array type doubles as the "already built" mark: a fresh value is not an array, so the rows
// are filled on the first call and later calls return the same table.
const CMacroValue& CommandLineOptionTable() {
    static CMacroValue table;
    if (table.GetType() == kelto::macro_type::kArray) return table;
    table.MakeArray();
    for (size_t row = 0; row < std::size(kOptionRows); ++row) {
        // Rows are numbered from 1 while kOptionRows counts from 0, so P lands at 1 and VLEDITASK
        // at 24.
        CMacroValue& entry = table.GetArray()->Slot(MacroArray::Key{static_cast<int32_t>(row + 1)});
        entry.MakeArray();
        const kelto::CMacroString text = kelto::CMacroString::ConstructFromWide(kOptionRows[row].name);
        CMacroValue name;
        name.SetString(text);
        entry.GetArray()->Slot(MacroArray::Key{std::u16string(u"name")}).Copy(name);
        entry.GetArray()->Slot(MacroArray::Key{std::u16string(u"option")}).SetLong(kOptionRows[row].kind);
    }
    return table;
}

// The elements point into parsed, which the caller keeps alive for the whole call. An unknown pass
// number does nothing.
void ApplyCommandLine(const CMacroValue& parsed, int32_t pass) {
    const std::vector<Element> elements = ElementsOf(parsed);
    switch (pass) {
        case command_line_pass::kStartFlags: ApplyStartFlagsPass(elements); break;
        case command_line_pass::kMain: ApplyMainPass(elements); break;
        case command_line_pass::kWindowPosition: ApplyWindowPositionPass(elements); break;
        default: break;
    }
}

// The text is parsed anew on each call, since no result is kept between passes. The parsed value
// is local and lives until ApplyCommandLine returns, as the elements need.
void KeltoParseCommandLine(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CMacroString text;
    args.GetItem(0)->ToString(text);
    const int32_t pass = args.GetItem(1)->ToLong();
    CMacroValue parsed;
    CallProcedure(u"ParseCommandLine", &parsed, kelto::CMacroArgSpec().SetString(text),
                  kelto::CMacroArgSpec().SetArray(CommandLineOptionTable().GetArray()));
    ApplyCommandLine(parsed, pass);
}

void GetTsrFlag(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(TheStartFlags().tsr); }

void GetForumInf(kelto::CMacroArgs& args, CMacroValue& result) {
    CMacroValue* given = args.GetItemAt(0);
    // The text is written only when the argument is a reference with a target. Any other argument
    // is left alone, and the flag is still returned.
    if (given->GetType() == kelto::macro_type::kValueRef && given->GetValueRef()) {
        SetTextValue(*given->GetValueRef(), TheStartFlags().forumInfText);
    }
    result.SetBool(TheStartFlags().forumInf);
}

void GetQamExecFullName(kelto::CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, TheStartFlags().editToolExecName);
}

void IsAutoMacroRunning(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(TheStartFlags().startupMacroRunning); }

// Undoes the local options: after MF and MFL- the current flag is false and the base true, so this
// call turns automatic macros off again.
void ResetAutoMacroLocalMode(kelto::CMacroArgs&, CMacroValue&) {
    StartFlags& flags = TheStartFlags();
    flags.autoMacroOffCurrent = flags.autoMacroOffBase;
    flags.autoLoadMessageOffCurrent = flags.autoLoadMessageOffBase;
}

}  // namespace klib
