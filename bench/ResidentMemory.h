#pragma once

namespace quarlen::bench {

// Resident size of this process, kilobytes; 0 where the platform gives no cheap way to read it.
long resident_kb();

}  // namespace quarlen::bench
