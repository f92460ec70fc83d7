#pragma once
// The stand-in drawing control "VL.DrawingCtrl.1": the control a container hosts to let the user
// draw figures. It is driven late-bound by member name (IDispatch) and tells its event interface
// (IProvideClassInfo) with the 36 figure, mouse and drag events, fired through a connection
// point. Its figures live in a figure memory of the figure library (figure_library.h) that the
// container hands it with "ChangeHWMM" (the memory's four array handles, the memory's page count
// and a layer value); "ViewPage" names the memory page drawn on (1-based).
//
// Members (names without regard to ASCII case):
//   control: method "Panes" (the pane collection), "ChangeHWMM" (long l, t, r, b, short a, b),
//     "EnterEditMode" (short) -> bool, "GetEditMode" -> short, "IsChangeablePage" -> short,
//     method "range" (the selection), property get "EditSetup" (the edit settings); boolean
//     properties "SimpleDraw", "DisplayContents", "DisplayEditMark", "DisplayDrag"
//   pane collection: method "item" (1) -> the one pane
//   pane: 16-bit properties "ViewPage", "Zoom", "UseBackColor", "ViewPositionX",
//     "ViewPositionY", 32-bit "BackColor"
//   selection: "ClearSelect" -> bool (true), "Copy" -> bool, "Cut" -> bool, "Delete" -> bool (as
//     DeleteSelection), "BringToFront", "SendToBack" -> bool (ChangeSelectionOrder 3 and 13),
//     property "Count" (16-bit), "SetBorder", "SetArrowStyle", "SetInterior"
//     (an attribute object of this control) -> bool: that part of its style given to every
//     selected figure, between "BeforeChangeFigure" and "AfterChangeFigure"
//   attribute objects ("Border", "ArrowStyle", "Interior" of the control or of the selection;
//     "Pattern" and "Gradation" of an interior): the fields of figure_style.h. The control's own
//     are the style of the figures drawn next; the selection's read its first figure and put
//     into every selected figure. The gradation's "TransitionColors" (the control's only, at
//     most 99): "Count", "Add"(position, colour), "Delete"(place), the default member (place
//     from 1) -> a colour with "Position" and "Color"
//   edit settings: 16-bit properties "RoundCorners" (0), "CircleShape", "EllipseShape",
//     "SelectMethod" (1 each)
//   figures (event arguments): "Count" (16-bit) and "Indexes" (16-bit array, 1-based)
// Every put is also kept in a log (name and value) that hosts and tests read.

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/connection_point.h"
#include "platform/modules/figures/figure_library.h"
#include "platform/modules/figures/figure_style.h"

namespace plat::objects {

// {4B454C54-0001-4F42-8A00-000000000010} and the ProgID the container asks for.
inline constexpr CLSID kDrawingControlClsid{0x4B454C54, 0x0001, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10}};
inline constexpr char16_t kDrawingControlProgId[] = u"VL.DrawingCtrl.1";
// {4B454C54-0000-4F42-8A00-0000000000FD}: its event interface.
inline constexpr IID IID_DrawingControlEvents{0x4B454C54, 0x0000, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFD}};
// {4B454C54-0000-4F42-8A00-0000000000FC}: the private interface that hands out the object itself.
inline constexpr IID IID_DrawingControlObject{0x4B454C54, 0x0000, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFC}};

// The events, in the order of their member ids (kFirstEventId + position), with their
// parameters' names.
struct DrawingEventDescription {
    std::u16string_view name;
    std::vector<std::u16string_view> parameters;
};
std::span<const DrawingEventDescription> DrawingControlEvents();
inline constexpr int32_t kFirstEventId = 101;

// One put the control received: the member's name and the value.
struct DrawingPut {
    std::u16string name;
    int32_t value = 0;
    bool operator==(const DrawingPut&) const = default;
};

