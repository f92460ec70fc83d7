/*
 * Keeps a process-wide list of requested sounds behind one mutex: playing appends an entry, and
 * readers get a copy, so later requests or a clear do not change what they hold.
 */
#include "platform/modules/wave_sounds.h"

#include <mutex>

namespace plat {
namespace {

struct WaveLog {
    std::mutex lock;
    std::vector<WaveRequest> requests;
};

WaveLog& Log() {
    static WaveLog log;
    return log;
}

}  // namespace

bool PlayWaveResource(std::string_view resource, bool wait, bool loop) {
    std::lock_guard<std::mutex> guard(Log().lock);
    Log().requests.push_back(WaveRequest{std::string(resource), wait, loop});
    return true;
}

std::vector<WaveRequest> PlayedWaveRequests() {
    std::lock_guard<std::mutex> guard(Log().lock);
    return Log().requests;
}

void ClearPlayedWaveRequests() {
    std::lock_guard<std::mutex> guard(Log().lock);
    Log().requests.clear();
}

}  // namespace plat
