#pragma once

#include "flight/TravelGame.h"

namespace quarlen {

// The one way into a flight's private state, for tests and the benchmark: they put a flight into
// a state, place its objects and read what its operations did. The game never uses it.
class FlightSeam {
  public:
    explicit FlightSeam(TravelGame& flight) : flight_(flight) {}

    // The state, as the event pass or a crash would set it.
    void set_state(FlightState state) { flight_.state_ = state; }
    // The flight ends once the frame under way is finished.
    bool ending() const { return flight_.ending_; }

    // Frame loop.
    FrameClock& clock() { return flight_.clock; }
    std::unique_ptr<InputFPS>& input() { return flight_.input; }
    int width() const { return flight_.width; }
    // Shows the frames; what it showed of the last one.
    Presenter& presenter() { return *flight_.presenter_; }
    // The tiles the last frame drew on.
    const TileGrid& frame_changes() const { return flight_.frame_changes_; }
    int height() const { return flight_.height; }

    // Ship and world.
    ShipDynamics& ship() { return flight_.ship_; }
    StarField& starfield() { return flight_.starfield; }
    std::vector<DeepStar>& deep_stars() { return flight_.deep_stars; }
    AsteroidField& asteroid_field() { return flight_.asteroid_field; }
    std::optional<EnergyRing>& energy_ring() { return flight_.energy_ring; }
    double& energy_ring_timer() { return flight_.energy_ring_timer; }
    Moon& moon() { return flight_.moon; }
    bool& crashed() { return flight_.crashed; }

    // Distance, speed readout, destination and arrival.
    double& distance_m() { return flight_.distance_m; }
    double total_distance() const { return flight_.total_distance; }
    double distance_travelled() const { return flight_.distance_travelled; }
    double display_travelled() const { return flight_.display_travelled; }
    double display_kmh() const { return flight_.display_kmh; }
    int min_kmh() const { return flight_.min_kmh; }
    std::optional<double> moon_out_time() const { return flight_.moon_out_time; }
    bool arrival_sequence() const { return flight_.arrival_sequence; }
    std::optional<double> arrival_start_time() const { return flight_.arrival_start_time; }
    int end_seconds() const { return flight_.end_seconds; }
    int fade_seconds() const { return flight_.fade_seconds; }
    int fade_alpha() const { return flight_.fade_alpha; }
    int logo_alpha() const { return flight_.logo_alpha; }

    // Weapon and effects.
    double& laser_charge() { return flight_.laser_charge; }
    double max_laser_charge() const { return flight_.max_laser_charge; }
    double& laser_recharge_rate() { return flight_.laser_recharge_rate; }
    std::vector<LaserShot>& lasers() { return flight_.lasers; }
    std::vector<ExplosionParticle>& explosions() { return flight_.explosions; }
    std::vector<ScorePopup>& score_popups() { return flight_.score_popups; }
    std::vector<DustMote>& control_particles() { return flight_.control_particles; }

    // Sounds.
    FlightSounds& sounds() { return *flight_.sounds; }
    double engine_volume() const { return flight_.engine_volume; }
    bool explosion_played() const { return flight_.explosion_played; }
    bool audio_fade_started() const { return flight_.audio_fade_started; }

    // Frame composition: the cockpit, the screens, the instruments and the switch for redrawing
    // only the cockpit's damage.
    FlightFrame& flight_frame() { return flight_.flight_frame; }

    // What the flight was built with.
    const Settings& settings() const { return flight_.settings; }
    const WallClock& wall_clock() const { return flight_.wall_clock; }

  private:
    TravelGame& flight_;
};

}  // namespace quarlen
