/*
 * Runs a search in the document, by string or by style, and leaves the cursor on the hit or takes
 * it back after a miss. SearchStringStyle is the centre: it notes the cursor, prepares the start,
 * searches, then reads the hit from the document's SearchResult, apart from the search call's own
 * return value. A nonzero result is an error code, and 0 means no error, so a search that finds
 * nothing also returns 0. Direction is both input and output, and the procedures write it back to
 * the caller's argument.
 */
#include "library/commands/search_execution.h"

#include "library/commands/host_calls.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kTowardStart = 1;
constexpr int32_t kWholeDocument = 2;
constexpr int32_t kWholeDocumentQuiet = 3;
constexpr int32_t kFromTheTop = 2;
constexpr int32_t kFoundTextCursor = 3;

struct CursorPlace {
    int32_t page = 0, row = 0, column = 0;
    bool operator==(const CursorPlace&) const = default;
};

CursorPlace ReadCursorPlace() {
    CursorPlace place;
    const plat::ComPtr<kelto::CDispatchPart> cursor = ObjectOnGlobal(u"Document", u"Cursor");
    // Without a cursor the place reads 0, 0, 0, so two such readings compare equal and no return
    // jump is made.
    if (!cursor) return place;
    const auto read = [&](const char16_t* member) {
        CMacroValue value;
        static_cast<void>(GetPropertyByName(*cursor, member, value));
        return kelto::Dereferenced(value).ToLong();
    };
    place.page = read(u"Page");
    place.row = read(u"Row");
    place.column = read(u"Column");
    return place;
}

// The document's last search result, or null.
plat::ComPtr<kelto::CDispatchPart> SearchResult() { return ObjectOnGlobal(u"Document", u"SearchResult"); }

int32_t SelectLastResult() {
    const plat::ComPtr<kelto::CDispatchPart> found = SearchResult();
    if (!found) return 0;
    CMacroValue result;
    static_cast<void>(CallMethodByName(*found, u"Select", &result));
    return kelto::Dereferenced(result).ToLong();
}

void LeaveSelection(int32_t direction, bool towardStartEdge) {
    // The flag chooses between opposite edges. With it set, a search toward the start leaves by
    // the start edge and a forward one by the end edge, ready to search on; with it clear, as
    // after a miss, the edges are swapped.
    const bool startEdge = towardStartEdge ? direction == kTowardStart : direction != kTowardStart;
    CallOnGlobal(u"Cursor", startEdge ? u"xvlStartOfRange" : u"xvlEndOfRange", nullptr);
}

int32_t RunSearch(const SearchRequest& request, int32_t direction, int32_t nextChar, int32_t firstDirection) {
    const plat::ComPtr<kelto::CDispatchPart> document = GetGlobalObject(u"Document");
    if (!document) return 0;
    CMacroValue result;
    if (request.kind == 0) {
        // For a whole document direction has become 0 by now, so firstDirection is what still
        // tells it apart from a forward search; kFromTheTop then replaces nextChar. The style
        // search passes nextChar as it is.
        const int32_t next = firstDirection == kWholeDocument ? kFromTheTop : nextChar;
        static_cast<void>(GetPropertyByName(*document, u"SearchString", result, CMacroArgSpec().SetWide(request.text.c_str()),
                                            CMacroArgSpec().SetLong(direction), CMacroArgSpec().SetBool(request.useDava),
                                            CMacroArgSpec().SetLong(next), CMacroArgSpec().SetBool(1)));
    } else {
        CMacroValue none;
        static_cast<void>(GetPropertyByName(*document, u"SearchStyle", result, CMacroArgSpec().SetLong(request.style),
                                            CMacroArgSpec().SetValueRef(&none), CMacroArgSpec().SetLong(direction),
                                            CMacroArgSpec().SetLong(nextChar), CMacroArgSpec().SetBool(1)));
    }
    return kelto::Dereferenced(result).ToLong();
}

int32_t JumpToResult(const SearchRequest& request, kelto::CDispatchPart& found) {
    CMacroValue result;
    // A rectangle of four zeros counts as none given, and Jump then gets the highlight value
    // alone; one nonzero value sends all four.
    if (request.left == 0 && request.top == 0 && request.width == 0 && request.height == 0) {
        static_cast<void>(CallMethodByName(found, u"Jump", &result, CMacroArgSpec().SetLong(request.hilite)));
    } else {
        static_cast<void>(CallMethodByName(found, u"Jump", &result, CMacroArgSpec().SetLong(request.hilite),
                                           CMacroArgSpec().SetLong(request.left), CMacroArgSpec().SetLong(request.top),
                                           CMacroArgSpec().SetLong(request.width), CMacroArgSpec().SetLong(request.height)));
    }
    return kelto::Dereferenced(result).ToLong();
}

