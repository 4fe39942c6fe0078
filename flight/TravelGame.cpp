#include "flight/TravelGame.h"

#include "core/ScoreCounters.h"
#include "core/Settings.h"
#include "hud/CockpitLayout.h"
#include "platform/Canvas.h"
#include "platform/Presenter.h"
#include "platform/Random.h"
#include "platform/WallClock.h"

#include <algorithm>
#include <cmath>

namespace quarlen {

namespace {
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
      frame_cap(options.frame_cap),
      wall_clock(std::move(options.wall_clock)),
      presenter(options.presenter),
      frame_changes_(width, height, DamageRecord::TILE),
      state_(controls ? FlightState::controls : FlightState::flying),
      mars_on(mars),
      starting_distance(mars ? MARS_DISTANCE : MOON_DISTANCE),
      starfield(width, height, flight_settings),
      asteroid_field(width, height, flight_settings),
      start_time(wall_clock.now()),
      moon(width, height, mars, assets_),
      end_seconds(mars ? 4 : 8),
      fade_seconds(mars ? 1 : 3),
      logo_seconds(mars ? 1 : 4),
      distance_m(starting_distance),
      sounds(std::make_unique<FlightSounds>(*assets_)),
      deep_stars(make_deep_stars(width, height, flight_settings)),
      energy_ring_timer(Random::uniform(30.0, 45.0)),
      total_distance(starting_distance),
      flight_frame(screen_surface, flight_settings, *assets_),
      input(std::make_unique<InputFPS>(width, height)),
      pixel_paths_(options.pixel_paths) {}

double TravelGame::speed_ratio() const {
    return ship_.speed_ratio();
}

bool TravelGame::confirm_exit() const {
    return state_ == FlightState::exit_over_flying || state_ == FlightState::exit_over_game_over;
}

bool TravelGame::game_over() const {
    return state_ == FlightState::game_over || state_ == FlightState::exit_over_game_over;
}

void TravelGame::lose_flight() {
    state_ = confirm_exit() ? FlightState::exit_over_game_over : FlightState::game_over;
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
    if (state_ == FlightState::ended) {
        return FlightResult::ended(wall_clock.now() - start_time);
    }
    const std::vector<SDL_Event> events = take_events();
    input->update(events);
    for (const SDL_Event& event : events) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            // The window system lost what the window showed: all of it is shown again.
            presenter.show_whole_next();
        }
        if (handle_event(event) == EventOutcome::restarts) {
            return FlightResult::restart_request();
        }
    }
    // The exit confirmation does not hold back the fire check, steering or throttle.
    if (!game_over() && !show_controls() && input->just_fired()) {
        fire();
    }
    if (!game_over()) {
        handle_input();
        update();
    }
    compose();
    // Paced between composing and showing: frames reach the screen at even intervals, however
    // long each took to compose, as long as it fits in the frame time.
    clock.tick(frame_cap);
    show();
    if (ending_) {
        state_ = FlightState::ended;
        return FlightResult::ended(wall_clock.now() - start_time);
    }
    return std::nullopt;
}

EventOutcome TravelGame::handle_event(const SDL_Event& event) {
    const EventResponse response = FlightEvents::respond(state_, FlightEvents::classify(event));
    if (response.fire_on_edge && input->just_fired()) {
        fire();
    }
    state_ = response.next;
    change_screen(response.change);
    if (response.outcome == EventOutcome::ends) {
        ending_ = true;
    }
    return response.outcome;
}

void TravelGame::change_screen(ScreenChange change) {
    switch (change) {
        case ScreenChange::none:
            break;
        case ScreenChange::leave_controls:
            control_particles.clear();
            sounds->resume();
            break;
        case ScreenChange::open_exit_confirmation:
            sounds->pause();
            break;
        case ScreenChange::close_exit_confirmation:
            sounds->resume();
            break;
    }
}

// ---- Steering, throttle and the world step ----

void TravelGame::handle_input() {
    if (arrival_sequence) {
        return;
    }
    const auto [move_x, move_y] = input->get_move();
    const bool accelerating = input->is_accelerating();
    ship_.step(move_x, move_y, accelerating);
    sounds->engine_mix_step(engine_volume, low_engine_volume, accelerating, ship_.speed_ratio());
}

