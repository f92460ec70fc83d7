#pragma once
// Puts a recorder in place of the wait between attempts on a busy file while it lives.

#include <cstdint>
#include <vector>

#include "library/menus/definition_file_wait.h"

namespace klib::test {

class RecordedWaits {
public:
    RecordedWaits() {
        Waits().clear();
        previous_ = SetDefinitionFileWait(&Record);
    }
    ~RecordedWaits() { SetDefinitionFileWait(previous_); }
    RecordedWaits(const RecordedWaits&) = delete;
    RecordedWaits& operator=(const RecordedWaits&) = delete;

    // The waits asked for, in milliseconds.
    static std::vector<uint32_t>& Waits() {
        static std::vector<uint32_t> waits;
        return waits;
    }

private:
    static void Record(uint32_t milliseconds) { Waits().push_back(milliseconds); }

    DefinitionFileWait previous_ = nullptr;
};

}  // namespace klib::test
