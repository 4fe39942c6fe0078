#include "sound/FlightSounds.h"

#include "platform/DataFolder.h"
#include "platform/GameError.h"
#include "sound/ChannelMap.h"
#include "sound/MixerLevels.h"
#include "sound/SoundFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace quarlen {

namespace {

constexpr const char* EXPLOSION_PATH = "sounds/explosion_space.mp3";
constexpr const char* WHOOSH_PATH = "sounds/whoosh.mp3";
constexpr const char* AMBIANCE_PATH = "sounds/ship_ambiance.mp3";
constexpr const char* LOW_AMB_PATH = "sounds/ship_low_amb.mp3";
constexpr const char* ENGINE_LOOP_PATH = "sounds/eng_loop_matched.wav";
constexpr const char* CANNON_PATH = "sounds/cannon.mp3";
constexpr const char* EXPLODE_ASTEROID_PATH = "sounds/explode_asteroid.mp3";
constexpr const char* RECHARGE_PATH = "sounds/recharge.mp3";
constexpr const char* EMPTY_CANNON_PATH = "sounds/empty_cannon.mp3";
constexpr const char* MUSIC_PATH = "sounds/background_music.mp3";

constexpr double CANNON_SOUND_VOLUME = 0.15;
constexpr double RECHARGE_SOUND_VOLUME = 0.6;
constexpr double EMPTY_CANNON_SOUND_VOLUME = 0.45;
constexpr double AMBIENCE_VOLUME = 0.5;
constexpr double LOW_ENGINE_START_VOLUME = 0.8;
constexpr double ENGINE_START_VOLUME = 0.0;
constexpr double MUSIC_VOLUME = 0.2;

// Share of the gap to the target covered per frame: about 63 % in 12 frames.
constexpr double ENGINE_EASING = 0.08;
constexpr double IDLE_ENGINE_TARGET = 0.05;
constexpr double IDLE_LOW_ENGINE_TARGET = 0.4;

// Fly-by reach around the screen centre, pixels (not scaled with the display).
constexpr double WHOOSH_RADIUS = 250.0;
constexpr double WHOOSH_MIN_VOLUME = 0.15;
constexpr double WHOOSH_MAX_PAN = 0.8;
// Share of the screen width at which a fly-by is panned fully.
constexpr double WHOOSH_PAN_WIDTH = 0.35;

constexpr double FAR_EXPLOSION_VOLUME = 0.05;

constexpr int GAME_OVER_FADE_MS = 1;
constexpr int ARRIVAL_LOOP_FADE_MS = 2000;
constexpr int ARRIVAL_MUSIC_FADE_MS = 5000;

constexpr int FOREVER = -1;

ChunkPtr load_sound(const char* asset) {
    const std::string path = DataFolder::path_of(asset);
    return load_sound_file(path);
}

MusicPtr load_music(const char* asset) {
    const std::string path = DataFolder::path_of(asset);
    return load_music_file(path);
}

void set_sound_volume(Mix_Chunk& sound, double volume) {
    Mix_VolumeChunk(&sound, mixer_volume(volume));
}

void set_channel_volume(int channel, double volume) {
    Mix_Volume(channel, mixer_volume(volume));
}

// Plays a one-shot once on the lowest idle channel, at full channel volume: an idle channel keeps
// the level last set on it (a far asteroid explosion, a loop eased down to silence), which must not
// carry over. With no idle channel the one-shot is dropped, unheard.
void play_one_shot(Mix_Chunk& sound) {
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (Mix_Playing(channel) != 0) {
            continue;
        }
        // Set before the start, so it holds from the first sample. Sounds are started only from
        // this thread, so the channel is still idle when the one-shot starts.
        Mix_Volume(channel, MIX_MAX_VOLUME);
        // A failed start only loses this one-shot.
        Mix_PlayChannel(channel, &sound, 0);
        return;
    }
}

// Whether the loop still sounds on its channel. Once it has stopped (game over, arrival) the
// channel is free for one-shots, which the loop's levels and fades must leave alone.
bool loop_playing(int channel, const Mix_Chunk* loop) {
    return Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == loop;
}

void set_loop_volume(int channel, const Mix_Chunk* loop, double volume) {
    if (loop_playing(channel, loop)) {
        set_channel_volume(channel, volume);
    }
}

