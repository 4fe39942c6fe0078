#include "hud/FlightFrame.h"

#include "core/Settings.h"
#include "hud/BackgroundPicture.h"
#include "hud/CockpitLayout.h"
#include "hud/CockpitPicture.h"
#include "hud/Crosshair.h"
#include "platform/DotPainter.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"
#include "platform/Image.h"

#include <algorithm>
#include <utility>

namespace quarlen {

namespace {

// The size and pixel format of the frames an image is made for, copied for the thread that may
// make it.
struct FrameShape {
    int width;
    int height;
    Uint32 format;
};

// What the frame keeps in the asset store, each entry named once.
constexpr FrameAssetKey<SurfacePtr> BACKGROUND_KEY{"background"};
constexpr FrameAssetKey<OverlayImage> COCKPIT_KEY{"cockpit"};
constexpr FrameAssetKey<SurfacePtr> LOGO_KEY{"logo"};
constexpr FrameAssetKey<StartScreen> START_SCREEN_KEY{"start screen"};
constexpr FrameAssetKey<Instruments> INSTRUMENTS_KEY{"instruments"};
constexpr FrameAssetKey<GameOverScreen> GAME_OVER_KEY{"game over"};
constexpr FrameAssetKey<ExitConfirmation> EXIT_CONFIRMATION_KEY{"exit confirmation"};
constexpr FrameAssetKey<OffCourseWarning> OFF_COURSE_WARNING_KEY{"off-course warning"};

FrameShape shape_of(const SDL_Surface& frame) {
    return {frame.w, frame.h, frame.format->format};
}

OverlayImage load_cockpit(const FrameShape& frame, double ui_scale) {
    const SurfacePtr image = load_image("images/cockpit.png");
    const CockpitLayout layout(frame.width, frame.height, ui_scale);
    return OverlayImage(CockpitPicture::compose(image.get(), layout, frame.width, frame.height),
                        frame.format);
}

SurfacePtr load_logo(int width) {
    const SurfacePtr image = load_image("images/logo_big.png");
    const int logo_width = static_cast<int>(width * 0.45);
    const int logo_height = static_cast<int>(static_cast<double>(image->h) * logo_width / image->w);
    return smooth_scale(image.get(), logo_width, logo_height);
}

// Copied whole every start-screen frame: opaque, in the frame's own format, and copied plainly
// (a blending copy of an image without alpha takes SDL's slowest path).
SurfacePtr load_background(SDL_Surface* image, const FrameShape& frame) {
    return BackgroundPicture::make(image, frame.width, frame.height, frame.format);
}

}  // namespace

void FlightFrame::prepare(AssetStore& assets, const SDL_Surface* screen, double ui_scale) {
    // Decoding and scaling touch only the images being made and the pixel formats' shared state,
    // which SDL guards. SDL_image readies its PNG decoder on first use, unguarded: here, first.
    ready_png_decoding();
    const FrameShape frame = shape_of(*screen);
    // The file may be under way already, from before the display was known.
    assets.prepare(BackgroundPicture::IMAGE_KEY, [] { return BackgroundPicture::decode(); });
    assets.prepare_from(
        BACKGROUND_KEY, *screen, BackgroundPicture::IMAGE_KEY,
        [frame](const SurfacePtr& image) { return load_background(image.get(), frame); });
    assets.prepare(COCKPIT_KEY, *screen,
                   [frame, ui_scale] { return load_cockpit(frame, ui_scale); });
    assets.prepare(LOGO_KEY, *screen, [frame] { return load_logo(frame.width); });
}

FlightFrame::FlightFrame(const SDL_Surface* screen, const Settings& settings, AssetStore& assets)
    : fps_font(game_font(scaled(18, settings.UI_SCALE))),
      start_screen(assets.get(START_SCREEN_KEY, *screen,
                              [&] { return StartScreen(screen->w, screen->h, settings); })),
      instruments(assets.get(INSTRUMENTS_KEY, *screen,
                             [&] { return Instruments(screen->w, screen->h, settings); })),
      game_over_screen(assets.get(GAME_OVER_KEY, *screen,
                                  [&] { return GameOverScreen(screen->w, screen->h, settings); })),
      exit_confirmation(
          assets.get(EXIT_CONFIRMATION_KEY, *screen,
                     [&] { return ExitConfirmation(screen->w, screen->h, settings); })),
      off_course_warning(
          assets.get(OFF_COURSE_WARNING_KEY, *screen, [&] { return OffCourseWarning(settings); })),
      crosshair(settings),
      assets_(assets),
      screen_(screen),
      ui_scale_(settings.UI_SCALE) {}

const OverlayImage& FlightFrame::cockpit() {
    return taken(cockpit_, COCKPIT_KEY, [frame = shape_of(*screen_), scale = ui_scale_] {
        return load_cockpit(frame, scale);
    });
}

const SurfacePtr& FlightFrame::background() {
    return taken(background_, BACKGROUND_KEY, [frame = shape_of(*screen_)] {
        return load_background(BackgroundPicture::decode().get(), frame);
    });
}

const SurfacePtr& FlightFrame::logo() {
    return taken(logo_, LOGO_KEY, [width = screen_->w] { return load_logo(width); });
}

template <typename T, typename Make>
const T& FlightFrame::taken(const T*& held, const FrameAssetKey<T>& key, Make make) {
    if (held == nullptr) {
        held = &assets_.get(key, *screen_, make);
    }
    return *held;
}

// What the frame does not show yet is taken once made, without waiting, so that a failure to make
// it still stops the program at once.
void FlightFrame::take_images_when_ready() {
    if (background_ == nullptr && assets_.ready(BACKGROUND_KEY, *screen_)) {
        background();
    }
    if (cockpit_ == nullptr && assets_.ready(COCKPIT_KEY, *screen_)) {
        cockpit();
    }
    if (logo_ == nullptr && assets_.ready(LOGO_KEY, *screen_)) {
        logo();
    }
}

bool FlightFrame::keeps(const Canvas& canvas, StillScreen screen, FlightOverlay overlay) const {
    const SDL_Rect& clip = canvas.clip();
    return kept_screen_ == screen && kept_overlay_ == overlay && kept_frame_ == canvas.surface() &&
           clip.x == 0 && clip.y == 0 && clip.w == canvas.width() && clip.h == canvas.height();
}

void FlightFrame::draw_start_screen(Canvas& canvas, std::vector<DustMote>& motes) {
    take_images_when_ready();
    // The start screen covers the whole frame: the next cockpit is drawn whole.
    cockpit_damage_.reset();
    start_screen.draw(canvas, background().get(), motes,
                      keeps(canvas, StillScreen::start, FlightOverlay::none));
    kept_screen_ = StillScreen::start;
    kept_overlay_ = FlightOverlay::none;
    kept_frame_ = canvas.surface();
}

void FlightFrame::draw_game_over(Canvas& canvas, const FlightView& view) {
    cockpit_damage_.reset();
    std::string fps_label = Instruments::fps_label(view.fps);
    const bool kept = keeps(canvas, StillScreen::game_over, view.overlay);
    if (kept && fps_label == kept_fps_label_) {
        // The frame already shows this very screen: nothing is drawn, nothing is shown.
        return;
    }
    const SDL_Rect fps_area = instruments.fps_area(view.fps);
    const SDL_Rect full_clip = canvas.clip();
    if (kept) {
        // Only the counter changes: the screen is composed again under its old and new places.
        SDL_Rect changed{};
        SDL_UnionRect(&kept_fps_area_, &fps_area, &changed);
        canvas.set_clip(changed);
    }
    game_over_screen.draw(canvas);
    instruments.draw_fps(canvas, view.fps);
    draw_overlay(canvas, view.overlay);
    canvas.set_clip(full_clip);
    kept_screen_ = StillScreen::game_over;
    kept_overlay_ = view.overlay;
    kept_frame_ = canvas.surface();
    kept_fps_area_ = fps_area;
    kept_fps_label_ = std::move(fps_label);
}

void FlightFrame::draw(Canvas& canvas, const FlightView& view) {
    take_images_when_ready();
    if (view.game_over && view.fade_alpha == 0 && view.logo_alpha == 0) {
        draw_game_over(canvas, view);
        return;
    }
    kept_screen_ = StillScreen::none;
    // What the last frame drew over the cockpit; it holds only for this frame.
    std::optional<DamageRecord> damage = std::exchange(cockpit_damage_, std::nullopt);
    const bool tracked = !view.game_over && cockpit().visible_columns(canvas) != nullptr;
    if (view.game_over) {
        game_over_screen.draw(canvas);
    } else {
        draw_flight_view(canvas, view, tracked ? &damage : nullptr);
    }
    draw_arrival_fade(canvas, view);
    instruments.draw_fps(canvas, view.fps);
    draw_overlay(canvas, view.overlay);
    if (tracked) {
        cockpit_damage_ = canvas.take_record();
    }
}

void FlightFrame::draw_overlay(Canvas& canvas, FlightOverlay overlay) {
    switch (overlay) {
        case FlightOverlay::none:
            break;
        case FlightOverlay::exit_confirmation:
            exit_confirmation.draw(canvas);
            break;
    }
}

void FlightFrame::draw_flight_view(Canvas& canvas, const FlightView& view,
                                   std::optional<DamageRecord>* last_damage) {
    // Computed while the clip rectangle is still the whole frame, which the cockpit is drawn on.
    canvas.set_overlay_columns(cockpit().visible_columns(canvas));
    if (last_damage == nullptr) {
        last_scene_damage_.reset();
        clear_scene(canvas, view, nullptr);
        draw_scene(canvas, view);
        canvas.set_overlay_columns(nullptr);
        cockpit().draw(canvas);
    } else {
        // Outside the cockpit's window everything drawn before the cockpit is covered by it, so
        // the scene is kept to the window: the cockpit's pixels stay from the last frame, except
        // where that frame drew over them afterwards or this frame's scene did.
        const SDL_Rect full_clip = canvas.clip();
        SDL_Rect scene_clip{};
        SDL_IntersectRect(&full_clip, &cockpit().window_bounds(), &scene_clip);
        canvas.set_clip(scene_clip);
        // What the last frame drew after its fill: only there must the fill be done again.
        std::optional<DamageRecord> since_fill;
        if (*last_damage && last_scene_damage_) {
            since_fill = std::move(last_scene_damage_);
            since_fill->merge(**last_damage);
        }
        clear_scene(canvas, view, since_fill ? &*since_fill : nullptr);
        canvas.start_record();
        draw_scene(canvas, view);
        DamageRecord scene = canvas.take_record();
        last_scene_damage_ = scene;
        canvas.set_overlay_columns(nullptr);
        canvas.set_clip(full_clip);
        if (*last_damage) {
            DamageRecord& changed = **last_damage;
            changed.merge(scene);
            cockpit().redraw(canvas, changed);
        } else {
            cockpit().draw(canvas);
        }
        // From here on, what is drawn over the cockpit is what the next frame redraws it under.
        canvas.start_record();
    }
    draw_instruments(canvas, view);
}

void FlightFrame::clear_scene(Canvas& canvas, const FlightView& view,
                              const DamageRecord* since_fill) {
    // Pixels under the cockpit's opaque part, or under the opaque core of the largest rock, are
    // overwritten later: no need to clear them; nor those nothing drew on since the last fill.
    const std::optional<FrameDisc> covered =
        view.asteroid_field.widest_opaque_disc(canvas.surface());
    cockpit().fill_uncovered(canvas, BLACK, covered ? &*covered : nullptr, since_fill);
}

void FlightFrame::draw_scene(Canvas& canvas, const FlightView& view) {
    for (const DeepStar& star : view.deep_stars) {
        star.draw(canvas);
    }
    view.starfield.draw(canvas);
    if (ENABLE_PLANET) {
        view.moon.draw(canvas);
    }
    // The cockpit is copied over the frame at the end: rock pixels under it are never computed.
    view.asteroid_field.draw(canvas);
    if (view.energy_ring) {
        view.energy_ring->draw(canvas);
    }
    draw_effects(canvas, view.explosions);
    draw_effects(canvas, view.score_popups);
    crosshair.draw(canvas, view.aim.x, view.aim.y);
    draw_effects(canvas, view.lasers);
}

void FlightFrame::draw_instruments(Canvas& canvas, const FlightView& view) {
    instruments.draw(canvas, view.readings);
    if (const auto countdown = OffCourseWarning::countdown(view.moon_out_time, view.now)) {
        off_course_warning.draw(canvas, *countdown);
    }
}

void FlightFrame::draw_arrival_fade(Canvas& canvas, const FlightView& view) {
    if (view.fade_alpha > 0) {
        if (!fade_layer_) {
            fade_layer_ =
                create_opaque(canvas.width(), canvas.height(), canvas.surface()->format->format);
        }
        blit_alpha(fade_layer_.get(), canvas, 0, 0, view.fade_alpha);
    }
    if (view.logo_alpha > 0) {
        SDL_Surface* image = logo().get();
        blit_alpha(image, canvas, canvas.width() / 2 - image->w / 2,
                   canvas.height() / 2 - image->h / 2, view.logo_alpha);
    }
}

template <typename Effect>
void FlightFrame::draw_effects(Canvas& canvas, const std::vector<Effect>& effects) {
    for (const Effect& effect : effects) {
        effect.draw(canvas);
    }
}

void FlightFrame::draw_effects(Canvas& canvas, const std::vector<ExplosionParticle>& effects) {
    if (!DotPainter::paints_directly(canvas.surface())) {
        draw_effects<ExplosionParticle>(canvas, effects);
        return;
    }
    const DotPainter painter(canvas, &debris_layer_);
    for (const ExplosionParticle& effect : effects) {
        effect.draw(painter);
    }
}

}  // namespace quarlen
