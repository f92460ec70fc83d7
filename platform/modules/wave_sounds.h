#pragma once
// The sounds a library plays from its WAVE resources. There is no sound device here: a request
// is recorded (which resource, whether the caller waits, whether it repeats) and answers that
// playing started; the record is what a caller or a test can look at.

#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct WaveRequest {
    std::string resource;
    bool wait = false;
    bool loop = false;
};

// Starts the WAVE resource of that name; true when playing started.
bool PlayWaveResource(std::string_view resource, bool wait, bool loop);
// The requests since the last clear, oldest first.
std::vector<WaveRequest> PlayedWaveRequests();
void ClearPlayedWaveRequests();

}  // namespace plat
