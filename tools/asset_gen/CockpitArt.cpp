/*
 * Renders the cockpit as one lit relief with a transparent view through the windshield. Signed
 * distances, negative inside, describe dashboard, pillars, top frame and guns; base_height turns
 * them into a surface, and height_field stamps rivets, buttons and levers onto it. render derives
 * normals from neighbouring heights, shades the metal and takes alpha from the outline. Glass is
 * then painted into the recesses, and the lights go on last. Shape, height, colour and shading
 * share the same outline functions and constants, so moving a part there moves it in each step.
 */
#include "tools/asset_gen/CockpitArt.h"

#include "core/CockpitPieces.h"
#include "tools/asset_gen/Sdf.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarlen {

namespace {

constexpr float CENTRE_X = CockpitArt::WIDTH / 2.0f;

// An inset display screen: its rectangle in image pixels and the tint of its glowing edge, which
// matches the colour of the read-out drawn on it.
struct Screen {
    // The order left, top, right, bottom is the one screen() fills by position.
    float left, top, right, bottom;
    Rgba glow;
};

constexpr Rgba GREEN_GLOW{0.10f, 0.85f, 0.40f, 1.0f};
constexpr Rgba BLUE_GLOW{0.20f, 0.55f, 1.00f, 1.0f};
constexpr float SCREEN_RADIUS = 10.0f;
// Width of the sloping wall around a display. base_height sinks the surface over this distance,
// and paint_screens starts the glass one pixel further in, so the wall stays visible as metal.
constexpr float RECESS_WIDTH = 5.0f;

// Being constexpr, it lets SCREENS be built at compile time straight from the boxes in
// CockpitPieces; a box changed there moves both the recess and its glass.
constexpr Screen screen(CockpitPieces::Box box, Rgba glow) {
    return {static_cast<float>(box.left), static_cast<float>(box.top),
            static_cast<float>(box.right), static_cast<float>(box.bottom), glow};
}

// Hit counter, laser label and bar, score line, km/h with speed bar and odometer (1080 layout).
constexpr std::array<Screen, 4> SCREENS{{
    screen(CockpitPieces::HIT_SCREEN, BLUE_GLOW),
    screen(CockpitPieces::LASER_SCREEN, BLUE_GLOW),
    screen(CockpitPieces::SCORE_SCREEN, GREEN_GLOW),
    screen(CockpitPieces::SPEED_SCREEN, GREEN_GLOW),
}};

constexpr Point RADAR_CENTRE{1652.0f, 990.0f};
constexpr float RADAR_RADIUS = 58.0f;

// The muzzles of the two laser guns: ±65 × 1.5 px from the centre, 150 × 1.5 px above the bottom.
constexpr float GUN_OFFSET = 97.5f;
constexpr float GUN_TIP_Y = CockpitArt::HEIGHT - 225.0f;

// Vertical panel seams of the console face. The first and third also bound the horizontal seam at
// LOW_SEAM_Y, and each gets a pair of rivets in domes().
constexpr std::array<float, 4> SEAM_XS{226.0f, 712.0f, 1210.0f, 1478.0f};
constexpr float LOW_SEAM_Y = 1044.0f;

// The top edge of the dashboard: a wide arch, lowest in the middle to leave the view open.
float dash_top(float x) {
    const float u = (x - CENTRE_X) / CENTRE_X;
    return 888.0f - 95.0f * u * u;
}

// Derivative of dash_top, used to correct the distance in sd_dash; change the two together.
float dash_slope(float x) {
    return -95.0f * 2.0f * (x - CENTRE_X) / (CENTRE_X * CENTRE_X);
}

// The seam between the dark glare shield and the console face below it.
float glare_seam(float x) {
    return dash_top(x) + 30.0f;
}

float sd_dash(float x, float y) {
    // The vertical gap to a sloping edge overstates the distance to it. Dividing by √(1 + slope²)
    // gives the perpendicular distance to the tangent, which keeps bevel and edge softness equally
    // wide along the arch.
    const float slope = dash_slope(x);
    return (dash_top(x) - y) / std::sqrt(1.0f + slope * slope);
}

// The left window pillar; the right one is its mirror image.
constexpr std::array<Point, 4> LEFT_PILLAR{{{-40, -40}, {84, -40}, {300, 900}, {-40, 900}}};

float sd_pillars(float x, float y) {
    const float mirrored = x < CENTRE_X ? x : CockpitArt::WIDTH - x;
    return sd_polygon(mirrored, y, LEFT_PILLAR);
}

float sd_top_frame(float x, float y) {
    const float u = (x - CENTRE_X) / CENTRE_X;
    // The frame hangs 30 px deep in the middle and 20 px at the sides. The gap is measured
    // vertically, without the slope correction of sd_dash, as this curve is nearly flat.
    return y - (20.0f + 10.0f * (1.0f - u * u));
}

float sd_gun(float x, float y) {
    // Each half of the image measures against its own gun, so one distance serves both.
    const float gx = x < CENTRE_X ? CENTRE_X - GUN_OFFSET : CENTRE_X + GUN_OFFSET;
    // The capsule starts one radius below GUN_TIP_Y, so its round end just touches that height.
    // Its lower end at 905 lies inside the housing, which hides it.
    const float barrel = sd_capsule(x, y, {gx, GUN_TIP_Y + 7.0f}, {gx, 905.0f}, 7.0f);
    const std::array<Point, 4> housing{
        {{gx - 36, 920}, {gx - 20, 874}, {gx + 20, 874}, {gx + 36, 920}}};
    // Subtracting 3 grows the housing by 3 px and rounds its corners.
    return smooth_union(barrel, sd_polygon(x, y, housing) - 3.0f, 6.0f);
}

float sd_screen(const Screen& s, float x, float y) {
    return sd_round_rect(x, y, (s.left + s.right) / 2, (s.top + s.bottom) / 2,
                         (s.right - s.left) / 2, (s.bottom - s.top) / 2, SCREEN_RADIUS);
}

// A rounded bevel: 0 at the edge, rising like a quarter circle to `rise` over `width` pixels.
float bevel(float inside, float width, float rise) {
    if (inside <= 0.0f) {
        return 0.0f;
    }
    // t runs from 1 at the edge to 0 at full width. Nine pixels into an 18 px bevel with rise 10,
    // t is 0.5 and the height 10 × √0.75 ≈ 8.7; further in than the width, the surface is flat.
    const float t = 1.0f - std::min(inside / width, 1.0f);
    return rise * std::sqrt(1.0f - t * t);
}

// The result is negative and meant to be added to a height: −depth on the centre line, about 37 %
// of that one width away, fading smoothly so that no hard edge catches the light.
float groove(float offset, float width, float depth) {
    return -depth * std::exp(-(offset * offset) / (width * width));
}

// Adds a small dome (a rivet or a button) to the height field.
void stamp_dome(std::vector<float>& heights, float cx, float cy, float radius, float rise) {
    const int x0 = static_cast<int>(cx - radius - 1);
    const int y0 = static_cast<int>(cy - radius - 1);
    for (int y = y0; y <= static_cast<int>(cy + radius + 1); ++y) {
        for (int x = x0; x <= static_cast<int>(cx + radius + 1); ++x) {
            // A dome may overhang the image, so each pixel is tested before it is used as an
            // index.
            if (x < 0 || y < 0 || x >= CockpitArt::WIDTH || y >= CockpitArt::HEIGHT) {
                continue;
            }
            const float r =
                std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) /
                radius;
            if (r < 1.0f) {
                // Heights are added, not replaced: a dome follows the surface under it, and
                // overlapping domes pile up, which the toggle levers rely on.
                heights[static_cast<std::size_t>(y) * CockpitArt::WIDTH +
                        static_cast<std::size_t>(x)] += rise * std::sqrt(1.0f - r * r);
            }
        }
    }
}

