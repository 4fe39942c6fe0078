#pragma once

#include "platform/ChangedRects.h"
#include "platform/Presenter.h"
#include "platform/Sdl.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace quarlen {

// Shows frames through an SDL renderer of its own made with vertical sync, so that frames reach
// the display in step with its refresh: frames are composed on a frame of the presenter's own,
// only the changed rectangles are uploaded to one streaming texture (SDL_UpdateTexture per
// rectangle), and the texture is drawn in the middle of the window, with black around when the
// window is larger. The window then has no surface: a renderer and the window's surface exclude
// each other.
class RendererPresenter final : public Presenter {
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const noexcept { SDL_DestroyRenderer(renderer); }
    };

  public:
    using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

    // A renderer for `window` with vertical sync: an accelerated one where SDL offers one, else
    // any SDL has. Throws GameError when none can be made.
    static RendererPtr make_renderer(SDL_Window* window);
    // What draws with the renderer: its name, and for OpenGL its GL_RENDERER string.
    static std::string describe(SDL_Renderer* renderer);
    // Whether the renderer draws on the processor: SDL's software renderer, a renderer that is
    // not accelerated, or OpenGL through a software rasteriser (Mesa's llvmpipe, softpipe, swrast;
    // Windows' own GDI OpenGL); `description` is describe()'s.
    static bool rasterises_in_software(SDL_Renderer* renderer, const std::string& description);

    // Frames the size of `window`, shown through make_renderer()'s renderer.
    explicit RendererPresenter(SDL_Window* window);
    // Frames the size of `window`, shown through `renderer`, made for it by make_renderer().
    RendererPresenter(SDL_Window* window, RendererPtr renderer);

    SDL_Surface* frame() override { return frame_.get(); }
    void show(const TileGrid& changed, FrameClock& clock) override;
    void note(const SDL_Event& event) override;
    const std::vector<SDL_Rect>& last_rects() const override { return rects_.rects(); }
    // frame_place() scaled from the renderer's pixels to the window's, which differ on a display
    // with high pixel density.
    SDL_Rect window_place() const override;

    SDL_Renderer* renderer() const { return renderer_.get(); }
    // The renderer's name and flags, as SDL reports them.
    SDL_RendererInfo info() const;
    // What draws the frames, as describe() gives it.
    const std::string& description() const { return description_; }
    // Whether the frames are drawn by the processor.
    bool rasterises_in_software() const {
        return rasterises_in_software(renderer_.get(), description_);
    }
    // Milliseconds of one refresh of the window's display. Frames are handed to the renderer this
    // long before their deadline, so that the display's wait for its vertical blank is the only
    // one at the cap's own rate, and a faster display shows each at its first blank after it.
    double refresh_ms() const { return refresh_ms_; }
    // Where the frame lies in the renderer's output: its middle.
    SDL_Rect frame_place() const;

  private:
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const noexcept { SDL_DestroyTexture(texture); }
    };

    void make_texture();
    void read_refresh();

    SDL_Window* window_;
    RendererPtr renderer_;
    SurfacePtr frame_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    double refresh_ms_ = 1000.0 / 60.0;
    std::string description_;
    ChangedRects rects_;
};

}  // namespace quarlen
