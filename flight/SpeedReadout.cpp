/*
 * Maps the speed ratio linearly to km/h, then smooths it.
 */
#include "flight/SpeedReadout.h"

namespace quarlen {

void SpeedReadout::follow(double speed_ratio, double min_kmh) {
    current_kmh = min_kmh + speed_ratio * (TOP_KMH - min_kmh);
    // A gap of 60000 shrinks by 1200.
    display_kmh += (current_kmh - display_kmh) * EASING;
}

}  // namespace quarlen
