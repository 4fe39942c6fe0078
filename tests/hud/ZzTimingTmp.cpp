/*
 * Draws the HUD screens at 1280x720 and 1920x1080, prints the layout of the start screen and the
 * mean time per frame of four kinds of drawing, and saves pictures under /tmp. The timed draws
 * share one frame surface. Nothing is asserted, so the output has to be read by a person.
 */
#include "hud/ExitConfirmation.h"
#include "hud/Instruments.h"
#include "hud/StartScreen.h"
#include "hud/GameOverScreen.h"
#include "hud/Crosshair.h"
#include "tests/hud/HudTestSupport.h"
#include <chrono>
namespace quarlen::test {
TEST(ZzTiming, Frames) {
    for (int h : {720, 1080}) {
        int w = h * 16 / 9;
        use_display(w, h);
        StartScreen s(w, h);
        std::printf("%d: prompt %d,%d %dx%d; credit0 %d,%d %dx%d credit1 %d,%d %dx%d panel bottom %d\n", h,
            s.prompt_rect().x, s.prompt_rect().y, s.prompt_rect().w, s.prompt_rect().h,
            s.credit_rects()[0].x, s.credit_rects()[0].y, s.credit_rects()[0].w, s.credit_rects()[0].h,
            s.credit_rects()[1].x, s.credit_rects()[1].y, s.credit_rects()[1].w, s.credit_rects()[1].h,
            s.panel_rect().y + s.panel_rect().h);
        SurfacePtr frame = make_frame(w, h);
        SurfacePtr bg = filled_frame(w, h, SDL_Color{30, 30, 60, 255});
        std::vector<DustMote> motes;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 60; ++i) s.draw(frame.get(), bg.get(), motes);
        auto t1 = std::chrono::steady_clock::now();
        // Construction happens after t1, so its cost is spread over the 60 frames of this figure;
        // the start screen was built before t0 and its figure has draw time alone.
        Instruments ins(w, h);
        InstrumentReadings r; r.speed_ratio = 0.5; r.display_kmh = 40000; r.points = 12345;
        for (int i = 0; i < 60; ++i) { r.display_kmh += 37; r.display_travelled += 100; ins.draw(frame.get(), r); ins.draw_fps(frame.get(), 60); Crosshair::draw(frame.get(), 500, 400);}
        auto t2 = std::chrono::steady_clock::now();
        ExitConfirmation e(w, h);
        for (int i = 0; i < 60; ++i) e.draw(frame.get());
        auto t3 = std::chrono::steady_clock::now();
        GameOverScreen g(w, h);
        for (int i = 0; i < 60; ++i) g.draw(frame.get());
        auto t4 = std::chrono::steady_clock::now();
        // The 60 is the pass count of each timed loop above.
        auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count() / 60; };
        std::printf("start %.2f ms, instruments %.2f ms, exit %.2f ms, gameover %.2f ms\n", ms(t0,t1), ms(t1,t2), ms(t2,t3), ms(t3,t4));
        SDL_SaveBMP(frame.get(), ("/tmp/hud_exit_" + std::to_string(h) + ".bmp").c_str());
        s.draw(frame.get(), bg.get(), motes);
        SDL_SaveBMP(frame.get(), ("/tmp/hud_start_" + std::to_string(h) + ".bmp").c_str());
        // A fresh frame keeps the earlier screens out of this picture; r still holds the last
        // timed values, with display_kmh at 40000 + 60 x 37 = 42220.
        SurfacePtr f2 = make_frame(w, h);
        ins.draw(f2.get(), r); ins.draw_fps(f2.get(), 59.5); Crosshair::draw(f2.get(), w/2, h/2);
        SDL_SaveBMP(f2.get(), ("/tmp/hud_ins_" + std::to_string(h) + ".bmp").c_str());
    }
}
}
