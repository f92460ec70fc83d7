/*
 * Gives scripts and hosts a drawing control as late-bound dispatch objects over the figure
 * library. One table of names and part bits decides which member belongs to which object; the
 * small Part objects pass their calls back to the control, which holds all state: page, selection,
 * style, transition colours and recorded puts. Figures live in memory bound by ChangeHWMM, and
 * until that succeeds the figure operations fail or answer nothing. Changes to selected figures
 * fire a Before event that can cancel them and, once done, an After event. Arguments of calls and
 * events are listed last first.
 */
#include "platform/objects/drawing_control.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

#include "platform/com/class_factory.h"
#include "platform/modules/figures/figure_pages.h"
#include "platform/modules/figures/figure_style.h"
#include "platform/util/ascii_case.h"

namespace plat::objects {
namespace {

// The parts a member belongs to (bits of Member::parts).
enum PartKind : int32_t {
    // The values serve as shift counts for Bit, so they must stay below 32. Their order matters
    // too: Part::Invoke sends every kind from kBorder on to InvokeAttribute.
    kControl = 0, kPanes = 1, kPane = 2, kSelection = 3, kEditSetup = 4, kFigures = 5,
    // The attribute objects: a figure style's parts, the transition colours and one of them.
    kBorder = 6, kArrow = 7, kInterior = 8, kPattern = 9, kGradation = 10, kTransitions = 11, kTransition = 12,
};
constexpr uint32_t Bit(PartKind kind) { return 1U << kind; }
// Border, ArrowStyle and Interior can be asked of the control and of the selection: bits 0 and 3,
// together 9.
constexpr uint32_t kStyleOwners = Bit(kControl) | Bit(kSelection);

// One name with every object that answers to it. Count carries bits 3, 5 and 11, so its mask is 8
// + 32 + 2048 = 2088 and a lookup on a pane does not find it.
struct Member {
    std::u16string_view name;
    uint32_t parts;
};
// Member ids are positions + 1.
constexpr std::array kMembers{
    Member{u"Panes", Bit(kControl)},           Member{u"ChangeHWMM", Bit(kControl)},
    Member{u"EnterEditMode", Bit(kControl)},   Member{u"GetEditMode", Bit(kControl)},
    Member{u"IsChangeablePage", Bit(kControl)}, Member{u"range", Bit(kControl)},
    Member{u"EditSetup", Bit(kControl)},       Member{u"SimpleDraw", Bit(kControl)},
    Member{u"DisplayContents", Bit(kControl)}, Member{u"DisplayEditMark", Bit(kControl)},
    Member{u"DisplayDrag", Bit(kControl)},     Member{u"item", Bit(kPanes)},
    Member{u"ViewPage", Bit(kPane)},           Member{u"Zoom", Bit(kPane)},
    Member{u"UseBackColor", Bit(kPane)},       Member{u"BackColor", Bit(kPane)},
    Member{u"ViewPositionX", Bit(kPane)},      Member{u"ViewPositionY", Bit(kPane)},
    Member{u"ClearSelect", Bit(kSelection)},   Member{u"Copy", Bit(kSelection)},
    Member{u"Cut", Bit(kSelection)},           Member{u"Count", Bit(kSelection) | Bit(kFigures) | Bit(kTransitions)},
    Member{u"RoundCorners", Bit(kEditSetup)},  Member{u"CircleShape", Bit(kEditSetup)},
    Member{u"EllipseShape", Bit(kEditSetup)},  Member{u"SelectMethod", Bit(kEditSetup)},
    Member{u"Indexes", Bit(kFigures)},
    Member{u"Border", kStyleOwners},           Member{u"ArrowStyle", kStyleOwners},
    Member{u"Interior", kStyleOwners},         Member{u"SetBorder", Bit(kSelection)},
    Member{u"SetArrowStyle", Bit(kSelection)}, Member{u"SetInterior", Bit(kSelection)},
    Member{u"Delete", Bit(kSelection) | Bit(kTransitions)},
    Member{u"Pattern", Bit(kInterior)},        Member{u"Gradation", Bit(kInterior)},
    Member{u"TransitionColors", Bit(kGradation)}, Member{u"Add", Bit(kTransitions)},
    Member{u"Position", Bit(kTransition)},      Member{u"BringToFront", Bit(kSelection)},
    Member{u"SendToBack", Bit(kSelection)},
    Member{u"LineStyle", Bit(kBorder)},        Member{u"Weight", Bit(kBorder)},
    Member{u"Color", Bit(kBorder) | Bit(kPattern) | Bit(kTransition)},
    Member{u"HeadStyle", Bit(kArrow)},         Member{u"ArrowSide", Bit(kArrow)},
    Member{u"HeadLength", Bit(kArrow)},        Member{u"HeadAngle1", Bit(kArrow)},
    Member{u"HeadAngle2", Bit(kArrow)},        Member{u"InteriorType", Bit(kInterior)},
    Member{u"DisplayFrame", Bit(kInterior)},   Member{u"ArcFillMode", Bit(kInterior)},
    Member{u"PatternStyle", Bit(kPattern)},    Member{u"BackgroundColor", Bit(kPattern)},
    Member{u"Transparent", Bit(kPattern)},     Member{u"BorderColor", Bit(kGradation)},
    Member{u"CenterColor", Bit(kGradation)},   Member{u"CenterX", Bit(kGradation)},
    Member{u"CenterY", Bit(kGradation)},       Member{u"GradationType", Bit(kGradation)},
    Member{u"SlantAngle", Bit(kGradation)},
};

// Finds the id by a search that ignores ASCII case. Ids start at 1, which leaves 0 free for the
// default member. As an id is a position in the table, moving or inserting an entry changes the
// ids after it.
int32_t IdOf(std::u16string_view name) {
    for (size_t i = 0; i < kMembers.size(); ++i) {
        if (EqualsNoCaseAscii<char16_t>(kMembers[i].name, name)) return static_cast<int32_t>(i + 1);
    }
    return DISPID_UNKNOWN;
}
// The id must lie between 1 and the table's size: 0 would index far outside it. Callers check this
// first.
std::u16string_view NameOf(int32_t id) { return kMembers[static_cast<size_t>(id - 1)].name; }

// Resolves names for one kind of object. A name known to the table but not to this kind counts as
// unknown. The loop goes on after a miss, so the names that were found still get their ids
// although the whole call answers DISP_E_UNKNOWNNAME.
HRESULT LookUp(uint32_t parts, std::span<const char16_t* const> names, std::span<int32_t> ids) {
    if (names.empty() || ids.size() < names.size()) return E_INVALIDARG;
    HRESULT answer = S_OK;
    for (size_t i = 0; i < names.size(); ++i) {
        const int32_t id = names[i] != nullptr ? IdOf(names[i]) : DISPID_UNKNOWN;
        ids[i] = id != DISPID_UNKNOWN && (kMembers[static_cast<size_t>(id - 1)].parts & parts) != 0 ? id : DISPID_UNKNOWN;
        if (ids[i] == DISPID_UNKNOWN) answer = DISP_E_UNKNOWNNAME;
    }
    return answer;
}

// Keeps the low 16 bits only: 40000 would come out as -25536.
Variant Short(int32_t value) { return Variant{VT_I2, static_cast<int16_t>(value), {}, {}}; }

// Calls a figure library entry by name. An unknown entry and a call without an answer both give 0,
// so callers that need success must test for the answer that means it.
ModuleWord CallFigures(std::string_view entry, std::initializer_list<ModuleWord> arguments) {
    for (const ModuleEntry& candidate : FigureLibraryEntries()) {
        if (candidate.name == entry) return candidate.Call(std::span(arguments.begin(), arguments.size())).value_or(0);
    }
    return 0;
}
ModuleWord Word(const void* pointer) { return reinterpret_cast<ModuleWord>(pointer); }

// The order is part of the interface: an event's id is kFirstEventId plus its place here.
// Parameters stand first to last, the opposite of the argument arrays handed to the sinks.
const std::vector<DrawingEventDescription>& Events() {
    static const std::vector<DrawingEventDescription> events{
        {u"AfterDeleteFigure", {u"Count"}},
        {u"BeforeDeleteFigure", {u"Figures", u"Cancel"}},
        {u"AfterModifyFigure", {u"Count"}},
        {u"BeforeModifyFigure", {u"Figures", u"Cancel"}},
        {u"InsertFigure", {}},
        {u"PageButtonClick", {}},
        {u"PlaneButtonClick", {}},
        {u"RatioButtonClick", {}},
        {u"RightButtonDown", {u"Keys", u"X", u"Y", u"Button", u"Shift"}},
        {u"LeftButtonUp", {u"Keys", u"X", u"Y", u"Button", u"Shift"}},
        {u"MouseMoveDevice", {u"Keys", u"X", u"Y", u"Kind"}},
        {u"AfterDuplicateFigure", {u"Left", u"Top", u"Right", u"Bottom", u"Page1", u"Count1", u"Page2", u"Count2"}},
        {u"BeforeDuplicateFigure", {u"Figures", u"Cancel"}},
        {u"AfterMoveFigure", {u"Page1", u"Count1", u"Page2", u"Count2"}},
        {u"BeforeMoveFigure", {u"Figures", u"Cancel"}},
        {u"CopyFigure", {}},
        {u"PasteFigure", {u"Left", u"Top", u"Right", u"Bottom", u"Page1", u"Count1", u"Page2", u"Count2"}},
        {u"AfterGroupFigure", {u"Group"}},
        {u"BeforeGroupFigure", {u"Figures", u"Cancel"}},
        {u"AfterUngroupFigure", {u"First", u"Count"}},
        {u"BeforeUngroupFigure", {u"Figure", u"Cancel"}},
        {u"BeginUngroup", {u"Figures"}},
        {u"EndUngroup", {}},
        {u"Select", {u"Figures"}},
        {u"AfterChangeFigureIndex", {u"Page1", u"Count1", u"Page2", u"Count2"}},
        {u"BeforeChangeFigureIndex", {u"Figures", u"Kind", u"Cancel"}},
        {u"AfterChangeFigure", {u"Count"}},
        {u"BeforeChangeFigure", {u"Figures", u"Cancel"}},
        {u"PreSelectFigure", {u"X", u"Y"}},
        {u"RequestDropFigure", {u"X", u"Y", u"Cancel"}},
        {u"QuerySnapPoint", {u"X", u"Y"}},
        {u"InformDragStatus", {u"Phase", u"Status"}},
        {u"ErrorEvent", {u"Code"}},
        {u"QueryPastePoint", {u"X", u"Y"}},
        {u"MiddleButtonUp", {u"Keys", u"X", u"Y", u"Button", u"Shift"}},
        {u"MiddleButtonDown", {u"Keys", u"X", u"Y", u"Button", u"Shift"}},
    };
    return events;
}

// Compares names exactly, case included. The -1 for an unknown name is what FireEvent turns down.
int32_t EventPosition(std::u16string_view name) {
    const auto& events = Events();
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

std::span<const DrawingEventDescription> DrawingControlEvents() { return Events(); }

// The pane collection, the pane, the selection, the edit settings and the figures of an event:
// each a small dispatch object over the control.
class CDrawingControl::Part final : public IDispatch {
public:
    // The figures are used by event objects and by single transition colours; onSelection matters
    // only to the style parts.
    static ComPtr<IUnknown> Create(CDrawingControl& owner, int32_t kind, std::vector<int32_t> figures = {},
                                   bool onSelection = false) {
        return ComPtr<IUnknown>::Attach(static_cast<IDispatch*>(new Part(owner, kind, std::move(figures), onSelection)));
    }
    // The part behind an interface of one of this control's parts; null for any other object.
    static Part* FromUnknown(IUnknown* object) {
        void* found = nullptr;
        if (object == nullptr || object->QueryInterface(kPartIid, &found) != S_OK) return nullptr;
        auto* part = static_cast<Part*>(static_cast<IDispatch*>(found));
        // The query added a reference, which is given back at once. The pointer is therefore
        // borrowed and holds only while the caller keeps its own reference to the object.
        part->Release();
        return part;
    }
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The private id is accepted beside the public ones so that FromUnknown can tell a part
        // from any other dispatch object.
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != kPartIid) return E_NOINTERFACE;
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }
    HRESULT GetTypeInfoCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(uint32_t, uint32_t, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(std::span<const char16_t* const> names, uint32_t, std::span<int32_t> ids) override {
        return LookUp(Bit(static_cast<PartKind>(kind_)), names, ids);
    }
    // Checks that the member belongs to this kind of object, then answers event figures itself and
    // passes the rest to the control. Ids reach it from outside and need not come from
    // GetIDsOfNames, so they are checked again.
    HRESULT Invoke(int32_t id, uint32_t, uint16_t flags, std::span<const Variant> arguments, Variant* result) override {
        // The transition colours' default member: one of them by its place from 1.
        if (id == 0 && kind_ == kTransitions) return owner_->InvokeAttribute(*this, id, flags, arguments, result);
        // The range test must stand before the table access, since an id of 0 or below has no
        // entry.
        if (id < 1 || id > static_cast<int32_t>(kMembers.size()) ||
            (kMembers[static_cast<size_t>(id - 1)].parts & Bit(static_cast<PartKind>(kind_))) == 0) {
            return DISP_E_MEMBERNOTFOUND;
        }
        // Event figures answer from the numbers stored at creation, whatever has become of the
        // selection since.
        if (kind_ == kFigures) {
            if (result == nullptr) return S_OK;
            if (NameOf(id) == u"Count") {
                *result = Short(static_cast<int32_t>(figures_.size()));
            } else {
                *result = Variant{static_cast<uint16_t>(VT_ARRAY | VT_I2), 0, {}, {}};
                // Figure numbers count from 0 inside the control and from 1 for the sinks: {0, 2}
                // is told as {1, 3}.
                for (const int32_t number : figures_) result->elements.push_back(number + 1);
            }
            return S_OK;
        }
        if (kind_ >= kBorder) return owner_->InvokeAttribute(*this, id, flags, arguments, result);
        return owner_->InvokeMember(kind_, id, flags, arguments, result);
    }

private:
    // {4B454C54-0000-4F42-8A00-0000000000FB}: hands out the part itself.
    static constexpr IID kPartIid{0x4B454C54, 0x0000, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFB}};

