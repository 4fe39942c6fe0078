#include "flight/TravelGame.h"

#include "core/ScoreCounters.h"
#include "core/Settings.h"
#include "platform/Canvas.h"
#include "platform/Presenter.h"
#include "platform/Random.h"
#include "platform/WallClock.h"
#include "sound/ChannelMap.h"

#include <algorithm>
#include <cmath>

namespace quarlen {

namespace {
// Speed the ship always returns to, world units per frame.
constexpr double CRUISE_SPEED = STAR_SPEED;

std::vector<DeepStar> make_deep_stars(int width, int height) {
    std::vector<DeepStar> stars;
    stars.reserve(STAR_COUNT);
    for (int i = 0; i < STAR_COUNT; ++i) {
        stars.emplace_back(width, height);
    }
    return stars;
}

std::vector<SDL_Event> take_events() {
    std::vector<SDL_Event> events;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        events.push_back(event);
    }
    return events;
}

bool is_key_press(const SDL_Event& event, SDL_Keycode key) {
    return event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == key;
}

bool is_button_press(const SDL_Event& event, PadButton button) {
    return InputFPS::pad_button_pressed(event) == button;
}

}  // namespace

TravelGame::TravelGame(SDL_Surface* screen_surface, bool mars, bool controls, PixelPaths paths)
    : screen(screen_surface),
      width(screen_surface->w),
      height(screen_surface->h),
      mars_on(mars),
      starting_distance(mars ? MARS_DISTANCE : MOON_DISTANCE),
      starfield(width, height),
      asteroid_field(width, height),
      start_time(WallClock::now()),
      moon(width, height, mars),
      turn_factor(TURN_FACTOR),
      cruise_speed(CRUISE_SPEED),
      max_cruise_speed(STAR_SPEED * 6.0),
      speed(cruise_speed),
      end_seconds(mars ? 4 : 8),
      fade_seconds(mars ? 1 : 3),
      logo_seconds(mars ? 1 : 4),
      distance_m(starting_distance),
      sounds(std::make_unique<FlightSounds>()),
      deep_stars(make_deep_stars(width, height)),
      show_controls(controls),
      energy_ring_timer(Random::uniform(30.0, 45.0)),
      total_distance(starting_distance),
      flight_frame(screen_surface),
      input(std::make_unique<InputFPS>(width, height)),
      pixel_paths_(paths) {}

double TravelGame::speed_ratio() const {
    const double ratio = (speed - STAR_SPEED) / (max_cruise_speed - STAR_SPEED);
    return std::clamp(ratio, 0.0, 1.0);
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
    clock.tick(frame_cap);
    const std::vector<SDL_Event> events = take_events();
    input->update(events);
    for (const SDL_Event& event : events) {
        if (handle_event(event) == EventOutcome::restart) {
            return FlightResult::restart_request();
        }
    }
    if (!game_over && !show_controls && input->just_fired()) {
        fire();
    }
    if (!game_over) {
        handle_input();
        update();
    }
    draw();
    if (!running) {
        return FlightResult::ended(WallClock::now() - start_time);
    }
    return std::nullopt;
}

TravelGame::EventOutcome TravelGame::handle_event(const SDL_Event& event) {
    if (confirm_exit) {
        handle_exit_confirmation_event(event);
        return EventOutcome::handled;
    }
    if (InputFPS::pad_button_pressed(event) && !game_over && !show_controls &&
        input->just_fired()) {
        fire();
    }
    if (event.type == SDL_QUIT) {
        running = false;
    }
    if (show_controls) {
        if (is_key_press(event, SDLK_RETURN) || event.type == SDL_MOUSEBUTTONDOWN ||
            is_button_press(event, PadButton::a)) {
            leave_controls_screen();
        }
        return EventOutcome::handled;
    }
    if (game_over && (is_key_press(event, SDLK_RETURN) || is_button_press(event, PadButton::a))) {
        return EventOutcome::restart;
    }
    if (is_key_press(event, SDLK_ESCAPE) || is_button_press(event, PadButton::start)) {
        open_exit_confirmation();
    }
    return EventOutcome::handled;
}

void TravelGame::handle_exit_confirmation_event(const SDL_Event& event) {
    if (is_key_press(event, SDLK_RETURN) || is_button_press(event, PadButton::a)) {
        running = false;
    } else if (is_key_press(event, SDLK_ESCAPE) || is_button_press(event, PadButton::b)) {
        close_exit_confirmation();
    }
}

void TravelGame::leave_controls_screen() {
    show_controls = false;
    control_particles.clear();
    sounds->resume();
}

void TravelGame::open_exit_confirmation() {
    confirm_exit = true;
    sounds->pause();
}

void TravelGame::close_exit_confirmation() {
    confirm_exit = false;
    sounds->resume();
}

// ---- Steering, throttle and the world step ----