// Rivets along the glare-shield seam (away from the central screens), along the pillars and the
// top frame; toggle switches and buttons on the left console.
std::vector<std::array<float, 4>> domes() {
    // Each entry is centre x, centre y, radius and rise, in the order height_field hands them to
    // stamp_dome.
    std::vector<std::array<float, 4>> result;
    for (float x = 40.0f; x < CockpitArt::WIDTH - 30.0f; x += 62.0f) {
        if (x > 690.0f && x < 1230.0f) {
            continue;
        }
        // Placed relative to the seam, the rivets follow the arch, 10 px down on the console face.
        result.push_back({x, glare_seam(x) + 10.0f, 3.6f, 2.4f});
    }
    for (float y = 80.0f; y < 840.0f; y += 76.0f) {
        // Follows the pillar's inner edge, 24 px outwards. The numbers repeat corners of
        // LEFT_PILLAR, (84, −40) to (300, 900), and must change with them: at y = 80 the edge is
        // at about 111.6 and the rivet at 87.6.
        const float inset = LEFT_PILLAR[1].x + (y + 40.0f) * (300.0f - 84.0f) / 940.0f - 24.0f;
        result.push_back({inset, y, 3.6f, 2.4f});
        result.push_back({CockpitArt::WIDTH - inset, y, 3.6f, 2.4f});
    }
    for (float x = 150.0f; x < CockpitArt::WIDTH - 100.0f; x += 135.0f) {
        result.push_back({x, 12.0f, 3.0f, 2.0f});
    }
    for (float seam : SEAM_XS) {
        result.push_back({seam - 11.0f, 1062.0f, 3.6f, 2.4f});
        result.push_back({seam + 11.0f, 1062.0f, 3.6f, 2.4f});
    }
    // Toggle switch bases and the push buttons of the left console.
    for (int i = 0; i < 4; ++i) {
        // The bases stand at x = 70, 108, 146 and 184. The lever loop in height_field and the left
        // row in lamps() repeat these positions, so the three must move together.
        result.push_back({70.0f + 38.0f * static_cast<float>(i), 984.0f, 11.0f, 4.0f});
    }
    for (int i = 0; i < 3; ++i) {
        result.push_back({76.0f + 48.0f * static_cast<float>(i), 1036.0f, 12.0f, 3.0f});
    }
    return result;
}

