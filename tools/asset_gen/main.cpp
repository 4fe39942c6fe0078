// Writes every image and sound of the game into the game folder given on the command line.
#include "tools/asset_gen/AsteroidArt.h"
#include "tools/asset_gen/BackgroundArt.h"
#include "tools/asset_gen/CockpitArt.h"
#include "tools/asset_gen/EnergyRingArt.h"
#include "tools/asset_gen/IconArt.h"
#include "tools/asset_gen/IconFile.h"
#include "tools/asset_gen/LogoArt.h"
#include "tools/asset_gen/Mp3Encoder.h"
#include "tools/asset_gen/MusicTrack.h"
#include "tools/asset_gen/PlanetArt.h"
#include "tools/asset_gen/SoundEffects.h"
#include "tools/asset_gen/WavWriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <string>

namespace {

using quarlen::AudioClip;

// Fixed seeds: the same build always writes the same assets.
constexpr std::uint32_t COCKPIT_SEED = 11;
constexpr std::uint32_t ROCK_SEED = 23;
constexpr std::uint32_t SKY_SEED = 31;
constexpr std::uint32_t PLANET_SEED = 47;
constexpr std::uint32_t SOUND_SEED = 59;
constexpr std::uint32_t MUSIC_SEED = 71;
constexpr std::uint32_t ICON_SEED = 83;
constexpr int MP3_KBPS = 160;

// The icon the Windows executable carries: the sizes Explorer, the taskbar and window captions ask
// for, the small ones with the bolder crosshair.
void write_windows_icon(const quarlen::IconArt& art, const quarlen::ImageCanvas& icon,
                        const std::filesystem::path& path) {
    quarlen::IconFile file;
    for (const int side : {256, 48, 32, 16}) {
        file.add(side == icon.width() ? icon : art.render(side));
    }
    file.write(path);
}

// The installed game's desktop icons, one per size of the hicolor theme, laid out as the theme's
// folders: <folder>/<N>x<N>/apps/quarlen-fps.png.
void write_desktop_icons(const quarlen::IconArt& art, const std::filesystem::path& folder) {
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::filesystem::path apps = folder / size / "apps";
        std::filesystem::create_directories(apps);
        art.render(side).save_png(apps / "quarlen-fps.png", false);
    }
}

void write_images(const std::filesystem::path& folder, const std::filesystem::path& icons) {
    using namespace quarlen;
    CockpitArt(COCKPIT_SEED).render().save_png(folder / "cockpit.png", false);
    BackgroundArt(SKY_SEED).render().save_png(folder / "background.png", true);
    LogoArt(QUARLEN_LOGO_FONT).render().save_png(folder / "logo_big.png", false);
    const PlanetArt planets(PLANET_SEED);
    planets.render_moon().save_png(folder / "moon.png", false);
    planets.render_mars().save_png(folder / "mars.png", false);
    const AsteroidArt rocks(ROCK_SEED);
    for (int i = 0; i < AsteroidArt::COUNT; ++i) {
        const std::string name = "asteroid_0" + std::to_string(i + 1) + ".png";
        rocks.render(i).save_png(folder / name, false);
    }
    EnergyRingArt().render().save_png(folder / "energy.png", false);
    // The desktop icon of the installed game; the game itself never loads it.
    const IconArt icon_art(ICON_SEED);
    const ImageCanvas icon = icon_art.render();
    icon.save_png(folder / "icon.png", false);
    write_windows_icon(icon_art, icon, folder / "icon.ico");
    write_desktop_icons(icon_art, icons);
}

void write_sounds(const std::filesystem::path& folder) {
    using namespace quarlen;
    // One random engine serves all the effects, so adding, removing or reordering the calls below
    // can change the sounds made after that point, even with the same seed.
    SoundEffects effects(SOUND_SEED);
    const Mp3Encoder mp3(MP3_KBPS);
    mp3.write(effects.space_explosion(), folder / "explosion_space.mp3");
    mp3.write(effects.whoosh(), folder / "whoosh.mp3");
    // Clips meant to repeat go through write_loop(), one-shot effects through write().
    mp3.write_loop(effects.cabin_ambience(), folder / "ship_ambiance.mp3");
    mp3.write_loop(effects.low_engine_hum(), folder / "ship_low_amb.mp3");
    // The one loop stored as PCM, which keeps exactly the clip's frames, with no encoder padding
    // at the ends.
    WavWriter().write(effects.engine_loop(), folder / "eng_loop_matched.wav");
    mp3.write(effects.laser_zap(), folder / "cannon.mp3");
    mp3.write(effects.rock_explosion(), folder / "explode_asteroid.mp3");
    mp3.write(effects.recharge_chime(), folder / "recharge.mp3");
    mp3.write(effects.empty_click(), folder / "empty_cannon.mp3");
    // The music has its own seed, so changes to the effects above leave it alone.
    mp3.write_loop(MusicTrack(MUSIC_SEED).render(), folder / "background_music.mp3");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: asset_gen <game folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path root(argv[1]);
        std::filesystem::create_directories(root / "images");
        std::filesystem::create_directories(root / "sounds");
        // The sounds take about as long as the images: make them meanwhile.
        auto sounds = std::async(std::launch::async, write_sounds, root / "sounds");
        write_images(root / "images", root / "icons");
        sounds.get();
    } catch (const std::exception& error) {
        // Filesystem errors and GameError both name the file that could not be written.
        std::fprintf(stderr, "asset_gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
