#include "platform/win/drop_files.h"

#include <map>
#include <mutex>
#include <new>
#include <utility>

namespace plat::win {
namespace {

struct Drop {
    std::vector<std::u16string> names;
    gfx::Point point;
};

struct DropTable {
    std::mutex mutex;
    std::map<DropHandle, Drop> drops;
    DropHandle next = 1;
};

DropTable& Table() {
    static DropTable table;
    return table;
}

}  // namespace

DropHandle CreateDrop(std::vector<std::u16string> names, gfx::Point point) {
    DropTable& table = Table();
    std::lock_guard lock(table.mutex);
    try {
        const DropHandle handle = table.next++;
        table.drops.emplace(handle, Drop{std::move(names), point});
        return handle;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

uint32_t DragQueryFileCount(DropHandle drop) {
    DropTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.drops.find(drop);
    return found != table.drops.end() ? static_cast<uint32_t>(found->second.names.size()) : 0;
}

bool DragQueryFile(DropHandle drop, uint32_t index, std::u16string& name) {
    DropTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.drops.find(drop);
    if (found == table.drops.end() || index >= found->second.names.size()) return false;
    name = found->second.names[index];
    return true;
}

bool DragQueryPoint(DropHandle drop, gfx::Point& point) {
    DropTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.drops.find(drop);
    if (found == table.drops.end()) return false;
    point = found->second.point;
    return true;
}

void DragFinish(DropHandle drop) {
    DropTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.drops.erase(drop);
}

}  // namespace plat::win
