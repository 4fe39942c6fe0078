#pragma once

#include <span>

namespace quarlen {

// Signed distances in pixels (negative inside) and the helpers that turn them into soft shapes.
// Painting shapes from distances gives anti-aliased edges without supersampling.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// Distance to a rectangle centred on (cx, cy) with half sizes and rounded corners.
float sd_round_rect(float x, float y, float cx, float cy, float half_w, float half_h, float radius);
float sd_circle(float x, float y, float cx, float cy, float radius);
// Distance to a convex or concave polygon given in order.
float sd_polygon(float x, float y, std::span<const Point> points);
// Distance to the segment a–b, minus a radius: a capsule.
float sd_capsule(float x, float y, Point a, Point b, float radius);
// Union of two distances with a rounded fillet of size k (pixels).
float smooth_union(float a, float b, float k);
// Share of a pixel covered by the shape, from its distance: a one-pixel soft edge.
float coverage(float distance);
float smoothstep(float edge0, float edge1, float x);

}  // namespace quarlen
