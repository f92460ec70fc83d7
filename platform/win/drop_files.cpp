/*
 * Keeps lists of dropped file names in a process-wide handle table and delivers them to windows.
 * DropFilesAt picks the receiving window, makes a drop and sends its handle with WM_DROPFILES; the
 * window's handler reads it through the query functions and must call DragFinish, as nothing here
 * frees it after the send. Whether a window takes files is a flag in its window record, guarded by
 * the window-state mutex.
 */
#include "platform/win/drop_files.h"

#include <mutex>
#include <utility>

#include "platform/util/handle_table.h"
#include "platform/util/process_wide.h"
#include "platform/win/window_state.h"
#include "platform/win/windows.h"

namespace plat::win {
namespace {

struct Drop {
    std::vector<std::u16string> names;
    gfx::Point point;
};

HandleTable<Drop>& Drops() {
    static plat::ProcessWide<HandleTable<Drop>> table;
    return *table;
}

}  // namespace

DropHandle CreateDrop(std::vector<std::u16string> names, gfx::Point point) {
    return Drops().Add(Drop{std::move(names), point});
}

uint32_t DragQueryFileCount(DropHandle drop) {
    // The second argument is the answer for a handle that is not in the table.
    return Drops().With(drop, uint32_t{0}, [](const Drop& found) { return static_cast<uint32_t>(found.names.size()); });
}

bool DragQueryFile(DropHandle drop, uint32_t index, std::u16string& name) {
    return Drops().With(drop, false, [&](const Drop& found) {
        if (index >= found.names.size()) return false;
        name = found.names[index];
        return true;
    });
}

bool DragQueryPoint(DropHandle drop, gfx::Point& point) {
    return Drops().With(drop, false, [&](const Drop& found) {
        point = found.point;
        return true;
    });
}

void DragFinish(DropHandle drop) { static_cast<void>(Drops().Remove(drop)); }

void DragAcceptFiles(WindowHandle window, bool accept) {
    std::lock_guard lock(State().mutex);
    if (WindowRecord* record = FindWindowRecord(window)) record->acceptsFiles = accept;
}

bool AcceptsDroppedFiles(WindowHandle window) {
    std::lock_guard lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    return record != nullptr && record->acceptsFiles;
}

WindowHandle DropFilesAt(WindowHandle top, gfx::Point screen, std::vector<std::u16string> names) {
    if (!IsWindowVisible(top)) return 0;
    // Down the visible windows under the point, keeping the deepest that takes files.
    WindowHandle target = AcceptsDroppedFiles(top) ? top : 0;
    for (WindowHandle window = top;;) {
        const std::optional<gfx::Point> local = ScreenToClient(window, screen);
        const WindowHandle child = local ? ChildWindowFromPoint(window, *local) : 0;
        if (child == 0) break;
        // A child that takes no files does not end the walk. If the top window accepts, a panel in
        // it does not and a field in the panel does, the field is chosen; were the field not to
        // accept, the top window would be.
        if (AcceptsDroppedFiles(child)) target = child;
        window = child;
    }
    const std::optional<gfx::Point> point = target != 0 ? ScreenToClient(target, screen) : std::nullopt;
    if (!point) return 0;
    const DropHandle drop = CreateDrop(std::move(names), *point);
    if (drop == 0) return 0;
    static_cast<void>(SendMessage(target, WM_DROPFILES, drop, 0));
    return target;
}

}  // namespace plat::win
