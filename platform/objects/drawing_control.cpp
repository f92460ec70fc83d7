#include "platform/objects/drawing_control.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "platform/com/class_factory.h"
#include "platform/util/ascii_case.h"

namespace plat::objects {
namespace {

// The parts a member belongs to (bits of Member::parts).
enum PartKind : int32_t { kControl = 0, kPanes = 1, kPane = 2, kSelection = 3, kEditSetup = 4, kFigures = 5 };
constexpr uint32_t Bit(PartKind kind) { return 1U << kind; }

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
    Member{u"Cut", Bit(kSelection)},           Member{u"Count", Bit(kSelection) | Bit(kFigures)},
    Member{u"RoundCorners", Bit(kEditSetup)},  Member{u"CircleShape", Bit(kEditSetup)},
    Member{u"EllipseShape", Bit(kEditSetup)},  Member{u"SelectMethod", Bit(kEditSetup)},
    Member{u"Indexes", Bit(kFigures)},
};

int32_t IdOf(std::u16string_view name) {
    for (size_t i = 0; i < kMembers.size(); ++i) {
        if (EqualsNoCaseAscii<char16_t>(kMembers[i].name, name)) return static_cast<int32_t>(i + 1);
    }
    return DISPID_UNKNOWN;
}
std::u16string_view NameOf(int32_t id) { return kMembers[static_cast<size_t>(id - 1)].name; }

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

Variant Short(int32_t value) { return Variant{VT_I2, static_cast<int16_t>(value), {}, {}}; }

ModuleWord CallFigures(std::string_view entry, std::initializer_list<ModuleWord> arguments) {
    for (const ModuleEntry& candidate : FigureLibraryEntries()) {
        if (candidate.name == entry) return candidate.Call(std::span(arguments.begin(), arguments.size())).value_or(0);
    }
    return 0;
}
ModuleWord Word(const void* pointer) { return reinterpret_cast<ModuleWord>(pointer); }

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
    static ComPtr<IUnknown> Create(CDrawingControl& owner, int32_t kind, std::vector<int32_t> figures = {}) {
        return ComPtr<IUnknown>::Attach(static_cast<IDispatch*>(new Part(owner, kind, std::move(figures))));
    }
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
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
    HRESULT Invoke(int32_t id, uint32_t, uint16_t flags, std::span<const Variant> arguments, Variant* result) override {
        if (id < 1 || id > static_cast<int32_t>(kMembers.size()) ||
            (kMembers[static_cast<size_t>(id - 1)].parts & Bit(static_cast<PartKind>(kind_))) == 0) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (kind_ == kFigures) {
            if (result == nullptr) return S_OK;
            if (NameOf(id) == u"Count") {
                *result = Short(static_cast<int32_t>(figures_.size()));
            } else {
                *result = Variant{static_cast<uint16_t>(VT_ARRAY | VT_I2), 0, {}, {}};
                for (const int32_t number : figures_) result->elements.push_back(number + 1);
            }
            return S_OK;
        }
        return owner_->InvokeMember(kind_, id, flags, arguments, result);
    }

private:
    Part(CDrawingControl& owner, int32_t kind, std::vector<int32_t> figures)
        : owner_(&owner), kind_(kind), figures_(std::move(figures)) {}
    ~Part() = default;

    CRefCount refs_;
    ComPtr<CDrawingControl> owner_;
    int32_t kind_;
    std::vector<int32_t> figures_;

    friend class CDrawingControl;
};

ComPtr<CDrawingControl> CDrawingControl::Create(std::set<std::u16string, std::less<>> omitted) {
    return ComPtr<CDrawingControl>::Attach(new CDrawingControl(std::move(omitted)));
}

CDrawingControl::CDrawingControl(std::set<std::u16string, std::less<>> omitted)
    : omitted_(std::move(omitted)), events_(CConnectionPoint::Create(IID_DrawingControlEvents)) {
    thread_ = CallFigures("VOV_createThread", {});
    settings_ = {{u"RoundCorners", 0}, {u"CircleShape", 1}, {u"EllipseShape", 1}, {u"SelectMethod", 1}};
}

CDrawingControl::~CDrawingControl() {
    if (id_ != 0) static_cast<void>(CallFigures("VOV_disposeID", {thread_, id_}));
    if (thread_ != 0) static_cast<void>(CallFigures("VOV_deleteThread", {thread_}));
}

CDrawingControl* CDrawingControl::FromUnknown(IUnknown* object) {
    void* found = nullptr;
    if (object == nullptr || object->QueryInterface(IID_DrawingControlObject, &found) != S_OK) return nullptr;
    auto* control = static_cast<CDrawingControl*>(static_cast<IDispatch*>(found));
    control->Release();
    return control;
}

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
    if (id < 1 || id > static_cast<int32_t>(kMembers.size()) || (kMembers[static_cast<size_t>(id - 1)].parts & Bit(kControl)) == 0) {
        return DISP_E_MEMBERNOTFOUND;
    }
    return InvokeMember(kControl, id, flags, arguments, result);
}

