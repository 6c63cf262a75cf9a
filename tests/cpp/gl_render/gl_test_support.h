#pragma once

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <iostream>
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
        // Many test processes start at once and the X server may refuse a
        // connection for a moment; the default display, once initialised,
        // stays so for the process.
        EGLDisplay egl = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        bool initialised = false;
        for (int attempt = 0; !initialised && attempt < 50; ++attempt) {
            initialised = eglInitialize(egl, nullptr, nullptr);
            if (!initialised)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(initialised) << "no EGL on " << display;
    }

    void TearDown() override {
        if (HasFailure())
            for (const auto &line : log_.lines())
                std::cerr << line.second << "\n";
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
