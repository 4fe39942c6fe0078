#include "platform/Fonts.h"

#include "platform/Draw.h"
#include "platform/GameError.h"

#include <algorithm>
#include <map>

namespace quarlen {

namespace {

std::map<int, FontPtr>& open_fonts() {
    static std::map<int, FontPtr> fonts;
    return fonts;
}

}  // namespace

TTF_Font* game_font(int pixel_size) {
    const int size = std::max(pixel_size, 1);
    auto& fonts = open_fonts();
    const auto found = fonts.find(size);
    if (found != fonts.end()) {
        return found->second.get();
    }
    FontPtr font(TTF_OpenFont(GAME_FONT_PATH, size));
    if (!font) {
        throw sdl_failure("cannot open font", GAME_FONT_PATH);
    }
    return fonts.emplace(size, std::move(font)).first->second.get();
}

void release_fonts() {
    open_fonts().clear();
}

SurfacePtr render_text(int pixel_size, const std::string& text, SDL_Color color) {
    TTF_Font* font = game_font(pixel_size);
    if (text.empty()) {
        // SDL_ttf refuses zero-width text; an empty line still has the font's height.
        return create_transparent(0, TTF_FontHeight(font));
    }
    const SurfacePtr rendered(TTF_RenderUTF8_Blended(font, text.c_str(), color));
    if (!rendered) {
        throw sdl_failure("cannot render text with font", GAME_FONT_PATH);
    }
    SurfacePtr image = convert(rendered.get(), SDL_PIXELFORMAT_ARGB8888);
    if (SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND) != 0) {
        throw sdl_failure("cannot set the blend mode of text in font", GAME_FONT_PATH);
    }
    return image;
}

SDL_Point text_size(int pixel_size, const std::string& text) {
    SDL_Point size{0, 0};
    if (TTF_SizeUTF8(game_font(pixel_size), text.c_str(), &size.x, &size.y) != 0) {
        throw sdl_failure("cannot measure text with font", GAME_FONT_PATH);
    }
    return size;
}

}  // namespace quarlen
