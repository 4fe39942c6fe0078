#include "sound/FlightSounds.h"

#include "platform/DataFolder.h"
#include "platform/GameError.h"
#include "sound/ChannelMap.h"
#include "sound/MixerLevels.h"
#include "sound/SoundFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace quarlen {

namespace {

// Where a loop repeats from the flight's start, and the level its channel starts at, 0 … 1.
struct LoopStart {
    int channel;
    double level;
};

// One effect: its file, its own volume (0 … 1, multiplying its channel's) and, for a loop, where
// it repeats.
struct EffectFile {
    FlightSounds::Effect effect;
    const char* path;
    double volume;
    std::optional<LoopStart> loop;
};

// The flight's effects, in loading order.
constexpr std::array<EffectFile, FlightSounds::EFFECT_COUNT> EFFECT_FILES{{
    {FlightSounds::explosion_sound, "sounds/explosion_space.mp3", 1.0, std::nullopt},
    {FlightSounds::whoosh_sound, "sounds/whoosh.mp3", 1.0, std::nullopt},
    {FlightSounds::ship_ambiance, "sounds/ship_ambiance.mp3", 1.0,
     LoopStart{TRAVEL_AMBIENCE_CHANNEL, 0.5}},
    {FlightSounds::ship_low_amb, "sounds/ship_low_amb.mp3", 1.0,
     LoopStart{TRAVEL_LOW_ENGINE_CHANNEL, 0.8}},
    {FlightSounds::eng_loop, "sounds/eng_loop_matched.wav", 1.0,
     LoopStart{TRAVEL_ENGINE_CHANNEL, 0.0}},
    {FlightSounds::cannon_sound, "sounds/cannon.mp3", 0.15, std::nullopt},
    {FlightSounds::explode_asteroid_sound, "sounds/explode_asteroid.mp3", 1.0, std::nullopt},
    {FlightSounds::recharge_sound, "sounds/recharge.mp3", 0.6, std::nullopt},
    {FlightSounds::empty_cannon_sound, "sounds/empty_cannon.mp3", 0.45, std::nullopt},
}};

constexpr const char* MUSIC_PATH = "sounds/background_music.mp3";
constexpr double MUSIC_VOLUME = 0.2;

// Listed in the order of the enumeration, and the loops in the order of their channels.
constexpr bool effects_in_order() {
    std::size_t loop = 0;
    for (std::size_t i = 0; i < EFFECT_FILES.size(); ++i) {
        if (EFFECT_FILES[i].effect != i) {
            return false;
        }
        if (EFFECT_FILES[i].loop) {
            if (loop >= TRAVEL_LOOP_CHANNELS.size() ||
                EFFECT_FILES[i].loop->channel != TRAVEL_LOOP_CHANNELS[loop]) {
                return false;
            }
            ++loop;
        }
    }
    return loop == TRAVEL_LOOP_CHANNELS.size();
}
static_assert(effects_in_order());

constexpr int loop_channel(FlightSounds::Effect loop) {
    return EFFECT_FILES[loop].loop->channel;
}

// The effects and music of every flight of a run, kept in its asset store.
constexpr AssetKey<FlightSounds::Bank> BANK_KEY{"flight sounds"};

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
    Bank bank;
    // One after another: SDL_mixer's decoders are not safe to run side by side (two sounds decoded
    // at once corrupted its heap), though one thread of their own beside the mixing is fine.
    for (const EffectFile& file : EFFECT_FILES) {
        ChunkPtr& sound = bank.effects[file.effect];
        sound = load_sound(file.path);
        set_sound_volume(*sound, file.volume);
    }
    bank.music = load_music(MUSIC_PATH);
    return bank;
}

void FlightSounds::prepare(AssetStore& assets) {
    // Decoding touches only the sounds being made and the output format SDL_mixer fixed when it
    // opened, which the mixing thread only reads.
    assets.prepare(BANK_KEY, [] { return load_bank(); });
}

FlightSounds::FlightSounds() : FlightSounds(own_assets_) {}

FlightSounds::FlightSounds(AssetStore& assets)
    : bank_(assets.get(BANK_KEY, [] { return load_bank(); })) {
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
    // Halting first ends whatever these channels still hold, a fade included, so the levels set
    // next hold and no buffer mixes a new loop at an old level.
    for (const int channel : TRAVEL_LOOP_CHANNELS) {
        Mix_HaltChannel(channel);
    }
    for (const EffectFile& file : EFFECT_FILES) {
        if (file.loop) {
            set_channel_volume(file.loop->channel, file.loop->level);
        }
    }
    for (const EffectFile& file : EFFECT_FILES) {
        if (file.loop && Mix_PlayChannel(file.loop->channel, sound(file.effect), FOREVER) !=
                             file.loop->channel) {
            throw sdl_failure(
                "cannot start the sound loop on channel " + std::to_string(file.loop->channel),
                file.path);
        }
    }
}

void FlightSounds::fade_out_loops(int fade_ms) {
    for (const EffectFile& file : EFFECT_FILES) {
        if (file.loop) {
            fade_out_loop(file.loop->channel, sound(file.effect), fade_ms);
        }
    }
}

void FlightSounds::set_loop_volume(Effect loop, double volume) const {
    const int channel = loop_channel(loop);
    if (loop_playing(channel, sound(loop))) {
        set_channel_volume(channel, volume);
    }
}

void FlightSounds::start_music() {
    Mix_VolumeMusic(mixer_volume(MUSIC_VOLUME));
    if (Mix_PlayMusic(music(), FOREVER) != 0) {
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
    set_loop_volume(eng_loop, engine_volume);
    set_loop_volume(ship_low_amb, low_engine_volume);
}

void FlightSounds::set_engine_volume(double volume) {
    set_loop_volume(eng_loop, volume);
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
        if (Mix_PlayChannel(channel, sound(whoosh_sound), 0) != channel) {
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
    Mix_PlayChannel(TRAVEL_ASTEROID_CHANNEL, sound(explode_asteroid_sound), 0);
}

void FlightSounds::play_cannon() {
    play_one_shot(*sound(cannon_sound));
}

void FlightSounds::play_empty_cannon() {
    play_one_shot(*sound(empty_cannon_sound));
}

void FlightSounds::play_recharge() {
    play_one_shot(*sound(recharge_sound));
}

void FlightSounds::play_crash_explosion() {
    play_one_shot(*sound(explosion_sound));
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
