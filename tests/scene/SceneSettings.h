#pragma once

#include "core/Settings.h"

namespace quarlen::test {

// The 1280 x 720 layout the scene's tests lay their objects out by.
inline const Settings SETTINGS = make_settings(1280, 720);

}  // namespace quarlen::test
