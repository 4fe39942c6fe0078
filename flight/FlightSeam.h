#pragma once

#include "flight/TravelGame.h"

namespace quarlen {

// The one way into a flight's private state, for tests and the benchmark: they put a whole flight
// into a state, place its objects and read what its frames did. What a part of the flight does on
// its own (the ship, the laser bank, the odometer, the readout, the ring timer, the arrival) is
// tested on that part's struct; here each is lent whole. The game never uses it.
class FlightSeam {
  public:
    explicit FlightSeam(TravelGame& flight) : flight_(flight) {}

    // The state and overlay, as the event pass or a crash would set them; the sounds are left
    // as they are.
    void set_mode(FlightMode mode) { flight_.mode_ = mode; }
    // The flight ends once the frame under way is finished.
    bool ending() const { return flight_.ending_; }

    // Frame loop, on a frame of width x height pixels.
    int width() const { return flight_.width; }
    int height() const { return flight_.height; }
    FrameClock& clock() { return flight_.clock; }
    std::unique_ptr<InputFPS>& input() { return flight_.input; }
    // Shows the frames; what it showed of the last one.
    Presenter& presenter() { return *flight_.presenter_; }
    // The tiles the last frame drew on.
    const TileGrid& frame_changes() const { return flight_.frame_changes_; }

    // Ship and world.
    ShipDynamics& ship() { return flight_.ship_; }
    StarField& starfield() { return flight_.starfield; }
    std::vector<DeepStar>& deep_stars() { return flight_.deep_stars; }
    AsteroidField& asteroid_field() { return flight_.asteroid_field; }
    std::optional<EnergyRing>& energy_ring() { return flight_.energy_ring; }
    Moon& moon() { return flight_.moon; }
    bool& crashed() { return flight_.crashed; }

    // The flight's plain parts.
    RingTimer& ring_timer() { return flight_.ring_timer_; }
    LaserBank& laser_bank() { return flight_.laser_bank_; }
    Odometer& odometer() { return flight_.odometer_; }
    const SpeedReadout& readout() const { return flight_.readout_; }
    Arrival& arrival() { return flight_.arrival_; }
    FlightEffects& effects() { return flight_.effects_; }
    std::vector<DustMote>& control_particles() { return flight_.control_particles; }

    // Sounds.
    FlightSounds& sounds() { return *flight_.sounds; }
    double engine_volume() const { return flight_.engine_volume; }
    bool explosion_played() const { return flight_.explosion_played; }

    // Frame composition: the cockpit, the screens and the instruments.
    FlightFrame& flight_frame() { return *flight_.flight_frame; }
    // A new frame composer that knows nothing of the frames drawn before, so that its next frame
    // is drawn whole: the reference for what frames drawn in part must match.
    void renew_flight_frame() {
        flight_.flight_frame =
            std::make_unique<FlightFrame>(flight_.screen, flight_.settings, *flight_.assets_);
    }

    // What the flight was built with.
    const Settings& settings() const { return flight_.settings; }
    const WallClock& wall_clock() const { return flight_.wall_clock; }

  private:
    TravelGame& flight_;
};

}  // namespace quarlen
