/*
 * Supplies the owned list's insert and remove and instantiates the list for its four element
 * types; the header declares these extern, so another element type needs a line here too.
 */
#include "control/html/html_table_grid.h"

#include <new>

namespace vlk {

template <class T>
T* CHtmlOwnedList<T>::Insert(int32_t index) {
    if (index < 0 || index > Count()) return nullptr;
    try {
        auto element = std::make_unique<T>();
        // The pointer stays valid while other elements come and go, since the vector moves only
        // the owning pointers.
        T* made = element.get();
        items_.insert(items_.begin() + index, std::move(element));
        return made;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

template <class T>
std::unique_ptr<T> CHtmlOwnedList<T>::Remove(int32_t index) {
    if (index < 0 || index >= Count()) return nullptr;
    std::unique_ptr<T> taken = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    return taken;
}

template class CHtmlOwnedList<CConvCellRange>;
template class CHtmlOwnedList<CHtmlTableCell>;
template class CHtmlOwnedList<CHtmlTableRow>;
template class CHtmlOwnedList<CHtmlTable>;

}  // namespace vlk
