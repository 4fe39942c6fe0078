#include "hud/StartScreen.h"

#include "core/Settings.h"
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

// Side of the dust layer's dirty tiles, pixels: most motes are dots a few pixels wide, and every
// tile they touch is blended (and, under the panel, composed again) whole.
constexpr int DUST_TILE = 8;

constexpr std::array<const char*, 2> CREDIT_LINES{"Gioco sviluppato da Tenvaro", "versione 1.0.0"};

int title_font(double ui_scale) {
    return scaled(26, ui_scale);
}
int body_font(double ui_scale) {
    return scaled(22, ui_scale);
}

}  // namespace

StartScreen::StartScreen(int width, int height, const Settings& settings)
    : width_(width),
      height_(height),
      ui_scale_(settings.UI_SCALE),
      shadow_offset_(std::max(1, scaled(2))),
      dust_layer_(create_transparent(width, height)),
      dust_tiles_(width, height, DUST_TILE),
      last_dust_tiles_(width, height, DUST_TILE) {
    build_panel();
    build_prompt();
    build_credits();
    build_overlays();
}

int StartScreen::scaled(double n) const {
    return quarlen::scaled(n, ui_scale_);
}

void StartScreen::build_panel() {
    const int panel_w = scaled(595);
    const int panel_h = scaled(560);
    panel_rect_ = SDL_Rect{width_ / 2 - panel_w / 2, height_ / 2 - panel_h / 2, panel_w, panel_h};
    panel_ = create_transparent(panel_w, panel_h);
    Canvas panel(panel_.get());
    // The dark body is square-cornered; only the blue frame is rounded.
    fill(panel, PANEL_FILL);
    rounded_rect(panel, PANEL_OUTLINE, SDL_Rect{0, 0, panel_w, panel_h}, scaled(12),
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
        const int size = i == 0 ? title_font(ui_scale_) : body_font(ui_scale_);
        SurfacePtr shadow = render_text(size, line.text, SHADOW_COL);
        SurfacePtr text = render_text(size, line.text, line.color);
        const int left = panel_w / 2 - text->w / 2;
        blit(shadow.get(), panel, left + shadow_offset_, line_tops_[i] + shadow_offset_);
        blit(text.get(), panel, left, line_tops_[i]);
    }
}

void StartScreen::build_prompt() {
    const ControlLine& line = CONTROL_LINES[LINE_COUNT - 1];
    prompt_shadow_ = render_text(body_font(ui_scale_), line.text, SHADOW_COL);
    prompt_ = render_text(body_font(ui_scale_), line.text, line.color);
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

void StartScreen::build_overlays() {
    const auto add = [this](const SurfacePtr& image, int x, int y) {
        overlays_.push_back(Overlay{image.get(), SDL_Point{x, y}});
    };
    add(panel_, panel_rect_.x, panel_rect_.y);
    add(prompt_shadow_, prompt_rect_.x + shadow_offset_, prompt_rect_.y + shadow_offset_);
    add(prompt_, prompt_rect_.x, prompt_rect_.y);
    for (std::size_t i = 0; i < credits_.size(); ++i) {
        const SDL_Rect& rect = credit_rects_[i];
        add(credit_shadows_[i], rect.x + shadow_offset_, rect.y + shadow_offset_);
        add(credits_[i], rect.x, rect.y);
    }
}

bool StartScreen::compose_still(SDL_Surface* background) {
    if (still_ && still_source_ == background) {
        return true;
    }
    still_ = convert(background, background->format->format);
    // A plain copy every frame, never a blend: the still image is opaque.
    if (SDL_SetSurfaceBlendMode(still_.get(), SDL_BLENDMODE_NONE) != 0) {
        throw sdl_failure("cannot set the blend mode of an image", "");
    }
    Canvas still(still_.get());
    draw_overlays(still);
    still_source_ = background;
    return false;
}

void StartScreen::draw(Canvas& screen, SDL_Surface* background, std::vector<DustMote>& motes,
                       bool frame_kept) {
    // Everything but the dust is the same every frame: copy it composed (on a kept frame, only
    // where the last dust lay), then redo in order (background, dust, overlays) only the tiles
    // where dust lies under an overlay.
    const bool same_still = compose_still(background);
    if (frame_kept && same_still) {
        last_dust_tiles_.for_each_run(
            [&](const SDL_Rect& run) { blit_part(still_.get(), run, screen, run.x, run.y); });
    } else {
        blit(still_.get(), screen, 0, 0);
    }
    layer_motes(motes);
    for (const SDL_Rect& run : dust_tiles_.runs()) {
        if (under_overlay(run)) {
            blit_part(background, run, screen, run.x, run.y);
            blend_dust_run(screen, run);
            draw_overlays_within(screen, run);
        } else {
            blend_dust_run(screen, run);
        }
    }
    std::swap(last_dust_tiles_, dust_tiles_);
    dust_tiles_.clear();
}

void StartScreen::draw_overlays(Canvas& screen) const {
    for (const Overlay& overlay : overlays_) {
        blit(overlay.image, screen, overlay.at.x, overlay.at.y);
    }
}

void StartScreen::draw_overlays_within(Canvas& screen, const SDL_Rect& area) const {
    for (const Overlay& overlay : overlays_) {
        const SDL_Rect placed{overlay.at.x, overlay.at.y, overlay.image->w, overlay.image->h};
        SDL_Rect part{};
        if (SDL_IntersectRect(&placed, &area, &part) == SDL_FALSE) {
            continue;
        }
        const SDL_Rect source{part.x - placed.x, part.y - placed.y, part.w, part.h};
        blit_part(overlay.image, source, screen, part.x, part.y);
    }
}

bool StartScreen::under_overlay(const SDL_Rect& area) const {
    return std::any_of(overlays_.begin(), overlays_.end(), [&area](const Overlay& overlay) {
        const SDL_Rect placed{overlay.at.x, overlay.at.y, overlay.image->w, overlay.image->h};
        return SDL_HasIntersection(&placed, &area) == SDL_TRUE;
    });
}

void StartScreen::draw_control_particles(Canvas& screen, std::vector<DustMote>& motes) {
    layer_motes(motes);
    blend_dust_layer(screen);
}

void StartScreen::layer_motes(std::vector<DustMote>& motes) {
    while (motes.size() < TARGET_PARTICLES) {
        motes.push_back(DustMote::spawn(width_, height_, ui_scale_));
    }
    // Shapes write straight into the layer, so a later mote replaces an earlier one where they
    // overlap; only the finished layer blends over the screen.
    Canvas layer(dust_layer_.get());
    for (DustMote& mote : motes) {
        mote.step();
        mote.draw(layer);
        dust_tiles_.mark(mote.bounds());
    }
    std::erase_if(motes, [this](const DustMote& mote) { return mote.expired(width_, height_); });
}

void StartScreen::blend_dust_layer(Canvas& screen) {
    // The untouched tiles are fully transparent, so leaving them out changes no pixel.
    for (const SDL_Rect& run : dust_tiles_.runs()) {
        blend_dust_run(screen, run);
    }
    dust_tiles_.clear();
}

void StartScreen::blend_dust_run(Canvas& screen, const SDL_Rect& run) {
    blit_part(dust_layer_.get(), run, screen, run.x, run.y);
    // Cleared as it is used, so the layer is transparent again by the next frame.
    Canvas layer(dust_layer_.get());
    fill_rect(layer, run, SDL_Color{0, 0, 0, 0});
}

}  // namespace quarlen
