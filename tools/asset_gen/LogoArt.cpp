/*
 * Draws the title logo from a font. The letters are first cut into a coverage mask, and blurred
 * copies of that mask supply the glow and the outline. Each pixel is then composed back to front:
 * glow, rule with its halo, dark outline, chrome letter. The mask keeps coverage in its red
 * channel over an opaque ground, and the later steps rely on that. Font or surface failures end
 * the drawing with an exception.
 */
#include "tools/asset_gen/LogoArt.h"

#include "platform/GameError.h"
#include "platform/Sdl.h"
#include "tools/asset_gen/Sdf.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarlen {

namespace {

constexpr char TITLE[] = "QUARLEN";
constexpr int FONT_SIZE = 210;
constexpr int TRACKING = 22;  // extra pixels between letters
constexpr float RULE_Y = 292.0f;

// Keeps SDL_ttf initialised while the logo is cut.
class TtfSession {
  public:
    // If this throws, the destructor does not run, so TTF_Quit is called only after a successful
    // start.
    TtfSession() {
        if (TTF_Init() != 0) {
            throw sdl_failure("Cannot start SDL_ttf for the logo", "");
        }
    }
    ~TtfSession() { TTF_Quit(); }
    // A copy would call TTF_Quit a second time for one TTF_Init.
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
};

// Copies a rendered glyph's alpha into the mask at (left, top).
void stamp_glyph(ImageCanvas& mask, SDL_Surface* glyph, int left, int top) {
    // In this format alpha is the top byte of each 32-bit pixel, which the shift by 24 below
    // depends on.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        throw sdl_failure("Cannot convert a logo glyph", "");
    }
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const int mx = left + x, my = top + y;
            if (mx < 0 || my < 0 || mx >= mask.width() || my >= mask.height()) {
                continue;
            }
            const float alpha = static_cast<float>(row[x] >> 24) / 255.0f;
            Rgba& m = mask.at(mx, my);
            // Keeps the larger value, so the clear margin of one glyph's box cannot erase a
            // neighbour it overlaps.
            m.r = std::max(m.r, alpha);
            m.a = 1.0f;
        }
    }
}

// The chrome fill: pale at the top, a sharp horizon at mid height, deep blue rising to cyan.
Rgba chrome(float v) {
    // The colour jumps on purpose at 0.52, from about (0.47, 0.72, 0.95) to (0.06, 0.22, 0.62);
    // that break is the horizon. Each half is a plain linear blend.
    if (v < 0.52f) {
        const float t = v / 0.52f;
        return {0.92f - 0.45f * t, 0.97f - 0.25f * t, 1.0f - 0.05f * t, 1};
    }
    const float t = (v - 0.52f) / 0.48f;
    return {0.06f + 0.10f * t, 0.22f + 0.55f * t, 0.62f + 0.33f * t, 1};
}

}  // namespace

LogoArt::LogoArt(std::string font_path) : font_path_(std::move(font_path)) {}

ImageCanvas LogoArt::letter_mask() const {
    // Declared before the font, so it is destroyed after it and TTF_Quit runs once the font handle
    // is gone.
    const TtfSession session;
    FontPtr font(TTF_OpenFont(font_path_.c_str(), FONT_SIZE));
    if (!font) {
        throw sdl_failure("Cannot open the logo font", font_path_);
    }
    int total = 0;
    for (const char* c = TITLE; *c != '\0'; ++c) {
        int advance = 0;
        if (TTF_GlyphMetrics32(font.get(), static_cast<Uint32>(*c), nullptr, nullptr, nullptr,
                               nullptr, &advance) != 0) {
            throw sdl_failure("Cannot measure the logo font", font_path_);
        }
        // Spacing counts between letters only: seven letters have six gaps, 132 pixels. Counting
        // one after the last would push the title off centre.
        total += advance + (c[1] != '\0' ? TRACKING : 0);
    }
    // The ground must be opaque. With alpha 1 everywhere, blurring gives the mean coverage in red;
    // on a clear ground the division by alpha would bring red back to full strength around the
    // letters.
    ImageCanvas mask(WIDTH, HEIGHT, {0, 0, 0, 1});
    int pen = (WIDTH - total) / 2;
    const int top = (HEIGHT - TTF_FontHeight(font.get())) / 2 - 22;
    for (const char* c = TITLE; *c != '\0'; ++c) {
        SurfacePtr glyph(TTF_RenderGlyph32_Blended(font.get(), static_cast<Uint32>(*c),
                                                   SDL_Color{255, 255, 255, 255}));
        if (!glyph) {
            throw sdl_failure("Cannot render the logo font", font_path_);
        }
        stamp_glyph(mask, glyph.get(), pen, top);
        int advance = 0;
        TTF_GlyphMetrics32(font.get(), static_cast<Uint32>(*c), nullptr, nullptr, nullptr, nullptr,
                           &advance);
        pen += advance + TRACKING;
    }
    return mask;
}

ImageCanvas LogoArt::render() const {
    const ImageCanvas mask = letter_mask();
    // The three radii spread the mask by up to 21, 66 and 6 pixels, for a tight glow, a wide glow
    // and the outline.
    const ImageCanvas near_glow = mask.blurred(7);
    const ImageCanvas far_glow = mask.blurred(22);
    const ImageCanvas stroke = mask.blurred(2);
    // The letters' vertical extent, for the gradient.
    int first = HEIGHT, last = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (mask.at(x, y).r > 0.5f) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
    }
    // At least 1, so the gradient never divides by zero, even when no mask pixel passes 0.5.
    const float span = static_cast<float>(std::max(last - first, 1));
    ImageCanvas logo(WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            // Glow behind everything, bluish.
            const float glow =
                std::min(1.0f, 0.9f * near_glow.at(x, y).r + 0.7f * far_glow.at(x, y).r);
            // Written directly, not blended, as this is the bottom layer. Alpha tops out at 0.8.
            logo.at(x, y) = {0.20f, 0.50f, 1.0f, glow * 0.8f};
            // The rule under the title: a thin line, tapering to both ends.
            const float reach = std::fabs(fx - WIDTH / 2.0f) / (WIDTH * 0.40f);
            // The rule reaches 480 pixels either side of the centre, from x = 120 to 1080. Halfway
            // out, reach is 0.5 and taper 0.75, which thins the line to a half-width of 0.9 and
            // dims it as well.
            if (reach < 1.0f) {
                const float taper = 1.0f - reach * reach;
                const float line = coverage(std::fabs(fy - RULE_Y) - 1.2f * taper) * taper;
                const float halo = 0.5f * taper * std::exp(-std::pow((fy - RULE_Y) / 6.0f, 2.0f));
                logo.blend(x, y, {0.30f, 0.80f, 1.0f, 1}, halo);
                logo.blend(x, y, {0.85f, 0.97f, 1.0f, 1}, line);
            }
            // A dark outline, then the chrome letters.
            const float outline = smoothstep(0.05f, 0.30f, stroke.at(x, y).r);
            logo.blend(x, y, {0.02f, 0.05f, 0.14f, 1}, outline);
            // Soft edge pixels can lie just outside the measured extent; clamping gives them the
            // end colours.
            const float v = std::clamp((fy - static_cast<float>(first)) / span, 0.0f, 1.0f);
            logo.blend(x, y, chrome(v), mask.at(x, y).r);
        }
    }
    return logo;
}

}  // namespace quarlen