void fade_out_loop(int channel, const Mix_Chunk* loop, int fade_ms) {
    if (!loop_playing(channel, loop)) {
        return;
    }
    // SDL_mixer ignores a fade on a silent channel, which would leave that loop running.
    if (Mix_Volume(channel, -1) == 0) {
        Mix_HaltChannel(channel);
    } else {
        Mix_FadeOutChannel(channel, fade_ms);
    }
}

}  // namespace

FlightSounds::Bank FlightSounds::load_bank() {
    Bank bank{
        .explosion_sound = load_sound(EXPLOSION_PATH),
        .whoosh_sound = load_sound(WHOOSH_PATH),
        .ship_ambiance = load_sound(AMBIANCE_PATH),
        .ship_low_amb = load_sound(LOW_AMB_PATH),
        .eng_loop = load_sound(ENGINE_LOOP_PATH),
        .cannon_sound = load_sound(CANNON_PATH),
        .explode_asteroid_sound = load_sound(EXPLODE_ASTEROID_PATH),
        .recharge_sound = load_sound(RECHARGE_PATH),
        .empty_cannon_sound = load_sound(EMPTY_CANNON_PATH),
        .music = load_music(MUSIC_PATH),
    };
    set_sound_volume(*bank.cannon_sound, CANNON_SOUND_VOLUME);
    set_sound_volume(*bank.recharge_sound, RECHARGE_SOUND_VOLUME);
    set_sound_volume(*bank.empty_cannon_sound, EMPTY_CANNON_SOUND_VOLUME);
    return bank;
}

FlightSounds::FlightSounds() : FlightSounds(own_assets_) {}

FlightSounds::FlightSounds(AssetStore& assets)
    : bank_(assets.get<Bank>("sounds", 0, 0, 0, [] { return load_bank(); })),
      explosion_sound(bank_.explosion_sound),
      whoosh_sound(bank_.whoosh_sound),
      ship_ambiance(bank_.ship_ambiance),
      ship_low_amb(bank_.ship_low_amb),
      eng_loop(bank_.eng_loop),
      cannon_sound(bank_.cannon_sound),
      explode_asteroid_sound(bank_.explode_asteroid_sound),
      recharge_sound(bank_.recharge_sound),
      empty_cannon_sound(bank_.empty_cannon_sound),
      music(bank_.music) {
    start_loops();
    start_music();
}

FlightSounds::~FlightSounds() {
    // The sounds may stay in the store for the next flight, so nothing of this one may play on.
    // The music is halted first: freeing it while it fades out makes SDL_mixer wait for the fade
    // to end (up to 5 s after the arrival fade).
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
}

void FlightSounds::start_loops() {
    // Halting first ends whatever these channels still hold, a fade included, so the volumes set
    // next hold and no buffer mixes a new loop at an old level.
    for (const int channel : TRAVEL_LOOP_CHANNELS) {
        Mix_HaltChannel(channel);
    }
    set_channel_volume(TRAVEL_AMBIENCE_CHANNEL, AMBIENCE_VOLUME);
    set_channel_volume(TRAVEL_LOW_ENGINE_CHANNEL, LOW_ENGINE_START_VOLUME);
    set_channel_volume(TRAVEL_ENGINE_CHANNEL, ENGINE_START_VOLUME);
    for (const auto& [channel, sound] : loops()) {
        if (Mix_PlayChannel(channel, sound, FOREVER) != channel) {
            throw sdl_failure("cannot start the sound loop on channel " + std::to_string(channel),
                              "");
        }
    }
}

std::array<std::pair<int, Mix_Chunk*>, 3> FlightSounds::loops() const {
    return {{
        {TRAVEL_AMBIENCE_CHANNEL, ship_ambiance.get()},
        {TRAVEL_LOW_ENGINE_CHANNEL, ship_low_amb.get()},
        {TRAVEL_ENGINE_CHANNEL, eng_loop.get()},
    }};
}

void FlightSounds::fade_out_loops(int fade_ms) {
    for (const auto& [channel, sound] : loops()) {
        fade_out_loop(channel, sound, fade_ms);
    }
}

