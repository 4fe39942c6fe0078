#pragma once

#include "platform/AssetStore.h"
#include "platform/Sdl.h"

#include <array>
#include <cstddef>
#include <optional>

namespace quarlen {

// Level and stereo placement of one fly-by sound.
struct WhooshMix {
    // The asteroid passes close enough to the screen centre to be heard.
    bool audible = false;
    // Overall level, 0.15 … 1.
    double volume = 0.0;
    // −0.8 (left) … 0.8 (right).
    double pan = 0.0;
    // Channel gains, 0 … 1.
    double left_gain = 0.0;
    double right_gain = 0.0;
};

// The sounds of one flight: the nine effects and the music, loaded when the flight is built, and
// the operations the flight calls on the shared mixing channels. The audio output and the channel
// map must already be set up (open_flight_audio). Only one flight's sounds exist at a time.
class FlightSounds {
  public:
    // The nine effects, in loading order; each one's file, own volume and loop channel are
    // listed once, in FlightSounds.cpp.
    enum Effect : std::size_t {
        explosion_sound,
        whoosh_sound,
        ship_ambiance,
        ship_low_amb,
        eng_loop,
        cannon_sound,
        explode_asteroid_sound,
        recharge_sound,
        empty_cannon_sound,
    };
    static constexpr std::size_t EFFECT_COUNT = empty_cannon_sound + 1;

    // The effects and the music as loaded.
    struct Bank {
        std::array<ChunkPtr, EFFECT_COUNT> effects;
        MusicPtr music;
    };

    // Loads the sounds and the music, starts the three loops and the music. Throws GameError
    // naming the file that cannot be loaded, or when a loop or the music cannot start.
    FlightSounds();
    // As above, with the sounds and the music taken from `assets` once an earlier flight of the
    // run has loaded them there.
    explicit FlightSounds(AssetStore& assets);
    // Starts decoding the sounds and opening the music for the FlightSounds built next with
    // `assets`, on the store's threads, while the caller builds the rest of the flight. The audio
    // output must be open.
    static void prepare(AssetStore& assets);
    // Stops the music and every channel: whatever this flight still plays ends with it.
    ~FlightSounds();
    FlightSounds(const FlightSounds&) = delete;
    FlightSounds& operator=(const FlightSounds&) = delete;

    // Eases the two engine volumes (0 … 1, the flight's own state) one frame toward the throttle's
    // targets and applies them to the engine and low hum loops. speed_ratio is 0 … 1.
    void engine_mix_step(double& engine_volume, double& low_engine_volume, bool accelerating,
                         double speed_ratio);
    // Sets the engine loop's volume, 0 … 1 (the arrival ramp). A loop's level is set only while
    // the loop still plays: once stopped, its channel may carry a one-shot.
    void set_engine_volume(double volume);

    // The fly-by mix of an asteroid at (dx, dy) pixels from the screen centre, on a screen of the
    // given width in pixels.
    static WhooshMix whoosh_mix(double dx, double dy, double speed_factor, int width);
    // Plays the fly-by once on the first idle fly-by channel with the mix's gains and returns that
    // channel; nothing (and no channel) when the mix is not audible or both channels are busy.
    std::optional<int> play_whoosh(const WhooshMix& mix);

    // Plays the asteroid explosion on its own channel, cutting what sounds there; factor is the
    // hit depth factor, 0 (far) … 1 (near).
    void play_asteroid_explosion(double factor);
    // One-shots on the lowest idle channel, at full channel volume whatever level that channel
    // was left at; dropped when no channel is idle.
    void play_cannon();
    void play_empty_cannon();
    void play_recharge();
    void play_crash_explosion();

    // Holds the music and every playing channel; sounds started afterwards play normally.
    void pause();
    void resume();

    // Run in every game-over frame: stops the music and the loops, and plays the crash explosion
    // once when the flight crashed (explosion_played is the flight's flag). A one-shot that took a
    // loop's channel afterwards, the explosion included, plays on.
    void game_over_silence(bool crashed, bool& explosion_played);
    // Fades the loops out over 2 s and the music over 5 s; one-shots are not touched.
    void fade_out_for_arrival();

    // The loaded effect and music, held as long as this flight's sounds.
    Mix_Chunk* sound(Effect effect) const { return bank_.effects[effect].get(); }
    Mix_Music* music() const { return bank_.music.get(); }

  private:
    // Holds the bank when no store is lent.
    AssetStore own_assets_;
    const Bank& bank_;

    static Bank load_bank();
    // Sets a loop's channel level, 0 … 1, while that loop still plays there.
    void set_loop_volume(Effect loop, double volume) const;
    void start_loops();
    void start_music();
    // Fades out the loops still playing; a silent one is halted, as SDL_mixer fades only audible
    // channels.
    void fade_out_loops(int fade_ms);
};

}  // namespace quarlen
