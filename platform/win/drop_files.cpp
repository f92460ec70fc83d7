#include "platform/win/drop_files.h"

#include <utility>

#include "platform/util/handle_table.h"
#include "platform/util/process_wide.h"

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

}  // namespace plat::win
