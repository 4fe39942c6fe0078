#include "hud/StartScreen.h"

#include "app/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"
#include "platform/GameError.h"

#include <algorithm>

namespace quarlen {

namespace {

constexpr SDL_Color TEXT_WHITE{240, 240, 240, 255};
constexpr SDL_Color TEXT_BLUE{80, 170, 255, 255};
constexpr SDL_Color TEXT_YELLOW{255, 220, 0, 255};
constexpr SDL_Color SHADOW_COL{110, 110, 110, 255};
constexpr SDL_Color PANEL_FILL{0, 0, 0, 230};
constexpr SDL_Color PANEL_OUTLINE{80, 170, 255, 255};

struct ControlLine {
    const char* text;
    SDL_Color color;
};

constexpr std::array<ControlLine, StartScreen::LINE_COUNT> CONTROL_LINES{{
    {"Comandi di gioco", TEXT_BLUE},
    {"", TEXT_WHITE},
    {"TASTIERA + MOUSE", TEXT_YELLOW},
    {"W A S D : Muovi la visuale", TEXT_WHITE},
    {"SHIFT : Accelera", TEXT_WHITE},
    {"MOUSE : Mira", TEXT_WHITE},
    {"CLICK SINISTRO : Spara", TEXT_WHITE},
    {"", TEXT_WHITE},
    {"GAMEPAD", TEXT_YELLOW},
    {"Stick sinistro : Muovi la visuale", TEXT_WHITE},
    {"Stick destro : Mira", TEXT_WHITE},
    {"A / LT : Accelera", TEXT_WHITE},
    {"RT : Spara", TEXT_WHITE},
    {"", TEXT_WHITE},
    {"ESC / START : Esci", TEXT_WHITE},
    {"", TEXT_WHITE},
    {"INVIO / CLICK / A per INIZIARE!", TEXT_BLUE},
}};

constexpr std::array<const char*, 2> CREDIT_LINES{"Gioco sviluppato da Tenvaro", "versione 1.0.0"};

int title_font() {
    return scaled(26);
}
int body_font() {
    return scaled(22);
}

}  // namespace

StartScreen::StartScreen(int width, int height)
    : width_(width),
      height_(height),
      shadow_offset_(std::max(1, scaled(2))),
      dust_layer_(create_transparent(width, height)),
      dust_tiles_(width, height) {
    build_panel();
    build_prompt();
    build_credits();
}

void StartScreen::build_panel() {
    const int panel_w = scaled(595);
    const int panel_h = scaled(560);
    panel_rect_ = SDL_Rect{width_ / 2 - panel_w / 2, height_ / 2 - panel_h / 2, panel_w, panel_h};
    panel_ = create_transparent(panel_w, panel_h);
    // The dark body is square-cornered; only the blue frame is rounded.
    fill(panel_.get(), PANEL_FILL);
    rounded_rect(panel_.get(), PANEL_OUTLINE, SDL_Rect{0, 0, panel_w, panel_h}, scaled(12),
                 std::max(1, scaled(2)));

    int y = scaled(10);
    for (std::size_t i = 0; i < LINE_COUNT; ++i) {
        line_tops_[i] = y;
        y += i == 0 ? scaled(15) : scaled(38);
    }
    // The last line (the start prompt) lies below the panel; it is drawn under it instead.
    for (std::size_t i = 0; i + 1 < LINE_COUNT; ++i) {
        const ControlLine& line = CONTROL_LINES[i];
        if (line.text[0] == '\0') {
            continue;
        }
        const int size = i == 0 ? title_font() : body_font();
        SurfacePtr shadow = render_text(size, line.text, SHADOW_COL);
        SurfacePtr text = render_text(size, line.text, line.color);
        const int left = panel_w / 2 - text->w / 2;
        blit(shadow.get(), panel_.get(), left + shadow_offset_, line_tops_[i] + shadow_offset_);
        blit(text.get(), panel_.get(), left, line_tops_[i]);
    }
}

void StartScreen::build_prompt() {
    const ControlLine& line = CONTROL_LINES[LINE_COUNT - 1];
    prompt_shadow_ = render_text(body_font(), line.text, SHADOW_COL);
    prompt_ = render_text(body_font(), line.text, line.color);
    const int below_panel = panel_rect_.y + panel_rect_.h + scaled(12);
    // On a very short display it still stays wholly on screen, shadow included.
    const int lowest = height_ - prompt_->h - shadow_offset_;
    prompt_rect_ = SDL_Rect{width_ / 2 - prompt_->w / 2, std::min(below_panel, lowest), prompt_->w,
                            prompt_->h};
}

void StartScreen::build_credits() {
    const int margin = scaled(20);
    const int spacing = scaled(22);
    int bottom = height_ - margin - spacing;
    for (std::size_t i = 0; i < CREDIT_LINES.size(); ++i) {
        credit_shadows_[i] = render_text(scaled(18), CREDIT_LINES[i], SHADOW_COL);
        credits_[i] = render_text(scaled(18), CREDIT_LINES[i], TEXT_YELLOW);
        const int w = credits_[i]->w;
        const int h = credits_[i]->h;
        credit_rects_[i] = SDL_Rect{width_ - margin - w, bottom - h, w, h};
        bottom += spacing;
    }
}

void StartScreen::draw(SDL_Surface* screen, SDL_Surface* background, std::vector<DustMote>& motes) {
    blit(background, screen, 0, 0);
    draw_control_particles(screen, motes);
    blit(panel_.get(), screen, panel_rect_.x, panel_rect_.y);
    blit(prompt_shadow_.get(), screen, prompt_rect_.x + shadow_offset_,
         prompt_rect_.y + shadow_offset_);
    blit(prompt_.get(), screen, prompt_rect_.x, prompt_rect_.y);
    for (std::size_t i = 0; i < credits_.size(); ++i) {
        const SDL_Rect& rect = credit_rects_[i];
        blit(credit_shadows_[i].get(), screen, rect.x + shadow_offset_, rect.y + shadow_offset_);
        blit(credits_[i].get(), screen, rect.x, rect.y);
    }
}

void StartScreen::draw_control_particles(SDL_Surface* screen, std::vector<DustMote>& motes) {
    while (motes.size() < TARGET_PARTICLES) {
        motes.push_back(DustMote::spawn(width_, height_));
    }
    // Shapes write straight into the layer, so a later mote replaces an earlier one where they
    // overlap; only the finished layer blends over the screen.
    for (DustMote& mote : motes) {
        mote.step();
        mote.draw(dust_layer_.get());
        dust_tiles_.mark(mote.bounds());
    }
    std::erase_if(motes, [this](const DustMote& mote) { return mote.expired(width_, height_); });
    blend_dust_layer(screen);
}

void StartScreen::blend_dust_layer(SDL_Surface* screen) {
    // The untouched tiles are fully transparent, so leaving them out changes no pixel.
    for (const SDL_Rect& run : dust_tiles_.runs()) {
        SDL_Rect source = run;
        SDL_Rect destination = run;
        if (SDL_BlitSurface(dust_layer_.get(), &source, screen, &destination) < 0) {
            throw sdl_failure("cannot copy the dust layer", "");
        }
        fill_rect(dust_layer_.get(), run, SDL_Color{0, 0, 0, 0});
    }
    dust_tiles_.clear();
}

}  // namespace quarlen
