#pragma once

#include "platform/Rotozoom.h"
#include "platform/Sdl.h"
#include "scene/ViewStep.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quarlen {

struct Settings;

// A named, tumbling rock that approaches the ship and is placed anew far ahead once it has come
// too close or has been shot.
class Asteroid {
  public:
    // Side of the cached sprites, pixels.
    static constexpr int BASE_SIZE = 192;
    // Nearest depth before the asteroid is placed anew, world units.
    static constexpr double RESPAWN_DEPTH = 15;

    // Size multipliers between the four size classes: a rock below SIZE_CLASS_LIMITS[0] is small,
    // below [1] medium, below [2] large, and huge from there up to MAX_SCALE_FACTOR.
    static constexpr double MIN_SCALE_FACTOR = 0.6;
    static constexpr std::array<double, 3> SIZE_CLASS_LIMITS{1.0, 1.8, 3.5};
    static constexpr double MAX_SCALE_FACTOR = 7.0;
    // One size class: the draws that choose it, its size multipliers and its spin.
    struct SizeClass {
        // A new rock's uniform draw in [0, 1) below this, and not below the classes before,
        // chooses the class.
        double draw_below;
        double min_scale;
        double max_scale;
        // Largest spin either way, degrees per frame: larger rocks spin more slowly.
        double max_spin;
    };
    // The classes from small to huge.
    static constexpr std::array<SizeClass, 4> SIZE_CLASSES{{
        {0.3, MIN_SCALE_FACTOR, SIZE_CLASS_LIMITS[0], 1.5},
        {0.6, SIZE_CLASS_LIMITS[0], SIZE_CLASS_LIMITS[1], 1.0},
        {0.8, SIZE_CLASS_LIMITS[1], SIZE_CLASS_LIMITS[2], 0.6},
        {1.0, SIZE_CLASS_LIMITS[2], MAX_SCALE_FACTOR, 0.25},
    }};
    // Index in SIZE_CLASSES of the class a size multiplier belongs to.
    static std::size_t size_class(double scale_factor);

    // A cached sprite: the image, scaled to BASE_SIZE x BASE_SIZE, and its shape (see SpriteShape).
    struct Sprite {
        SurfacePtr image;
        SpriteShape shape;
    };
    // The five sprites. A deliberate process-wide cache: filled by the first asteroid ever built
    // and shared by every later asteroid and flight.
    inline static std::vector<Sprite> IMAGE_CACHE;

    // Fills the sprite cache if it is empty (throws GameError naming a missing file), then places
    // the asteroid at random. Width and height of the screen, pixels; the projection takes the
    // settings' FOV and the label their UI_SCALE.
    Asteroid(int width, int height, const Settings& settings);

    // Places the asteroid anew far ahead with a new sprite, name, size class and spin. The screen
    // position, size, visibility and hit box of the last update and draw stay as they were.
    void reset();
    // One frame: approach by speed / 15 * speed_factor (speed in world units per frame), drift,
    // respawn, projection, size and spin. planet_distance is the remaining distance, metres.
    void update(const ViewStep& step, bool arrival_sequence = false,
                double planet_distance = 999999);
    // Draws the sprite and its name label, and sets real_radius and hitbox from the drawn box.
    // Where the screen will have an opaque overlay laid over it, the sprite is computed only in
    // the overlay's visible columns.
    void draw(Canvas& screen);
    // A disc of the screen that draw() is sure to cover with opaque sprite pixels, whatever lies
    // under them; nothing when there is none.
    std::optional<FrameDisc> opaque_disc(SDL_Surface* screen) const;
    // Whether a screen point lies in the hit box: left and top edges included, right and bottom
    // edges excluded. An empty box contains no point.
    bool hitbox_contains(int x, int y) const;

    // Inside the screen and its 200-pixel margin, strictly on all four sides.
    static bool is_visible(double sx, double sy, int width, int height);
    // Font size of the label of a sprite box w pixels wide, at the layout scale ui_scale.
    static int label_font_size(int box_width, double ui_scale);

    // Screen size, pixels.
    int width;
    int height;
    // The cached sprite's image (not owned).
    SDL_Surface* image() const { return sprite_->image.get(); }
    // Label text: a base name, "-" and four digits.
    std::string name;
    // World position, world units.
    double x = 0;
    double y = 0;
    double z = 0;
    // Sprite angle, degrees counter-clockwise; accumulates without bound.
    double rotation = 0;
    // Multiplier of the approach speed, 0.8 to 1.2.
    double speed_factor = 1;
    // Size multiplier of the size class, 0.6 to 7.
    double scale_factor = 1;
    // Spin, degrees per frame.
    double rotation_speed = 0;
    // Remaining distance, metres, below which a passing asteroid is not replaced on arrival.
    int asteroid_stop_distance = 0;
    // The fly-by sound has played for this pass.
    bool whoosh_played = false;
    // Depth before the latest approach step, world units.
    double last_z = 0;
    // Projected centre, screen pixels.
    double sx = 0;
    double sy = 0;
    // Width of the sprite before rotation, pixels.
    int size = 1;
    bool visible = false;
    // Half the larger side of the last drawn sprite box, pixels.
    double real_radius = 0;
    // The area a shot must hit, from the last draw; empty (w = h = 0) until then.
    SDL_Rect hitbox{0, 0, 0, 0};

  private:
    // The sprite's scale and its rotated box on the screen, centred on the projection.
    struct SpriteBox {
        double factor;
        SDL_Rect box;
    };
    SpriteBox sprite_box() const;

    static void fill_image_cache();
    void draw_label(Canvas& screen, const SDL_Rect& box);
    // Frame column past the rightmost one where a label centred on row center_y can show: the
    // clip rectangle's right edge, or where the screen's coming overlay covers the rest.
    static int label_visible_right(const Canvas& screen, int center_y, int font_size);

    // One of the cached sprites, drawn by reset().
    const Sprite* sprite_ = nullptr;
    // The label as last rendered, kept while its text and font size stay the same: rendering
    // text for every asteroid in every frame costs far more than copying it.
    SurfacePtr label_image_;
    std::string label_text_;
    int label_size_ = 0;
    // Leading columns of label_image_ that match the whole name's rendering: all of them, or
    // only those that were visible when just the start of the name was rendered.
    int label_columns_ = 0;
    // Focal length of the projection, pixels, and the layout scale of the label.
    int fov_;
    double ui_scale_;
};

}  // namespace quarlen