// Status lamps: position and colour.
struct Lamp {
    Point at;
    Rgba colour;
};

std::vector<Lamp> lamps() {
    const Rgba green{0.25f, 1.0f, 0.35f, 1.0f};
    const Rgba amber{1.0f, 0.65f, 0.10f, 1.0f};
    const Rgba red{1.0f, 0.18f, 0.12f, 1.0f};
    const Rgba blue{0.3f, 0.65f, 1.0f, 1.0f};
    // The first four sit in a row above the toggle switches; the other four form a column just
    // left of the vents.
    std::vector<Lamp> result{
        {{70, 946}, green},  {{108, 946}, green},  {{146, 946}, amber},  {{184, 946}, red},
        {{1752, 948}, blue}, {{1752, 972}, green}, {{1752, 996}, green}, {{1752, 1020}, amber},
    };
    return result;
}

// Vent slots on the right console.
constexpr int VENT_COUNT = 6;

float sd_vents(float x, float y) {
    float best = 1e30f;
    for (int i = 0; i < VENT_COUNT; ++i) {
        const float vy = 944.0f + 16.0f * static_cast<float>(i);
        // The smallest distance wins, which joins the slots, at y = 944 to 1024 in steps of 16,
        // into one shape.
        best = std::min(best, sd_capsule(x, y, {1790, vy}, {1870, vy}, 3.5f));
    }
    return best;
}

}  // namespace

// The seed affects only the noise, that is, surface texture, brushing and grime; outlines,
// displays and lamps are the same for each seed.
CockpitArt::CockpitArt(std::uint32_t seed) : noise_(seed) {}

// Distance to the whole metal body, negative inside. It decides a pixel's alpha in render, the
// outer bevel in base_height and the rubber seal in albedo, so these stay aligned. The last
// arguments set how widely the joints are rounded: broad where pillars meet the dashboard, narrow
// at the guns so that they keep their shape.
float CockpitArt::body_distance(float x, float y) const {
    float d = smooth_union(sd_dash(x, y), sd_pillars(x, y), 46.0f);
    d = smooth_union(d, sd_top_frame(x, y), 34.0f);
    return smooth_union(d, sd_gun(x, y), 10.0f);
}

