#pragma once
// A clean window system for each test, and windows that log the messages they get.

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/win/windows.h"

namespace plat::win {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ResetWindows(); }
    void TearDown() override { ResetWindows(); }

    // A window whose procedure records every message (window, code) and answers `answer`.
    WindowHandle MakeWindow(WindowHandle parent, gfx::Rect rect, intptr_t answer = 0, bool visible = true) {
        return CreateWindow(WindowDescription{u"test", parent, rect, visible, [this, answer](const Message& m) {
                                                  std::lock_guard lock(logMutex_);
                                                  log_.push_back(m);
                                                  return answer;
                                              }});
    }

    std::vector<Message> TakeLog() {
        std::lock_guard lock(logMutex_);
        return std::exchange(log_, {});
    }

    std::mutex logMutex_;
    std::vector<Message> log_;
};

}  // namespace plat::win
