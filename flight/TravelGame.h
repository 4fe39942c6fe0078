#pragma once

#include "flight/FlightEvents.h"
#include "flight/FlightOptions.h"
#include "flight/FlightState.h"
#include "flight/ShipDynamics.h"
#include "hud/DustMote.h"
#include "hud/FlightFrame.h"
#include "input/InputFPS.h"
#include "platform/FrameClock.h"
#include "platform/OffscreenPresenter.h"
#include "platform/PixelPaths.h"
#include "platform/Sdl.h"
#include "platform/TileGrid.h"
#include "quarlen/flight_result.h"
#include "scene/AsteroidField.h"
#include "scene/DeepStar.h"
#include "scene/EnergyRing.h"
#include "scene/ExplosionParticle.h"
#include "scene/LaserShot.h"
#include "scene/Moon.h"
#include "scene/ScorePopup.h"
#include "scene/StarField.h"
#include "sound/FlightSounds.h"

#include <memory>
#include <optional>
#include <vector>

namespace quarlen {

// One flight: from the controls screen (first flight of a run only) through flying to a restart
// request, a confirmed exit, a window close or the end of the arrival. It owns every object,
// image and sound of the attempt and runs the frame loop.
class TravelGame {
  public:
    // Depth range of the hit depth factor: 1 at MIN_Z or nearer, 0 at MAX_Z or farther.
    static constexpr double MIN_Z = 150;
    static constexpr double MAX_Z = 1600;

    // A flight on the frame `screen`, laid out with the settings worked out at start-up.
    TravelGame(SDL_Surface* screen, const Settings& settings, bool mars_on,
               bool show_controls = true, FlightOptions options = {});
    TravelGame(const TravelGame&) = delete;
    TravelGame& operator=(const TravelGame&) = delete;

    void create_explosion(double x, double y, double factor, int size);
    void check_collisions();
    void update_whoosh();
    void handle_input();
    void update();
    // Composes the frame and shows it.
    void draw();
    void fire();
    void fire_laser(SDL_Point aim);
    // Runs frames until the flight ends; returns a restart request or the duration.
    FlightResult loop();
    // One turn of the loop; a result once the flight has ended or asks for a restart. An ended
    // flight runs no more frames: it gives its duration again at once.
    std::optional<FlightResult> run_frame();

    // Speed ratio of the current speed: 0 at cruise speed, 1 at the top.
    double speed_ratio() const;
    // Where the flight stands; ended only once the frame that ended it is finished.
    FlightState state() const { return state_; }

  private:
    // Tests and the benchmark reach the private state through this one class.
    friend class FlightSeam;

    // What the flight loads when no store is lent, and the store it takes its assets from;
    // first, as the sounds, the planet and the frame keep references into it.
    AssetStore own_assets_;
    AssetStore* assets_;
    SDL_Surface* screen;
    int width;
    int height;
    // The layout's settings, worked out once at start-up.
    const Settings settings;
    // Capped at the options' frame rate; 0 (tests, the benchmark) lifts the cap.
    FrameClock clock;
    // The duration, the off-course timer and the arrival's phases run on it.
    WallClock wall_clock;
    // Shows each finished frame, where it changed: the run's, or own_presenter_, which shows
    // nothing.
    OffscreenPresenter own_presenter_;
    Presenter* presenter_;
    // Tiles of the frame drawn on in the frame under way: what the presenter shows.
    TileGrid frame_changes_;
    FlightState state_;
    // The flight ends once the frame under way is finished: the rest of that frame still runs.
    bool ending_ = false;
    bool mars_on;
    double starting_distance;
    double camera_x = 0;
    double camera_y = 0;
    StarField starfield;
    AsteroidField asteroid_field;
    // Wall-clock seconds at construction.
    double start_time;
    bool crashed = false;
    bool explosion_played = false;
    bool audio_fade_started = false;
    // The destination planet; built in every flight, shown only with the planet switch.
    Moon moon;
    // Throttle, speed, turn factor, view drift and look angles.
    ShipDynamics ship_;
    bool arrival_sequence = false;
    std::optional<double> moon_out_time;
    std::optional<double> arrival_start_time;
    int end_seconds;
    int fade_seconds;
    int logo_seconds;
    // Lowest km/h the readout shows, the readout's target and its smoothed value.
    int min_kmh = 30000;
    double current_kmh = 30000;
    double display_kmh = 30000;
    // Remaining distance to the destination, metres.
    double distance_m;
    int fade_alpha = 0;
    int logo_alpha = 0;
    std::unique_ptr<FlightSounds> sounds;
    double engine_volume = 0.0;
    double low_engine_volume = 0.35;
    std::vector<LaserShot> lasers;
    std::vector<ExplosionParticle> explosions;
    std::vector<DeepStar> deep_stars;
    std::vector<DustMote> control_particles;
    std::vector<ScorePopup> score_popups;
    std::optional<EnergyRing> energy_ring;
    // Seconds of world steps until the next ring.
    double energy_ring_timer;
    double max_laser_charge = 100;
    double laser_charge = 100;
    double laser_cost = 2.5;
    // Charge regained per second of world steps.
    double laser_recharge_rate = 3.0;
    double total_distance;
    double distance_travelled = 0.0;
    double display_travelled = 0.0;
    // Composes every frame: owns the cockpit, the logo, the background, the screens and the
    // instruments.
    FlightFrame flight_frame;
    // Built last, so that its aim point starts at the pointer.
    std::unique_ptr<InputFPS> input;
    // The pixel paths the flight's frames are drawn with.
    PixelPaths pixel_paths_;

    // The controls screen is shown.
    bool show_controls() const { return state_ == FlightState::controls; }
    // The exit confirmation is shown, over flying or over the game-over screen.
    bool confirm_exit() const;
    // The flight is lost, whether or not the exit confirmation is shown over it.
    bool game_over() const;
    // A crash or too long off course: the game-over screen, under the exit confirmation if shown.
    void lose_flight();
    // Answers one event of the event pass from the event table.
    EventOutcome handle_event(const SDL_Event& event);
    void change_screen(ScreenChange change);
    void step_energy_ring(double dt);
    void step_odometer(double dt);
    void move_scene();
    void pick_up_energy_ring();
    void planet_step();
    void off_course_timer();
    void arrival_trigger();
    void arrival_slowdown();
    void arrival_timing();
    // Composes the frame on the screen surface, noting where it changed.
    void compose();
    // Shows where the last frame composed changed.
    void show();
    // What the flight frame shows now, lent to it for one frame.
    FlightView flight_view();
};

}  // namespace quarlen
