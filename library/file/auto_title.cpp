/*
 * Builds a proposed title by driving the host's cursor and range selection over the start of the
 * document's text. FilerGetAutoComment prepares the window, cursor and modes, registering undo
 * steps with ScanEnvironment along the way, then lets ScanForTitle select and read line by line.
 * TitleOfStrings and StripCommentSpaces reduce what a range returns to one text. The undo steps
 * run when the inner block ends, before the title is stored, and also when a host call throws.
 */
#include "library/file/auto_title.h"

#include <functional>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/function_mode.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kChartFunctionMode = 11;
constexpr int32_t kTitleFunctionMode = 4;
constexpr int32_t kPlainFunctionMode = 1;
constexpr int32_t kLineUnitRange = 2;
constexpr int32_t kScannedLines = 5;
constexpr int32_t kSelectToLineEnd = 20;

// Callers dereference the returned pointer without testing it, so a missing object has to be
// stopped by the RequireMember call here.
DispatchPtr RequireGlobal(const char16_t* name) {
    DispatchPtr object = GetGlobalObject(name);
    RequireMember(static_cast<bool>(object));
    return object;
}

void PutLong(kelto::CDispatchPart& object, const char16_t* name, int32_t value) {
    RequireMember(PutPropertyByName(object, name, CMacroArgSpec().SetLong(value)));
}

void PutBool(kelto::CDispatchPart& object, const char16_t* name, bool value) {
    RequireMember(PutPropertyByName(object, name, CMacroArgSpec().SetBool(value ? 1 : 0)));
}

void CallWithLong(kelto::CDispatchPart& object, const char16_t* name, int32_t value) {
    RequireMember(CallMethodByName(object, name, nullptr, CMacroArgSpec().SetLong(value)));
}

void SetLibraryFunctionMode(int32_t mode) {
    CallProcedure(u"SETPARBFUNCTIONMODE", nullptr, CMacroArgSpec().SetLong(mode));
}

// A chart being edited in place is closed first: the scan works on the document's text.
void DeactivateActiveOleItem(kelto::CDispatchPart& document) {
    CMacroValue objects;
    ReadMember(document, u"OLEOBJECTS", objects);
    const DispatchPtr items = ObjectOf(objects);
    RequireMember(static_cast<bool>(items));
    CMacroValue active;
    ReadMember(*items, u"ACTIVEITEM", active);
    if (const DispatchPtr item = ObjectOf(active)) CallWithLong(*item, u"DeActivate", 0);
}

// The changes the scan makes to the window and document, each undone when the scan ends, the
// last first; a failure while undoing one does not keep the others from being undone.
class ScanEnvironment {
public:
    ScanEnvironment() = default;
    ScanEnvironment(const ScanEnvironment&) = delete;
    ScanEnvironment& operator=(const ScanEnvironment&) = delete;
    // An exception leaving a destructor would end the program, and this one may run while another
    // exception is already unwinding, so each step gets its own try block.
    ~ScanEnvironment() {
        for (auto undo = undos_.rbegin(); undo != undos_.rend(); ++undo) {
            try {
                (*undo)();
            } catch (const kelto::CMacroException&) {
            }
        }
    }
    void OnEnd(std::function<void()> undo) { undos_.push_back(std::move(undo)); }

private:
    std::vector<std::function<void()>> undos_;
};

// The first line's text of a range's strings that is not empty once stripped; empty for none.
std::u16string TitleOfStrings(const CMacroValue& strings) {
    const CMacroValue& resolved = kelto::Dereferenced(strings);
    if (IsTextValue(resolved)) return StripCommentSpaces(TextOf(resolved));
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return {};
    std::u16string title;
    // The callback cannot stop the walk, so the test for an empty title makes the first usable
    // element stick: " ", "A B" and "C" give "AB".
    resolved.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& element) {
        if (title.empty() && IsTextValue(element)) title = StripCommentSpaces(TextOf(element));
    });
    return title;
}

