/*
 * Carries the current window's document and cursor into the hyperlink history and back. A window's
 * browse context is turned into a list and a position, and the cursor's whereabouts are stored or
 * read there as a fixed option. A jump inside the shown document combines these steps: it saves
 * the place being left, moves the library's history, puts the cursor back and refreshes the
 * toolbox. The window handle is the one value kept between calls, until ClearHyperlinkState drops
 * it along with the library.
 */
#include "library/file/hyperlink_places.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "library/file/deleted_errors.h"
#include "library/file/hyperlink_library_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/file/url_box.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// The text kind that needs a frame id besides column and row: SavePlace adds the id, and
// RestorePlace enters the text by activating the box instead of by JumpText.
constexpr int32_t kFrameTextKind = 30;
// Used both when the row is read and when it is put, so that a saved row means the same on its
// return.
constexpr int32_t kCursorRowKind = 2;
constexpr int32_t kHyperlinkToolboxGroup = 18;

// The flag stands apart from the handle because 0 is a possible outcome that is also kept.
struct HyperlinkState {
    bool handleRead = false;
    intptr_t handle = 0;
};

// Allocated once and never deleted, so it can still be reached while static objects are being
// destroyed at exit.
HyperlinkState& State() {
    static auto* state = new HyperlinkState;
    return *state;
}

// Null without a window, so callers test it before using the document.
DispatchPtr CurrentDocument() {
    const DispatchPtr window = CurrentHostWindow();
    return window ? RequireObjectProperty(*window, u"Document") : nullptr;
}

CMacroArgSpec Long(int32_t value) { return CMacroArgSpec().SetLong(value); }

int32_t CursorRow(kelto::CDispatchPart& cursor) {
    CMacroValue row;
    RequireMember(GetPropertyByName(cursor, u"Row", row, Long(kCursorRowKind)));
    return kelto::Dereferenced(row).ToLong();
}

// The frame id of the layout box that holds the cursor (the document's `Present`); 0 for none.
int32_t CursorFrame(kelto::CDispatchPart& document) {
    const DispatchPtr present = RequireObjectProperty(document, u"Present");
    CMacroValue box;
    ReadMember(*present, u"LayoutBox", box);
    const DispatchPtr layoutBox = ObjectOf(box);
    return layoutBox ? ReadLongMember(*layoutBox, u"FrameID") : 0;
}

}  // namespace

int32_t CurrentBrowseContext() {
    const DispatchPtr window = CurrentHostWindow();
    CMacroValue context;
    if (!window || !GetPropertyByName(*window, u"xvlBrowseContext", context)) return 0;
    return kelto::runtime::ConvertToLong(kelto::Dereferenced(context));
}

intptr_t HyperlinkWindowHandle() {
    HyperlinkState& state = State();
    if (!state.handleRead) {
        CMacroValue handle;
        if (const DispatchPtr application = GetApplication()) {
            RequireMember(GetPropertyByName(*application, u"hWnd", handle));
            state.handle = kelto::Dereferenced(handle).ToLong();
        }
        // Set without an application too: 0 then stays the answer until ClearHyperlinkState.
        state.handleRead = true;
    }
    return state.handle;
}

DocumentNameAndTitle CurrentDocumentNameAndTitle() {
    const DispatchPtr document = CurrentDocument();
    if (!document) return {};
    DocumentNameAndTitle current{ReadTextMember(*document, u"FullName"), {}};
    if (ReadBoolMember(*document, u"xvlQAM")) return current;
    CMacroValue information;
    // A document without its information object has no title.
    if (GetPropertyByName(*document, u"Information", information)) {
        if (const DispatchPtr object = ObjectOf(information)) current.title = ReadTextMember(*object, u"Title");
    }
    return current;
}

// A document without a title passes an empty one, which the library does not compare, so the full
// name alone decides.
bool IsCurrentDocumentPlace(int32_t context) {
    const DocumentNameAndTitle current = CurrentDocumentNameAndTitle();
    return HlIsCurrent(context, current.name, {}, current.title);
}

// Writes to whatever place is current in the list at the time, so it must run before the history
// is moved.
void SavePlace(int32_t context) {
    const DispatchPtr document = CurrentDocument();
    if (!document) return;
    const DispatchPtr cursor = RequireObjectProperty(*document, u"Cursor");
    HyperlinkPosition position;
    position.column = ReadLongMember(*cursor, u"Column");
    position.row = CursorRow(*cursor);
    position.kind = ReadLongMember(*cursor, u"GetText");
    // For other text kinds the frame stays 0 and RestorePlace does not look at it.
    if (position.kind == kFrameTextKind) position.frame = CursorFrame(*document);
    const int32_t list = HlNavigateListNo(context);
    const int32_t current = HlCurrentPos(list);
    // Position -1 means no list or no current place, and the cursor data is then dropped.
    if (current >= 0) static_cast<void>(HlSetOption(list, current, position));
}