float CockpitArt::base_height(float x, float y) const {
    const float inside = -body_distance(x, y);
    float h = bevel(inside, 18.0f, 10.0f);
    const float gun_inside = -sd_gun(x, y);
    if (gun_inside > 0.0f) {
        // The gun starts from 10, the height of the body's plateau, and rises up to 9 above it.
        // Taking the larger value keeps it standing out where it crosses the dashboard.
        h = std::max(h, 10.0f + bevel(gun_inside, 8.0f, 9.0f));
    }
    // Outside the metal none of the relief below applies.
    if (inside <= 0.0f) {
        return h;
    }
    const float seam = glare_seam(x);
    // The 4 px margin puts the limit on the groove cut along the dashboard's top edge further
    // down. albedo and render use the same margin, so relief, colour and shine change on one line.
    const bool on_dash = y > dash_top(x) - 4.0f;
    if (on_dash) {
        // The glare shield overhangs the console face; its lower lip casts a dark line.
        h += 3.0f * (1.0f - smoothstep(seam - 1.5f, seam + 1.5f, y));
        h += groove(y - seam - 2.0f, 1.6f, 2.0f);
        // Starting below the lip keeps the panel seams from cutting into the glare shield.
        if (y > seam + 2.0f) {
            for (float seam_x : SEAM_XS) {
                h += groove(x - seam_x, 1.3f, 1.6f);
            }
            if (x > SEAM_XS[0] && x < SEAM_XS[2]) {
                h += groove(y - LOW_SEAM_Y, 1.3f, 1.6f);
            }
        }
        for (const Screen& screen : SCREENS) {
            const float d = sd_screen(screen, x, y);
            // A rim 2.5 high peaks 5 px outside the outline; inside, the surface drops by 6 across
            // RECESS_WIDTH. At d = 5 only the rim counts, at d = −5 practically only the full
            // drop.
            h += 2.5f * std::exp(-((d - 5.0f) * (d - 5.0f)) / 12.0f);
            h -= 6.0f * smoothstep(0.0f, RECESS_WIDTH, -d);
        }
        const float radar = sd_circle(x, y, RADAR_CENTRE.x, RADAR_CENTRE.y, RADAR_RADIUS);
        h += 2.5f * std::exp(-((radar - 5.0f) * (radar - 5.0f)) / 12.0f);
        h -= 6.0f * smoothstep(0.0f, RECESS_WIDTH, -radar);
        // The edges run from 0.5 down to −1.5, so the cut deepens inwards from each slot's rim.
        h -= 3.0f * smoothstep(0.5f, -1.5f, sd_vents(x, y));
    } else if (sd_pillars(x, y) < 0.0f) {
        // A groove that runs down each pillar, parallel to its inner edge.
        h += groove(sd_pillars(x, y) + 38.0f, 1.4f, 1.8f);
    }
    // The dashboard stands in front of the pillars: its top edge runs on across them.
    h += groove(y - dash_top(x) + 4.0f, 1.5f, 2.5f);
    // A faint hammered texture, so flat metal is not perfectly smooth.
    h += 0.35f * noise_.fractal(x / 5.0f, y / 5.0f, 2);
    return h;
}

// Fills in the smooth surface first, sampled at pixel centres, since the domes and levers are
// added to heights that must already be there.
std::vector<float> CockpitArt::height_field() const {
    std::vector<float> heights(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            heights[static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x)] =
                base_height(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        }
    }
    for (const auto& dome : domes()) {
        // The game repeats the pieces' first columns to fill wide displays: no rivet on them.
        const bool on_fill_column = std::ranges::any_of(
            std::array{CockpitPieces::CENTRE_START, CockpitPieces::RIGHT_START}, [&](int column) {
                // Compares the column's pixel centre with the dome's extent: a rivet touching a
                // repeated column would be drawn out into a streak. Switch bases and buttons come
                // from the same list and pass the same test; the levers below do not.
                return std::fabs(static_cast<float>(column) + 0.5f - dome[0]) < dome[2];
            });
        if (!on_fill_column) {
            stamp_dome(heights, dome[0], dome[1], dome[2], dome[3]);
        }
    }
    // Toggle levers, tilted up.
    for (int i = 0; i < 4; ++i) {
        const float cx = 70.0f + 38.0f * static_cast<float>(i);
        for (float t = 0.0f; t <= 1.0f; t += 0.1f) {
            // Domes of radius 3.4 step upwards by 1.2 px, so they overlap and their heights add up
            // to one raised ridge rather than a row of beads.
            stamp_dome(heights, cx, 984.0f - 12.0f * t, 3.4f, 1.2f);
        }
    }
    return heights;
}

