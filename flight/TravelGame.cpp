#include "flight/TravelGame.h"

#include "core/ScoreCounters.h"
#include "core/Settings.h"
#include "hud/AimAssist.h"
#include "hud/Crosshair.h"
#include "platform/DamageLog.h"
#include "platform/DotPainter.h"
#include "platform/Draw.h"
#include "platform/Image.h"
#include "platform/OverlayImage.h"
#include "platform/Presenter.h"
#include "platform/Random.h"
#include "platform/WallClock.h"
#include "scene/OffCourseWarning.h"
#include "sound/ChannelMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarlen {

namespace {
OverlayImage load_cockpit(SDL_Surface* screen) {
    const SurfacePtr image = load_image("images/cockpit.png");
    return OverlayImage(scale(image.get(), screen->w, screen->h), screen->format->format);
}

SurfacePtr load_logo(int width) {
    const SurfacePtr image = load_image("images/logo_big.png");
    const int logo_width = static_cast<int>(width * 0.45);
    const int logo_height = static_cast<int>(static_cast<double>(image->h) * logo_width / image->w);
    return smooth_scale(image.get(), logo_width, logo_height);
}

SurfacePtr load_background(SDL_Surface* screen) {
    const SurfacePtr image = load_image_opaque("images/background.png", screen->format->format);
    SurfacePtr scaled_image = smooth_scale(image.get(), screen->w, screen->h);
    // Copied whole every start-screen frame: keep it opaque and in the frame's own format, and
    // copied plainly (a blending copy of an image without alpha takes SDL's slowest path).
    SurfacePtr converted = convert(scaled_image.get(), screen->format->format);
    SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_NONE);
    return converted;
}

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

// Steps the effects and drops the spent ones without drawing them, for frames that hide them.
template <typename Effect>
void step_unseen(std::vector<Effect>& effects) {
    for (Effect& effect : effects) {
        effect.update();
    }
    std::erase_if(effects, [](const Effect& effect) { return effect.life <= 0; });
}

// Aim assist writes the aim's friction from the asteroids near it, whether or not they are seen.
void apply_aim_assist(InputFPS& input, const std::vector<Asteroid>& asteroids) {
    if (AIM_ASSIST_ENABLED && input.using_gamepad_aim()) {
        const SDL_Point aim = input.get_aim_pos();
        input.aim_friction = AimAssist::friction(asteroids, aim.x, aim.y);
    }
}
}  // namespace

