#include "flight/TravelGame.h"

#include "core/ScoreCounters.h"
#include "core/Settings.h"
#include "hud/AimAssist.h"
#include "hud/CockpitLayout.h"
#include "platform/Canvas.h"
#include "platform/Presenter.h"
#include "platform/Random.h"
#include "platform/WallClock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarlen {

namespace {
// Terms of a hit's score: its size's share, its depth's share at MAX_Z, its own speed's share
// above the slowest rocks, and the ship's speed's share at top speed, points.
constexpr double SIZE_SCORE = 500;
constexpr double DISTANCE_SCORE = 300;
constexpr double ROCK_SPEED_SCORE = 500;
constexpr double SLOWEST_ROCK_SPEED = 0.8;
constexpr double SHIP_SPEED_SCORE = 400;
// Debris of one hit: particles at the farthest depth and the extra at the nearest, then the
// share of that count at size 0 and its growth per pixel of the rock's size.
constexpr double DEBRIS_FAR = 8;
constexpr double DEBRIS_NEAR_EXTRA = 20;
constexpr double DEBRIS_BASE_SHARE = 0.8;
constexpr double DEBRIS_SHARE_PER_PIXEL = 0.2;
// During the arrival the engine loop eases, by this share each world step, toward a volume
// between ARRIVAL_ENGINE_LOW at cruise speed and 1 at the top.
constexpr double ARRIVAL_ENGINE_LOW = 0.45;
constexpr double ARRIVAL_ENGINE_EASING = 0.05;
// Crash depth: COLLISION_DISTANCE plus this share of the speed; crash radius as a share of the
// rock's drawn radius; fly-by sounds start at this many crash depths.
constexpr double CRASH_DEPTH_PER_SPEED = 0.5;
constexpr double CRASH_RADIUS_SHARE = 0.9;
constexpr double WHOOSH_CRASH_DEPTHS = 8;

double crash_depth(double speed) {
    return COLLISION_DISTANCE + speed * CRASH_DEPTH_PER_SPEED;
}

std::vector<DeepStar> make_deep_stars(int width, int height, const Settings& settings) {
    std::vector<DeepStar> stars;
    stars.reserve(STAR_COUNT);
    for (int i = 0; i < STAR_COUNT; ++i) {
        stars.emplace_back(width, height, settings);
    }
    return stars;
}

// The store the flight takes its assets from, with its sounds, its planet and the frame's largest
// images already under way on the store's threads while the flight builds everything else.
AssetStore* prepared(AssetStore* assets, const SDL_Surface* screen, double ui_scale, bool mars_on) {
    FlightSounds::prepare(*assets);
    Moon::prepare(*assets, mars_on);
    FlightFrame::prepare(*assets, screen, ui_scale);
    return assets;
}

// Empties the queue into a list because the events are read twice: once by the input object, then
// one by one by handle_event.
std::vector<SDL_Event> take_events() {
    std::vector<SDL_Event> events;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        events.push_back(event);
    }
    return events;
}

}  // namespace

TravelGame::TravelGame(SDL_Surface* screen_surface, const Settings& flight_settings, bool mars,
                       bool controls, FlightOptions options)
    : assets_(prepared(options.assets != nullptr ? options.assets : &own_assets_, screen_surface,
                       flight_settings.UI_SCALE, mars)),
      screen(screen_surface),
      width(screen_surface->w),
      height(screen_surface->h),
      settings(flight_settings),
      clock(options.frame_cap),
      wall_clock(std::move(options.wall_clock)),
      own_presenter_(screen_surface),
      presenter_(options.presenter != nullptr ? options.presenter : &own_presenter_),
      frame_changes_(width, height, DamageRecord::TILE),
      mode_{.state = controls ? FlightState::controls : FlightState::flying},
      mars_on(mars),
      starfield(width, height, flight_settings),
      asteroid_field(width, height, flight_settings),
      start_time(wall_clock.now()),
      moon(width, height, mars, assets_),
      arrival_(mars),
      odometer_(mars ? MARS_DISTANCE : MOON_DISTANCE),
      sounds(std::make_unique<FlightSounds>(*assets_)),
      deep_stars(make_deep_stars(width, height, flight_settings)),
      ring_timer_(RingTimer::first()),
      flight_frame(std::make_unique<FlightFrame>(screen_surface, flight_settings, *assets_)),
      input(std::make_unique<InputFPS>(width, height)),
      pixel_paths_(options.pixel_paths) {}

