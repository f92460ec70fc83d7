/*
 * Keeps the process's events in one table, under one lock, reached by name or by handle. Handles
 * own an event through shared pointers while the name index holds weak ones, so a name alone keeps
 * nothing alive. Creating or opening an event adds a handle with its own access rights, and later
 * calls find the event through that handle. Closing the last handle lets the event go.
 */
#include "platform/win/named_events.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace plat::win {
namespace {

struct NamedEventState {
    std::string name;
    bool set = false;
};

struct NamedEventHandle {
    std::shared_ptr<NamedEventState> event;
    uint32_t access = 0;
};

struct NamedEventTable {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<NamedEventState>, std::less<>> byName;
    std::map<EventHandle, NamedEventHandle> handles;
    // Handles count up from 0x400 in steps of 4 (0x400, 0x404, ...), which leaves 0 free to mean
    // none.
    EventHandle next = 0x400;
};

// Never destroyed: handles may be closed by objects that go during static destruction.
NamedEventTable& NamedEvents() {
    static NamedEventTable* const table = new NamedEventTable;
    return *table;
}

EventHandle AddNamedEventHandle(NamedEventTable& table, std::shared_ptr<NamedEventState> event, uint32_t access) {
    const EventHandle handle = table.next;
    table.next += 4;
    table.handles.emplace(handle, NamedEventHandle{std::move(event), access});
    return handle;
}

std::shared_ptr<NamedEventState> LiveNamedEvent(NamedEventTable& table, std::string_view name) {
    const auto found = table.byName.find(name);
    // An expired weak pointer locks to null, so a name whose event is gone reads the same as one
    // never used.
    return found == table.byName.end() ? nullptr : found->second.lock();
}

}  // namespace

EventHandle CreateNamedEvent(std::string_view name) {
    NamedEventTable& table = NamedEvents();
    const std::lock_guard guard(table.lock);
    std::shared_ptr<NamedEventState> event = LiveNamedEvent(table, name);
    if (!event) {
        event = std::make_shared<NamedEventState>(NamedEventState{std::string(name), false});
        // An expired entry may still stand under this name; assigning replaces it, where a plain
        // insert would keep the dead pointer.
        table.byName.insert_or_assign(std::string(name), event);
    }
    return AddNamedEventHandle(table, std::move(event), kEventAllAccess);
}

EventHandle OpenNamedEvent(uint32_t access, bool, std::string_view name) {
    NamedEventTable& table = NamedEvents();
    const std::lock_guard guard(table.lock);
    std::shared_ptr<NamedEventState> event = LiveNamedEvent(table, name);
    return event ? AddNamedEventHandle(table, std::move(event), access) : 0;
}

namespace {

bool ChangeNamedEventState(EventHandle handle, bool set) {
    NamedEventTable& table = NamedEvents();
    const std::lock_guard guard(table.lock);
    const auto found = table.handles.find(handle);
    if (found == table.handles.end() || (found->second.access & kEventModifyState) == 0) return false;
    found->second.event->set = set;
    return true;
}

}  // namespace

bool SetNamedEvent(EventHandle handle) { return ChangeNamedEventState(handle, true); }
bool ResetNamedEvent(EventHandle handle) { return ChangeNamedEventState(handle, false); }

bool IsNamedEventSet(EventHandle handle) {
    NamedEventTable& table = NamedEvents();
    const std::lock_guard guard(table.lock);
    const auto found = table.handles.find(handle);
    return found != table.handles.end() && found->second.event->set;
}

bool CloseEventHandle(EventHandle handle) {
    NamedEventTable& table = NamedEvents();
    // Declared before the guard and so destroyed after it: the event's memory is freed once the
    // lock is released.
    std::shared_ptr<NamedEventState> last;
    const std::lock_guard guard(table.lock);
    const auto found = table.handles.find(handle);
    if (found == table.handles.end()) return false;
    last = std::move(found->second.event);
    table.handles.erase(found);
    // The table's reference has been moved out, so a count of 1 means no other handle holds the
    // event. The name is read from the event, which this pointer still keeps alive.
    if (last.use_count() == 1) table.byName.erase(last->name);
    return true;
}

}  // namespace plat::win
