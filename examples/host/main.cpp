// A host program that embeds one flight: it brings up SDL, the audio output with the flight's
// channels and a window of its own, runs the flight to Mars and prints how long it lasted.
// Run it from a folder holding images/, sounds/ and fonts/ (the installed share/quarlen).
#include <quarlen/flight_audio.h>
#include <quarlen/run_travel.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <iostream>
#include <stdexcept>

namespace {
int run_host() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
        std::cerr << "host: cannot start SDL: " << SDL_GetError() << '\n';
        return 1;
    }
    if (TTF_Init() != 0) {
        std::cerr << "host: cannot start SDL_ttf: " << TTF_GetError() << '\n';
        SDL_Quit();
        return 1;
    }
    int status = 0;
    SDL_Window* window = nullptr;
    try {
        quarlen::open_flight_audio();
        window = SDL_CreateWindow("Quarlen host", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  1280, 720, 0);
        if (window == nullptr) {
            throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
        }
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        if (screen == nullptr) {
            throw std::runtime_error(std::string("no window surface: ") + SDL_GetError());
        }
        const quarlen::FlightResult result = quarlen::run_travel(screen, true);
        std::cout << "flight to Mars lasted " << result.duration.value_or(0.0) << " s\n";
    } catch (const std::exception& error) {
        std::cerr << "host: " << error.what() << '\n';
        status = 1;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    quarlen::close_flight_audio();
    TTF_Quit();
    SDL_Quit();
    return status;
}
}  // namespace

int main() {
    return run_host();
}