void TravelGame::update() {
    if (show_controls() || confirm_exit()) {
        return;
    }
    const double dt = clock.get_time() / 1000.0;
    step_energy_ring(dt);
    if (laser_charge < max_laser_charge) {
        laser_charge = std::min(max_laser_charge, laser_charge + laser_recharge_rate * dt);
    }
    step_odometer(dt);
    if (arrival_sequence) {
        arrival_slowdown();
    }
    move_scene();
    update_whoosh();
    if (ENABLE_PLANET) {
        planet_step();
        off_course_timer();
    }
    if (ENABLE_ARRIVAL_SEQUENCE) {
        arrival_trigger();
    }
    if (!game_over()) {
        check_collisions();
    }
    pick_up_energy_ring();
    arrival_timing();
}

void TravelGame::step_energy_ring(double dt) {
    if (energy_ring) {
        return;
    }
    energy_ring_timer -= dt;
    if (energy_ring_timer <= 0) {
        energy_ring.emplace(width, height, settings);
    }
}

void TravelGame::step_odometer(double dt) {
    distance_m = std::max(0.0, distance_m - display_kmh / 3.6 * dt);
    distance_m = std::max(0.0, distance_m - ship_.speed);
    distance_travelled = total_distance - distance_m;
    if (distance_m > 0) {
        display_travelled += (distance_travelled - display_travelled) * 0.08;
    } else {
        display_travelled += ship_.speed;
    }
}

void TravelGame::move_scene() {
    const ViewStep step = ship_.view_step(camera_x, camera_y);
    starfield.update(step);
    for (DeepStar& star : deep_stars) {
        star.update(step);
    }
    asteroid_field.update(step, arrival_sequence, distance_m);
    if (energy_ring) {
        energy_ring->update(step);
    }
}

void TravelGame::pick_up_energy_ring() {
    if (energy_ring && energy_ring->check_collision(width / 2, height / 2)) {
        laser_charge = max_laser_charge;
        sounds->play_recharge();
        energy_ring.reset();
        energy_ring_timer = Random::uniform(20.0, 35.0);
    }
}

// ---- Destination planet and arrival ----

void TravelGame::planet_step() {
    moon.z = Moon::depth_for_distance(distance_m);
    moon.update(ship_.speed, ship_.camera_yaw, ship_.camera_pitch);
}

void TravelGame::off_course_timer() {
    if (arrival_sequence) {
        return;
    }
    if (moon.on_screen()) {
        moon_out_time.reset();
        return;
    }
    const double now = wall_clock.now();
    if (!moon_out_time) {
        moon_out_time = now;
    } else if (now - *moon_out_time >= TIME_TO_BACK) {
        // Lost in space: no crash, so no explosion, and the score stands.
        lose_flight();
    }
}

void TravelGame::arrival_trigger() {
    const double arrival_height = 0.55 * BASE_HEIGHT * settings.UI_SCALE;
    if (!arrival_sequence && moon.current_height >= arrival_height) {
        arrival_sequence = true;
        arrival_start_time = wall_clock.now();
    }
}

void TravelGame::arrival_slowdown() {
    ship_.arrival_step();
    const double ratio = ship_.speed_ratio();
    engine_volume += (0.45 + 0.55 * ratio - engine_volume) * 0.05;
    sounds->set_engine_volume(engine_volume);
}

void TravelGame::arrival_timing() {
    if (!arrival_sequence || !arrival_start_time) {
        min_kmh = 30000;
        return;
    }
    const double elapsed = wall_clock.now() - *arrival_start_time;
    const double slowing = std::min(elapsed / end_seconds, 1.0);
    min_kmh = static_cast<int>(30000 - 20000 * slowing);
    if (elapsed < end_seconds) {
        return;
    }
    if (!audio_fade_started) {
        sounds->fade_out_for_arrival();
        audio_fade_started = true;
    }
    const double fading = std::min((elapsed - end_seconds) / fade_seconds, 1.0);
    fade_alpha = static_cast<int>(255 * fading);
    logo_alpha = mars_on ? 0 : static_cast<int>(255 * fading);
    if (elapsed >= end_seconds + fade_seconds + logo_seconds) {
        ending_ = true;
    }
}