    Part(CDrawingControl& owner, int32_t kind, std::vector<int32_t> figures, bool onSelection)
        : owner_(&owner), kind_(kind), figures_(std::move(figures)), onSelection_(onSelection) {}
    ~Part() = default;

    CRefCount refs_;
    // A counted reference: a part still held by a script keeps the whole control alive, so the
    // control needs no list of its parts.
    ComPtr<CDrawingControl> owner_;
    // A PartKind value, fixed at creation; it selects the members this object answers to.
    int32_t kind_;
    // The figures of an event; for one transition colour its place from 0.
    std::vector<int32_t> figures_;
    // An attribute object of the selection (its figures' style) rather than the control's own.
    bool onSelection_;

    friend class CDrawingControl;
};

ComPtr<CDrawingControl> CDrawingControl::Create(std::set<std::u16string, std::less<>> omitted) {
    return ComPtr<CDrawingControl>::Attach(new CDrawingControl(std::move(omitted)));
}

// Starts the figure library's thread at once, but gets no figure ID yet: that needs the memory
// that BindMemory brings.
CDrawingControl::CDrawingControl(std::set<std::u16string, std::less<>> omitted)
    : omitted_(std::move(omitted)), events_(CConnectionPoint::Create(IID_DrawingControlEvents)) {
    // Stays 0 when the library gives no thread; BindMemory then fails.
    thread_ = CallFigures("VOV_createThread", {});
    settings_ = {{u"RoundCorners", 0}, {u"CircleShape", 1}, {u"EllipseShape", 1}, {u"SelectMethod", 1}};
}

// The ID goes before the thread, because disposing of it still takes the thread. Each is given
// back only if it was obtained.
CDrawingControl::~CDrawingControl() {
    if (id_ != 0) static_cast<void>(CallFigures("VOV_disposeID", {thread_, id_}));
    if (thread_ != 0) static_cast<void>(CallFigures("VOV_deleteThread", {thread_}));
}

// Finds the control behind any of its interfaces, as a borrowed pointer that is valid while the
// caller holds the object.
CDrawingControl* CDrawingControl::FromUnknown(IUnknown* object) {
    void* found = nullptr;
    if (object == nullptr || object->QueryInterface(IID_DrawingControlObject, &found) != S_OK) return nullptr;
    // The address found is that of the IDispatch base. With several bases it must be cast back
    // through that same type, or the result could point into the wrong place.
    auto* control = static_cast<CDrawingControl*>(static_cast<IDispatch*>(found));
    control->Release();
    return control;
}

// Each interface has its own base within the object, so the pointer is cast to the base asked for.
// IUnknown is answered with the IDispatch base each time, which keeps the object's identity the
// same for every caller.
HRESULT CDrawingControl::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_DrawingControlObject) {
        *out = static_cast<IDispatch*>(this);
    } else if (iid == IID_IProvideClassInfo) {
        *out = static_cast<IProvideClassInfo*>(this);
    } else if (iid == IID_IConnectionPointContainer) {
        *out = static_cast<IConnectionPointContainer*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

HRESULT CDrawingControl::GetTypeInfoCount(uint32_t* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CDrawingControl::GetTypeInfo(uint32_t, uint32_t, ITypeInfo**) { return E_NOTIMPL; }

HRESULT CDrawingControl::GetIDsOfNames(std::span<const char16_t* const> names, uint32_t, std::span<int32_t> ids) {
    return LookUp(Bit(kControl), names, ids);
}

HRESULT CDrawingControl::Invoke(int32_t id, uint32_t, uint16_t flags, std::span<const Variant> arguments,
                                Variant* result) {
    // Unlike the transition colours, the control has no default member, so id 0 is refused along
    // with the others out of range.
    if (id < 1 || id > static_cast<int32_t>(kMembers.size()) || (kMembers[static_cast<size_t>(id - 1)].parts & Bit(kControl)) == 0) {
        return DISP_E_MEMBERNOTFOUND;
    }
    return InvokeMember(kControl, id, flags, arguments, result);
}

// Carries out the members of the control, its panes, the selection and the edit settings. The
// caller must have checked that the id belongs to the kind. A put is recorded and ends there;
// everything else builds an answer, which is dropped at the end if no result was asked for.
HRESULT CDrawingControl::InvokeMember(int32_t kind, int32_t id, uint16_t flags, std::span<const Variant> arguments,
                                      Variant* result) {
    const std::u16string_view name = NameOf(id);
    Variant answer;
    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
        if (arguments.empty()) return DISP_E_BADPARAMCOUNT;
        const int32_t value = NumberOf(arguments[0]);
        // Puts are recorded as given, and reads of pane properties and switches look them up again
        // through LastPut.
        puts_.push_back({std::u16string(name), value});
        if (name == u"ViewPage") {
            // Clamped to the library's pages, so 0 becomes 1. Without an ID only page_ changes,
            // and BindMemory passes it on later.
            page_ = std::clamp(value, 1, static_cast<int32_t>(kFigureMaxPages));
            if (id_ != 0) {
                static_cast<void>(CallFigures("VOV_setSource", {thread_, id_, page_}));
                static_cast<void>(CallFigures("VOV_setDestination", {thread_, id_, page_}));
            }
        }
        return S_OK;
    }
    if (name == u"Panes") {
        answer = Variant{VT_DISPATCH, 0, {}, Part::Create(*this, kPanes)};
    } else if (name == u"item") {
        // There is a single pane, so only item 1 exists.
        if (arguments.size() != 1 || NumberOf(arguments[0]) != 1) return DISP_E_MEMBERNOTFOUND;
        answer = Variant{VT_DISPATCH, 0, {}, Part::Create(*this, kPane)};
    } else if (name == u"range") {
        answer = Variant{VT_DISPATCH, 0, {}, Part::Create(*this, kSelection)};
    } else if (name == u"Border" || name == u"ArrowStyle" || name == u"Interior") {
        const PartKind part = name == u"Border" ? kBorder : name == u"ArrowStyle" ? kArrow : kInterior;
        // The last argument remembers which object was asked: a part from the selection reads and
        // writes the selected figures, one from the control its own style.
        answer = Variant{VT_DISPATCH, 0, {}, Part::Create(*this, part, {}, kind == kSelection)};
    } else if (name == u"SetBorder" || name == u"SetArrowStyle" || name == u"SetInterior") {
        if (arguments.size() != 1) return DISP_E_BADPARAMCOUNT;
        const Part* source = Part::FromUnknown(arguments[0].object.Get());
        const PartKind part = name == u"SetBorder" ? kBorder : name == u"SetArrowStyle" ? kArrow : kInterior;
        // The source must be a part of this very control and of the matching kind. A Border handed
        // to SetInterior, or a part of another control, is a type mismatch.
        if (source == nullptr || source->owner_.Get() != this || source->kind_ != part) return DISP_E_TYPEMISMATCH;
        // A COM boolean is true as -1, not 1.
        answer = Variant{VT_BOOL, ApplyStyle(StyleOf(source->onSelection_), part) ? -1 : 0, {}, {}};
    } else if (name == u"Delete") {
        answer = Variant{VT_BOOL, DeleteSelection() ? -1 : 0, {}, {}};
    } else if (name == u"BringToFront" || name == u"SendToBack") {
        // 3 and 13 are the kinds ChangeSelectionOrder takes for the front and the back.
        answer = Variant{VT_BOOL, ChangeSelectionOrder(name == u"BringToFront" ? 3 : 13) ? -1 : 0, {}, {}};
    } else if (name == u"EditSetup") {
        answer = Variant{VT_DISPATCH, 0, {}, Part::Create(*this, kEditSetup)};
    } else if (name == u"ChangeHWMM") {
        if (arguments.size() != 6) return DISP_E_BADPARAMCOUNT;
        // All six numbers are needed: BindMemory reads the arguments by fixed places.
        if (!BindMemory(arguments)) return E_FAIL;
    } else if (name == u"EnterEditMode") {
        if (arguments.size() != 1) return DISP_E_BADPARAMCOUNT;
        editMode_ = NumberOf(arguments[0]);
        answer = Variant{VT_BOOL, -1, {}, {}};
    } else if (name == u"GetEditMode") {
        answer = Short(editMode_);
    } else if (name == u"IsChangeablePage") {
        answer = Short(1);
    } else if (name == u"ClearSelect") {
        selection_.clear();
        answer = Variant{VT_BOOL, -1, {}, {}};
    } else if (name == u"Copy" || name == u"Cut") {
        answer = Variant{VT_BOOL, selection_.empty() ? 0 : -1, {}, {}};
        if (name == u"Cut" && !selection_.empty()) answer.intValue = DeleteSelection() ? -1 : 0;
    } else if (name == u"Count") {
        // Only the selection's Count arrives here; the figures of an event and the transition
        // colours answer theirs before this function is reached.
        answer = Short(static_cast<int32_t>(selection_.size()));
    } else if (kind == kEditSetup) {
        // Edit settings are read from settings_, which SetEditSetting changes, and not from the
        // recorded puts.
        const auto found = std::find_if(settings_.begin(), settings_.end(), [&](const auto& s) { return s.first == name; });
        answer = Short(found != settings_.end() ? found->second : 0);
    } else {
        // A property of the pane or a switch of the control read back: the last value put.
        answer = Short(std::max(LastPut(name), 0));
    }
    // A caller may pass no result; the member's effect has taken place all the same.
    if (result != nullptr) *result = std::move(answer);
    return S_OK;
}

namespace {

// Turns a part kind into the style table's own kind. Kinds without a case of their own count as
// the interior.
FigureStylePart StylePartOf(int32_t kind) {
    switch (kind) {
    case kBorder: return FigureStylePart::kBorder;
    case kArrow: return FigureStylePart::kArrow;
    case kPattern: return FigureStylePart::kPattern;
    case kGradation: return FigureStylePart::kGradation;
    default: return FigureStylePart::kInterior;
    }
}

// Only a VT_R8 value keeps its fraction; other types go through the whole-number conversion.
double RealOf(const Variant& value) { return value.vt == VT_R8 ? value.realValue : NumberOf(value); }

Variant FieldValue(const FigureStyleField& field, double value) {
    switch (field.kind) {
    case FigureFieldKind::kDouble: return Variant{VT_R8, 0, {}, {}, value};
    case FigureFieldKind::kBool: return Variant{VT_BOOL, value != 0 ? -1 : 0, {}, {}};
    case FigureFieldKind::kLong: break;
    }
    return Variant{VT_I4, static_cast<int32_t>(value), {}, {}};
}

// The most transition colours a gradation holds.
constexpr size_t kMaxTransitionColours = 99;

}  // namespace

// Serves the style parts and hands the transition colours on. Reading a nested part creates a new
// object; other names are looked up as style fields and then read from or written to either the
// control's style or the selected figures.
HRESULT CDrawingControl::InvokeAttribute(Part& part, int32_t id, uint16_t flags, std::span<const Variant> arguments,
                                         Variant* result) {
    const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
    if (put && arguments.empty()) return DISP_E_BADPARAMCOUNT;
    // This must come before NameOf, since the transition colours may arrive with id 0, which has
    // no name.
    if (part.kind_ == kTransitions || part.kind_ == kTransition) return InvokeTransitions(part, id, put, arguments, result);
    const std::u16string_view name = NameOf(id);
    Variant answer;
    if (name == u"Pattern" || name == u"Gradation") {
        // The nested part inherits the selection mark, so setting a pattern reached through the
        // selection's Interior changes the selected figures.
        answer = Variant{VT_DISPATCH, 0, {}, Part::Create(*this, name == u"Pattern" ? kPattern : kGradation, {}, part.onSelection_)};
    } else if (name == u"TransitionColors") {
        answer = Variant{VT_DISPATCH, 0, {}, Part::Create(*this, kTransitions)};
    } else {
        // The part is needed beside the name, because Color exists both in a border and in a
        // pattern.
        const std::optional<size_t> field = FindFigureStyleField(StylePartOf(part.kind_), name);
        if (!field) return DISP_E_MEMBERNOTFOUND;
        if (put) {
            const double value = RealOf(arguments[0]);
            if (!part.onSelection_) {
                // The control's own style changes silently, with no event; figures drawn
                // afterwards take it.
                style_.Set(*field, value);
            } else if (!ChangeSelectedStyles([&](FigureStyle& style) { style.Set(*field, value); })) {
                // Reached when nothing is selected, a sink cancels the change or the library
                // refuses a figure.
                return E_FAIL;
            }
            return S_OK;
        }
        answer = FieldValue(FigureStyleFields()[*field], StyleOf(part.onSelection_).values[*field]);
    }
    if (result != nullptr) *result = std::move(answer);
    return S_OK;
}

// Works on the control's list of (position, colour) pairs, either for one colour or for the
// collection. A colour object stores a place, not the pair itself: if the first colour is deleted,
// an object made for the second one then answers for what was the third.
HRESULT CDrawingControl::InvokeTransitions(Part& part, int32_t id, bool put, std::span<const Variant> arguments,
                                           Variant* result) {
    Variant answer;
    if (part.kind_ == kTransition) {
        // One colour: its place may have gone since the object was handed out.
        const auto place = static_cast<size_t>(part.figures_.front());
        if (place >= transitions_.size()) return DISP_E_MEMBERNOTFOUND;
        // Position and Color are the only members of a transition colour, so whatever is not
        // Position is the colour. The reference lets reading and writing share the choice.
        int32_t& value = NameOf(id) == u"Position" ? transitions_[place].first : transitions_[place].second;
        if (put) {
            value = NumberOf(arguments[0]);
            return S_OK;
        }
        answer = Variant{VT_I4, value, {}, {}};
    } else if (id == 0 || NameOf(id) == u"Delete") {
        if (arguments.size() != 1) return DISP_E_BADPARAMCOUNT;
        const int32_t place = NumberOf(arguments[0]);
        // Places count from 1 here. Testing both ends also covers an empty list, in which no place
        // is valid.
        if (place < 1 || place > static_cast<int32_t>(transitions_.size())) return DISP_E_MEMBERNOTFOUND;
        if (id == 0) {
            // Stored counting from 0: place 2 is kept as 1.
            answer = Variant{VT_DISPATCH, 0, {}, Part::Create(*this, kTransition, {place - 1})};
        } else {
            transitions_.erase(transitions_.begin() + (place - 1));
        }
    } else if (NameOf(id) == u"Add") {
        // Last argument first: the colour, then the position.
        if (arguments.size() != 2) return DISP_E_BADPARAMCOUNT;
        // With 99 colours present a further one is refused and the list stays unchanged.
        if (transitions_.size() >= kMaxTransitionColours) return DISP_E_OVERFLOW;
        // Added at the end; the list is not sorted by position.
        transitions_.emplace_back(NumberOf(arguments[1]), NumberOf(arguments[0]));
    } else {
        // Only Count is left at this point, and it can only be read.
        if (put) return DISP_E_MEMBERNOTFOUND;
        answer = Short(static_cast<int32_t>(transitions_.size()));
    }
    if (result != nullptr) *result = std::move(answer);
    return S_OK;
}

// Asks for the size first, then fetches the bytes into a buffer of that size. Numbers count from 0
// on the current page. An empty result means that either step failed, and the callers that change
// figures test for it.
std::vector<uint8_t> CDrawingControl::FigureData(int32_t number) const {
    const ModuleWord size = CallFigures("VOV_inquireDataSize", {thread_, id_, page_, number, 0, 0});
    if (size <= 0) return {};
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (CallFigures("VOV_getFig", {id_, number, Word(data.data()), size, 0}) < 0) return {};
    return data;
}

// Returns a copy, so a style taken from the selection does not change while the selected figures
// are being rewritten.
FigureStyle CDrawingControl::StyleOf(bool onSelection) const {
    if (!onSelection) return style_;
    // The selection answers with its first figure's style.
    if (selection_.empty() || id_ == 0) return FigureStyle{};
    return ReadFigureStyle(FigureData(selection_.front()));
}

// Applies one change to each selected figure: read the bytes, take the style out, change it, write
// the bytes back under the same number. If a figure fails on the way, those before it keep their
// change, the answer is false and no AfterChangeFigure is fired.
bool CDrawingControl::ChangeSelectedStyles(const std::function<void(FigureStyle&)>& change) {
    if (selection_.empty() || id_ == 0) return false;
    int16_t cancel = 0;
    Variant flag{static_cast<uint16_t>(VT_BYREF | VT_BOOL), 0, {}, {}};
    // The flag points at the local variable, so a sink can set it during the call; it must not be
    // used after this function returns.
    flag.shortRef = &cancel;
    // Last argument first: Cancel, then Figures.
    const Variant before[] = {flag, Variant{VT_DISPATCH, 0, {}, FiguresObject(selection_)}};
    static_cast<void>(FireNamedEvent(u"BeforeChangeFigure", before));
    if (cancel != 0) return false;
    for (const int32_t number : selection_) {
        const std::vector<uint8_t> data = FigureData(number);
        if (data.empty()) return false;
        FigureStyle style = ReadFigureStyle(data);
        // The style was just read from this figure, so the fields the change does not touch keep
        // their values.
        change(style);
        const std::vector<uint8_t> changed = WithFigureStyle(data, style);
        if (CallFigures("VOV_overwriteFig", {id_, number, Word(changed.data())}) != 1) return false;
    }
    const Variant after[] = {Short(static_cast<int32_t>(selection_.size()))};
    static_cast<void>(FireNamedEvent(u"AfterChangeFigure", after));
    return true;
}

// Copies one part of the source over each selected figure and leaves the other parts alone:
// applying a border does not touch the arrows or the fill.
bool CDrawingControl::ApplyStyle(const FigureStyle& source, int32_t kind) {
    return ChangeSelectedStyles([&](FigureStyle& style) {
        style.CopyPart(source, StylePartOf(kind));
        // A fill brings its pattern and gradation along.
        if (kind == kInterior) {
            style.CopyPart(source, FigureStylePart::kPattern);
            style.CopyPart(source, FigureStylePart::kGradation);
        }
    });
}

// Binds the control to the six arrays that hold the figures. The first call gets an ID for them;
// later calls put new memory behind the ID already held. Needs exactly six arguments, which
// InvokeMember has checked.
bool CDrawingControl::BindMemory(std::span<const Variant> arguments) {
    // Last argument first: b, a, bottom, right, top, left.
    FigureMemory memory;
    for (size_t i = 0; i < memory.arrays.size(); ++i) {
        // Turns the order around: arrays[0] takes arguments[5], the first argument the caller
        // wrote, and arrays[5] takes arguments[0].
        memory.arrays[i] = static_cast<HugeArrayHandle>(NumberOf(arguments[5 - i]));
    }
    puts_.push_back({u"ChangeHWMM", NumberOf(arguments[0])});
    if (thread_ == 0) return false;
    // The member is filled before the calls because they get its address, not that of the local
    // variable.
    memory_ = memory;
    const ModuleWord id = id_ == 0 ? CallFigures("VOV_getID", {thread_, Word(&memory_)})
                                   : (CallFigures("VOV_changeID", {thread_, id_, Word(&memory_)}) != 0 ? id_ : 0);
    // Both ways of binding answer 0 on failure, so a single test covers them.
    if (id == 0) {
        memory_ = {};
        return false;
    }
    id_ = id;
    // A page may have been chosen while there was no ID to tell it to, so it is passed on for both
    // source and destination.
    static_cast<void>(CallFigures("VOV_setSource", {thread_, id_, page_}));
    static_cast<void>(CallFigures("VOV_setDestination", {thread_, id_, page_}));
    return true;
}

// Asks the library on each call and keeps no count, so the number is right after figures were put
// or cut. It covers the current page only.
int32_t CDrawingControl::FigureCount() const {
    if (id_ == 0) return 0;
    return static_cast<int32_t>(CallFigures("VOV_inquirePageNumber", {thread_, Word(&memory_), page_}));
}

int32_t CDrawingControl::LastPut(std::u16string_view name) const {
    // Searched from the newest record back, so the latest put wins. InvokeMember raises the -1 for
    // a missing record to 0, which makes a property that was never put read as 0.
    for (auto put = puts_.rbegin(); put != puts_.rend(); ++put) {
        if (put->name == name) return put->value;
    }
    return -1;
}

void CDrawingControl::SetEditSetting(std::u16string_view name, int32_t value) {
    for (auto& setting : settings_) {
        // A name that is not in the list changes nothing; no setting is added.
        if (setting.first == name) setting.second = value;
    }
}

// Describes the class to a host: a default interface without functions and a default source
// interface with the events. The host learns each event's id and parameter names from here, so the
// list must agree with what FireEvent sends.
HRESULT CDrawingControl::GetClassInfo(ITypeInfo** out) {
    if (!out) return E_POINTER;
    std::vector<CFixedTypeInfo::Function> functions;
    const auto& events = Events();
    for (size_t i = 0; i < events.size(); ++i) {
        // A left-out event is skipped but its id is not given to the next one: without the event
        // at place 2, the one at place 3 still has kFirstEventId + 3.
        if (omitted_.contains(events[i].name)) continue;
        // The function's own name comes first in the list and its parameter names follow.
        CFixedTypeInfo::Function function{kFirstEventId + static_cast<int32_t>(i), {std::u16string(events[i].name)}};
        for (const std::u16string_view parameter : events[i].parameters) function.names.emplace_back(parameter);
        functions.push_back(std::move(function));
    }
    const auto source = CFixedTypeInfo::Create(IID_DrawingControlEvents, std::move(functions), {});
    const auto plain = CFixedTypeInfo::Create(GUID_NULL, {}, {});
    const auto type = CFixedTypeInfo::Create(
        kDrawingControlClsid, {},
        {{IMPLTYPEFLAG_FDEFAULT, ComPtr<ITypeInfo>(plain.Get())},
         {IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE, ComPtr<ITypeInfo>(source.Get())}});
    *out = type.Get();
    (*out)->AddRef();
    return S_OK;
}

HRESULT CDrawingControl::FindConnectionPoint(const IID& iid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // There is one connection point, for the control's events; any other interface is refused.
    if (iid != IID_DrawingControlEvents) return CONNECT_E_NOCONNECTION;
    events_->AddRef();
    *out = events_.Get();
    return S_OK;
}

// Sends one event to every connected sink. True means that this control has the event, not that a
// sink was there or that its call succeeded. The position must be below the number of events,
// since only the lower end is tested.
bool CDrawingControl::FireEvent(int32_t position, std::span<const Variant> arguments) {
    if (position < 0 || omitted_.contains(Events()[static_cast<size_t>(position)].name)) return false;
    // A sink may drop the last outside reference to the control while it handles the event; this
    // one keeps the object alive until the loop is done.
    const ComPtr<CDrawingControl> keep(this);
    events_->ForEachSink([&](IUnknown& sink) {
        // Sinks are called through IDispatch by the event's id, and their answers are ignored. A
        // sink reports back only through arguments passed by reference, such as Cancel.
        static_cast<void>(static_cast<IDispatch&>(sink).Invoke(kFirstEventId + position, 0, DISPATCH_METHOD, arguments, nullptr));
    });
    return true;
}

bool CDrawingControl::FireNamedEvent(std::u16string_view name, std::span<const Variant> arguments) {
    return FireEvent(EventPosition(name), arguments);
}

// The numbers are copied, so the object a sink keeps goes on showing the figures of its event
// after the selection changes.
ComPtr<IUnknown> CDrawingControl::FiguresObject(std::span<const int32_t> numbers) {
    return Part::Create(*this, kFigures, std::vector<int32_t>(numbers.begin(), numbers.end()));
}

// Adds a figure to the current page and answers its number from 0, or -1 without bound memory or
// when the library refuses it. InsertFigure is fired only after success.
int32_t CDrawingControl::DrawFigure(uint8_t type, const FigureRegion& region) {
    if (id_ == 0) return -1;
    // A new figure takes the control's own line, arrow and fill.
    const std::vector<uint8_t> data = MakeFigure(type, region, FigureStyleBytes(type, style_));
    if (CallFigures("VOV_putFig", {id_, Word(data.data())}) != 1) return -1;
    // A figure put on the page becomes its last one, so its number is the new count less one.
    const int32_t number = FigureCount() - 1;
    static_cast<void>(FireNamedEvent(u"InsertFigure", {}));
    return number;
}

// Replaces the selection and tells the sinks, also when it ends up empty. Numbers outside the page
// and repeated ones are dropped: with 4 figures, {3, 1, 3, 7} becomes {1, 3}.
void CDrawingControl::SelectFigures(std::span<const int32_t> numbers) {
    const int32_t count = FigureCount();
    selection_.clear();
    for (const int32_t number : numbers) {
        if (number >= 0 && number < count && std::find(selection_.begin(), selection_.end(), number) == selection_.end()) {
            selection_.push_back(number);
        }
    }
    // Kept in ascending order, so the front entry is the lowest figure; StyleOf answers with that
    // one.
    std::sort(selection_.begin(), selection_.end());
    const Variant arguments[] = {Variant{VT_DISPATCH, 0, {}, FiguresObject(selection_)}};
    static_cast<void>(FireNamedEvent(u"Select", arguments));
}

bool CDrawingControl::DeleteSelection() {
    if (selection_.empty() || id_ == 0) return false;
    int16_t cancel = 0;
    Variant flag{static_cast<uint16_t>(VT_BYREF | VT_BOOL), 0, {}, {}};
    flag.shortRef = &cancel;
    const Variant before[] = {flag, Variant{VT_DISPATCH, 0, {}, FiguresObject(selection_)}};
    static_cast<void>(FireNamedEvent(u"BeforeDeleteFigure", before));
    // A cancelled request leaves the selection as it was.
    if (cancel != 0) return false;
    // Counted before the selection is cleared, because the After event tells this number.
    const auto deleted = static_cast<int32_t>(selection_.size());
    selection_.clear();
    const Variant after[] = {Short(deleted)};
    static_cast<void>(FireNamedEvent(u"AfterDeleteFigure", after));
    return true;
}

// Moves the selected figures within the page by taking them out and putting them back together at
// a new place, in their old order. Kind 3 goes to the end of the page, 13 to its start, 1 one
// place up and 11 one place down from the lowest selected figure. Other kinds are refused before
// any event is fired.
bool CDrawingControl::ChangeSelectionOrder(int16_t kind) {
    if (selection_.empty() || id_ == 0 || (kind != 1 && kind != 3 && kind != 11 && kind != 13)) return false;
    int16_t cancel = 0;
    Variant flag{static_cast<uint16_t>(VT_BYREF | VT_BOOL), 0, {}, {}};
    flag.shortRef = &cancel;
    // Last argument first: Cancel, Kind, Figures.
    const Variant before[] = {flag, Short(kind), Variant{VT_DISPATCH, 0, {}, FiguresObject(selection_)}};
    static_cast<void>(FireNamedEvent(u"BeforeChangeFigureIndex", before));
    if (cancel != 0) return false;
    std::vector<int32_t> chosen(selection_.begin(), selection_.end());
    std::sort(chosen.begin(), chosen.end());
    // The selected figures' data, then the figures cut from the highest number down.
    std::vector<std::vector<uint8_t>> moved;
    for (const int32_t number : chosen) {
        // All data is read before the first cut, so a figure that cannot be read leaves the page
        // unchanged.
        if (moved.emplace_back(FigureData(number)).empty()) return false;
    }
    // Cutting moves the later figures down by one. With {1, 3} selected, cutting 1 first would
    // turn 3 into 2; from the top down, the numbers still to be cut stay right.
    for (auto number = chosen.rbegin(); number != chosen.rend(); ++number) {
        if (CallFigures("VOV_cutFig", {id_, *number}) != 1) return false;
    }
    const auto count = static_cast<int32_t>(moved.size());
    // The count without the selected figures, and so the highest place at which they can go back.
    const int32_t rest = FigureCount();
    // With 5 figures and {1, 3} selected, 3 are left: to the front gives first = 3 and the new
    // numbers 3 and 4, to the back gives 0 and 1. Kinds 1 and 11 stop at the ends of the page.
    const int32_t first = kind == 3    ? rest
                          : kind == 13 ? 0
                          : kind == 1  ? std::min(chosen.front() + 1, rest)
                                       : std::max(chosen.front() - 1, 0);
    for (int32_t i = 0; i < count; ++i) {
        const ModuleWord data = Word(moved[static_cast<size_t>(i)].data());
        // Asked again for each figure, as the page grows by one each time. Past the last figure
        // there is nothing to insert before, so the figure is appended.
        const bool atEnd = first + i >= FigureCount();
        if ((atEnd ? CallFigures("VOV_putFig", {id_, data}) : CallFigures("VOV_insertFig", {id_, first + i, data})) != 1) {
            return false;
        }
    }
    // The selection follows the moved figures to their new numbers, which lie side by side.
    selection_.clear();
    for (int32_t i = 0; i < count; ++i) selection_.push_back(first + i);
    // To the front: the first pair; the other kinds tell the second pair.
    const bool firstPair = kind == 3;
    // Last argument first: Count2, Page2, Count1, Page1, where the Page values hold the first new
    // number counted from 1. In the example, to the front sends 0, 0, 2, 4 and to the back 2, 1,
    // 0, 0.
    const Variant after[] = {Short(firstPair ? 0 : count), Short(firstPair ? 0 : first + 1), Short(firstPair ? count : 0),
                             Short(firstPair ? first + 1 : 0)};
    static_cast<void>(FireNamedEvent(u"AfterChangeFigureIndex", after));
    return true;
}

namespace {

// Makes the controls for the class registry. Each control gets its own copy of the left-out
// events, so all controls from one factory describe and fire the same set.
class DrawingControlFactory final : public IClassFactory {
public:
    static ComPtr<DrawingControlFactory> Create(std::set<std::u16string, std::less<>> omitted) {
        return ComPtr<DrawingControlFactory>::Attach(new DrawingControlFactory(std::move(omitted)));
    }
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The control cannot be made part of an outer object.
        if (outer) return CLASS_E_NOAGGREGATION;
        // The temporary pointer holds the new control only during this call. If the interface is
        // refused, the control is destroyed with it; otherwise the reference from the query keeps
        // it alive.
        return CDrawingControl::Create(omitted_)->QueryInterface(iid, out);
    }
    HRESULT LockServer(bool) override { return S_OK; }

private:
    explicit DrawingControlFactory(std::set<std::u16string, std::less<>> omitted) : omitted_(std::move(omitted)) {}
    ~DrawingControlFactory() = default;
    CRefCount refs_;
    std::set<std::u16string, std::less<>> omitted_;
};

}  // namespace

// The names in omitted are events that controls made through this registration neither describe
// nor fire. They must be spelled as in the event list, case included.
HRESULT RegisterDrawingControl(ClassRegistry& registry, std::set<std::u16string, std::less<>> omitted) {
    return registry.RegisterClass(kDrawingControlClsid, kDrawingControlProgId,
                                  DrawingControlFactory::Create(std::move(omitted)).Get());
}

}  // namespace plat::objects