void FlightSounds::start_music() {
    Mix_VolumeMusic(mixer_volume(MUSIC_VOLUME));
    if (Mix_PlayMusic(music.get(), FOREVER) != 0) {
        throw sdl_failure("cannot play music", MUSIC_PATH);
    }
}

void FlightSounds::engine_mix_step(double& engine_volume, double& low_engine_volume,
                                   bool accelerating, double speed_ratio) {
    const double ratio = std::clamp(speed_ratio, 0.0, 1.0);
    const double engine_target = accelerating ? 0.35 + 0.65 * ratio : IDLE_ENGINE_TARGET;
    const double low_engine_target = accelerating ? 0.45 * (1.0 - ratio) : IDLE_LOW_ENGINE_TARGET;
    engine_volume += (engine_target - engine_volume) * ENGINE_EASING;
    low_engine_volume += (low_engine_target - low_engine_volume) * ENGINE_EASING;
    set_loop_volume(TRAVEL_ENGINE_CHANNEL, eng_loop.get(), engine_volume);
    set_loop_volume(TRAVEL_LOW_ENGINE_CHANNEL, ship_low_amb.get(), low_engine_volume);
}

void FlightSounds::set_engine_volume(double volume) {
    set_loop_volume(TRAVEL_ENGINE_CHANNEL, eng_loop.get(), volume);
}

WhooshMix FlightSounds::whoosh_mix(double dx, double dy, double speed_factor, int width) {
    WhooshMix mix;
    const double dist = std::sqrt(dx * dx + dy * dy);
    mix.audible = dist <= WHOOSH_RADIUS;
    mix.volume = std::clamp((1.0 - dist / WHOOSH_RADIUS) * speed_factor, WHOOSH_MIN_VOLUME, 1.0);
    mix.pan = std::clamp(dx / (width * WHOOSH_PAN_WIDTH), -WHOOSH_MAX_PAN, WHOOSH_MAX_PAN);
    mix.left_gain = mix.volume * (1.0 - mix.pan) * 0.5;
    mix.right_gain = mix.volume * (1.0 + mix.pan) * 0.5;
    return mix;
}

std::optional<int> FlightSounds::play_whoosh(const WhooshMix& mix) {
    if (!mix.audible) {
        return std::nullopt;
    }
    for (const int channel : TRAVEL_WHOOSH_CHANNELS) {
        if (Mix_Playing(channel) != 0) {
            continue;
        }
        // The gains go on the idle channel before the sound starts, so they apply from its first
        // sample; the mixer drops them when the whoosh ends, so later one-shots there play
        // centred.
        if (!set_channel_gains(channel, mix.left_gain, mix.right_gain)) {
            return std::nullopt;
        }
        if (Mix_PlayChannel(channel, whoosh_sound.get(), 0) != channel) {
            return std::nullopt;
        }
        return channel;
    }
    return std::nullopt;
}

void FlightSounds::play_asteroid_explosion(double factor) {
    set_channel_volume(TRAVEL_ASTEROID_CHANNEL,
                       FAR_EXPLOSION_VOLUME + factor * factor * (1.0 - FAR_EXPLOSION_VOLUME));
    // A failed start only loses this explosion's sound.
    Mix_PlayChannel(TRAVEL_ASTEROID_CHANNEL, explode_asteroid_sound.get(), 0);
}

void FlightSounds::play_cannon() {
    play_one_shot(*cannon_sound);
}

void FlightSounds::play_empty_cannon() {
    play_one_shot(*empty_cannon_sound);
}

void FlightSounds::play_recharge() {
    play_one_shot(*recharge_sound);
}

void FlightSounds::play_crash_explosion() {
    play_one_shot(*explosion_sound);
}

void FlightSounds::pause() {
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void FlightSounds::resume() {
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

void FlightSounds::game_over_silence(bool crashed, bool& explosion_played) {
    Mix_HaltMusic();
    fade_out_loops(GAME_OVER_FADE_MS);
    if (crashed && !explosion_played) {
        play_crash_explosion();
        explosion_played = true;
    }
}

void FlightSounds::fade_out_for_arrival() {
    fade_out_loops(ARRIVAL_LOOP_FADE_MS);
    Mix_FadeOutMusic(ARRIVAL_MUSIC_FADE_MS);
}

}  // namespace quarlen