class CDrawingControl final : public IDispatch, public IProvideClassInfo, public IConnectionPointContainer {
public:
    // A new control (one reference, the caller's); events whose names are in `omitted` are left
    // out of its event interface.
    static ComPtr<CDrawingControl> Create(std::set<std::u16string, std::less<>> omitted = {});
    // The control behind an interface of one; null for any other object (no reference added).
    static CDrawingControl* FromUnknown(IUnknown* object);

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }

    // IDispatch
    [[nodiscard]] HRESULT GetTypeInfoCount(uint32_t* count) override;
    [[nodiscard]] HRESULT GetTypeInfo(uint32_t index, uint32_t locale, ITypeInfo** out) override;
    [[nodiscard]] HRESULT GetIDsOfNames(std::span<const char16_t* const> names, uint32_t locale,
                                        std::span<int32_t> ids) override;
    [[nodiscard]] HRESULT Invoke(int32_t id, uint32_t locale, uint16_t flags, std::span<const Variant> arguments,
                                 Variant* result) override;
    // IProvideClassInfo: a plain default interface and the event interface as default source.
    [[nodiscard]] HRESULT GetClassInfo(ITypeInfo** out) override;
    // IConnectionPointContainer: IID_DrawingControlEvents only.
    [[nodiscard]] HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) override;

    // ---- what the user does in the control (hosts, tests) ----
    // Draws a figure of the type over the region (library units) at the end of the page shown:
    // the figure goes into the memory, then "InsertFigure" fires. Its number on the page, or -1
    // when there is no memory or the library refuses (nothing fired then).
    int32_t DrawFigure(uint8_t type, const FigureRegion& region);
    // Selects figures (0-based numbers on the page shown; those not there are left out) and
    // fires "Select" with them.
    void SelectFigures(std::span<const int32_t> numbers);
    // Deletes the selection: "BeforeDeleteFigure" (the selection, a cancel flag); unless it is
    // cancelled "AfterDeleteFigure" tells their count, and the container, which owns the
    // memory, takes them out of it. True when not cancelled.
    bool DeleteSelection();
    // Moves the selection (in page order) within the page shown: kind 3 to its front (its end),
    // 13 to its back (its start), 1 one step towards the front, 11 one step towards the back:
    // "BeforeChangeFigureIndex" (the selection, the kind, a cancel flag); unless it is cancelled
    // the figures move in the memory and "AfterChangeFigureIndex" tells where they went: the
    // selection's new first position + 1 and its count, as the first pair for kind 3 and as the
    // second pair for the others. True when not cancelled; false for another kind.
    bool ChangeSelectionOrder(int16_t kind);
    // A figures object of an event naming those figures (0-based numbers, as they are passed).
    ComPtr<IUnknown> FiguresObject(std::span<const int32_t> numbers);
    // Any event by name with its arguments (last first, as events pass them); false when the
    // control has no such event.
    bool FireNamedEvent(std::u16string_view name, std::span<const Variant> arguments);

    // ---- state ----
    std::span<const DrawingPut> Puts() const { return puts_; }
    void ClearPuts() { puts_.clear(); }
    // The last value put to a property (of any part); -1 when none was put.
    int32_t LastPut(std::u16string_view name) const;
    int32_t EditMode() const { return editMode_; }
    const FigureMemory& Memory() const { return memory_; }
    int32_t Page() const { return page_; }
    std::span<const int32_t> Selection() const { return selection_; }
    // Figures on the page shown; 0 without a memory.
    int32_t FigureCount() const;
    // The value "EditSetup" answers for one of its properties.
    void SetEditSetting(std::u16string_view name, int32_t value);

private:
    class Part;

    explicit CDrawingControl(std::set<std::u16string, std::less<>> omitted);
    ~CDrawingControl();

    HRESULT InvokeMember(int32_t kind, int32_t id, uint16_t flags, std::span<const Variant> arguments, Variant* result);
    HRESULT InvokeAttribute(Part& part, int32_t id, uint16_t flags, std::span<const Variant> arguments, Variant* result);
    HRESULT InvokeTransitions(Part& part, int32_t id, bool put, std::span<const Variant> arguments, Variant* result);
    // Figure `number` of the page shown; empty when it cannot be read.
    std::vector<uint8_t> FigureData(int32_t number) const;
    // The control's own style, or the selection's (its first figure's; the defaults without one).
    FigureStyle StyleOf(bool onSelection) const;
    // Changes the style of every selected figure; false without a selection, when cancelled or
    // when the memory refuses.
    bool ChangeSelectedStyles(const std::function<void(FigureStyle&)>& change);
    bool ApplyStyle(const FigureStyle& source, int32_t kind);
    bool FireEvent(int32_t position, std::span<const Variant> arguments);
    bool BindMemory(std::span<const Variant> arguments);

    CRefCount refs_;
    std::set<std::u16string, std::less<>> omitted_;
    ComPtr<CConnectionPoint> events_;
    std::vector<DrawingPut> puts_;
    std::vector<std::pair<std::u16string, int32_t>> settings_;
    std::vector<int32_t> selection_;
    FigureStyle style_;
    std::vector<std::pair<int32_t, int32_t>> transitions_;  // position, colour
    FigureMemory memory_;
    ModuleWord thread_ = 0;
    ModuleWord id_ = 0;
    int32_t page_ = 1;
    int32_t editMode_ = 10;
};

// Registers the control's class by its ProgID (re-registering replaces it); its controls leave
// the `omitted` events out.
[[nodiscard]] HRESULT RegisterDrawingControl(ClassRegistry& registry, std::set<std::u16string, std::less<>> omitted = {});

}  // namespace plat::objects
