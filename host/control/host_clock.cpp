// The host's fixed clock: scripts that show dates and times see one moment on every run.

#include <memory>

#include "host/control/host_object.h"
#include "platform/base/clock.h"

namespace khost {

namespace {

// The calendar time stands still; the tick count is the machine's.
class FixedTimeClock final : public plat::Clock {
public:
    explicit FixedTimeClock(int64_t unixMilliseconds) : unixMilliseconds_(unixMilliseconds) {}
    // Intervals measured in ticks still pass, so waits and timeouts that count them can end.
    uint32_t TickCount() const override { return system_.TickCount(); }
    int64_t UnixMilliseconds() const override { return unixMilliseconds_; }
    // With no offset, local time equals UTC and the moment reads as the script gave it, whatever
    // the machine's time zone.
    int32_t UtcOffsetMinutes(int64_t) const override { return 0; }

private:
    plat::SystemClock system_;
    int64_t unixMilliseconds_;
};

}  // namespace

void CHostObject::FixClock(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    int32_t parts[6];
    for (uint32_t i = 0; i < 6; ++i) parts[i] = args.GetItem(i)->ToLong();
    // The ranges also make the narrowing casts below exact; 1601 is the year where Windows file
    // time begins.
    const bool valid = parts[0] >= 1601 && parts[0] <= 9999 && parts[1] >= 1 && parts[1] <= 12 && parts[2] >= 1 &&
                       parts[2] <= 31 && parts[3] >= 0 && parts[3] <= 23 && parts[4] >= 0 && parts[4] <= 59 &&
                       parts[5] >= 0 && parts[5] <= 59;
    if (!valid) {
        result.SetLong(0);
        return;
    }
    plat::SystemTime moment;
    moment.year = static_cast<uint16_t>(parts[0]);
    moment.month = static_cast<uint16_t>(parts[1]);
    moment.day = static_cast<uint16_t>(parts[2]);
    moment.hour = static_cast<uint16_t>(parts[3]);
    moment.minute = static_cast<uint16_t>(parts[4]);
    moment.second = static_cast<uint16_t>(parts[5]);
    std::unique_ptr<plat::Clock> clock = std::make_unique<FixedTimeClock>(plat::UnixMillisecondsFromSystemTime(moment));
    plat::Clock* replaced = plat::InstallClock(clock.get());
    // Only the first call keeps the replaced clock; on a second call it would be this object's own
    // earlier fixed clock, which the next line destroys.
    if (clock_ == nullptr) previousClock_ = replaced;
    // The old fixed clock goes only now, after the new one is installed, so the installed pointer
    // stays valid throughout.
    clock_ = std::move(clock);
    result.SetLong(1);
}

}  // namespace khost
