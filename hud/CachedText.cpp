/*
 * Keeps one rendered image with the text it was made from, and still owns the image it hands out.
 */
#include "hud/CachedText.h"

#include "platform/Fonts.h"

namespace quarlen {

CachedText::CachedText(int pixel_size, SDL_Color color) : pixel_size_(pixel_size), color_(color) {}

SDL_Surface* CachedText::image(const std::string& text) {
    // The null check makes a first call with an empty text render too, although it equals the
    // initial text_.
    if (!image_ || text != text_) {
        image_ = render_text(pixel_size_, text, color_);
        text_ = text;
    }
    return image_.get();
}

}  // namespace quarlen
