/*
 * Measures how far a point lies from simple shapes and turns that distance into pixel opacity.
 * Distances can be merged with smooth_union before coverage makes the edge; no function keeps
 * state.
 */
#include "tools/asset_gen/Sdf.h"

#include <algorithm>
#include <cmath>

namespace quarlen {

float sd_round_rect(float x, float y, float cx, float cy, float half_w, float half_h,
                    float radius) {
    // Insetting by radius leaves room to round the corner: with half_w 10 and radius 3, a point 12
    // right of centre gives qx 5 and distance 5 - 3 = 2.
    const float qx = std::fabs(x - cx) - half_w + radius;
    const float qy = std::fabs(y - cy) - half_h + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sd_circle(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

float sd_polygon(float x, float y, std::span<const Point> points) {
    float best = 1e30f;
    bool inside = false;
    const std::size_t count = points.size();
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const Point a = points[j];
        const Point b = points[i];
        const float ex = b.x - a.x;
        const float ey = b.y - a.y;
        const float wx = x - a.x;
        const float wy = y - a.y;
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
        // Even-odd crossing test for the sign.
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) {
            // Each edge crossed to the right flips the sign. Horizontal edges fail the first test,
            // so ey is not zero in the division.
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

float sd_capsule(float x, float y, Point a, Point b, float radius) {
    const float ex = b.x - a.x;
    const float ey = b.y - a.y;
    const float wx = x - a.x;
    const float wy = y - a.y;
    const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(wx - ex * t, wy - ey * t) - radius;
}

float smooth_union(float a, float b, float k) {
    // Equal distances give h = 0.5 and a result k/4 below both; once they differ by k or more, the
    // smaller comes back unchanged.
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

float coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float smoothstep(float edge0, float edge1, float x) {
    // The edges must differ but may be reversed: from -0.05 to -0.25 the ramp rises as x falls.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace quarlen