// Colour of the bare surface before lighting. depth_inside is the distance inwards from the body's
// outline, positive on the metal.
Rgba CockpitArt::albedo(float x, float y, float depth_inside) const {
    Rgba base{0.17f, 0.18f, 0.20f, 1.0f};
    // Guns come first because their housings straddle the dashboard's edge and would otherwise
    // take its colours. The test reaches 1 px past the outline, so soft edge pixels are
    // gun-coloured too.
    if (-sd_gun(x, y) > -1.0f) {
        base = {0.27f, 0.28f, 0.30f, 1.0f};
    } else if (y > dash_top(x) - 4.0f) {
        base =
            y < glare_seam(x) ? Rgba{0.085f, 0.09f, 0.10f, 1.0f} : Rgba{0.22f, 0.23f, 0.255f, 1.0f};
    }
    // A dark rubber seal where the metal meets the glass.
    const float seal = 1.0f - smoothstep(2.5f, 4.5f, depth_inside);
    // The noise is stretched about a hundredfold along x, which turns it into fine horizontal
    // streaks.
    const float brushed = 1.0f + 0.07f * noise_.noise(x * 0.004f, y * 0.45f);
    const float grime = 0.82f + 0.18f * (0.5f + 0.5f * noise_.fractal(x / 180.0f, y / 180.0f, 4));
    // The seal removes three quarters of the tone: full within 2.5 px of the glass, gone from 4.5
    // px inwards.
    const float tone = brushed * grime * (1.0f - 0.75f * seal);
    return {base.r * tone, base.g * tone, base.b * tone, 1.0f};
}

ImageCanvas CockpitArt::render() const {
    // Computed for the whole image up front, as shading a pixel needs the heights of its
    // neighbours.
    const std::vector<float> heights = height_field();
    ImageCanvas canvas(WIDTH, HEIGHT);
    // Direction towards the light. y grows downwards, so −0.80 means from above; it also comes
    // slightly from the right and from the viewer's side.
    const float lx = 0.25f, ly = -0.80f, lz = 0.55f;
    const float light_norm = std::sqrt(lx * lx + ly * ly + lz * lz);
    auto height_at = [&](int x, int y) {
        // Clamping repeats the border heights, so pixels at the image's edge have neighbours on
        // all sides.
        x = std::clamp(x, 0, WIDTH - 1);
        y = std::clamp(y, 0, HEIGHT - 1);
        return heights[static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            const float distance = body_distance(fx, fy);
            const float cover = coverage(distance);
            if (cover <= 0.0f) {
                continue;
            }
            // Central differences span two pixels, hence the factor 0.5.
            const float gx = (height_at(x + 1, y) - height_at(x - 1, y)) * 0.5f;
            const float gy = (height_at(x, y + 1) - height_at(x, y - 1)) * 0.5f;
            const float norm = std::sqrt(gx * gx + gy * gy + 1.0f);
            // The normal leans away from rising ground. Flat metal gets a diffuse value of about
            // 0.55, while a surface that rises one unit per pixel downwards faces up to the light
            // and gets about 0.95, so upper edges shine.
            const float nx = -gx / norm, ny = -gy / norm, nz = 1.0f / norm;
            const float diffuse = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / light_norm);
            // Half vector between the light and a viewer straight ahead.
            const float hx = lx / light_norm, hy = ly / light_norm, hz = lz / light_norm + 1.0f;
            const float h_norm = std::sqrt(hx * hx + hy * hy + hz * hz);
            // The high exponent keeps highlights narrow, on bevels and rivets that face the half
            // vector.
            const float specular =
                std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / h_norm), 28.0f);
            const Rgba base = albedo(fx, fy, -distance);
            const bool glare_shield = fy < glare_seam(fx) && fy > dash_top(fx) - 4.0f;
            // The glare shield is nearly matt; its limits match the dark strip in albedo.
            const float shine = glare_shield ? 0.08f : 0.30f;
            // The cabin is lit from the windshield: lower parts fall into shadow.
            const float falloff = 1.0f - 0.45f * smoothstep(900.0f, 1080.0f, fy);
            // Surfaces that face upwards pick up a little bluish light; the channel weights below
            // are 0.6, 0.8 and 1.
            const float sky = 0.06f * std::max(0.0f, -ny);
            const float light = (0.28f + 0.95f * diffuse) * falloff;
            // The highlight is added without the base colour, so dark metal still glints. Alpha is
            // the outline's coverage, which softens the edge against the view.
            canvas.at(x, y) = {base.r * light + shine * specular + sky * 0.6f,
                               base.g * light + shine * specular + sky * 0.8f,
                               base.b * light + shine * specular * 1.05f + sky, cover};
        }
    }
    // Glass covers the metal in the recesses, so it must precede the lights: the radar contacts
    // would vanish under it.
    paint_screens(canvas);
    paint_lights(canvas);
    return canvas;
}

