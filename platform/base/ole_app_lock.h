#pragma once
// The count of live objects and server locks that keep one deliverable in use: a deliverable may
// be unloaded only when its count is 0. Each deliverable keeps a count of its own, which its
// objects, its class objects and its module share, so that the objects of another deliverable
// in the same process never keep it loaded.

#include <atomic>
#include <cstdint>

namespace plat {

class COleAppLock {
public:
    COleAppLock() = default;
    COleAppLock(const COleAppLock&) = delete;
    COleAppLock& operator=(const COleAppLock&) = delete;

    void Lock();
    void Unlock();  // never below 0
    uint32_t Count() const;

private:
    std::atomic<uint32_t> count_{0};
};

}  // namespace plat