void TravelGame::handle_input() {
    if (arrival_sequence) {
        return;
    }
    const auto [move_x, move_y] = input->get_move();
    const bool accelerating = input->is_accelerating();
    if (accelerating) {
        cruise_speed = std::min(cruise_speed + ACCEL, max_cruise_speed);
    } else {
        cruise_speed = std::max(cruise_speed - DECEL, CRUISE_SPEED);
    }
    speed += (cruise_speed - speed) * 0.08;
    const double ratio = speed_ratio();
    turn_factor = TURN_FACTOR - ratio * 0.06;
    sounds->engine_mix_step(engine_volume, low_engine_volume, accelerating, ratio);
    view_dx += (move_x - view_dx) * TURN_ACCEL;
    view_dy += (move_y - view_dy) * TURN_ACCEL;
    view_dx *= TURN_RETURN;
    view_dy *= TURN_RETURN;
    camera_yaw += view_dx * LOOK_SPEED;
    camera_pitch += view_dy * LOOK_SPEED;
}

void TravelGame::update() {
    if (show_controls || confirm_exit) {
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
    if (!game_over) {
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
        energy_ring.emplace(width, height);
    }
}

void TravelGame::step_odometer(double dt) {
    distance_m = std::max(0.0, distance_m - display_kmh / 3.6 * dt);
    distance_m = std::max(0.0, distance_m - speed);
    distance_travelled = total_distance - distance_m;
    if (distance_m > 0) {
        display_travelled += (distance_travelled - display_travelled) * 0.08;
    } else {
        display_travelled += speed;
    }
}

void TravelGame::move_scene() {
    starfield.update(speed, camera_x, camera_y, view_dx, view_dy, turn_factor);
    for (DeepStar& star : deep_stars) {
        star.update(camera_x, camera_y, view_dx, view_dy, turn_factor);
    }
    asteroid_field.update(speed, camera_x, camera_y, view_dx, view_dy, turn_factor,
                          arrival_sequence, distance_m);
    if (energy_ring) {
        energy_ring->update(speed, camera_x, camera_y, view_dx, view_dy, turn_factor);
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
    moon.update(speed, camera_yaw, camera_pitch);
}

void TravelGame::off_course_timer() {
    if (arrival_sequence) {
        return;
    }
    if (moon.on_screen()) {
        moon_out_time.reset();
        return;
    }
    const double now = WallClock::now();
    if (!moon_out_time) {
        moon_out_time = now;
    } else if (now - *moon_out_time >= TIME_TO_BACK) {
        // Lost in space: no crash, so no explosion, and the score stands.
        game_over = true;
    }
}

void TravelGame::arrival_trigger() {
    const double arrival_height = 0.55 * BASE_HEIGHT * settings().UI_SCALE;
    if (!arrival_sequence && moon.current_height >= arrival_height) {
        arrival_sequence = true;
        arrival_start_time = WallClock::now();
    }
}

void TravelGame::arrival_slowdown() {
    cruise_speed = STAR_SPEED;
    speed += (STAR_SPEED - speed) * 0.03;
    const double ratio = speed_ratio();
    engine_volume += (0.45 + 0.55 * ratio - engine_volume) * 0.05;
    sounds->set_engine_volume(engine_volume);
}

void TravelGame::arrival_timing() {
    if (!arrival_sequence || !arrival_start_time) {
        min_kmh = 30000;
        return;
    }
    const double elapsed = WallClock::now() - *arrival_start_time;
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
        running = false;
    }
}

void TravelGame::check_collisions() {
    if (arrival_sequence) {
        return;
    }
    const int cx = width / 2;
    const int cy = height / 2;
    const double collision_distance = COLLISION_DISTANCE + speed * 0.5;
    for (const Asteroid& asteroid : asteroid_field.asteroids) {
        if (!asteroid.visible || asteroid.z > collision_distance) {
            continue;
        }
        const double dx = asteroid.sx - cx;
        const double dy = asteroid.sy - cy;
        const double radius = asteroid.real_radius * 0.9;
        if (dx * dx + dy * dy <= radius * radius) {
            crashed = true;
            game_over = true;
            counters().clear();
            return;
        }
    }
}

void TravelGame::update_whoosh() {
    if (arrival_sequence || game_over) {
        return;
    }
    const double cx = width * 0.5;
    const double cy = height * 0.5;
    const double collision_distance = COLLISION_DISTANCE + speed * 0.5;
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
    const int gun_offset_x = scaled(65);
    const int gun_offset_y = scaled(150);
    const SDL_Point left_gun{width / 2 - gun_offset_x, height - gun_offset_y};
    const SDL_Point right_gun{width / 2 + gun_offset_x, height - gun_offset_y};
    lasers.emplace_back(left_gun, aim);
    lasers.emplace_back(right_gun, aim);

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
        score_popups.emplace_back(asteroid.sx, asteroid.sy, totals.score);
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

void TravelGame::draw_control_particles() {
    Canvas canvas(screen, pixel_paths_);
    flight_frame.draw_control_particles(canvas, control_particles);
}

void TravelGame::draw() {
    Canvas canvas(screen, pixel_paths_);
    if (show_controls) {
        flight_frame.draw_start_screen(canvas, control_particles);
    } else {
        if (game_over) {
            sounds->game_over_silence(crashed, explosion_played);
        }
        flight_frame.draw(canvas, flight_view());
    }
    Presenter::present(screen);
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
        .game_over = game_over,
        .confirm_exit = confirm_exit,
        .fade_alpha = fade_alpha,
        .logo_alpha = logo_alpha,
        .fps = clock.get_fps(),
    };
}

}  // namespace quarlen