void TravelGame::check_collisions() {
    if (arrival_sequence) {
        return;
    }
    const int cx = width / 2;
    const int cy = height / 2;
    const double collision_distance = COLLISION_DISTANCE + ship_.speed * 0.5;
    for (const Asteroid& asteroid : asteroid_field.asteroids) {
        if (!asteroid.visible || asteroid.z > collision_distance) {
            continue;
        }
        const double dx = asteroid.sx - cx;
        const double dy = asteroid.sy - cy;
        const double radius = asteroid.real_radius * 0.9;
        if (dx * dx + dy * dy <= radius * radius) {
            crashed = true;
            lose_flight();
            counters().clear();
            return;
        }
    }
}

void TravelGame::update_whoosh() {
    if (arrival_sequence || game_over()) {
        return;
    }
    const double cx = width * 0.5;
    const double cy = height * 0.5;
    const double collision_distance = COLLISION_DISTANCE + ship_.speed * 0.5;
    const double whoosh_distance = 8 * collision_distance;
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
    if (laser_charge < laser_cost) {
        sounds->play_empty_cannon();
        return;
    }
    laser_charge -= laser_cost;
    sounds->play_cannon();
    fire_laser(input->get_aim_pos());
}

void TravelGame::fire_laser(SDL_Point aim) {
    // The bolts leave the guns where the cockpit draws them.
    for (const SDL_Point& muzzle : CockpitLayout::gun_muzzles(width, height, settings.UI_SCALE)) {
        lasers.emplace_back(muzzle, aim, settings);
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
        const double size_score = 500 / asteroid.scale_factor;
        const double distance_score = asteroid.z / 1600 * 300;
        const double speed_score = (asteroid.speed_factor - 0.8) * 500;
        const double ship_speed_score = speed_ratio() * 400;
        ScoreCounters& totals = counters();
        totals.score =
            static_cast<long long>(size_score + distance_score + speed_score + ship_speed_score);
        totals.points += totals.score;
        score_popups.emplace_back(asteroid.sx, asteroid.sy, totals.score, settings);
        totals.asteroids_destroyed += 1;
        asteroid.reset();
        return;
    }
}

void TravelGame::create_explosion(double x, double y, double factor, int size) {
    const auto count = static_cast<long long>((8 + factor * 20) * (0.8 + size * 0.2));
    explosions.reserve(explosions.size() + static_cast<std::size_t>(std::max(0LL, count)));
    for (long long i = 0; i < count; ++i) {
        explosions.emplace_back(x, y, factor);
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
    if (show_controls()) {
        flight_frame.draw_start_screen(canvas, control_particles);
    } else {
        if (game_over()) {
            sounds->game_over_silence(crashed, explosion_played);
        }
        flight_frame.draw(canvas, flight_view());
    }
    canvas.log_changes(nullptr);
}

void TravelGame::show() {
    presenter.present(frame_changes_);
}

FlightView TravelGame::flight_view() {
    const ScoreCounters& totals = counters();
    return FlightView{
        .deep_stars = deep_stars,
        .starfield = starfield,
        .moon = moon,
        .asteroid_field = asteroid_field,
        .energy_ring = energy_ring,
        .explosions = explosions,
        .score_popups = score_popups,
        .lasers = lasers,
        .aim = input->get_aim_pos(),
        .gamepad_aim = input->using_gamepad_aim(),
        .aim_friction = input->aim_friction,
        .current_kmh = current_kmh,
        .display_kmh = display_kmh,
        .min_kmh = min_kmh,
        .readings = InstrumentReadings{speed_ratio(), arrival_sequence, display_kmh,
                                       display_travelled, laser_charge, max_laser_charge,
                                       totals.asteroids_destroyed, totals.points},
        .moon_out_time = moon_out_time,
        .now = wall_clock.now(),
        .game_over = game_over(),
        .confirm_exit = confirm_exit(),
        .fade_alpha = fade_alpha,
        .logo_alpha = logo_alpha,
        .fps = clock.get_fps(),
    };
}

}  // namespace quarlen
