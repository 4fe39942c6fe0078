// The smallest complete host: its own 1280 x 720 window, one travel to Mars laid out for that
// window, then its own screen again. It starts what the travel needs (SDL's video and
// game-controller subsystems, SDL_ttf, the audio output), and afterwards reads the score counters
// and whether its window was closed during the travel.
#include <quarlen/flight_audio.h>
#include <quarlen/run_travel.h>
#include <quarlen/travel_counters.h>
#include <quarlen/version.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <iostream>
#include <string>

namespace {

// Whether a window close or quit request waits in the queue (a travel it ended hands it back).
bool window_closed() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            return true;
        }
    }
    return false;
}

int fly(const std::string& data_dir) {
    SDL_Window* window = SDL_CreateWindow("Quarlen host", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    if (window == nullptr) {
        std::cerr << "host: cannot open the window: " << SDL_GetError() << '\n';
        return 1;
    }
    int status = 0;
    try {
        quarlen::TravelOptions options;
        options.layout_for_surface = true;
        options.data_dir = data_dir;
        const quarlen::FlightResult result =
            quarlen::run_travel(SDL_GetWindowSurface(window), true, options);
        const quarlen::TravelCounters counters = quarlen::travel_counters();
        std::cout << "flight to Mars lasted " << result.duration.value_or(0.0) << " s, "
                  << counters.points << " points\n";
        if (window_closed()) {
            std::cout << "the window was closed during the flight\n";
        }
    } catch (const quarlen::GameError& error) {
        std::cerr << "host: " << error.what() << '\n';
        status = 1;
    }
    SDL_DestroyWindow(window);
    return status;
}

}  // namespace

// The data folder is the library's, or the one given as the first argument.
int main(int argc, char** argv) {
    const std::string data_dir = argc > 1 ? argv[1] : QUARLEN_HOST_DATA_DIR;
    std::cout << "Quarlen " << quarlen::VERSION_STRING << '\n';
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        std::cerr << "host: cannot start SDL: " << SDL_GetError() << '\n';
        return 1;
    }
    if (TTF_Init() != 0) {
        std::cerr << "host: cannot start SDL_ttf: " << TTF_GetError() << '\n';
        SDL_Quit();
        return 1;
    }
    int status = 1;
    try {
        quarlen::open_flight_audio();
        status = fly(data_dir);
        quarlen::close_flight_audio();
    } catch (const quarlen::GameError& error) {
        std::cerr << "host: " << error.what() << '\n';
    }
    TTF_Quit();
    SDL_Quit();
    return status;
}
