/*
 * Cuts the rows into contiguous bands held in one local vector, runs each through run_band(), and
 * joins the threads before any stored exception is rethrown.
 */
#include "platform/RowBands.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace quarlen {

namespace {

struct Band {
    const std::function<void(int, int)>* work;
    int first;
    int end;
    std::exception_ptr failure;
    SDL_Thread* thread = nullptr;
};

void run_band(Band& band) {
    try {
        (*band.work)(band.first, band.end);
    } catch (...) {
        // An exception leaving a thread's function would end the program, so it waits here for
        // run().
        band.failure = std::current_exception();
    }
}

int SDLCALL run_band_thread(void* band) {
    run_band(*static_cast<Band*>(band));
    return 0;
}

}  // namespace

int RowBands::band_count(int rows) {
    // Never more bands than rows: 3 rows on 8 cores give 3.
    return std::clamp(std::min(SDL_GetCPUCount(), MAX_BANDS), 1, std::max(rows, 1));
}

void RowBands::run(int rows, const std::function<void(int first, int end)>& work) {
    if (rows <= 0) {
        return;
    }
    const int count = band_count(rows);
    std::vector<Band> bands;
    bands.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Neighbours share a bound, so no row is lost or repeated: 10 rows in 4 bands split at 2,
        // 5 and 7.
        bands.push_back(Band{&work, rows * i / count, rows * (i + 1) / count, nullptr});
    }
    // Threads start once the vector is full, as they keep pointers into it.
    for (std::size_t i = 1; i < bands.size(); ++i) {
        bands[i].thread = SDL_CreateThread(run_band_thread, "quarlen-band", &bands[i]);
    }
    run_band(bands.front());
    for (std::size_t i = 1; i < bands.size(); ++i) {
        if (bands[i].thread != nullptr) {
            SDL_WaitThread(bands[i].thread, nullptr);
        } else {
            run_band(bands[i]);
        }
    }
    for (const Band& band : bands) {
        if (band.failure) {
            std::rethrow_exception(band.failure);
        }
    }
}

}  // namespace quarlen
