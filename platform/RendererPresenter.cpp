/*
 * Frames are composed on a surface in ordinary memory, and their changed rectangles are copied
 * into one streaming texture that the renderer draws centred on black. Construction makes or takes
 * the renderer, describes it, then creates the frame at the window's size, the texture, and the
 * refresh time used for pacing. Each show() uploads first, waits for the clock second and presents
 * last. The texture carries pixels over between frames, so whatever replaces it or spoils the
 * window must ask rects_ for a whole frame; make_texture() and note() do so.
 */
#include "platform/RendererPresenter.h"

#include "platform/Draw.h"
#include "platform/GameError.h"

#include <SDL_opengl.h>

#include <array>
#include <cstring>

namespace quarlen {

namespace {
// The frame's format: the one window surfaces have, so frames look the same through either
// presenter, and one textures take without conversion.
constexpr Uint32 FRAME_FORMAT = SDL_PIXELFORMAT_RGB888;

// GL_RENDERER strings of rasterisers that run on the processor.
constexpr std::array<const char*, 5> SOFTWARE_GL = {"llvmpipe", "softpipe", "Software Rasterizer",
                                                    "swrast", "GDI Generic"};

// A texture format that takes the frame's pixels as they are: the frame's own, or ARGB8888, the
// same bytes, whose alpha a copy without blending leaves unread (Direct3D 9 has no other).
Uint32 texture_format(const SDL_RendererInfo& info) {
    // The scan goes on after ARGB8888 because the frame's own format, listed later, still wins.
    // With neither listed, the frame's format is asked for anyway and SDL converts on upload.
    Uint32 fallback = FRAME_FORMAT;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        if (info.texture_formats[i] == FRAME_FORMAT) {
            return FRAME_FORMAT;
        }
        if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) {
            fallback = SDL_PIXELFORMAT_ARGB8888;
        }
    }
    return fallback;
}

bool starts_with(const char* text, const char* start) {
    return std::strncmp(text, start, std::strlen(start)) == 0;
}

// The current OpenGL context's GL_RENDERER string; empty when there is none.
std::string gl_renderer() {
    // SDL can look up OpenGL functions only while a context is current.
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return "";
    }
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = get_string != nullptr ? get_string(GL_RENDERER) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

SDL_RendererInfo info_of(SDL_Renderer* renderer) {
    SDL_RendererInfo renderer_info{};
    if (SDL_GetRendererInfo(renderer, &renderer_info) != 0) {
        throw sdl_failure("cannot read the renderer's properties", "");
    }
    return renderer_info;
}
}  // namespace

RendererPresenter::RendererPtr RendererPresenter::make_renderer(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without the accelerated flag SDL may also pick its software renderer, so a machine without a
    // usable graphics driver still gets a picture.
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    }
    if (renderer == nullptr) {
        throw sdl_failure("cannot create the renderer", "");
    }
    return RendererPtr(renderer);
}

std::string RendererPresenter::describe(SDL_Renderer* renderer) {
    const SDL_RendererInfo renderer_info = info_of(renderer);
    std::string description = renderer_info.name != nullptr ? renderer_info.name : "";
    // The prefix also matches the OpenGL ES renderers, such as "opengles2". SDL queues drawing
    // commands, so the flush is what makes the clear really run before the context is asked about.
    if (starts_with(description.c_str(), "opengl")) {
        // Its context is current once it has drawn.
        if (SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) != 0 || SDL_RenderClear(renderer) != 0 ||
            SDL_RenderFlush(renderer) != 0) {
            throw sdl_failure("cannot draw with the renderer", "");
        }
        const std::string gl = gl_renderer();
        if (!gl.empty()) {
            description += " (" + gl + ")";
        }
    }
    return description;
}

