#include "platform/Fonts.h"

#include "platform/DataFolder.h"
#include "platform/Draw.h"
#include "platform/GameError.h"

#include <algorithm>
#include <array>
#include <limits>
#include <list>
#include <map>
#include <vector>

namespace quarlen {

namespace {

// Sizes used only to render or measure text stay open while among the most recently used; near
// asteroids' labels alone ask for a new size nearly every frame.
constexpr std::size_t TRANSIENT_FONT_LIMIT = 8;

// The whole font file; throws naming it when it cannot be read, or is empty. Read piece by piece
// until it ends, as a directory or special file gives no size to trust.
std::vector<Uint8> read_font_file() {
    const std::string path = DataFolder::path_of(GAME_FONT_PATH);
    SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
    if (source == nullptr) {
        throw sdl_failure("cannot open font", path);
    }
    // Faces read it through SDL_RWFromConstMem, which takes an int size.
    constexpr auto LARGEST = static_cast<std::size_t>(std::numeric_limits<int>::max());
    std::vector<Uint8> data;
    std::array<Uint8, std::size_t{64} * 1024> piece{};
    std::size_t read = 0;
    while (data.size() <= LARGEST &&
           (read = SDL_RWread(source, piece.data(), 1, piece.size())) > 0) {
        data.insert(data.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(read));
    }
    SDL_RWclose(source);
    if (data.empty() || data.size() > LARGEST) {
        throw sdl_failure("cannot read font", path);
    }
    return data;
}

// Open faces by size. Faces handed out by game_font() are pinned: their callers may keep the
// pointer, so they stay open until release_fonts(). The others stay among the most recently used
// few: once that many are open, a new size takes over the least recently used face, resized,
// rather than opening the file again, which costs as much as rendering a label.
class FontCache {
  public:
    TTF_Font* get(int size, bool pin) {
        const auto found = fonts_.find(size);
        if (found != fonts_.end()) {
            Entry& entry = found->second;
            entry.pinned = entry.pinned || pin;
            recent_.splice(recent_.begin(), recent_, entry.use);
            return entry.font.get();
        }
        // Once as many transient faces are open as are kept, the least recently used one serves
        // the new size, resized where SDL_ttf can; otherwise it is closed and a face opened.
        FontPtr font = take_least_recent_transient();
        if (!font || !resize(font.get(), size)) {
            font = open_face(size);
        }
        recent_.push_front(size);
        Entry& entry = fonts_[size];
        entry.font = std::move(font);
        entry.pinned = pin;
        entry.use = recent_.begin();
        return entry.font.get();
    }

    std::size_t size() const { return fonts_.size(); }

    void clear() {
        fonts_.clear();
        recent_.clear();
        file_ = {};
    }

  private:
    // A face opened from the font file held in memory: glyphs that a new size loads are read
    // from there, not from the disk one call at a time, which made rendering a label half again
    // as slow.
    FontPtr open_face(int size) {
        if (file_.empty()) {
            file_ = read_font_file();
        }
        SDL_RWops* source = SDL_RWFromConstMem(file_.data(), static_cast<int>(file_.size()));
        // The face closes its source, even when it cannot be opened.
        FontPtr font(source != nullptr ? TTF_OpenFontRW(source, 1, size) : nullptr);
        if (!font) {
            throw sdl_failure("cannot open font", GAME_FONT_PATH);
        }
        return font;
    }

    struct Entry {
        FontPtr font;
        bool pinned = false;
        std::list<int>::iterator use;
    };

    std::size_t transient_count() const {
        return static_cast<std::size_t>(std::count_if(
            fonts_.begin(), fonts_.end(), [](const auto& item) { return !item.second.pinned; }));
    }

    // The least recently used unpinned face, taken out of the cache, once as many as are kept
    // are open; nullptr before.
    FontPtr take_least_recent_transient() {
        if (transient_count() < TRANSIENT_FONT_LIMIT) {
            return nullptr;
        }
        for (auto it = recent_.end(); it != recent_.begin();) {
            --it;
            const auto found = fonts_.find(*it);
            if (found->second.pinned) {
                continue;
            }
            FontPtr font = std::move(found->second.font);
            fonts_.erase(found);
            recent_.erase(it);
            return font;
        }
        return nullptr;
    }

    // Sets an open face to another size, where this SDL_ttf can: it then renders exactly as a
    // face opened at that size.
    static bool resize(TTF_Font* font, int size) {
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
        if (TTF_SetFontSize(font, size) != 0) {
            throw sdl_failure("cannot resize font", GAME_FONT_PATH);
        }
        return true;
#else
        (void)font, (void)size;
        return false;
#endif
    }

    // Declared before the faces, which read it until they are closed.
    std::vector<Uint8> file_;
    std::map<int, Entry> fonts_;
    // Sizes, most recently used first.
    std::list<int> recent_;
};

FontCache& open_fonts() {
    static FontCache fonts;
    return fonts;
}

// A face for immediate use only: the pointer must not be kept past the next font call.
TTF_Font* transient_font(int pixel_size) {
    return open_fonts().get(std::max(pixel_size, 1), false);
}

}  // namespace

TTF_Font* game_font(int pixel_size) {
    return open_fonts().get(std::max(pixel_size, 1), true);
}

void release_fonts() {
    open_fonts().clear();
}

std::size_t open_font_count() {
    return open_fonts().size();
}

SurfacePtr render_text(int pixel_size, const std::string& text, SDL_Color color) {
    TTF_Font* font = transient_font(pixel_size);
    if (text.empty()) {
        // SDL_ttf refuses zero-width text; an empty line still has the font's height.
        return create_transparent(0, TTF_FontHeight(font));
    }
    SurfacePtr image(TTF_RenderUTF8_Blended(font, text.c_str(), color));
    if (!image) {
        throw sdl_failure("cannot render text with font", GAME_FONT_PATH);
    }
    // SDL_ttf renders blended text as ARGB8888 already; a near rock's label is megapixels, so it
    // is converted only if some build of the library ever answers otherwise.
    if (image->format->format != SDL_PIXELFORMAT_ARGB8888) {
        image = convert(image.get(), SDL_PIXELFORMAT_ARGB8888);
    }
    if (SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND) != 0) {
        throw sdl_failure("cannot set the blend mode of text in font", GAME_FONT_PATH);
    }
    return image;
}

SDL_Point text_size(int pixel_size, const std::string& text) {
    SDL_Point size{0, 0};
    if (TTF_SizeUTF8(transient_font(pixel_size), text.c_str(), &size.x, &size.y) != 0) {
        throw sdl_failure("cannot measure text with font", GAME_FONT_PATH);
    }
    return size;
}

std::string visible_start(int pixel_size, const std::string& text, int width) {
    const SDL_Point whole = text_size(pixel_size, text);
    // A glyph may reach back over its neighbour (an "f" before an "i"): the start must run on
    // half an em past the columns that count.
    const int needed = std::max(width, 0) + (std::max(pixel_size, 1) + 1) / 2;
    if (whole.x <= needed) {
        return text;
    }
    for (std::size_t end = 1; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            continue;  // inside a UTF-8 character
        }
        std::string start = text.substr(0, end);
        const SDL_Point size = text_size(pixel_size, start);
        if (size.x >= needed) {
            // A glyph further on (a descender, say) may make the whole text taller, and its
            // glyphs sit lower: then only the whole text renders the same pixels.
            return size.y == whole.y ? start : text;
        }
    }
    return text;
}

}  // namespace quarlen
