#pragma once

#include "hud/CockpitLayout.h"
#include "platform/Sdl.h"

namespace quarlen {

// The cockpit picture composed for the shape of the surface it is laid over (see CockpitLayout),
// made once per flight.
class CockpitPicture {
  public:
    // The picture composed by the layout and scaled, unfiltered, to width x height: ARGB8888 with
    // per-pixel alpha. A picture of another size than CockpitPieces describes is scaled whole.
    static SurfacePtr compose(SDL_Surface* picture, const CockpitLayout& layout, int width,
                              int height);
    // The composition before scaling, at the picture's resolution (the layout's art size); the
    // picture must be the size CockpitPieces describes.
    static SurfacePtr compose_art(SDL_Surface* picture, const CockpitLayout& layout);
};

}  // namespace quarlen
