#pragma once

#include <functional>

namespace quarlen {

// Wall-clock seconds since a fixed epoch, as a real. Built plain it reads the system clock; a test
// builds one over a clock it moves by hand.
class WallClock {
  public:
    WallClock();
    explicit WallClock(std::function<double()> source);

    double now() const;

  private:
    std::function<double()> source_;
};

}  // namespace quarlen
