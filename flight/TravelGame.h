#pragma once

#include "flight/Arrival.h"
#include "flight/FlightEffects.h"
#include "flight/FlightEvents.h"
#include "flight/FlightMode.h"
#include "flight/FlightOptions.h"
#include "flight/LaserBank.h"
#include "flight/Odometer.h"
#include "flight/RingTimer.h"
#include "flight/ShipDynamics.h"
#include "flight/SpeedReadout.h"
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
#include "scene/Moon.h"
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
    // Where the flight stands beneath any overlay; ended only once the frame that ended it is
    // finished.
    FlightState state() const { return mode_.state; }
    // What is shown over it.
    FlightOverlay overlay() const { return mode_.overlay; }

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
    FlightMode mode_;
    // The flight ends once the frame under way is finished: the rest of that frame still runs.
    bool ending_ = false;
    bool mars_on;
    double camera_x = 0;
    double camera_y = 0;
    StarField starfield;
    AsteroidField asteroid_field;
    // Wall-clock seconds at construction.
    double start_time;
    bool crashed = false;
    bool explosion_played = false;
    // The destination planet; built in every flight, shown only with the planet switch.
    Moon moon;
    // Throttle, speed, turn factor, view drift and look angles.
    ShipDynamics ship_;
    // Off-course timer, arrival trigger and the arrival's phases.
    Arrival arrival_;
    SpeedReadout readout_;
    Odometer odometer_;
    std::unique_ptr<FlightSounds> sounds;
    double engine_volume = 0.0;
    double low_engine_volume = 0.35;
    FlightEffects effects_;
    std::vector<DeepStar> deep_stars;
    std::vector<DustMote> control_particles;
    std::optional<EnergyRing> energy_ring;
    // Seconds of world steps until the next ring, while none is out.
    RingTimer ring_timer_;
    LaserBank laser_bank_;
    // Composes every frame: owns the cockpit, the logo, the background, the screens and the
    // instruments. Held apart so that a test can give the flight a new one.
    std::unique_ptr<FlightFrame> flight_frame;
    // Built last, so that its aim point starts at the pointer.
    std::unique_ptr<InputFPS> input;
    // The pixel paths the flight's frames are drawn with.
    PixelPaths pixel_paths_;

    // A crash or too long off course: the game-over screen, under the overlay if one is shown.
    void lose_flight();
    // Answers one event of the event pass from the event table.
    EventOutcome handle_event(const SDL_Event& event);
    // Moves the flight to `next`, with what changes along: the controls screen's dust goes, and
    // the sounds pause under an overlay and resume without one.
    void change_mode(FlightMode next);
    void step_energy_ring(double dt);
    void move_scene();
    void pick_up_energy_ring();
    void planet_step();
    void off_course_timer();
    void arrival_slowdown();
    void arrival_timing();
    // One flight frame's share of the stepping, before it is composed: the effects age, the aim
    // assist sets the gamepad aim's friction, the km/h readout follows the speed.
    void step_frame();
    // Composes the frame on the screen surface, noting where it changed.
    void compose();
    // Shows where the last frame composed changed.
    void show();
    // What the flight frame shows now, lent to it for one frame.
    FlightView flight_view();
    InstrumentReadings instrument_readings() const;
};

}  // namespace quarlen