double TravelGame::speed_ratio() const {
    return ship_.speed_ratio();
}

void TravelGame::lose_flight() {
    mode_.state = FlightState::game_over;
}

// ---- Frame loop and events ----

FlightResult TravelGame::loop() {
    while (true) {
        if (auto result = run_frame()) {
            return *result;
        }
    }
}

std::optional<FlightResult> TravelGame::run_frame() {
    if (mode_.state == FlightState::ended) {
        return FlightResult::ended(wall_clock.now() - start_time);
    }
    // The frame's interval is measured as it starts; its turn to be shown comes in show().
    clock.tick();
    const std::vector<SDL_Event> events = take_events();
    for (const SDL_Event& event : events) {
        presenter_->note(event);
    }
    // The frame may be shown anywhere in a host's resized window: the pointer is read from there.
    input->set_pointer_place(presenter_->window_place());
    input->update(events);
    for (const SDL_Event& event : events) {
        if (handle_event(event) == EventOutcome::restarts) {
            return FlightResult::restart_request();
        }
    }
    // An overlay does not hold back the fire check, steering or throttle.
    if (mode_.fires() && input->just_fired()) {
        fire();
    }
    if (mode_.steers()) {
        handle_input();
        update();
    }
    compose();
    show();
    if (ending_) {
        mode_.state = FlightState::ended;
        return FlightResult::ended(wall_clock.now() - start_time);
    }
    return std::nullopt;
}

EventOutcome TravelGame::handle_event(const SDL_Event& event) {
    const FlightEvent kind = FlightEvents::classify(event);
    const EventResponse response = FlightEvents::respond(mode_, kind);
    if (response.fire_on_edge && input->just_fired()) {
        fire();
    }
    change_mode(response.next);
    if (response.outcome == EventOutcome::ends) {
        ending_ = true;
    }
    return response.outcome;
}

void TravelGame::change_mode(FlightMode next) {
    const FlightMode before = std::exchange(mode_, next);
    if (before.shows_start_screen() && !next.shows_start_screen()) {
        control_particles.clear();
        sounds->resume();
    } else if (before.sounds_play() && !next.sounds_play()) {
        sounds->pause();
    } else if (!before.sounds_play() && next.sounds_play()) {
        sounds->resume();
    }
}

// ---- Steering, throttle and the world step ----

void TravelGame::handle_input() {
    if (arrival_.running) {
        return;
    }
    const auto [move_x, move_y] = input->get_move();
    const bool accelerating = input->is_accelerating();
    ship_.step(move_x, move_y, accelerating);
    sounds->engine_mix_step(engine_volume, low_engine_volume, accelerating, ship_.speed_ratio());
}

void TravelGame::update() {
    if (!mode_.world_runs()) {
        return;
    }
    const double dt = clock.get_time() / 1000.0;
    step_energy_ring(dt);
    laser_bank_.recharge(dt);
    odometer_.step(dt, readout_.display_kmh, ship_.speed);
    if (arrival_.running) {
        arrival_slowdown();
    }
    move_scene();
    update_whoosh();
    if (ENABLE_PLANET) {
        planet_step();
        off_course_timer();
    }
    if (ENABLE_ARRIVAL_SEQUENCE) {
        arrival_.watch_planet(moon.current_height, settings.UI_SCALE, wall_clock.now());
    }
    if (!mode_.lost()) {
        check_collisions();
    }
    pick_up_energy_ring();
    arrival_timing();
}

void TravelGame::step_energy_ring(double dt) {
    if (!energy_ring && ring_timer_.run(dt)) {
        energy_ring.emplace(width, height, settings);
    }
}

void TravelGame::move_scene() {
    const ViewStep step = ship_.view_step(camera_x, camera_y);
    starfield.update(step);
    for (DeepStar& star : deep_stars) {
        star.update(step);
    }
    asteroid_field.update(step, arrival_.running, odometer_.distance_m);
    if (energy_ring) {
        energy_ring->update(step);
    }
}

