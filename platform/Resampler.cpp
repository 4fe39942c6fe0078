#include "platform/Resampler.h"

#include "platform/PixelRows.h"

#include <algorithm>
#include <cstddef>

namespace quarlen {

namespace {

using Taps = Resampler::Taps;

void add_tap(Taps& taps, int source_index, double source_weight) {
    taps.index.push_back(source_index);
    taps.weight.push_back(static_cast<float>(source_weight));
}

// Shrinking: the source span output o covers, each pixel weighted by its share of it.
void add_area_taps(Taps& taps, int source_size, double ratio, int output) {
    const double begin = output * ratio;
    const double end = begin + ratio;
    for (int i = static_cast<int>(begin); i < source_size && i < end; ++i) {
        const double overlap = std::min<double>(i + 1, end) - std::max<double>(i, begin);
        if (overlap > 0.0) {
            add_tap(taps, i, overlap / ratio);
        }
    }
}

// Enlarging: the two source centres nearest output o's centre.
void add_bilinear_taps(Taps& taps, int source_size, double ratio, int output) {
    const double centre = std::clamp((output + 0.5) * ratio - 0.5, 0.0, source_size - 1.0);
    const int i0 = static_cast<int>(centre);
    const double t = centre - i0;
    add_tap(taps, i0, 1.0 - t);
    if (t > 0.0) {
        add_tap(taps, std::min(i0 + 1, source_size - 1), t);
    }
}

// Taps of outputs from .. from + count - 1 of a source_size -> target_size resampling.
Taps resampling_taps(int source_size, int target_size, int from, int count) {
    Taps taps;
    taps.first.reserve(static_cast<std::size_t>(count) + 1);
    const double ratio = static_cast<double>(source_size) / target_size;
    for (int o = from; o < from + count; ++o) {
        taps.first.push_back(static_cast<int>(taps.index.size()));
        if (ratio > 1.0) {
            add_area_taps(taps, source_size, ratio, o);
        } else {
            add_bilinear_taps(taps, source_size, ratio, o);
        }
    }
    taps.first.push_back(static_cast<int>(taps.index.size()));
    return taps;
}

// Source pixels first .. first + count - 1 of one row as premultiplied RGBA reals (0..255), four
// a pixel, from `to` on.
void premultiply_span(const Uint32* row, int first, int count, float* to) {
    for (int x = first; x < first + count; ++x, to += 4) {
        const Uint32 pixel = row[x];
        const auto a = static_cast<float>(pixel >> 24);
        const float alpha = a / 255.0f;
        to[0] = static_cast<float>((pixel >> 16) & 0xFF) * alpha;
        to[1] = static_cast<float>((pixel >> 8) & 0xFF) * alpha;
        to[2] = static_cast<float>(pixel & 0xFF) * alpha;
        to[3] = a;
    }
}

// One row of premultiplied pixels, four reals each from source column `first_column` on,
// resampled to the columns of the taps and stored as four planes (red, green, blue, alpha) of one
// value per output column, so later passes run along plain arrays.
void resample_row(const float* span, int first_column, const Taps& columns, float* to) {
    const auto outputs = static_cast<std::size_t>(columns.first.size() - 1);
    for (std::size_t o = 0; o < outputs; ++o) {
        float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int t = columns.first[o]; t < columns.first[o + 1]; ++t) {
            const auto tap = static_cast<std::size_t>(t);
            const float* p = span + static_cast<std::size_t>(columns.index[tap] - first_column) * 4;
            const float w = columns.weight[tap];
            for (std::size_t c = 0; c < 4; ++c) {
                sum[c] += p[c] * w;
            }
        }
        for (std::size_t c = 0; c < 4; ++c) {
            to[c * outputs + o] = sum[c];
        }
    }
}

// The most source rows one output of the taps reads, from its first to its last.
int widest_reach(const Taps& taps) {
    int widest = 1;
    for (std::size_t o = 0; o + 1 < taps.first.size(); ++o) {
        const auto first = static_cast<std::size_t>(taps.first[o]);
        const auto last = static_cast<std::size_t>(taps.first[o + 1] - 1);
        widest = std::max(widest, taps.index[last] - taps.index[first] + 1);
    }
    return widest;
}

// Rows of `length` reals made one source row at a time, as the outputs come to need them, and
// kept in a ring only while an output may still read them: the outputs' rows only move down.
class RowWindow {
  public:
    // Rows from `first_row` on; at most `reach` rows read at once.
    RowWindow(std::vector<float>& store, std::size_t length, int first_row, int reach)
        : store_(store),
          length_(length),
          first_row_(first_row),
          reach_(reach),
          made_to_(first_row) {
        store_.resize(static_cast<std::size_t>(reach) * length);
    }

    // Makes every row up to `last` not made yet, by make(row, where).
    template <typename Make>
    void make_up_to(int last, Make make) {
        for (; made_to_ <= last; ++made_to_) {
            make(made_to_, slot(made_to_));
        }
    }

