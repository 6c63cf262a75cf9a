#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "capture_log.h"

namespace ZMedia::test {

// Off-screen environments in tests are small: nothing draws into them.
constexpr int kPbufferSize = 16;

class GLTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char *display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "GL tests need an X display: . scripts/xvfb.sh";
    }

    bool logged(const std::string &text) const {
        for (const auto &line : log_.lines())
            if (line.second.find(text) != std::string::npos)
                return true;
        return false;
    }

    CaptureLog log_;
};

}  // namespace ZMedia::test