void ShowError(int32_t code) {
    CMacroValue none;
    CallProcedure(u"ErrorMsgBoxEx", nullptr, CMacroArgSpec().SetLong(code), CMacroArgSpec().SetValueRef(&none));
}

// Argument k (or the variable it refers to) takes value; what it held is released first.
void WriteBack(kelto::CMacroArgs& args, uint32_t k, int32_t value) {
    // An argument the caller left out is skipped.
    if (k >= args.GetCount()) return;
    CMacroValue& target = kelto::Dereferenced(*args.GetItemAt(k));
    target.Clear();
    target.SetLong(value);
}

// Runs "SRC_String_Style" by name with the direction passed by reference.
void SearchByName(kelto::CMacroArgs& args, kelto::CMacroValue& result, int32_t kind, const std::u16string& text,
                  uint32_t directionAt, int32_t useDava, uint32_t hiliteAt, int32_t style) {
    // From hiliteAt on the arguments lie in a fixed row: highlight, reselect, left, top, width,
    // height. With hiliteAt 3, reselect is argument 4 and the rectangle 5 to 8. They are sent in
    // the order in which SearchStringStyleProcedure reads them.
    CMacroValue direction;
    direction.SetLong(LongArgumentAt(args, directionAt));
    const uint32_t reselectAt = hiliteAt + 1;
    const uint32_t rectangleAt = hiliteAt + 2;
    CallProcedure(u"SRC_String_Style", &result, CMacroArgSpec().SetLong(kind), CMacroArgSpec().SetWide(text.c_str()),
                  CMacroArgSpec().SetValueRef(&direction), CMacroArgSpec().SetBool(useDava),
                  CMacroArgSpec().SetLong(LongArgumentAt(args, hiliteAt)),
                  CMacroArgSpec().SetBool(kelto::Dereferenced(*args.GetItem(reselectAt)).ToBool() ? 1 : 0),
                  CMacroArgSpec().SetLong(style), CMacroArgSpec().SetLong(LongArgumentAt(args, rectangleAt)),
                  CMacroArgSpec().SetLong(LongArgumentAt(args, rectangleAt + 1)), CMacroArgSpec().SetLong(LongArgumentAt(args, rectangleAt + 2)),
                  CMacroArgSpec().SetLong(LongArgumentAt(args, rectangleAt + 3)));
    WriteBack(args, directionAt, kelto::Dereferenced(direction).ToLong());
}

}  // namespace

int32_t SearchCursorJump(bool reselect, int32_t& direction, int32_t& nextChar) {
    // Set before direction can change, so a whole document search gets 1 just as a forward one
    // does.
    nextChar = direction != kTowardStart ? 1 : 0;
    int32_t result = 0;
    if (direction == kWholeDocument) {
        if (reselect) result = SelectLastResult();
        // A nonzero code from the reselect leaves direction at 2 and skips the jump;
        // SearchStringStyle then skips the search as well.
        if (result == 0) {
            direction = 0;
            PutOnGlobal(u"Cursor", u"xvlDisableJumpBack", CMacroArgSpec().SetLong(1));
            CallOnGlobal(u"Cursor", u"JumpStart", nullptr);
            PutOnGlobal(u"Cursor", u"xvlDisableJumpBack", CMacroArgSpec().SetLong(0));
        }
        return result;
    }
    // The old selection is left before SelectLastResult selects again; in the other order the new
    // selection would be the one given up.
    if (BoolOnGlobal(u"Cursor", u"AsSelectRange")) LeaveSelection(direction, true);
    if (reselect) result = SelectLastResult();
    return result;
}

