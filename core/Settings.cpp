/*
 * Derives every display-dependent setting from one width and height, and holds the list of
 * asteroid names. The scale follows the height alone; width is only stored, and comes into play
 * again in cockpit_scale. primary_display_settings asks the platform for the size, or falls back
 * to the reference layout, and hands the numbers to make_settings.
 */
#include "core/Settings.h"

#include "core/DisplayMetrics.h"

#include <algorithm>

namespace quarlen {

// The cast comes before the division, as two ints would divide to a whole number: 1080 / 720 would
// give 1, not 1.5. At height 1080 UI_SCALE is 1.5, FOV 195 and AIM_ASSIST_RADIUS 150, both cut to
// whole pixels.
Settings make_settings(int display_width, int display_height) {
    Settings s;
    s.SCREEN_WIDTH = display_width;
    s.SCREEN_HEIGHT = display_height;
    s.WIDTH = display_width;
    s.HEIGHT = display_height;
    s.UI_SCALE = static_cast<double>(display_height) / BASE_HEIGHT;
    s.FOV = static_cast<int>(130 * s.UI_SCALE);
    s.AIM_ASSIST_RADIUS = static_cast<int>(100 * s.UI_SCALE);
    return s;
}

Settings primary_display_settings() {
    int width = 0;
    int height = 0;
    if (!primary_display_size(width, height)) {
        // Without a display the reference layout serves; opening the window fails later with a
        // clear message.
        width = 1280;
        // Equal to the divisor in make_settings, so the fallback scale is exactly 1.0.
        height = BASE_HEIGHT;
    }
    return make_settings(width, height);
}

// Cuts rather than rounds: scaled(5, 1.5) is 7 from 7.5, and scaled(-3, 1.5) is -4 from -4.5.
int scaled(double n, double ui_scale) {
    return static_cast<int>(n * ui_scale);
}

// The smaller of the two ratios wins. A 1024 x 768 surface has ui_scale 1.067 but a width ratio of
// 0.8, so 0.8 is used; at 2560 x 1080 the ratios are 1.5 and 2.0, and the height's 1.5 stays.
double cockpit_scale(int width, double ui_scale) {
    return std::min(ui_scale, static_cast<double>(width) / 1280);
}

// The list is built on the first call and lives until the program exits, so callers may keep the
// reference.
const std::vector<std::string>& asteroid_names() {
    static const std::vector<std::string> names = {
        "Asterion",   "Argus",       "Atlas",    "Aurora",    "Boreas",     "Callisto",
        "Cerberus",   "Chronos",     "Cronos",   "Cygnus",    "Daedalus",   "Deimos",
        "Draco",      "Eclipse",     "Eos",      "Erebus",    "Eris",       "Europa",
        "Fenrir",     "Gaia",        "Ganymede", "Helios",    "Hyperion",   "Hydra",
        "Iapetus",    "Icarus",      "Io",       "Janus",     "Kairos",     "Kratos",
        "Leviathan",  "Loki",        "Luna",     "Lyra",      "Maelstrom",  "Medea",
        "Mercury",    "Minos",       "Morpheus", "Nebula",    "Nemesis",    "Neptune",
        "Nereus",     "Nexus",       "Nova",     "Nyx",       "Obsidian",   "Odyssey",
        "Olympus",    "Omega",       "Orion",    "Pandora",   "Pegasus",    "Perseus",
        "Phobos",     "Phoenix",     "Pluto",    "Pollux",    "Poseidon",   "Prometheus",
        "Proteus",    "Pulsar",      "Pyxis",    "Quasar",    "Ragnar",     "Rhea",
        "Rigel",      "Selene",      "Serpens",  "Sirius",    "Skoll",      "Solstice",
        "Styx",       "Talos",       "Tartarus", "Tempest",   "Thanatos",   "Themis",
        "Titan",      "Triton",      "Typhon",   "Umbra",     "Uranus",     "Vega",
        "Vortex",     "Vulcan",      "Zephyr",   "Zeus",      "Zenith",     "Aquila",
        "Arcturus",   "Bellatrix",   "Capella",  "Carina",    "Cassiopeia", "Centauri",
        "Cepheus",    "Chimera",     "Corona",   "Deneb",     "Electra",    "Equinox",
        "Fomalhaut",  "Gemini",      "Hades",    "Indus",     "Kepler",     "Lacerta",
        "Mirage",     "Monolith",    "Noctis",   "Nomad",     "Oblivion",   "Onyx",
        "Perihelion", "Polaris",     "Quantum",  "Radiant",   "Rift",       "Sentinel",
        "Shadow",     "Singularity", "Specter",  "Tempus",    "Terminus",   "Titanium",
        "Vector",     "Vigil",       "Void",     "Warp",      "Xenon",      "Ymir",
        "Zodiac",     "Aegis",       "Anubis",   "Ares",      "Artemis",    "Bastion",
        "Cosmos",     "Darkstar",    "Destiny",  "Endeavour", "Exodus",     "Frontier",
        "Genesis",    "Horizon",     "Infinity", "Legacy",    "Liberty",    "Nebulon",
        "Odin",       "Pathfinder",  "Pioneer",  "Renegade",  "Sovereign",  "Starlight",
        "Storm",      "Vanguard",    "Voyager",  "Wildfire"};
    return names;
}

}  // namespace quarlen