void TravelGame::pick_up_energy_ring() {
    if (energy_ring && energy_ring->check_collision(width / 2, height / 2)) {
        laser_bank_.refill();
        sounds->play_recharge();
        energy_ring.reset();
        ring_timer_.restart();
    }
}

// ---- Destination planet and arrival ----

void TravelGame::planet_step() {
    moon.z = Moon::depth_for_distance(odometer_.distance_m);
    moon.update(ship_.speed, ship_.camera_yaw, ship_.camera_pitch);
}

void TravelGame::off_course_timer() {
    if (arrival_.lost_off_course(moon.on_screen(), wall_clock.now())) {
        // Lost in space: no crash, so no explosion, and the score stands.
        lose_flight();
    }
}

void TravelGame::arrival_slowdown() {
    ship_.arrival_step();
    const double target = ARRIVAL_ENGINE_LOW + (1 - ARRIVAL_ENGINE_LOW) * ship_.speed_ratio();
    engine_volume += (target - engine_volume) * ARRIVAL_ENGINE_EASING;
    sounds->set_engine_volume(engine_volume);
}

void TravelGame::arrival_timing() {
    const Arrival::Cue cue = arrival_.step(wall_clock.now());
    if (cue.fade_out_sounds) {
        sounds->fade_out_for_arrival();
    }
    if (cue.ends) {
        ending_ = true;
    }
}

void TravelGame::check_collisions() {
    if (arrival_.running) {
        return;
    }
    const int cx = width / 2;
    const int cy = height / 2;
    const double collision_distance = crash_depth(ship_.speed);
    for (const Asteroid& asteroid : asteroid_field.asteroids) {
        if (!asteroid.visible || asteroid.z > collision_distance) {
            continue;
        }
        const double dx = asteroid.sx - cx;
        const double dy = asteroid.sy - cy;
        const double radius = asteroid.real_radius * CRASH_RADIUS_SHARE;
        if (dx * dx + dy * dy <= radius * radius) {
            crashed = true;
            lose_flight();
            counters().clear();
            return;
        }
    }
}

void TravelGame::update_whoosh() {
    if (arrival_.running || mode_.lost()) {
        return;
    }
    const double cx = width * 0.5;
    const double cy = height * 0.5;
    const double whoosh_distance = WHOOSH_CRASH_DEPTHS * crash_depth(ship_.speed);
    for (Asteroid& asteroid : asteroid_field.asteroids) {
        if (asteroid.whoosh_played || !asteroid.visible) {
            continue;
        }
        if (!(asteroid.last_z > whoosh_distance && asteroid.z <= whoosh_distance)) {
            continue;
        }
        const WhooshMix mix = FlightSounds::whoosh_mix(asteroid.sx - cx, asteroid.sy - cy,
                                                       asteroid.speed_factor, width);
        if (mix.audible && sounds->play_whoosh(mix)) {
            asteroid.whoosh_played = true;
        }
    }
}

// ---- Weapons ----

void TravelGame::fire() {
    if (!laser_bank_.take_shot()) {
        sounds->play_empty_cannon();
        return;
    }
    sounds->play_cannon();
    fire_laser(input->get_aim_pos());
}