int32_t SearchStringStyle(const SearchRequest& request, int32_t& direction) {
    bool quiet = false;
    // Direction 3, for example, becomes 2 with quiet set, firstDirection keeps the 2, and the
    // preparation turns direction into 0. RunSearch then gets direction 0 and, for a string, next
    // 2; a miss shows no message and the caller's variable ends as 0.
    if (direction == kWholeDocumentQuiet) {
        direction = kWholeDocument;
        quiet = true;
    }
    const int32_t firstDirection = direction;
    CallOnGlobal(u"Cursor", u"SaveJumpBack", nullptr);
    // Taken before the preparation moves the cursor, since a miss has to return here.
    const CursorPlace before = ReadCursorPlace();
    int32_t result = 0;
    int32_t nextChar = 0;
    // Without a highlight value a selection is not left first, nothing is reselected and nextChar
    // stays 0.
    if (request.hilite != 0) {
        result = SearchCursorJump(request.reselect, direction, nextChar);
    } else if (direction == kWholeDocument) {
        direction = 0;
        CallOnGlobal(u"Cursor", u"JumpStart", nullptr);
    }
    if (result == 0) result = RunSearch(request, direction, nextChar, firstDirection);
    const plat::ComPtr<kelto::CDispatchPart> found = SearchResult();
    bool status = false;
    if (found) {
        CMacroValue value;
        static_cast<void>(GetPropertyByName(*found, u"Status", value));
        status = kelto::Dereferenced(value).ToBool();
    }
    // An error counts as a miss even if the status is true. A cursor that has not moved is left
    // alone, with its selection.
    if (result != 0 || !status) {
        if (!(ReadCursorPlace() == before)) {
            if (BoolOnGlobal(u"Cursor", u"AsSelectRange")) {
                LeaveSelection(direction, false);
            } else {
                CallOnGlobal(u"Cursor", u"Jump", nullptr, CMacroArgSpec().SetLong(before.page),
                             CMacroArgSpec().SetLong(before.row), CMacroArgSpec().SetLong(before.column));
            }
        }
    } else {
        result = JumpToResult(request, *found);
        PutOnGlobal(u"Cursor", u"Type", CMacroArgSpec().SetLong(kFoundTextCursor));
    }
    PutOnGlobal(u"Window", u"AutoRedraw", CMacroArgSpec().SetBool(1));
    // An error code, from the search or from the jump, takes precedence over the not-found
    // message, and quiet silences only the latter. The message goes by firstDirection, as
    // direction no longer shows that the whole document was searched.
    if (result != 0) {
        ShowError(result);
    } else if (!status && !quiet) {
        ShowNotFound(firstDirection);
    }
    return result;
}

void ShowNotFound(int32_t direction) {
    switch (direction) {
        case 0: ShowError(16975325); return;
        case 1: ShowError(16975324); return;
        case 2: ShowError(16975326); return;
        default: return;
    }
}

void SearchStringStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SearchRequest request;
    request.kind = LongArgumentAt(args, 0);
    request.text = TextOf(kelto::Dereferenced(*args.GetItem(1)));
    int32_t direction = LongArgumentAt(args, 2);
    request.useDava = kelto::Dereferenced(*args.GetItem(3)).ToBool() ? 1 : 0;
    request.hilite = LongArgumentAt(args, 4);
    request.reselect = kelto::Dereferenced(*args.GetItem(5)).ToBool();
    request.style = LongArgumentAt(args, 6);
    request.left = LongArgumentAt(args, 7);
    request.top = LongArgumentAt(args, 8);
    request.width = LongArgumentAt(args, 9);
    request.height = LongArgumentAt(args, 10);
    result.SetLong(SearchStringStyle(request, direction));
    WriteBack(args, 2, direction);
}

void SearchStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t useDava = kelto::Dereferenced(*args.GetItem(2)).ToBool() ? 1 : 0;
    SearchByName(args, result, 0, TextOf(kelto::Dereferenced(*args.GetItem(0))), 1, useDava, 3, 0);
}

void SearchStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // With hiliteAt 2, reselect is argument 3 and the rectangle 4 to 7, one place earlier than for
    // a string, because a style search has no useDava argument.
    SearchByName(args, result, 1, u"", 1, 0, 2, LongArgumentAt(args, 0));
}

void SearchCursorJumpProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    int32_t direction = LongArgumentAt(args, 1);
    // SearchCursorJump sets nextChar from direction before anything reads it, so argument 2
    // matters only as the place for the value written back.
    int32_t nextChar = LongArgumentAt(args, 2);
    result.SetLong(SearchCursorJump(kelto::Dereferenced(*args.GetItem(0)).ToBool(), direction, nextChar));
    WriteBack(args, 1, direction);
    WriteBack(args, 2, nextChar);
}

void SearchGetCursorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CursorPlace place = ReadCursorPlace();
    WriteBack(args, 0, place.page);
    WriteBack(args, 1, place.row);
    WriteBack(args, 2, place.column);
}

void SearchNotFoundProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { ShowNotFound(LongArgumentAt(args, 0)); }

}  // namespace klib
