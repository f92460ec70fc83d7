#pragma once
// The host's menubar cache: for each top-level menu of a menubar its name, whether it belongs
// to document windows, and the internal names of the commands it holds; from it the host greys
// a top-level menu none of whose commands may run. Its stored form is an array indexed from 1:
// {"Name": name, "MDI": bool, "Items": {1: command, ...}}.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/macro_value.h"

namespace khost {

class MenubarCacheTable {
public:
    // Menus and commands a stored form may hold; more are not read.
    static constexpr size_t kMaxMenus = 256;
    static constexpr size_t kMaxCommands = 4096;

    void Initialize() {
        menus_.clear();
        lastMenuKept_ = false;
    }
    void AddMenu(std::u16string name, bool mdi);
    // Adds to the menu added last; nothing before the first.
    void AddCommand(std::u16string command);
    // Marks each menu greyed when no command of it may run (or none, with `disabled`).
    void Apply(const std::function<bool(const std::u16string&)>& mayRun, bool disabled);
    // 1-based; false outside the cache.
    bool IsGreyed(int32_t menu) const;

    void Store(kelto::CMacroValue& result) const;
    // Reads a stored form; elements of another shape, and those beyond the limits, are passed
    // over.
    void Load(const kelto::CMacroValue& stored);

private:
    struct Menu {
        std::u16string name;
        bool mdi = false;
        std::vector<std::u16string> commands;
        bool greyed = false;
    };
    std::vector<Menu> menus_;
    bool lastMenuKept_ = false;  // commands go to the menu added last, when it was kept
};

}  // namespace khost
