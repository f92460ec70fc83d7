// The macro run time's clock procedures THISDATE, THISTIME and THISDATETIME: the local time of
// the process clock as date serial numbers (days since 1899-12-30, the time of day as the
// fraction of a day).

#include <cmath>
#include <cstdint>

#include "host/objects/host_macros.h"
#include "platform/base/clock.h"

namespace khost {
namespace {

constexpr double kMillisecondsADay = 86400000.0;
// The serial number of 1970-01-01.
constexpr double kUnixEpochSerial = 25569.0;

double NowSerial() {
    const plat::Clock& clock = plat::CurrentClock();
    const int64_t utc = clock.UnixMilliseconds();
    const int64_t local = utc + static_cast<int64_t>(clock.UtcOffsetMinutes(utc)) * 60000;
    return kUnixEpochSerial + static_cast<double>(local) / kMillisecondsADay;
}

}  // namespace

void ThisDate(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(std::floor(NowSerial())); }

void ThisTime(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const double now = NowSerial();
    result.SetDouble(now - std::floor(now));
}

void ThisDateTime(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(NowSerial()); }

}  // namespace khost
