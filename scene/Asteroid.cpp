#include "scene/Asteroid.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "platform/RowBands.h"
#include "scene/Projection.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace quarlen {

namespace {

// Half the side of the square, in world units, in which asteroids are placed.
constexpr double AREA = 4000;
constexpr double VISIBLE_MARGIN = 200;
constexpr int SPRITE_COUNT = 5;
// Smallest drawn sprite, pixels.
constexpr int MIN_SIZE = 8;
// Share of the sprite box, in each direction, that a shot must hit.
constexpr double HITBOX_SHARE = 0.45;
constexpr int MIN_LABEL_SIZE = 12;
// Gap between the sprite box and its label, pixels.
constexpr int LABEL_GAP = 5;
constexpr SDL_Color LABEL_COLOR{255, 255, 0, 255};

std::string sprite_path(int number) {
    char path[32];
    std::snprintf(path, sizeof(path), "images/asteroid_%02d.png", number);
    return path;
}

// Size class of a new rock: 30, 30, 20 and 20 per cent from small to huge.
const Asteroid::SizeClass& draw_size_class() {
    const double r = Random::random();
    for (const Asteroid::SizeClass& size_class : Asteroid::SIZE_CLASSES) {
        if (r < size_class.draw_below) {
            return size_class;
        }
    }
    return Asteroid::SIZE_CLASSES.back();
}

}  // namespace

Asteroid::Asteroid(int width, int height, const Settings& settings)
    : width(width), height(height), fov_(settings.FOV), ui_scale_(settings.UI_SCALE) {
    if (IMAGE_CACHE.empty()) {
        fill_image_cache();
    }
    reset();
    sx = 0;
    sy = 0;
    size = 1;
    visible = false;
    real_radius = 0;
    hitbox = SDL_Rect{0, 0, 0, 0};
}

void Asteroid::fill_image_cache() {
    // The sprites are made side by side, on several cores while the flight is built. SDL_image
    // readies its PNG decoder on first use, unguarded: here, before the threads use it.
    ready_png_decoding();
    std::vector<Sprite> sprites(SPRITE_COUNT);
    RowBands::run(SPRITE_COUNT, [&sprites](int first, int end) {
        for (int i = first; i < end; ++i) {
            const SurfacePtr loaded = load_image(sprite_path(i + 1));
            SurfacePtr scaled = smooth_scale(loaded.get(), BASE_SIZE, BASE_SIZE);
            const SpriteShape shape = sprite_shape(scaled.get());
            sprites[static_cast<std::size_t>(i)] = Sprite{std::move(scaled), shape};
        }
    });
    // All or nothing: a failed load (thrown above, naming the first missing file) leaves the
    // cache empty rather than short of sprites.
    IMAGE_CACHE = std::move(sprites);
}

std::size_t Asteroid::size_class(double scale_factor) {
    const auto above =
        std::upper_bound(SIZE_CLASS_LIMITS.begin(), SIZE_CLASS_LIMITS.end(), scale_factor);
    return static_cast<std::size_t>(above - SIZE_CLASS_LIMITS.begin());
}

void Asteroid::reset() {
    sprite_ = &IMAGE_CACHE[Random::index(IMAGE_CACHE.size())];
    name = Random::choice(asteroid_names()) + "-" + std::to_string(Random::randint(1000, 9999));
    x = Random::uniform(-AREA, AREA);
    y = Random::uniform(-AREA, AREA);
    z = Random::uniform(800, 1600);
    rotation = Random::uniform(0, 360);
    speed_factor = Random::uniform(0.8, 1.2);
    const SizeClass& drawn_class = draw_size_class();
    scale_factor = Random::uniform(drawn_class.min_scale, drawn_class.max_scale);
    // Chosen by the multiplier drawn: a draw at a class's upper bound spins as the next class.
    const double max_spin = SIZE_CLASSES[size_class(scale_factor)].max_spin;
    rotation_speed = Random::uniform(-max_spin, max_spin);
    asteroid_stop_distance = Random::randint(95000, 145000);
    whoosh_played = false;
    last_z = z;
}

void Asteroid::update(const ViewStep& step, bool arrival_sequence, double planet_distance) {
    const double previous_z = z;
    z -= step.speed / 15 * speed_factor;
    Projection::drift(x, y, z, step.view_dx, step.view_dy, step.turn_factor);
    if (z <= RESPAWN_DEPTH) {
        // Near the destination a passing rock is not replaced, so the way to the planet clears.
        const bool held_back = arrival_sequence || planet_distance < asteroid_stop_distance;
        if (ENABLE_ARRIVAL_SEQUENCE && held_back) {
            visible = false;
        } else {
            reset();
        }
        return;
    }
    sx = Projection::to_screen(x, step.camera_x, width, z, fov_);
    sy = Projection::to_screen(y, step.camera_y, height, z, fov_);
    visible = is_visible(sx, sy, width, height);
    size = std::max(MIN_SIZE, static_cast<int>(6000 / z * scale_factor));
    rotation += rotation_speed;
    last_z = previous_z;
}