HRESULT CDrawingControl::InvokeMember(int32_t kind, int32_t id, uint16_t flags, std::span<const Variant> arguments,
                                      Variant* result) {
    const std::u16string_view name = NameOf(id);
    Variant answer;
    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
        if (arguments.empty()) return DISP_E_BADPARAMCOUNT;
        const int32_t value = NumberOf(arguments[0]);
        puts_.push_back({std::u16string(name), value});
        if (name == u"ViewPage") {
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
        if (arguments.size() != 1 || NumberOf(arguments[0]) != 1) return DISP_E_MEMBERNOTFOUND;
        answer = Variant{VT_DISPATCH, 0, {}, Part::Create(*this, kPane)};
    } else if (name == u"range") {
        answer = Variant{VT_DISPATCH, 0, {}, Part::Create(*this, kSelection)};
    } else if (name == u"EditSetup") {
        answer = Variant{VT_DISPATCH, 0, {}, Part::Create(*this, kEditSetup)};
    } else if (name == u"ChangeHWMM") {
        if (arguments.size() != 6) return DISP_E_BADPARAMCOUNT;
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
    } else if (name == u"Copy" || name == u"Cut") {
        answer = Variant{VT_BOOL, selection_.empty() ? 0 : -1, {}, {}};
        if (name == u"Cut" && !selection_.empty()) answer.intValue = DeleteSelection() ? -1 : 0;
    } else if (name == u"Count") {
        answer = Short(static_cast<int32_t>(selection_.size()));
    } else if (kind == kEditSetup) {
        const auto found = std::find_if(settings_.begin(), settings_.end(), [&](const auto& s) { return s.first == name; });
        answer = Short(found != settings_.end() ? found->second : 0);
    } else {
        // A property of the pane or a switch of the control read back: the last value put.
        answer = Short(std::max(LastPut(name), 0));
    }
    if (result != nullptr) *result = std::move(answer);
    return S_OK;
}

bool CDrawingControl::BindMemory(std::span<const Variant> arguments) {
    // Last argument first: b, a, bottom, right, top, left.
    FigureMemory memory;
    for (size_t i = 0; i < memory.arrays.size(); ++i) {
        memory.arrays[i] = static_cast<HugeArrayHandle>(NumberOf(arguments[5 - i]));
    }
    puts_.push_back({u"ChangeHWMM", NumberOf(arguments[0])});
    if (thread_ == 0) return false;
    memory_ = memory;
    const ModuleWord id = id_ == 0 ? CallFigures("VOV_getID", {thread_, Word(&memory_)})
                                   : (CallFigures("VOV_changeID", {thread_, id_, Word(&memory_)}) != 0 ? id_ : 0);
    if (id == 0) {
        memory_ = {};
        return false;
    }
    id_ = id;
    static_cast<void>(CallFigures("VOV_setSource", {thread_, id_, page_}));
    static_cast<void>(CallFigures("VOV_setDestination", {thread_, id_, page_}));
    return true;
}

int32_t CDrawingControl::FigureCount() const {
    if (id_ == 0) return 0;
    return static_cast<int32_t>(CallFigures("VOV_inquirePageNumber", {thread_, Word(&memory_), page_}));
}

int32_t CDrawingControl::LastPut(std::u16string_view name) const {
    for (auto put = puts_.rbegin(); put != puts_.rend(); ++put) {
        if (put->name == name) return put->value;
    }
    return -1;
}

void CDrawingControl::SetEditSetting(std::u16string_view name, int32_t value) {
    for (auto& setting : settings_) {
        if (setting.first == name) setting.second = value;
    }
}

