#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace quarlen::test {

// Opens the flight audio once per test program (on the dummy driver) and gives every test a
// silent, centred mixer at full channel volumes.
class MixerFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// Opens the flight audio output once per process.
void ensure_flight_audio();
// Stops every channel and the music and restores full, centred channel levels.
void reset_mixer();
// Polls the condition until it holds or the timeout passes; returns whether it held.
bool wait_until(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

}  // namespace quarlen::test
