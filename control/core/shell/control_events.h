#pragma once
// The events of IVLKeltoEvents: DISPIDs, names and parameters, as the host's event interface
// declares them. The control fires every event through CVireonControl::FireEvent with one
// value a parameter, in this order; a by-reference parameter is a value the host may overwrite
// during the event, and the control reads it back afterwards.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vlk {

// How a parameter's value travels (and the value type the host receives).
enum class EventParamType : uint8_t {
    kShort,    // 16-bit integer
    kLong,     // 32-bit integer
    kBool,     // boolean
    kString,   // text
    kObject,   // automation object (or nothing)
    kVariant,  // any value
    kScode,    // 32-bit status code
    kXPos,     // horizontal position in pixels, 32-bit
    kYPos,     // vertical position in pixels, 32-bit
};

struct EventParam {
    std::u16string_view name;
    EventParamType type;
    bool byRef;
};

struct ControlEventInfo {
    int32_t dispid;
    std::u16string_view name;
    std::span<const EventParam> params;
    // Stock events are fired by the class library's own handlers; the control fires the rest.
    bool stock;
};

// DISPIDs of the events.
namespace event_id {
inline constexpr int32_t kError = -608;
inline constexpr int32_t kMouseUp = -607;
inline constexpr int32_t kMouseMove = -606;
inline constexpr int32_t kMouseDown = -605;
inline constexpr int32_t kKeyUp = -604;
inline constexpr int32_t kKeyPress = -603;
inline constexpr int32_t kKeyDown = -602;
inline constexpr int32_t kDblClick = -601;
inline constexpr int32_t kClick = -600;
inline constexpr int32_t kEscape = 1;
inline constexpr int32_t kFunctionIn = 2;
inline constexpr int32_t kFunctionOut = 3;
inline constexpr int32_t kShortcutMenuRequired = 4;
inline constexpr int32_t kGuidance = 5;
inline constexpr int32_t kKeyEvent = 6;
inline constexpr int32_t kPresentStyleChanged = 7;
inline constexpr int32_t kInputStyleChanged = 8;
inline constexpr int32_t kRangeStatusChanged = 9;
inline constexpr int32_t kFrameRectStatusChanged = 10;
inline constexpr int32_t kRectStatusChanged = 11;
inline constexpr int32_t kDropFiles = 12;
inline constexpr int32_t kActivePaneChanged = 13;
inline constexpr int32_t kSelectFramePoint = 14;
inline constexpr int32_t kRequestAlbumContent = 15;
inline constexpr int32_t kKeisenModifyGuidance = 16;
inline constexpr int32_t kKeisenStatusChanged = 17;
inline constexpr int32_t kLock = 18;
inline constexpr int32_t kPointStatusChanged = 19;
inline constexpr int32_t kEnterRangeMode = 20;
inline constexpr int32_t kRangeUnitChanged = 21;
inline constexpr int32_t kWaitGuidance = 22;
inline constexpr int32_t kOperationGuidance = 23;
inline constexpr int32_t kActivatePane = 24;
inline constexpr int32_t kBeforeDeactivatePane = 25;
inline constexpr int32_t kInquireInstruction = 26;
inline constexpr int32_t kSetFocusEvent = 27;
inline constexpr int32_t kBeforeKillFocusEvent = 28;
inline constexpr int32_t kDemandActivate = 29;
inline constexpr int32_t kDemandJob = 30;
inline constexpr int32_t kDrawEditModeChanged = 31;
inline constexpr int32_t kBeforeInplaceClient = 32;
inline constexpr int32_t kMacroRecord = 33;
inline constexpr int32_t kDocumentButtonClicked = 34;
inline constexpr int32_t kPostCardPrinted = 35;
inline constexpr int32_t kDrawModeStart = 36;
inline constexpr int32_t kDrawModeEnd = 37;
inline constexpr int32_t kMessageSlotClicked = 38;
inline constexpr int32_t kSGMLTagClicked = 39;
inline constexpr int32_t kMoveCursorStatusChanged = 40;
inline constexpr int32_t kFrameUIActiveChanged = 41;
inline constexpr int32_t kHyperLinkClicked = 42;
inline constexpr int32_t kDelegate = 43;
inline constexpr int32_t kOLEObjectMakeOnSuccess = 44;
inline constexpr int32_t kProgress = 45;
inline constexpr int32_t kSummarizeStatusChanged = 46;
inline constexpr int32_t kInquirePassword = 47;
inline constexpr int32_t kCursorOnUnknownTag = 48;
}  // namespace event_id

// The value types of macro-recording arguments (CVireonControl::MacroArg), which the named
// forms of xvlMacroRecord report.
namespace macro_arg_type {
inline constexpr int32_t kEmpty = 1;
inline constexpr int32_t kShort = 2;
inline constexpr int32_t kLong = 3;
inline constexpr int32_t kDouble = 5;
inline constexpr int32_t kString = 8;
}  // namespace macro_arg_type

// Every event, stock events first, then by DISPID.
std::span<const ControlEventInfo> ControlEvents();
// The event with this DISPID; null for none.
const ControlEventInfo* FindControlEvent(int32_t dispid);
// The event with this name in any letter case; null for none.
const ControlEventInfo* FindControlEvent(std::u16string_view name);

}  // namespace vlk
