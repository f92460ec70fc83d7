/*
 * Describes each event the control can send to its host as constant data and finds a description
 * by number or by name. The parameter lists come first; each row of the event table then points at
 * one of them, and several rows may share a list. Both lookups scan that table from the top and
 * return a pointer into it. Everything is built at compile time and never changes, so no set-up
 * call is needed and the returned pointers and spans stay valid for the whole run.
 */
#include "control/core/shell/control_events.h"

namespace vlk {
namespace {

using T = EventParamType;

// The order within a list is the order of the values passed with the event. Description and
// CancelDisplay are the two entries here whose values the host may change.
constexpr EventParam kErrorParams[] = {
    {u"Number", T::kShort, false},   {u"Description", T::kString, true}, {u"Scode", T::kScode, false},
    {u"Source", T::kString, false},  {u"HelpFile", T::kString, false},   {u"HelpContext", T::kLong, false},
    {u"CancelDisplay", T::kBool, true},
};
// Shared by the three mouse button and movement events, so a change here alters all of them. The
// position has its own two types instead of kLong, which marks it as pixels.
constexpr EventParam kMouseParams[] = {
    {u"Button", T::kShort, false}, {u"Shift", T::kShort, false}, {u"x", T::kXPos, false}, {u"y", T::kYPos, false}};
// KeyCode is by reference, so the host can replace the key during the event; Shift is only
// reported.
constexpr EventParam kKeyParams[] = {{u"KeyCode", T::kShort, true}, {u"Shift", T::kShort, false}};
constexpr EventParam kKeyPressParams[] = {{u"KeyAscii", T::kShort, true}};
// A 16-bit Mode for xvlFunctionIn and xvlFunctionOut. xvlWaitGuidance also calls its parameter
// Mode but takes 32 bits, hence the separate kLongModeParams.
constexpr EventParam kModeParams[] = {{u"Mode", T::kShort, false}};
constexpr EventParam kShortcutMenuParams[] = {
    {u"kind", T::kLong, false}, {u"xpos", T::kLong, false}, {u"ypos", T::kLong, false}};
constexpr EventParam kMessageParams[] = {{u"Message", T::kLong, false}};
constexpr EventParam kKeyEventParams[] = {{u"KeyCode", T::kLong, true}, {u"ShiftState", T::kLong, false}};
// The sink's named form reads these three by position, so their order must match the arguments of
// PresentStyleChanged.
constexpr EventParam kPresentStyleParams[] = {
    {u"Font", T::kBool, false}, {u"Point", T::kBool, false}, {u"ParagraphStyle", T::kBool, false}};
// Sixteen flags, of which the sink's InputStyleChanged receives the first five: Font, Point, Bold,
// Italic and ParagraphStyle. A flag inserted among those would shift what the named form reports;
// one added at the end would not, provided the event is fired with a value for it too.
constexpr EventParam kInputStyleParams[] = {
    {u"Font", T::kBool, false},          {u"Point", T::kBool, false},       {u"Bold", T::kBool, false},
    {u"Italic", T::kBool, false},        {u"ParagraphStyle", T::kBool, false}, {u"UnderLine", T::kBool, false},
    {u"Pattern", T::kBool, false},       {u"UpperLine", T::kBool, false},   {u"StrikeThrough", T::kBool, false},
    {u"CharBorder", T::kBool, false},    {u"OpenFace", T::kBool, false},    {u"Reverse", T::kBool, false},
    {u"RotateAngle", T::kBool, false},   {u"CharColor", T::kBool, false},   {u"Shadow", T::kBool, false},
    {u"AsideDot", T::kBool, false},
};
constexpr EventParam kTypeStatusParams[] = {{u"Type", T::kLong, false}, {u"Status", T::kLong, false}};
// Used by five events, among them xvlRectStatusChanged and xvlPointStatusChanged; one that needs a
// further parameter must get a list of its own.
constexpr EventParam kStatusParams[] = {{u"Status", T::kLong, false}};
constexpr EventParam kDropFilesParams[] = {{u"Count", T::kShort, false}, {u"FileNameArray", T::kObject, false},
                                           {u"xpos", T::kShort, false},  {u"ypos", T::kShort, false}};
// Content is by reference and may be of any type: it is where the host puts the content it is
// asked for.
constexpr EventParam kAlbumParams[] = {{u"name", T::kString, false}, {u"Content", T::kVariant, true}};
constexpr EventParam kKeisenGuidanceParams[] = {{u"Direction", T::kLong, false}, {u"Size", T::kLong, false}};
constexpr EventParam kKeisenStatusParams[] = {{u"Status", T::kLong, false}, {u"Operation", T::kLong, false}};
constexpr EventParam kLockParams[] = {{u"Focus", T::kBool, false}, {u"Menu", T::kBool, false}};
constexpr EventParam kUnitParams[] = {{u"Unit", T::kLong, false}};
constexpr EventParam kLongModeParams[] = {{u"Mode", T::kLong, false}};
// No entry is by reference, so the host cannot answer through the event's values.
constexpr EventParam kInquireParams[] = {
    {u"MessageID", T::kLong, false}, {u"ButtonSetID", T::kLong, false}, {u"WindowHandle", T::kLong, false}};
constexpr EventParam kCommandParams[] = {{u"CommandID", T::kLong, false}};
constexpr EventParam kEditModeParams[] = {{u"EditMode", T::kLong, false}};
// Arg1 may hold any value, but the sink's named forms are reached only when it is an array.
constexpr EventParam kMacroRecordParams[] = {{u"FuncNo", T::kLong, false}, {u"Arg1", T::kVariant, false}};
// The sink takes the text at index 0 and then two numbers from index 1 on, so Tag must stay first.
constexpr EventParam kButtonParams[] = {
    {u"Tag", T::kString, false}, {u"TagType", T::kLong, false}, {u"ShiftState", T::kLong, false}};
constexpr EventParam kPostCardParams[] = {{u"PrintContinue", T::kBool, true}};
constexpr EventParam kKindParams[] = {{u"kind", T::kLong, false}};
constexpr EventParam kTagParams[] = {
    {u"Type", T::kLong, false}, {u"SubType", T::kLong, false}, {u"Operation", T::kLong, false}};
constexpr EventParam kFrameActiveParams[] = {{u"active", T::kBool, false}, {u"frame", T::kObject, false}};
constexpr EventParam kHyperLinkParams[] = {{u"Address", T::kString, false}, {u"SubAddress", T::kString, false}};
constexpr EventParam kDelegateParams[] = {{u"Object", T::kObject, false}, {u"Event", T::kString, false},
                                          {u"Argc", T::kLong, false},     {u"Argv", T::kVariant, false}};
constexpr EventParam kObjectParams[] = {{u"Object", T::kObject, false}};
constexpr EventParam kProgressParams[] = {{u"Status", T::kLong, false}, {u"Percent", T::kLong, false}};
constexpr EventParam kDocParams[] = {{u"vldoc", T::kObject, false}};
constexpr EventParam kUnknownTagParams[] = {{u"UnknownTag", T::kString, false}};

// An empty list for events without parameters. Their value count must then be 0, since the sink's
// Event drops a call whose count differs from the list's size.
constexpr std::span<const EventParam> kNone;

// A row joins number, name, list and stock flag. The nine stock events have negative DISPIDs and
// the others run from 1 to 48 without a gap, so DISPID n above zero sits at index n + 8:
// xvlEscape, 1, is at index 9. The lists are held as spans, not copies, so they must have static
// storage as they do here.
constexpr ControlEventInfo kEvents[] = {
    {event_id::kError, u"Error", kErrorParams, true},
    {event_id::kMouseUp, u"MouseUp", kMouseParams, true},
    {event_id::kMouseMove, u"MouseMove", kMouseParams, true},
    {event_id::kMouseDown, u"MouseDown", kMouseParams, true},
    {event_id::kKeyUp, u"KeyUp", kKeyParams, true},
    {event_id::kKeyPress, u"KeyPress", kKeyPressParams, true},
    {event_id::kKeyDown, u"KeyDown", kKeyParams, true},
    {event_id::kDblClick, u"DblClick", kNone, true},
    {event_id::kClick, u"Click", kNone, true},
    {event_id::kEscape, u"xvlEscape", kNone, false},
    {event_id::kFunctionIn, u"xvlFunctionIn", kModeParams, false},
    {event_id::kFunctionOut, u"xvlFunctionOut", kModeParams, false},
    {event_id::kShortcutMenuRequired, u"xvlShortcutMenuRequired", kShortcutMenuParams, false},
    {event_id::kGuidance, u"xvlGuidance", kMessageParams, false},
    {event_id::kKeyEvent, u"xvlKeyEvent", kKeyEventParams, false},
    {event_id::kPresentStyleChanged, u"xvlPresentStyleChanged", kPresentStyleParams, false},
    {event_id::kInputStyleChanged, u"xvlInputStyleChanged", kInputStyleParams, false},
    {event_id::kRangeStatusChanged, u"xvlRangeStatusChanged", kTypeStatusParams, false},
    {event_id::kFrameRectStatusChanged, u"xvlFrameRectStatusChanged", kStatusParams, false},
    {event_id::kRectStatusChanged, u"xvlRectStatusChanged", kStatusParams, false},
    {event_id::kDropFiles, u"xvlDropFiles", kDropFilesParams, false},
    {event_id::kActivePaneChanged, u"xvlActivePaneChanged", kNone, false},
    {event_id::kSelectFramePoint, u"xvlSelectFramePoint", kStatusParams, false},
    {event_id::kRequestAlbumContent, u"xvlRequestAlbumContent", kAlbumParams, false},
    {event_id::kKeisenModifyGuidance, u"xvlKeisenModifyGuidance", kKeisenGuidanceParams, false},
    {event_id::kKeisenStatusChanged, u"xvlKeisenStatusChanged", kKeisenStatusParams, false},
    {event_id::kLock, u"xvlLock", kLockParams, false},
    {event_id::kPointStatusChanged, u"xvlPointStatusChanged", kStatusParams, false},
    {event_id::kEnterRangeMode, u"xvlEnterRangeMode", kUnitParams, false},
    {event_id::kRangeUnitChanged, u"xvlRangeUnitChanged", kUnitParams, false},
    {event_id::kWaitGuidance, u"xvlWaitGuidance", kLongModeParams, false},
    {event_id::kOperationGuidance, u"xvlOperationGuidance", kMessageParams, false},
    {event_id::kActivatePane, u"xvlActivatePane", kNone, false},
    {event_id::kBeforeDeactivatePane, u"xvlBeforeDeactivatePane", kNone, false},
    {event_id::kInquireInstruction, u"xvlInquireInstruction", kInquireParams, false},
    {event_id::kSetFocusEvent, u"xvlSetFocusEvent", kNone, false},
    {event_id::kBeforeKillFocusEvent, u"xvlBeforeKillFocusEvent", kNone, false},
    {event_id::kDemandActivate, u"xvlDemandActivate", kNone, false},
    {event_id::kDemandJob, u"xvlDemandJob", kCommandParams, false},
    {event_id::kDrawEditModeChanged, u"xvlDrawEditModeChanged", kEditModeParams, false},
    {event_id::kBeforeInplaceClient, u"xvlBeforeInplaceClient", kNone, false},
    {event_id::kMacroRecord, u"xvlMacroRecord", kMacroRecordParams, false},
    {event_id::kDocumentButtonClicked, u"xvlDocumentButtonClicked", kButtonParams, false},
    {event_id::kPostCardPrinted, u"xvlPostCardPrinted", kPostCardParams, false},
    {event_id::kDrawModeStart, u"xvlDrawModeStart", kNone, false},
    {event_id::kDrawModeEnd, u"xvlDrawModeEnd", kNone, false},
    {event_id::kMessageSlotClicked, u"xvlMessageSlotClicked", kKindParams, false},
    {event_id::kSGMLTagClicked, u"xvlSGMLTagClicked", kTagParams, false},
    {event_id::kMoveCursorStatusChanged, u"xvlMoveCursorStatusChanged", kStatusParams, false},
    {event_id::kFrameUIActiveChanged, u"xvlFrameUIActiveChanged", kFrameActiveParams, false},
    {event_id::kHyperLinkClicked, u"xvlHyperLinkClicked", kHyperLinkParams, false},
    {event_id::kDelegate, u"xvlDelegate", kDelegateParams, false},
    {event_id::kOLEObjectMakeOnSuccess, u"xvlOLEObjectMakeOnSuccess", kObjectParams, false},
    {event_id::kProgress, u"xvlProgress", kProgressParams, false},
    {event_id::kSummarizeStatusChanged, u"xvlSummarizeStatusChanged", kNone, false},
    {event_id::kInquirePassword, u"xvlInquirePassword", kDocParams, false},
    {event_id::kCursorOnUnknownTag, u"xvlCursorOnUnknownTag", kUnknownTagParams, false},
};

// Folds only the letters a to z, independent of locale; other characters must be equal as they
// stand. "XVLLOCK" matches "xvlLock", while "Lock" does not because the lengths differ.
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // Must come before the loop, which indexes b by the length of a.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The arithmetic is done in a wider integer type; the cast brings it back to char16_t so
        // that both branches have one type. For example, 'c' is 2 above 'a' and becomes 'C', 2
        // above 'A'.
        auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace

std::span<const ControlEventInfo> ControlEvents() { return kEvents; }

const ControlEventInfo* FindControlEvent(int32_t dispid) {
    // Iterates by reference because the address of the element is returned; a copy would be gone
    // after the loop.
    for (const ControlEventInfo& event : kEvents) {
        if (event.dispid == dispid) return &event;
    }
    // Reached for numbers outside the table, such as 0 or 49.
    return nullptr;
}

// A name must be given whole, with its prefix if it has one: "click" finds Click, but an empty
// name finds nothing. No two names in the table differ only in case, so the first match is the
// only one.
const ControlEventInfo* FindControlEvent(std::u16string_view name) {
    for (const ControlEventInfo& event : kEvents) {
        if (SameNameIgnoringCase(event.name, name)) return &event;
    }
    return nullptr;
}

}  // namespace vlk