TravelGame::TravelGame(SDL_Surface* screen_surface, bool mars, bool controls)
    : screen(screen_surface),
      width(screen_surface->w),
      height(screen_surface->h),
      state_(controls ? FlightState::controls : FlightState::flying),
      mars_on(mars),
      starting_distance(mars ? MARS_DISTANCE : MOON_DISTANCE),
      starfield(width, height),
      asteroid_field(width, height),
      start_time(WallClock::now()),
      cockpit(load_cockpit(screen_surface)),
      moon(width, height, mars),
      end_seconds(mars ? 4 : 8),
      fade_seconds(mars ? 1 : 3),
      logo_seconds(mars ? 1 : 4),
      distance_m(starting_distance),
      logo(load_logo(width)),
      sounds(std::make_unique<FlightSounds>()),
      background(load_background(screen_surface)),
      deep_stars(make_deep_stars(width, height)),
      energy_ring_timer(Random::uniform(30.0, 45.0)),
      total_distance(starting_distance),
      start_screen(width, height),
      instruments(width, height),
      game_over_screen(width, height),
      exit_confirmation(width, height),
      input(std::make_unique<InputFPS>(width, height)) {}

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
        return FlightResult::ended(WallClock::now() - start_time);
    }
    clock.tick(frame_cap);
    const std::vector<SDL_Event> events = take_events();
    input->update(events);
    for (const SDL_Event& event : events) {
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
    draw();
    if (ending_) {
        state_ = FlightState::ended;
        return FlightResult::ended(WallClock::now() - start_time);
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
        energy_ring.emplace(width, height);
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
    const double now = WallClock::now();
    if (!moon_out_time) {
        moon_out_time = now;
    } else if (now - *moon_out_time >= TIME_TO_BACK) {
        // Lost in space: no crash, so no explosion, and the score stands.
        lose_flight();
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

void TravelGame::draw() {
    if (show_controls()) {
        cockpit_damage_.reset();
        start_screen.draw(screen, background.get(), control_particles);
        Presenter::present(screen);
        return;
    }
    compose_flight_frame();
    Presenter::present(screen);
}

void TravelGame::draw_arrival_fade() {
    if (fade_alpha > 0) {
        if (!fade_layer) {
            fade_layer = create_opaque(width, height, screen->format->format);
        }
        blit_alpha(fade_layer.get(), screen, 0, 0, fade_alpha);
    }
    if (logo_alpha > 0) {
        blit_alpha(logo.get(), screen, width / 2 - logo->w / 2, height / 2 - logo->h / 2,
                   logo_alpha);
    }
}

template <typename Effect>
void TravelGame::effect_pass(std::vector<Effect>& effects) {
    // Stepping and drawing never add effects, so one walk followed by one sweep of the spent ones
    // is the same as walking a copy and removing each spent effect on the way.
    for (Effect& effect : effects) {
        effect.update();
        effect.draw(screen);
    }
    std::erase_if(effects, [](const Effect& effect) { return effect.life <= 0; });
}

void TravelGame::effect_pass(std::vector<ExplosionParticle>& effects) {
    if (!DotPainter::paints_directly(screen)) {
        effect_pass<ExplosionParticle>(effects);
        return;
    }
    const DotPainter painter(screen, &debris_layer_);
    for (ExplosionParticle& effect : effects) {
        effect.update();
        effect.draw(painter);
    }
    std::erase_if(effects, [](const ExplosionParticle& effect) { return effect.life <= 0; });
}

// The game-over screen covers the whole frame, so the flight under it is only stepped: effects
// age and expire, the aim friction and the km/h readout keep following.
void TravelGame::step_hidden_flight() {
    step_unseen(explosions);
    step_unseen(score_popups);
    apply_aim_assist(*input, asteroid_field.asteroids);
    step_unseen(lasers);
    Instruments::advance_kmh(current_kmh, display_kmh, min_kmh, speed_ratio());
}

void TravelGame::draw_flight_view(std::optional<DamageRecord>* last_damage) {
    // Computed while the clip rectangle is still the whole frame, which the cockpit is drawn on.
    const VisibleColumns* visible = cockpit.visible_columns(screen);
    if (last_damage == nullptr) {
        last_scene_damage_.reset();
        draw_scene(visible, nullptr);
        cockpit.draw(screen);
    } else {
        // Outside the cockpit's window everything drawn before the cockpit is covered by it, so
        // the scene is kept to the window: the cockpit's pixels stay from the last frame, except
        // where that frame drew over them afterwards or this frame's scene did.
        SDL_Rect full_clip{};
        SDL_GetClipRect(screen, &full_clip);
        SDL_Rect scene_clip{};
        SDL_IntersectRect(&full_clip, &cockpit.window_bounds(), &scene_clip);
        SDL_SetClipRect(screen, &scene_clip);
        // What the last frame drew after its fill: only there must the fill be done again.
        std::optional<DamageRecord> since_fill;
        if (*last_damage && last_scene_damage_) {
            since_fill = std::move(last_scene_damage_);
            since_fill->merge(**last_damage);
        }
        DamageLog::start(screen);
        draw_scene(visible, since_fill ? &*since_fill : nullptr);
        DamageRecord scene = DamageLog::stop();
        last_scene_damage_ = scene;
        SDL_SetClipRect(screen, &full_clip);
        if (*last_damage) {
            DamageRecord& changed = **last_damage;
            changed.merge(scene);
            cockpit.redraw(screen, changed);
        } else {
            cockpit.draw(screen);
        }
        DamageLog::start(screen);
    }

    const double ratio = speed_ratio();
    Instruments::advance_kmh(current_kmh, display_kmh, min_kmh, ratio);
    const ScoreCounters& totals = counters();
    instruments.draw(screen, InstrumentReadings{ratio, arrival_sequence, display_kmh,
                                                display_travelled, laser_charge, max_laser_charge,
                                                totals.asteroids_destroyed, totals.points});
    if (const auto countdown = OffCourseWarning::countdown(moon_out_time, WallClock::now())) {
        off_course_warning.draw(screen, *countdown);
    }
}

void TravelGame::draw_scene(const VisibleColumns* visible, const DamageRecord* since_fill) {
    // Pixels under the cockpit's opaque part, or under the opaque core of the largest rock, are
    // overwritten later: no need to clear them; nor those nothing drew on since the last fill.
    const std::optional<FrameDisc> covered = asteroid_field.widest_opaque_disc(screen);
    cockpit.fill_uncovered(screen, BLACK, covered ? &*covered : nullptr, since_fill);
    for (const DeepStar& star : deep_stars) {
        star.draw(screen);
    }
    starfield.draw(screen);
    if (ENABLE_PLANET) {
        moon.draw(screen);
    }
    // The cockpit is copied over the frame at the end: rock pixels under it are never computed.
    asteroid_field.draw(screen, visible);
    if (energy_ring) {
        energy_ring->draw(screen);
    }
    effect_pass(explosions);
    effect_pass(score_popups);
    apply_aim_assist(*input, asteroid_field.asteroids);
    const SDL_Point aim = input->get_aim_pos();
    Crosshair::draw(screen, aim.x, aim.y);
    effect_pass(lasers);
}

void TravelGame::compose_flight_frame() {
    // What the last frame drew over the cockpit; it holds only for this frame.
    std::optional<DamageRecord> damage = std::exchange(cockpit_damage_, std::nullopt);
    const bool tracked =
        !game_over() && redraw_cockpit_damage_only && cockpit.visible_columns(screen) != nullptr;
    // A frame cut short by an error leaves no record running.
    struct StopRecordOnError {
        bool armed;
        ~StopRecordOnError() {
            if (armed) {
                DamageLog::stop();
            }
        }
    } stop_on_error{tracked};
    if (game_over()) {
        step_hidden_flight();
        sounds->game_over_silence(crashed, explosion_played);
        game_over_screen.draw(screen);
    } else {
        draw_flight_view(tracked ? &damage : nullptr);
    }
    draw_arrival_fade();
    instruments.draw_fps(screen, clock.get_fps());
    if (confirm_exit()) {
        exit_confirmation.draw(screen);
    }
    if (tracked) {
        cockpit_damage_ = DamageLog::stop();
        stop_on_error.armed = false;
    }
}

}  // namespace quarlen