void CockpitArt::paint_screens(ImageCanvas& canvas) const {
    // Shared by the rectangular screens and the round radar: the caller gives a bounding box and a
    // function for the distance to the outline.
    auto paint = [&](float left, float top, float right, float bottom, Rgba glow, auto distance) {
        for (int y = static_cast<int>(top); y <= static_cast<int>(bottom) + 1; ++y) {
            for (int x = static_cast<int>(left); x <= static_cast<int>(right) + 1; ++x) {
                const float fx = static_cast<float>(x) + 0.5f;
                const float fy = static_cast<float>(y) + 0.5f;
                const float d = distance(fx, fy) + RECESS_WIDTH + 1.0f;
                const float glass = coverage(d);
                if (glass <= 0.0f) {
                    continue;
                }
                // Near-black glass, a touch lighter at the top, with faint scan lines.
                const float v = (fy - top) / (bottom - top);
                const float scan = (y % 3 == 0) ? 0.82f : 1.0f;
                const float base = (0.030f - 0.014f * v) * scan;
                // The tinted light has two parts: a thin bright line at the rim, and a weak haze
                // that falls to 37 % every 9 px inwards, so the middle stays dark for the
                // read-outs.
                const float edge = 0.50f * std::exp(-(d * d) / 1.6f);
                const float inner = 0.07f * std::exp(d / 9.0f);
                const Rgba colour{base * 0.5f + (edge + inner) * glow.r,
                                  base * 1.1f + (edge + inner) * glow.g,
                                  base * 1.2f + (edge + inner) * glow.b, 1.0f};
                canvas.blend(x, y, colour, glass);
            }
        }
    };
    for (const Screen& screen : SCREENS) {
        paint(screen.left, screen.top, screen.right, screen.bottom, screen.glow,
              [&](float x, float y) { return sd_screen(screen, x, y); });
    }
    const float r = RADAR_RADIUS;
    paint(RADAR_CENTRE.x - r, RADAR_CENTRE.y - r, RADAR_CENTRE.x + r, RADAR_CENTRE.y + r,
          GREEN_GLOW,
          [&](float x, float y) { return sd_circle(x, y, RADAR_CENTRE.x, RADAR_CENTRE.y, r); });
    // The radar's rings, cross hairs, sweep and a few contacts.
    const float inner_r = r - RECESS_WIDTH - 1.0f;
    for (int y = static_cast<int>(RADAR_CENTRE.y - r); y <= static_cast<int>(RADAR_CENTRE.y + r);
         ++y) {
        for (int x = static_cast<int>(RADAR_CENTRE.x - r);
             x <= static_cast<int>(RADAR_CENTRE.x + r); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - RADAR_CENTRE.x;
            const float dy = static_cast<float>(y) + 0.5f - RADAR_CENTRE.y;
            const float dist = std::hypot(dx, dy);
            // Stops 1 px short of the glass edge, at 51 px, which leaves the glowing rim
            // untouched.
            if (dist > inner_r - 1.0f) {
                continue;
            }
            float line = 0.0f;
            for (float ring : {inner_r * 0.33f, inner_r * 0.66f}) {
                // Taking the maximum keeps crossings of rings and cross hairs as bright as the
                // lines themselves. The rings have radii of about 17 and 34 px.
                line = std::max(line, coverage(std::fabs(dist - ring) - 0.5f));
            }
            line = std::max(line, coverage(std::min(std::fabs(dx), std::fabs(dy)) - 0.4f));
            // Measures the angle from the sweep's leading edge, 0.6 rad above the right-hand axis,
            // and wraps it to 0 … 2π. The glow is 0.22 there and trails off clockwise, down to
            // about 0.04 after 1 rad.
            float angle = std::atan2(dy, dx) + 0.6f;
            if (angle < 0.0f) {
                angle += 6.2831853f;
            }
            const float sweep = 0.22f * std::exp(-angle * 1.6f);
            const float amount = 0.16f * line + sweep;
            canvas.add_light(x, y, amount * 0.10f, amount * 0.85f, amount * 0.45f);
        }
    }
}

