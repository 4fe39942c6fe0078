#pragma once

#include <functional>

namespace quarlen {

// Wall-clock seconds since a fixed epoch, as a real. Tests replace the source with a clock they
// advance by hand; reset_source() goes back to the system clock.
class WallClock {
  public:
    static double now();
    static void set_source(std::function<double()> source);
    static void reset_source();

  private:
    static std::function<double()>& source();
};

}  // namespace quarlen