void RestorePlace(int32_t context) {
    const DispatchPtr document = CurrentDocument();
    if (!document) return;
    const int32_t list = HlNavigateListNo(context);
    const auto position = HlGetOption(list, HlCurrentPos(list));
    // Column and row must both be at least 1. An option still at its zero defaults therefore
    // leaves the cursor where it is.
    if (!position || position->column <= 0 || position->row <= 0) return;
    const DispatchPtr cursor = RequireObjectProperty(*document, u"Cursor");
    // The saved text is entered first and the column and row are put afterwards, since entering a
    // text moves the cursor.
    if (position->kind == kFrameTextKind) {
        ForEachItem(*RequireObjectProperty(*document, u"LayoutBoxes"), [&](kelto::CDispatchPart& box) {
            if (ReadLongMember(box, u"FrameID") == position->frame) CallPlainMethod(box, u"Activate");
        });
    } else {
        RequireMember(CallMethodByName(*cursor, u"JumpText", nullptr, Long(position->kind)));
    }
    RequireMember(PutPropertyByName(*cursor, u"Column", Long(position->column)));
    RequireMember(PutPropertyByName(*cursor, u"Row", Long(kCursorRowKind), Long(position->row)));
}

void AdoptBrowseContext(int32_t context) {
    const DispatchPtr window = CurrentHostWindow();
    if (!window) return;
    // Read before the property is overwritten below, as the window is the source of its old
    // context.
    const int32_t old = CurrentBrowseContext();
    // The first test keeps the context being adopted from deletion when the window already has it.
    // The last one spares a history whose current place is another document.
    if (old != context && HlIsBrowseContext(old) && IsCurrentDocumentPlace(old)) {
        static_cast<void>(HlDeleteBrowseContext(old));
    }
    RequireMember(PutPropertyByName(*window, u"xvlBrowseContext", Long(context)));
}

bool IsMarkAvailable(const std::u16string& mark) {
    if (mark.empty()) return true;
    const DispatchPtr document = CurrentDocument();
    if (!document) return false;
    CMacroValue marks;
    RequireMember(CallMethodByName(*RequireObjectProperty(*document, u"Cursor"), u"GetMarkList", &marks));
    const CMacroValue& list = kelto::Dereferenced(marks);
    // An answer that is not an array counts as a document without marks.
    if (list.GetType() != kelto::macro_type::kArray) return false;
    bool found = false;
    list.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& item) {
        // Marks must match exactly, and items that are not text are passed over.
        if (IsTextValue(item) && TextOf(item) == mark) found = true;
    });
    return found;
}

void ShowHyperlinkToolbox() {
    CallProcedure(u"SETTOOLBOXDISPLAY", nullptr, CMacroArgSpec().SetWide(u"ハイパーリンク"), Long(1));
    // A toolbox whose table has no hyperlink group shows no hyperlink toolbar.
    bool visible = false;
    // The flag is assigned last, so an error in the call or the conversion leaves it false and
    // only the table's initialisation is skipped.
    static_cast<void>(RunDeletingErrors([&] {
        CMacroValue answer;
        CallProcedure(u"GETTOOLBOXGROUPVISIBLE", &answer, Long(kHyperlinkToolboxGroup));
        visible = kelto::Dereferenced(answer).ToBool();
    }));
    if (visible) CallProcedure(u"INITTBXCTRLTABLE", nullptr);
    CallProcedure(u"SETTBXCTRLTABLEDATA", nullptr);
    CallProcedure(u"TBX_SETMODIFY", nullptr, CMacroArgSpec().SetBool(-1));
}

// Name and title are read at the start and reported to the library after the move. SavePlace comes
// before HlNavigate and RestorePlace after HlOnNavigate, because each works on the place that is
// current at that moment; swapped, the old cursor would be stored with the wrong place.
void JumpInHistory(int32_t context, const std::u16string& mark, int32_t kind) {
    const DocumentNameAndTitle current = CurrentDocumentNameAndTitle();
    SavePlace(context);
    AdoptBrowseContext(context);
    const intptr_t handle = HyperlinkWindowHandle();
    // Any kind other than kJumpForward goes back.
    const uint32_t direction = kind == kJumpForward ? kHyperlinkForward : kHyperlinkBack;
    static_cast<void>(HlNavigate(handle, kHyperlinkShownAlready | direction, context));
    if (const DispatchPtr document = CurrentDocument()) {
        CallPlainMethod(*RequireObjectProperty(*document, u"FrameSelections"), u"Release");
    }
    if (IsMarkAvailable(mark)) {
        static_cast<void>(HlOnNavigate(handle, context, current.name, mark, current.title));
        RestorePlace(context);
    }
    // Runs after RestorePlace, so a mark has the last word over the saved cursor position.
    if (!mark.empty()) RequireMember(CallMethodByName(*RequireGlobal(u"Cursor"), u"JumpMark", nullptr,
                                                      CMacroArgSpec().SetWide(mark.c_str())));
    ShowHyperlinkToolbox();
    UpdateUrlBox();
    CallProcedure(u"DIZEZ_HLINKCHECKGRAYOUT", nullptr);
}

// With three places, position 0 allows forward only, position 1 both ways and position 2 back
// only. A missing count is taken as 0, and fewer than two places allow no move.
HyperlinkMoves CurrentHyperlinkMoves() {
    HyperlinkMoves moves;
    const int32_t context = CurrentBrowseContext();
    if (context == 0) return moves;
    const int32_t list = HlNavigateListNo(context);
    const int32_t count = HlDataNum(list).value_or(0);
    if (!HlIsBrowseContext(context) || !IsCurrentDocumentPlace(context) || count <= 1) return moves;
    const int32_t position = HlCurrentPos(list);
    moves.back = position != 0;
    moves.forward = position != count - 1;
    return moves;
}

void ClearHyperlinkState() {
    // Resets the flag as well, so the next request reads the handle afresh.
    State() = HyperlinkState{};
    ReleaseHyperlinkLibrary();
}

}  // namespace klib