void CockpitArt::paint_lights(ImageCanvas& canvas) const {
    std::vector<Lamp> all = lamps();
    const std::array<Point, 3> contacts{{{1632, 968}, {1681, 1006}, {1664, 952}}};
    for (const Point& contact : contacts) {
        // Contacts must stay at the end of the list: the loop recognises them by index and gives
        // them a smaller core and halo.
        all.push_back({contact, {0.35f, 1.0f, 0.55f, 1.0f}});
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Lamp& lamp = all[i];
        const bool contact = i >= all.size() - contacts.size();
        const float core_r = contact ? 2.0f : 3.6f;
        const float halo_r = contact ? 5.0f : 9.0f;
        // At three halo radii the glow has dropped to e⁻⁹ of its peak, so the square limit of the
        // loops does not show.
        for (int y = static_cast<int>(lamp.at.y - 3 * halo_r);
             y <= static_cast<int>(lamp.at.y + 3 * halo_r); ++y) {
            for (int x = static_cast<int>(lamp.at.x - 3 * halo_r);
                 x <= static_cast<int>(lamp.at.x + 3 * halo_r); ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - lamp.at.x,
                                           static_cast<float>(y) + 0.5f - lamp.at.y);
                const float core = coverage(d - core_r);
                const float halo = 0.45f * std::exp(-(d * d) / (halo_r * halo_r));
                // Mixes the colour with 60 % white, so the core looks overexposed while the halo
                // carries the hue: the green lamp becomes about (0.70, 1.00, 0.74).
                const Rgba hot{0.6f + 0.4f * lamp.colour.r, 0.6f + 0.4f * lamp.colour.g,
                               0.6f + 0.4f * lamp.colour.b, 1.0f};
                canvas.blend(x, y, hot, core * 0.9f);
                canvas.add_light(x, y, halo * lamp.colour.r, halo * lamp.colour.g,
                                 halo * lamp.colour.b);
            }
        }
    }
    // A faint cyan glow inside each gun muzzle.
    for (float side : {-1.0f, 1.0f}) {
        const float gx = CENTRE_X + side * GUN_OFFSET;
        for (int y = static_cast<int>(GUN_TIP_Y) - 2; y < static_cast<int>(GUN_TIP_Y) + 14; ++y) {
            for (int x = static_cast<int>(gx) - 8; x <= static_cast<int>(gx) + 8; ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - gx,
                                           static_cast<float>(y) + 0.5f - (GUN_TIP_Y + 5.0f));
                const float glow = 0.55f * std::exp(-(d * d) / 9.0f);
                // The loops reach past the 14 px barrel. Skipping fully transparent pixels keeps
                // the glow off the open view beside it.
                if (canvas.at(x, y).a > 0.0f) {
                    canvas.add_light(x, y, glow * 0.3f, glow * 0.9f, glow);
                }
            }
        }
    }
}

}  // namespace quarlen