std::u16string ScanForTitle(kelto::CDispatchPart& document, kelto::CDispatchPart& cursor,
                            kelto::CDispatchPart& ranges) {
    for (int32_t line = 1; line <= kScannedLines; ++line) {
        // The range is started, the cursor moved across the line, and only then is the selection
        // added to Ranges; GetString reads the result, so the order matters.
        CallPlainMethod(document, u"StartRange");
        CallWithLong(cursor, u"StartOfNextLine", kSelectToLineEnd);
        RequireMember(CallMethodByName(ranges, u"Add", nullptr, CMacroArgSpec()));
        CMacroValue item;
        // Ranges is released before the scan and each pass adds one range, so the line number is
        // also the index: pass 3 reads item 3.
        CallDefaultMember(ranges, item, CMacroArgSpec().SetLong(line));
        const DispatchPtr range = ObjectOf(item);
        if (!range) return {};
        CMacroValue strings;
        RequireMember(CallMethodByName(*range, u"GetString", &strings));
        std::u16string title = TitleOfStrings(strings);
        if (!title.empty()) return title;
        CallWithLong(cursor, u"StartOfNextLine", 1);
        // The end is tested after the move to the next line, so that a document with fewer lines
        // than kScannedLines ends the scan early.
        if (ReadBoolMember(cursor, u"OutOfDocument")) return {};
    }
    return {};
}

}  // namespace

std::u16string StripCommentSpaces(std::u16string_view text) {
    std::u16string stripped;
    stripped.reserve(text.size());
    for (const char16_t c : text) {
        // Line breaks are not among the characters dropped and stay in the text; "A\tB C" becomes
        // "ABC".
        if (c != u' ' && c != u'\u3000' && c != u'\t') stripped.push_back(c);
    }
    return stripped;
}

void FilerGetAutoComment(kelto::CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, u"");
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    if (GetFunctionMode() == kChartFunctionMode) {
        if (const DispatchPtr document = GetGlobalObject(u"Document")) DeactivateActiveOleItem(*document);
    }
    // Without a window the answer stays the empty text set above. The four objects are required
    // only after this test, since a missing one is an error from here on.
    if (!windows || ReadLongMember(*windows, u"Count") < 1) return;
    const DispatchPtr window = RequireGlobal(u"Window");
    const DispatchPtr document = RequireGlobal(u"Document");
    const DispatchPtr cursor = RequireGlobal(u"Cursor");
    const DispatchPtr ranges = RequireGlobal(u"Ranges");

    std::u16string title;
    {
        CMacroValue grayout;  // outlives the environment that gives it back
        ScanEnvironment environment;
        CallProcedure(u"DisableGrayout", &grayout, CMacroArgSpec().SetBool(1));
        environment.OnEnd([&grayout] {
            CallProcedure(u"DisableGrayout", nullptr, CMacroArgSpec().SetValueRef(&grayout));
        });
        const bool redraw = ReadBoolMember(*window, u"AutoRedraw");
        PutBool(*window, u"AutoRedraw", false);
        environment.OnEnd([window, redraw] { PutBool(*window, u"AutoRedraw", redraw); });
        const int32_t page = ReadLongMember(*cursor, u"Page");
        const int32_t row = ReadLongMember(*cursor, u"Row");
        const int32_t column = ReadLongMember(*cursor, u"Column");
        // Registered before the scan moves the cursor. As the steps run last first, the cursor is
        // put back while AutoRedraw is still false.
        environment.OnEnd([cursor, page, row, column] {
            PutLong(*cursor, u"Page", page);
            PutLong(*cursor, u"Row", row);
            PutLong(*cursor, u"Column", column);
        });
        // This Release clears ranges left from before, so that the scan's indexes start at 1; the
        // one registered next drops those the scan adds.
        CallPlainMethod(*ranges, u"Release");
        environment.OnEnd([ranges] { CallPlainMethod(*ranges, u"Release"); });
        PutLong(*document, u"UnitRange", kLineUnitRange);
        SetLibraryFunctionMode(kTitleFunctionMode);
        environment.OnEnd([] { SetLibraryFunctionMode(kPlainFunctionMode); });
        PutLong(*document, u"RangeMode", 1);
        environment.OnEnd([document] { PutLong(*document, u"RangeMode", 0); });
        CallWithLong(*cursor, u"JumpText", 1);
        CallPlainMethod(*cursor, u"JumpStart");
        title = ScanForTitle(*document, *cursor, *ranges);
    }
    SetTextValue(result, title);
}

}  // namespace klib