HRESULT CDrawingControl::GetClassInfo(ITypeInfo** out) {
    if (!out) return E_POINTER;
    std::vector<CFixedTypeInfo::Function> functions;
    const auto& events = Events();
    for (size_t i = 0; i < events.size(); ++i) {
        if (omitted_.contains(events[i].name)) continue;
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
    if (iid != IID_DrawingControlEvents) return CONNECT_E_NOCONNECTION;
    events_->AddRef();
    *out = events_.Get();
    return S_OK;
}

bool CDrawingControl::FireEvent(int32_t position, std::span<const Variant> arguments) {
    if (position < 0 || omitted_.contains(Events()[static_cast<size_t>(position)].name)) return false;
    const ComPtr<CDrawingControl> keep(this);
    events_->ForEachSink([&](IUnknown& sink) {
        static_cast<void>(static_cast<IDispatch&>(sink).Invoke(kFirstEventId + position, 0, DISPATCH_METHOD, arguments, nullptr));
    });
    return true;
}

bool CDrawingControl::FireNamedEvent(std::u16string_view name, std::span<const Variant> arguments) {
    return FireEvent(EventPosition(name), arguments);
}

ComPtr<IUnknown> CDrawingControl::FiguresObject(std::span<const int32_t> numbers) {
    return Part::Create(*this, kFigures, std::vector<int32_t>(numbers.begin(), numbers.end()));
}

int32_t CDrawingControl::DrawFigure(uint8_t type, const FigureRegion& region) {
    if (id_ == 0) return -1;
    const uint8_t bytes[] = {type};
    const std::vector<uint8_t> data = MakeFigure(type, region, bytes);
    if (CallFigures("VOV_putFig", {id_, Word(data.data())}) != 1) return -1;
    const int32_t number = FigureCount() - 1;
    static_cast<void>(FireNamedEvent(u"InsertFigure", {}));
    return number;
}

void CDrawingControl::SelectFigures(std::span<const int32_t> numbers) {
    const int32_t count = FigureCount();
    selection_.clear();
    for (const int32_t number : numbers) {
        if (number >= 0 && number < count && std::find(selection_.begin(), selection_.end(), number) == selection_.end()) {
            selection_.push_back(number);
        }
    }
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
    if (cancel != 0) return false;
    const auto deleted = static_cast<int32_t>(selection_.size());
    selection_.clear();
    const Variant after[] = {Short(deleted)};
    static_cast<void>(FireNamedEvent(u"AfterDeleteFigure", after));
    return true;
}

bool CDrawingControl::ChangeSelectionOrder(int16_t kind) {
    if (selection_.empty() || id_ == 0 || (kind != 1 && kind != 3 && kind != 11 && kind != 13)) return false;
    int16_t cancel = 0;
    Variant flag{static_cast<uint16_t>(VT_BYREF | VT_BOOL), 0, {}, {}};
    flag.shortRef = &cancel;
    const Variant before[] = {flag, Short(kind), Variant{VT_DISPATCH, 0, {}, FiguresObject(selection_)}};
    static_cast<void>(FireNamedEvent(u"BeforeChangeFigureIndex", before));
    if (cancel != 0) return false;
    std::vector<int32_t> chosen(selection_.begin(), selection_.end());
    std::sort(chosen.begin(), chosen.end());
    // The selected figures' data, then the figures cut from the highest number down.
    std::vector<std::vector<uint8_t>> moved;
    for (const int32_t number : chosen) {
        const ModuleWord size = CallFigures("VOV_inquireDataSize", {thread_, id_, page_, number, 0, 0});
        std::vector<uint8_t>& data = moved.emplace_back(static_cast<size_t>(std::max<ModuleWord>(size, 0)));
        if (size <= 0 || CallFigures("VOV_getFig", {id_, number, Word(data.data()), size, 0}) < 0) return false;
    }
    for (auto number = chosen.rbegin(); number != chosen.rend(); ++number) {
        if (CallFigures("VOV_cutFig", {id_, *number}) != 1) return false;
    }
    const auto count = static_cast<int32_t>(moved.size());
    const int32_t rest = FigureCount();
    const int32_t first = kind == 3    ? rest
                          : kind == 13 ? 0
                          : kind == 1  ? std::min(chosen.front() + 1, rest)
                                       : std::max(chosen.front() - 1, 0);
    for (int32_t i = 0; i < count; ++i) {
        const ModuleWord data = Word(moved[static_cast<size_t>(i)].data());
        const bool atEnd = first + i >= FigureCount();
        if ((atEnd ? CallFigures("VOV_putFig", {id_, data}) : CallFigures("VOV_insertFig", {id_, first + i, data})) != 1) {
            return false;
        }
    }
    selection_.clear();
    for (int32_t i = 0; i < count; ++i) selection_.push_back(first + i);
    // To the front: the first pair; the other kinds tell the second pair.
    const bool firstPair = kind == 3;
    const Variant after[] = {Short(firstPair ? 0 : count), Short(firstPair ? 0 : first + 1), Short(firstPair ? count : 0),
                             Short(firstPair ? first + 1 : 0)};
    static_cast<void>(FireNamedEvent(u"AfterChangeFigureIndex", after));
    return true;
}

namespace {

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
        if (outer) return CLASS_E_NOAGGREGATION;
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

HRESULT RegisterDrawingControl(ClassRegistry& registry, std::set<std::u16string, std::less<>> omitted) {
    return registry.RegisterClass(kDrawingControlClsid, kDrawingControlProgId,
                                  DrawingControlFactory::Create(std::move(omitted)).Get());
}

}  // namespace plat::objects