bool RendererPresenter::rasterises_in_software(SDL_Renderer* renderer,
                                               const std::string& description) {
    const SDL_RendererInfo renderer_info = info_of(renderer);
    if ((renderer_info.flags & SDL_RENDERER_ACCELERATED) == 0 ||
        (renderer_info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
        std::strcmp(renderer_info.name, "software") == 0) {
        return true;
    }
    // A software OpenGL driver can still be reported as accelerated, so the flags alone do not
    // settle it. describe() puts the GL_RENDERER string in brackets after the name, hence a search
    // anywhere in the text: "opengl (llvmpipe ...)" matches "llvmpipe".
    for (const char* software : SOFTWARE_GL) {
        if (description.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

RendererPresenter::RendererPresenter(SDL_Window* window)
    : RendererPresenter(window, make_renderer(window)) {}

// Members are initialised in the order the class declares them, so describe() must read renderer_:
// the parameter is already empty after the move. The texture is declared after the renderer and is
// therefore destroyed before it.
RendererPresenter::RendererPresenter(SDL_Window* window, RendererPtr renderer)
    : window_(window), renderer_(std::move(renderer)), description_(describe(renderer_.get())) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    frame_ = create_opaque(width, height, FRAME_FORMAT);
    make_texture();
    read_refresh();
}

// Runs at construction and again after a device reset. A new texture holds nothing of the frame,
// so the next show() has to upload all of it.
void RendererPresenter::make_texture() {
    texture_.reset(SDL_CreateTexture(renderer_.get(), texture_format(info()),
                                     SDL_TEXTUREACCESS_STREAMING, frame_->w, frame_->h));
    if (!texture_) {
        throw sdl_failure("cannot create the frame's texture", "");
    }
    if (SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE) != 0) {
        throw sdl_failure("cannot create the frame's texture", "");
    }
    rects_.whole_next();
}

// If SDL cannot tell the rate, or reports 0, the earlier value stays, at first that of 60 Hz. A
// 144 Hz display gives about 6.94 ms.
void RendererPresenter::read_refresh() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        refresh_ms_ = 1000.0 / mode.refresh_rate;
    }
}

SDL_RendererInfo RendererPresenter::info() const {
    return info_of(renderer_.get());
}

SDL_Rect RendererPresenter::frame_place() const {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &width, &height) != 0) {
        throw sdl_failure("cannot read the renderer's size", "");
    }
    // A 1280 x 720 frame in a 1920 x 1080 output lies at (320, 180). In an output smaller than the
    // frame the offsets turn negative and the edges are cut off.
    return SDL_Rect{(width - frame_->w) / 2, (height - frame_->h) / 2, frame_->w, frame_->h};
}

SDL_Rect RendererPresenter::window_place() const {
    int output_w = 0;
    int output_h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &output_w, &output_h) != 0) {
        throw sdl_failure("cannot read the renderer's size", "");
    }
    int window_w = 0;
    int window_h = 0;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    const SDL_Rect place = frame_place();
    // An empty output would make the scaling below divide by zero.
    if (output_w <= 0 || output_h <= 0 || (output_w == window_w && output_h == window_h)) {
        return place;
    }
    // Multiplying in 64 bits before dividing avoids overflow and early rounding. With an output
    // 2560 wide and a window 1280 wide, an x of 640 becomes 640 * 1280 / 2560 = 320.
    const auto scaled = [](int value, int to, int from) {
        return static_cast<int>(static_cast<long long>(value) * to / from);
    };
    return SDL_Rect{scaled(place.x, window_w, output_w), scaled(place.y, window_h, output_h),
                    scaled(place.w, window_w, output_w), scaled(place.h, window_h, output_h)};
}

void RendererPresenter::show(const TileGrid& changed, FrameClock& clock) {
    const std::vector<SDL_Rect>& rects = rects_.join(changed);
    const auto* pixels = static_cast<const Uint8*>(frame_->pixels);
    for (const SDL_Rect& rect : rects) {
        // The rectangle's first pixel inside the frame; the frame's pitch then leads SDL from row
        // to row.
        const Uint8* first = pixels + static_cast<std::ptrdiff_t>(rect.y) * frame_->pitch +
                             static_cast<std::ptrdiff_t>(rect.x) * frame_->format->BytesPerPixel;
        if (SDL_UpdateTexture(texture_.get(), &rect, first, frame_->pitch) != 0) {
            throw sdl_failure("cannot show the frame", "");
        }
    }
    // The wait comes after the uploads, so their time is spent before the deadline, and before the
    // early return, so unchanged frames keep the same pace.
    clock.await_deadline(refresh_ms_);
    if (rects.empty()) {
        // The display still shows the last frame, which is this one.
        return;
    }
    // The whole texture every time: what the renderer presented before is gone from its buffers.
    const SDL_Rect place = frame_place();
    if (SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(renderer_.get()) != 0 ||
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &place) != 0) {
        throw sdl_failure("cannot show the frame", "");
    }
    SDL_RenderPresent(renderer_.get());
}

void RendererPresenter::note(const SDL_Event& event) {
    switch (event.type) {
        case SDL_RENDER_DEVICE_RESET:
            // The device's textures are gone: a new one, and the whole frame in it.
            make_texture();
            break;
        case SDL_RENDER_TARGETS_RESET:
            rects_.whole_next();
            break;
        case SDL_WINDOWEVENT:
            // Events of other windows must not trigger a redraw here.
            if (event.window.windowID != SDL_GetWindowID(window_)) {
                break;
            }
            if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                read_refresh();
            }
            // Exposed or resized: the window needs the frame again, and black around it.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Without this, a frame with no changes would take show()'s early return and leave
                // the window unrepaired.
                rects_.whole_next();
            }
            break;
        default:
            break;
    }
}

}  // namespace quarlen