    float* slot(int row) {
        return store_.data() + static_cast<std::size_t>((row - first_row_) % reach_) * length_;
    }

  private:
    std::vector<float>& store_;
    std::size_t length_;
    int first_row_;
    int reach_;
    int made_to_;
};

// Output `output`'s rows of `window`, made up to its last, combined by its taps into `sum`
// (`length` reals, zeroed here).
template <typename Make>
void combine_rows(RowWindow& window, std::size_t length, const Taps& taps, int output, Make make,
                  std::vector<float>& sum) {
    const auto o = static_cast<std::size_t>(output);
    const auto first = static_cast<std::size_t>(taps.first[o]);
    const auto end = static_cast<std::size_t>(taps.first[o + 1]);
    window.make_up_to(taps.index[end - 1], make);
    sum.assign(length, 0.0f);
    float* to = sum.data();
    for (std::size_t tap = first; tap < end; ++tap) {
        const float* from = window.slot(taps.index[tap]);
        const float w = taps.weight[tap];
        for (std::size_t i = 0; i < length; ++i) {
            to[i] += from[i] * w;
        }
    }
}

// A real on the 0..255 scale rounded to a byte, halves up.
int to_byte(float value) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): the scaled images were made with this rounding.
    return std::clamp(static_cast<int>(value + 0.5f), 0, 255);
}

// One output row, held as four planes of premultiplied reals, turned back into straight-alpha
// pixels.
void store_row(const float* planes, std::size_t width, Uint32* to) {
    const float* red = planes;
    const float* green = planes + width;
    const float* blue = planes + 2 * width;
    const float* alpha = planes + 3 * width;
    // Kept free of branches so that it vectorises. Premultiplied colour never exceeds its alpha,
    // and the tiny addend only matters where the alpha rounds to 0, whose pixel the mask clears.
    for (std::size_t x = 0; x < width; ++x) {
        const int a = to_byte(alpha[x]);
        const float unpremultiply = 255.0f / (alpha[x] + 1e-20f);
        const auto pixel = (static_cast<Uint32>(a) << 24) |
                           (static_cast<Uint32>(to_byte(red[x] * unpremultiply)) << 16) |
                           (static_cast<Uint32>(to_byte(green[x] * unpremultiply)) << 8) |
                           static_cast<Uint32>(to_byte(blue[x] * unpremultiply));
        to[x] = pixel & (0U - static_cast<Uint32>(a != 0));
    }
}

}  // namespace

void Resampler::scale_part(const SDL_Surface* source, int w, int h, const SDL_Rect& area,
                           SDL_Surface* out) {
    const Taps columns = resampling_taps(source->w, w, area.x, area.w);
    const Taps rows = resampling_taps(source->h, h, area.y, area.h);
    // The axis that shrinks most goes first; between two that shrink alike, the rows.
    if (static_cast<long long>(w) * source->h <= static_cast<long long>(source->w) * h) {
        rows_first(source, columns, rows, area.w, out);
    } else {
        columns_first(source, columns, rows, area.w, out);
    }
}

void Resampler::rows_first(const SDL_Surface* source, const Taps& columns, const Taps& rows,
                           int width, SDL_Surface* out) {
    const int first_column = columns.index.front();
    const int column_count = columns.index.back() - first_column + 1;
    const std::size_t length = static_cast<std::size_t>(width) * 4;
    source_.resize(static_cast<std::size_t>(column_count) * 4);
    // Each source row the part reads, over just the columns it reads, along the row.
    const auto along = [&](int row, float* to) {
        premultiply_span(argb_row(source, row), first_column, column_count, source_.data());
        resample_row(source_.data(), first_column, columns, to);
    };
    RowWindow window(between_, length, rows.index.front(), widest_reach(rows));
    // Then down the columns, straight into the output.
    const int outputs = static_cast<int>(rows.first.size()) - 1;
    for (int y = 0; y < outputs; ++y) {
        combine_rows(window, length, rows, y, along, line_);
        store_row(line_.data(), static_cast<std::size_t>(width), argb_row(out, y));
    }
}

void Resampler::columns_first(const SDL_Surface* source, const Taps& columns, const Taps& rows,
                              int width, SDL_Surface* out) {
    const int first_column = columns.index.front();
    const int column_count = columns.index.back() - first_column + 1;
    const std::size_t length = static_cast<std::size_t>(column_count) * 4;
    const auto premultiplied = [&](int row, float* to) {
        premultiply_span(argb_row(source, row), first_column, column_count, to);
    };
    RowWindow window(source_, length, rows.index.front(), widest_reach(rows));
    // Down the columns the part reads, then along each output row.
    line_.resize(static_cast<std::size_t>(width) * 4);
    const int outputs = static_cast<int>(rows.first.size()) - 1;
    for (int y = 0; y < outputs; ++y) {
        combine_rows(window, length, rows, y, premultiplied, between_);
        resample_row(between_.data(), first_column, columns, line_.data());
        store_row(line_.data(), static_cast<std::size_t>(width), argb_row(out, y));
    }
}

}  // namespace quarlen
