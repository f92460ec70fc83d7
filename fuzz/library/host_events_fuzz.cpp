// The host's events by name with arbitrary values, over the host's own objects: second starts
// with any command line (ONEXECUTED, the application free or busy), the event procedures with
// any longs, and timers of the library's names and others ticked on the host's clock. The input
// is a run of steps, each a selector byte and its payload:
//   0: a command line (a length byte and that many units of two bytes, any value) for ONEXECUTED
//      while the application is busy, so that it goes to a second program (the free path, the
//      start-up command line, has a target of its own);
//   1: an event procedure of the list below (a byte) with up to four longs (a count byte, 4 bytes
//      each);
//   2: a timer of a name of the list (a byte) with an interval (2 bytes), running;
//   3: the clock moved on (2 bytes of milliseconds).
// Every step returns or raises a runtime error; nothing else escapes, and the value stack is
// back where it was.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "platform/registry/registry.h"

namespace {

constexpr size_t kMaxSteps = 48;

constexpr const char16_t* kEvents[] = {
    u"EVENT_OPERATIONGUIDANCE", u"EVENT_KEYEVENTAPL",   u"EVENT_ENTERRANGEMODE",   u"EVENT_RANGEUNITCHANGED",
    u"EVENT_DRAWEDITMODECHANGED", u"EVENT_INQUIREINSTRUCTION", u"EVENT_DEMANDJOB", u"EVENT_MESSAGESLOTCLICKED",
    u"EVENT_RESIZE",            u"EVENTSETFOCUS",       u"EVENT_ACTIVATEPANE",     u"EVENT_BEFOREDEACTIVATEPANE",
    u"EVENT_FUNCTIONIN",        u"EVENT_FUNCTIONOUT",   u"EVENT_ACTIVATE",         u"EVENT_DEACTIVATE",
    u"SETHELPID",               u"RESETHELPID",         u"GUIDANCEEVENTDISAPPEAR", u"SETDISPLAYCHARINFORMATION",
    u"ADDTBXINITTIMER",         u"GETAPLACTIVATE",      u"EVENT_TIMER",            u"CANCELFUNCTIONMODEEX",
};

constexpr const char16_t* kTimerNames[] = {
    u"IntervalTimer", u"TimeoutTimer",     u"MemoryCheckTimer", u"TBXInitTimer", u"DebugPost",
    u"OnTimeoutPreLoad", u"OperateDialog", u"TBXQ",             u"tbxq",         u"Other",
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t Bytes(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Check(bool condition) {
    if (!condition) std::abort();
}

void Call(const char16_t* name, const std::vector<kelto::CMacroArgSpec>& specs) {
    std::vector<const kelto::CMacroArgSpec*> pointers;
    for (const kelto::CMacroArgSpec& spec : specs) pointers.push_back(&spec);
    const kelto::CMacroString holder = kelto::CMacroString::ConstructFromWide(name);
    klib::CallProcedureV(holder, nullptr, klib::ArgSpecList(pointers.data(), pointers.size()));
}

plat::ComPtr<kelto::CDispatchPart> Timers() {
    kelto::CMacroValue timers;
    const auto application = klib::GetApplication();
    if (!application || !klib::GetPropertyByName(*application, u"Timers", timers)) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(kelto::Dereferenced(timers).GetObject()));
}

void SecondStart(Reader& in) {
    std::u16string line(in.Byte() % 48, u'\0');
    for (char16_t& unit : line) unit = static_cast<char16_t>(in.Byte() | (in.Byte() & 0x80 ? 0x3000 : 0));
    if (const auto application = klib::GetApplication()) {
        static_cast<void>(klib::PutPropertyByName(*application, u"CommandLine", kelto::CMacroArgSpec().SetWide(line.c_str())));
    }
    Call(u"ONEXECUTED", {});
}

void Event(Reader& in) {
    const char16_t* name = kEvents[in.Byte() % std::size(kEvents)];
    std::vector<kelto::CMacroArgSpec> specs(in.Byte() % 5);
    for (kelto::CMacroArgSpec& spec : specs) spec.SetLong(static_cast<int32_t>(in.Bytes(4)));
    Call(name, specs);
}

void AddTimer(Reader& in) {
    const char16_t* name = kTimerNames[in.Byte() % std::size(kTimerNames)];
    const int32_t interval = static_cast<int32_t>(in.Bytes(2));
    const auto timers = Timers();
    if (!timers) return;
    kelto::CMacroValue timer;
    static_cast<void>(klib::CallMethodByName(*timers, u"Add", &timer, kelto::CMacroArgSpec().SetWide(name)));
    const auto object = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(kelto::Dereferenced(timer).GetObject()));
    if (!object) return;
    static_cast<void>(klib::PutPropertyByName(*object, u"Interval", kelto::CMacroArgSpec().SetLong(interval)));
    static_cast<void>(klib::PutPropertyByName(*object, u"Enable", kelto::CMacroArgSpec().SetBool(1)));
}

void Advance(Reader& in) {
    const int32_t milliseconds = static_cast<int32_t>(in.Bytes(2));
    if (const auto timers = Timers()) {
        static_cast<void>(klib::CallMethodByName(*timers, u"Advance", nullptr, kelto::CMacroArgSpec().SetLong(milliseconds)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const khost::HostObjects objects;
    Check(plat::Succeeded(objects.SystemLibraryResult()));
    plat::Registry registry;
    plat::Registry* const previous = plat::InstallRegistry(&registry);
    // The start-up mode keeps the application busy.
    Call(u"SETGRAYOUTMODE", {kelto::CMacroArgSpec().SetLong(193)});
    Reader in(data, size);
    for (size_t step = 0; step < kMaxSteps && !in.Empty(); ++step) {
        const uint32_t top = kelto::ReserveValueStack(0);
        try {
            switch (in.Byte() % 4) {
                case 0: SecondStart(in); break;
                case 1: Event(in); break;
                case 2: AddTimer(in); break;
                default: Advance(in); break;
            }
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
        }
        Check(kelto::ReserveValueStack(0) == top);
    }
    // The timers of one input do not tick in the next.
    if (const auto timers = Timers()) {
        kelto::CMacroValue count;
        while (klib::GetPropertyByName(*timers, u"Count", count) && kelto::Dereferenced(count).ToLong() > 0) {
            static_cast<void>(klib::CallMethodByName(*timers, u"Remove", nullptr, kelto::CMacroArgSpec().SetLong(1)));
        }
    }
    Call(u"RESETGRAYOUTMODE", {kelto::CMacroArgSpec().SetLong(193)});
    plat::InstallRegistry(previous);
    return 0;
}
