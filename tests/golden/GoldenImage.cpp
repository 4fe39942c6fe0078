/*
 * Checks a drawn frame against a stored PNG and reports the outcome as text, where an empty string
 * means success. check() converts both images to RGB888 so that their rows compare as 32-bit
 * pixels, deals with update mode, a failed load and unequal sizes, and then hands over to
 * describe_mismatch(). That method counts the differing pixels and saves two PNGs for inspection
 * if it finds some. The names already written are remembered for the whole process, across
 * GoldenImage objects.
 */
#include "tests/golden/GoldenImage.h"

#include "platform/Draw.h"
#include "platform/PixelRows.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>

namespace quarlen::test {

namespace {

// The frames are opaque: the fourth byte of a pixel holds nothing that shows.
constexpr Uint32 RGB_MASK = 0xFFFFFF;
constexpr Uint32 DIFFERENCE_COLOUR = 0xFF0000;

bool update_requested() {
    const char* value = std::getenv("QUARLEN_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

// Stored as three bytes a pixel: smaller PNGs, and no alpha to compare.
std::string save_png(SDL_Surface* frame, const std::filesystem::path& path) {
    const SurfacePtr rgb = convert(frame, SDL_PIXELFORMAT_RGB24);
    if (IMG_SavePNG(rgb.get(), path.string().c_str()) != 0) {
        return "cannot write " + path.string() + ": " + IMG_GetError();
    }
    return "";
}

std::string colour_text(Uint32 pixel) {
    std::ostringstream text;
    text << '(' << ((pixel >> 16) & 0xFF) << ", " << ((pixel >> 8) & 0xFF) << ", " << (pixel & 0xFF)
         << ')';
    return text.str();
}

// The actual frame at a quarter of its brightness, with every differing pixel in pure red.
SurfacePtr difference_image(SDL_Surface* frame, SDL_Surface* stored) {
    // The conversion supplies a surface of the right size and format; the loop then overwrites
    // each of its pixels.
    SurfacePtr difference = convert(frame, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < frame->h; ++y) {
        Uint32* out = argb_row(difference.get(), y);
        const Uint32* actual = argb_row(frame, y);
        const Uint32* expected = argb_row(stored, y);
        for (int x = 0; x < frame->w; ++x) {
            const bool differs = ((actual[x] ^ expected[x]) & RGB_MASK) != 0;
            // Shifting the whole pixel divides all three channels by four at once, and the mask
            // drops the bits that slide into the channel below: 0xFF8040 becomes 0x3FE010, then
            // 0x3F2010. No kept channel exceeds 0x3F, so pure red marks differences alone.
            out[x] = differs ? DIFFERENCE_COLOUR : (actual[x] >> 2) & 0x3F3F3F;
        }
    }
    return difference;
}

}  // namespace

GoldenImage::GoldenImage(std::string stored_name, std::string run_name)
    : stored_name_(std::move(stored_name)), run_name_(std::move(run_name)) {}

std::string GoldenImage::stored_path() const {
    return (std::filesystem::path(QUARLEN_GOLDEN_DIR) / stored_name_).string();
}

bool GoldenImage::writes_stored_frame() const {
    static std::set<std::string> written;
    // insert() reports true only for a new name, so the second check of a name compares. It runs
    // only in update mode because && stops at a false left side.
    return update_requested() && written.insert(stored_name_).second;
}

std::string GoldenImage::check(SDL_Surface* frame) const {
    const SurfacePtr actual = convert(frame, SDL_PIXELFORMAT_RGB888);
    if (writes_stored_frame()) {
        return save_png(actual.get(), stored_path());
    }
    const SurfacePtr loaded(IMG_Load(stored_path().c_str()));
    if (!loaded) {
        return "no stored frame " + stored_path() + " (" + IMG_GetError() +
               "); QUARLEN_UPDATE_GOLDEN=1 writes it";
    }
    const SurfacePtr stored = convert(loaded.get(), SDL_PIXELFORMAT_RGB888);
    // Sizes must agree before the pixel loops, which take their bounds from the drawn frame and
    // would read past the rows of a smaller stored image.
    if (stored->w != actual->w || stored->h != actual->h) {
        return "stored frame " + stored_path() + " is " + std::to_string(stored->w) + "x" +
               std::to_string(stored->h) + ", the frame " + std::to_string(actual->w) + "x" +
               std::to_string(actual->h);
    }
    return describe_mismatch(actual.get(), stored.get());
}

std::string GoldenImage::describe_mismatch(SDL_Surface* frame, SDL_Surface* stored) const {
    long long differing = 0;
    std::string first;
    for (int y = 0; y < frame->h; ++y) {
        const Uint32* actual = argb_row(frame, y);
        const Uint32* expected = argb_row(stored, y);
        for (int x = 0; x < frame->w; ++x) {
            if (((actual[x] ^ expected[x]) & RGB_MASK) == 0) {
                continue;
            }
            // True for the first differing pixel alone, in row order from the top left, so its
            // text is built once however many follow.
            if (differing++ == 0) {
                first = std::to_string(x) + "," + std::to_string(y) + ": stored " +
                        colour_text(expected[x]) + ", drawn " + colour_text(actual[x]);
            }
        }
    }
    if (differing == 0) {
        return "";
    }
    const std::filesystem::path folder(QUARLEN_GOLDEN_FAILURE_DIR);
    std::filesystem::create_directories(folder);
    const std::filesystem::path actual_path = folder / (run_name_ + "_actual.png");
    const std::filesystem::path difference_path = folder / (run_name_ + "_diff.png");
    std::string written = save_png(frame, actual_path);
    // The difference image is attempted only once the actual frame is saved, so written keeps the
    // first error and is empty only if both files exist. The temporary surface lives until the end
    // of the statement, long enough for save_png.
    if (written.empty()) {
        written = save_png(difference_image(frame, stored).get(), difference_path);
    }
    std::ostringstream message;
    message << differing << " pixels differ from " << stored_path() << ", the first at " << first
            << "; ";
    if (written.empty()) {
        message << "drawn: " << actual_path.string()
                << ", differences in red: " << difference_path.string();
    } else {
        message << written;
    }
    return message.str();
}

}  // namespace quarlen::test
