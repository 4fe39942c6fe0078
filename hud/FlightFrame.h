#pragma once

#include "core/Settings.h"
#include "hud/Crosshair.h"
#include "hud/DustMote.h"
#include "hud/ExitConfirmation.h"
#include "hud/FlightOverlay.h"
#include "hud/GameOverScreen.h"
#include "hud/Instruments.h"
#include "hud/StartScreen.h"
#include "platform/AssetStore.h"
#include "platform/Canvas.h"
#include "platform/DamageRecord.h"
#include "platform/DotLayer.h"
#include "platform/OverlayImage.h"
#include "platform/Sdl.h"
#include "scene/AsteroidField.h"
#include "scene/DeepStar.h"
#include "scene/EnergyRing.h"
#include "scene/ExplosionParticle.h"
#include "scene/LaserShot.h"
#include "scene/Moon.h"
#include "scene/OffCourseWarning.h"
#include "scene/ScorePopup.h"
#include "scene/StarField.h"

#include <optional>
#include <string>
#include <vector>

namespace quarlen {

// What one flight frame shows, lent by the flight for the frame, once the flight has stepped it:
// the frame only draws. The planet and the asteroids are drawn through mutable references because
// a drawing leaves its mark on them: the planet remembers where it was drawn (its trail follows
// the motion since), the asteroids their depth order and hit boxes (the shots test those).
struct FlightView {
    // The scene, back to front, and the effects drawn over it, oldest first.
    const std::vector<DeepStar>& deep_stars;
    const StarField& starfield;
    Moon& moon;
    AsteroidField& asteroid_field;
    const std::optional<EnergyRing>& energy_ring;
    const std::vector<ExplosionParticle>& explosions;
    const std::vector<ScorePopup>& score_popups;
    const std::vector<LaserShot>& lasers;

    // The aim point, pixels.
    SDL_Point aim;
    // What the instruments show.
    InstrumentReadings readings;
    // Wall-clock second the planet left the screen, for the off-course warning, and the second
    // now.
    std::optional<double> moon_out_time;
    double now;

    // The game-over screen stands in for the flight.
    bool game_over;
    // The panel drawn over everything, if any.
    FlightOverlay overlay;
    // Opacities of the arrival's black fade and logo, 0 to 255.
    int fade_alpha;
    int logo_alpha;
    // Measured frame rate, frames per second.
    double fps;
};

// Composes the frames of a flight: the start screen, and the flight frame with its layers in one
// order (scene, effects, crosshair, cockpit, instruments, overlays). The frame keeps its pixels
// between frames, so the cockpit is redrawn only where something was drawn over it since it was
// last drawn, and the window is filled only where something was drawn since the last fill.
class FlightFrame {
  public:
    // Lays out the screens and instruments for the screen's size by the settings; what `assets`
    // already holds for this frame from an earlier flight is taken from there instead. The images
    // (the cockpit composed for the screen's shape, see CockpitLayout; the start screen's
    // background; the logo) come on first need, or once prepare() has made them.
    FlightFrame(const SDL_Surface* screen, const Settings& settings, AssetStore& assets);
    // Starts making the start screen's background, the cockpit and the logo for frames like
    // `screen`, in that order, on the store's threads, for the FlightFrame built next with
    // `assets`, while the caller builds the rest of the flight. The thread works on copies of the
    // screen's size and format.
    static void prepare(AssetStore& assets, const SDL_Surface* screen, double ui_scale);
    FlightFrame(const FlightFrame&) = delete;
    FlightFrame& operator=(const FlightFrame&) = delete;

    // The start screen, its dust motes stepped and drawn, the spent ones dropped.
    void draw_start_screen(Canvas& canvas, std::vector<DustMote>& motes);
    // A flight frame: flying, under the exit confirmation or on the game-over screen.
    void draw(Canvas& canvas, const FlightView& view);

    // Laid over every flight frame; see OverlayImage for why it is not a plain image. The start
    // screen does not show it, so the first flight's first frame need not wait for it. It and the
    // images and screens below are held by the asset store, for the flights that follow.
    const OverlayImage& cockpit();
    // The start screen's picture: opaque, in the frame's format, the size of the frame.
    const SurfacePtr& background();
    // Shown at the end of the arrival.
    const SurfacePtr& logo();
    // The frame-rate counter's font, kept open.
    TTF_Font* fps_font;
    StartScreen& start_screen;
    Instruments& instruments;
    GameOverScreen& game_over_screen;
    ExitConfirmation& exit_confirmation;
    OffCourseWarning& off_course_warning;
    Crosshair crosshair;

  private:
    // A screen that stays the same from frame to frame but for a few parts, which the frame
    // after it redraws alone when it shows the same screen on the same frame.
    enum class StillScreen { none, start, game_over };

    // The entry of `key` from the store, kept in `held` once taken.
    template <typename T, typename Make>
    const T& taken(const T*& held, const FrameAssetKey<T>& key, Make make);
    // Takes the images from the store if they are made, without waiting for them.
    void take_images_when_ready();
    // The game-over screen, under the exit confirmation when it is shown, and the FPS counter.
    void draw_game_over(Canvas& canvas, const FlightView& view);
    // Whether the canvas still holds the still screen last drawn, with or without the exit
    // panel over it, whole and unclipped.
    bool keeps(const Canvas& canvas, StillScreen screen, FlightOverlay overlay) const;
    // The overlay's panel over what the frame holds.
    void draw_overlay(Canvas& canvas, FlightOverlay overlay);
    void draw_flight_view(Canvas& canvas, const FlightView& view,
                          std::optional<DamageRecord>* last_damage);
    void clear_scene(Canvas& canvas, const FlightView& view, const DamageRecord* since_fill);
    void draw_scene(Canvas& canvas, const FlightView& view);
    void draw_instruments(Canvas& canvas, const FlightView& view);
    void draw_arrival_fade(Canvas& canvas, const FlightView& view);
    template <typename Effect>
    void draw_effects(Canvas& canvas, const std::vector<Effect>& effects);
    // Debris comes by the ten thousand: painted through one painter set up once per frame.
    void draw_effects(Canvas& canvas, const std::vector<ExplosionParticle>& effects);

    // Where the images come from, and what they are made for.
    AssetStore& assets_;
    const SDL_Surface* screen_;
    double ui_scale_;
    // The images, once taken from the store.
    const OverlayImage* cockpit_ = nullptr;
    const SurfacePtr* background_ = nullptr;
    const SurfacePtr* logo_ = nullptr;
    // Full-screen black of the arrival fade, made on first use.
    SurfacePtr fade_layer_;
    // What was drawn over the cockpit's part of the frame after the cockpit, in the last frame,
    // when that frame was a flight frame composed with the cockpit redrawn from it; otherwise
    // empty, and the next cockpit is drawn whole.
    std::optional<DamageRecord> cockpit_damage_;
    // What the last frame's scene drew, when it kept to the cockpit's window.
    std::optional<DamageRecord> last_scene_damage_;
    // The debris's dots on their way to the frame, kept from frame to frame.
    DotLayer debris_layer_;
    // The still screen last drawn, the frame it was drawn on, and where its FPS counter was and
    // what it read.
    StillScreen kept_screen_ = StillScreen::none;
    FlightOverlay kept_overlay_ = FlightOverlay::none;
    const SDL_Surface* kept_frame_ = nullptr;
    SDL_Rect kept_fps_area_{0, 0, 0, 0};
    std::string kept_fps_label_;
};

}  // namespace quarlen