void Asteroid::draw(Canvas& screen) {
    if (!visible) {
        return;
    }
    const auto [factor, box] = sprite_box();
    const int center_x = box.x + box.w / 2;
    const int center_y = box.y + box.h / 2;
    real_radius = std::max(box.w, box.h) / 2.0;
    const double hit_w = box.w * HITBOX_SHARE;
    const double hit_h = box.h * HITBOX_SHARE;
    hitbox =
        SDL_Rect{static_cast<int>(center_x - hit_w / 2), static_cast<int>(center_y - hit_h / 2),
                 static_cast<int>(hit_w), static_cast<int>(hit_h)};
    // A near rock's box is many times the screen: only its visible part is ever computed.
    rotozoom_blit(image(), rotation, factor, screen, box.x, box.y, &sprite_->shape);
    draw_label(screen, box);
}

Asteroid::SpriteBox Asteroid::sprite_box() const {
    const SDL_Surface* sprite_image = image();
    const double factor = static_cast<double>(size) / static_cast<double>(sprite_image->w);
    const SDL_Point sprite = rotozoom_size(sprite_image->w, sprite_image->h, rotation, factor);
    // The box is centred on the truncated projection, so hit box and label share its centre.
    const int center_x = static_cast<int>(sx);
    const int center_y = static_cast<int>(sy);
    return {factor, SDL_Rect{center_x - sprite.x / 2, center_y - sprite.y / 2, sprite.x, sprite.y}};
}

std::optional<FrameDisc> Asteroid::opaque_disc(SDL_Surface* screen) const {
    if (!visible) {
        return std::nullopt;
    }
    const auto [factor, box] = sprite_box();
    return rotozoom_opaque_disc(image(), sprite_->shape, rotation, factor, screen, box.x, box.y);
}

void Asteroid::draw_label(Canvas& screen, const SDL_Rect& box) {
    const int label_x = box.x + box.w + LABEL_GAP;
    const int center_y = box.y + box.h / 2;
    const int font_size = label_font_size(box.w, ui_scale_);
    const int right = label_visible_right(screen, center_y, font_size);
    if (label_x >= right) {
        // Right of everything that shows, whatever its size: a near rock's label would be
        // rendered hundreds of pixels high, in a new size every frame, for nothing.
        return;
    }
    // A near rock's label runs far off the frame or under the cockpit: only the start of its name
    // that covers the columns that show is rendered.
    const int visible_width = right - label_x;
    if (!label_image_ || label_text_ != name || label_size_ != font_size ||
        visible_width > label_columns_) {
        const std::string shown = visible_start(font_size, name, visible_width);
        label_image_ = render_text(font_size, shown, LABEL_COLOR);
        label_text_ = name;
        label_size_ = font_size;
        label_columns_ =
            shown.size() == name.size() ? std::numeric_limits<int>::max() : visible_width;
    }
    blit(label_image_.get(), screen, label_x, center_y - label_image_->h / 2);
}

int Asteroid::label_visible_right(const Canvas& screen, int center_y, int font_size) {
    const SDL_Rect& clip = screen.clip();
    const VisibleColumns* visible_columns = screen.overlay_columns();
    const int clip_right = clip.x + clip.w;
    if (visible_columns == nullptr) {
        return clip_right;
    }
    // The label is centred on center_y and less than two ems high (the font's line height is
    // about 1.2 em): rows a font size above and below hold all of it.
    const int rows = static_cast<int>(visible_columns->size());
    const int first_row = std::max(center_y - font_size, clip.y);
    const int last_row = std::min(center_y + font_size, clip.y + clip.h - 1);
    if (last_row >= rows) {
        return clip_right;
    }
    int right = clip.x;
    for (int y = first_row; y <= last_row; ++y) {
        right = std::max(right, (*visible_columns)[static_cast<std::size_t>(y)].second);
    }
    return std::min(right, clip_right);
}

bool Asteroid::hitbox_contains(int x, int y) const {
    return x >= hitbox.x && x < hitbox.x + hitbox.w && y >= hitbox.y && y < hitbox.y + hitbox.h;
}

bool Asteroid::is_visible(double sx, double sy, int width, int height) {
    return sx > -VISIBLE_MARGIN && sx < width + VISIBLE_MARGIN && sy > -VISIBLE_MARGIN &&
           sy < height + VISIBLE_MARGIN;
}

int Asteroid::label_font_size(int box_width, double ui_scale) {
    return std::max(MIN_LABEL_SIZE, static_cast<int>(box_width * 0.15 * ui_scale));
}

}  // namespace quarlen