void TravelGame::fire_laser(SDL_Point aim) {
    // The bolts leave the guns where the cockpit draws them.
    for (const SDL_Point& muzzle : CockpitLayout::gun_muzzles(width, height, settings.UI_SCALE)) {
        effects_.lasers.emplace_back(muzzle, aim, settings);
    }

    auto& asteroids = asteroid_field.asteroids;
    for (auto it = asteroids.rbegin(); it != asteroids.rend(); ++it) {
        Asteroid& asteroid = *it;
        if (!asteroid.visible || !asteroid.hitbox_contains(aim.x, aim.y)) {
            continue;
        }
        const double factor = std::clamp(1 - (asteroid.z - MIN_Z) / (MAX_Z - MIN_Z), 0.0, 1.0);
        sounds->play_asteroid_explosion(factor);
        create_explosion(asteroid.sx, asteroid.sy, factor, asteroid.size);
        const double size_score = SIZE_SCORE / asteroid.scale_factor;
        const double distance_score = asteroid.z / MAX_Z * DISTANCE_SCORE;
        const double speed_score = (asteroid.speed_factor - SLOWEST_ROCK_SPEED) * ROCK_SPEED_SCORE;
        const double ship_speed_score = speed_ratio() * SHIP_SPEED_SCORE;
        ScoreCounters& totals = counters();
        totals.score =
            static_cast<long long>(size_score + distance_score + speed_score + ship_speed_score);
        totals.points += totals.score;
        effects_.score_popups.emplace_back(asteroid.sx, asteroid.sy, totals.score, settings);
        totals.asteroids_destroyed += 1;
        asteroid.reset();
        return;
    }
}

void TravelGame::create_explosion(double x, double y, double factor, int size) {
    const auto count = static_cast<long long>((DEBRIS_FAR + factor * DEBRIS_NEAR_EXTRA) *
                                              (DEBRIS_BASE_SHARE + size * DEBRIS_SHARE_PER_PIXEL));
    std::vector<ExplosionParticle>& debris = effects_.explosions;
    debris.reserve(debris.size() + static_cast<std::size_t>(std::max(0LL, count)));
    for (long long i = 0; i < count; ++i) {
        debris.emplace_back(x, y, factor);
    }
}

// ---- Drawing ----

void TravelGame::draw() {
    compose();
    show();
}

void TravelGame::compose() {
    Canvas canvas(screen, pixel_paths_);
    // Everything the frame draws on is noted, so that only that is shown.
    frame_changes_.clear();
    canvas.log_changes(&frame_changes_);
    if (mode_.shows_start_screen()) {
        flight_frame->draw_start_screen(canvas, control_particles);
    } else {
        step_frame();
        if (mode_.lost()) {
            sounds->game_over_silence(crashed, explosion_played);
        }
        flight_frame->draw(canvas, flight_view());
        // Each spent effect has had its last drawing.
        effects_.drop_spent();
    }
    canvas.log_changes(nullptr);
}

void TravelGame::step_frame() {
    effects_.step();
    if (AIM_ASSIST_ENABLED && input->using_gamepad_aim()) {
        const SDL_Point aim = input->get_aim_pos();
        input->aim_friction =
            AimAssist::friction(asteroid_field.asteroids, aim.x, aim.y, settings.AIM_ASSIST_RADIUS);
    }
    readout_.follow(ship_.speed_ratio(), arrival_.min_kmh);
}

void TravelGame::show() {
    // The presenter waits for the frame's deadline between composing and showing: frames reach
    // the screen at even intervals, however long each took to compose, as long as it fits.
    presenter_->show(frame_changes_, clock);
}

InstrumentReadings TravelGame::instrument_readings() const {
    const ScoreCounters& totals = counters();
    return InstrumentReadings{
        .speed_ratio = ship_.speed_ratio(),
        .arrival_sequence = arrival_.running,
        .display_kmh = readout_.display_kmh,
        .display_travelled = odometer_.display_travelled,
        .laser_charge = laser_bank_.charge,
        .max_laser_charge = LaserBank::MAX_CHARGE,
        .asteroids_destroyed = totals.asteroids_destroyed,
        .points = totals.points,
    };
}

FlightView TravelGame::flight_view() {
    return FlightView{
        .deep_stars = deep_stars,
        .starfield = starfield,
        .moon = moon,
        .asteroid_field = asteroid_field,
        .energy_ring = energy_ring,
        .explosions = effects_.explosions,
        .score_popups = effects_.score_popups,
        .lasers = effects_.lasers,
        .aim = input->get_aim_pos(),
        .readings = instrument_readings(),
        .moon_out_time = arrival_.moon_out_time,
        .now = wall_clock.now(),
        .game_over = mode_.lost(),
        .overlay = mode_.overlay,
        .fade_alpha = arrival_.fade_alpha,
        .logo_alpha = arrival_.logo_alpha,
        .fps = clock.get_fps(),
    };
}

}  // namespace quarlen
