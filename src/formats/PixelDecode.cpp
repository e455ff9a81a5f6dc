// Turns a stored picture into top-row-first pixels: colour-table indexes,
// 16/24/32-bit direct colour under the picture's masks, and the two
// run-length encodings, expanded here with every position checked.
#include "formats/PictureData.h"

#include <algorithm>
#include <array>
#include <bit>

namespace quendra {

namespace {

using IndexTable = std::array<Pixel, 256>;

// Colour-table entries as pixels; indexes past the table are black.
IndexTable indexTable(const Picture::Data& d) {
    IndexTable table{};
    for (size_t i = 0; i < d.colorTable.size() && i < table.size(); ++i) {
        table[i] = ColorMatch(d.colorTable[i]);
    }
    return table;
}

// One colour channel under a bit mask, widened or narrowed to 8 bits; a
// narrow channel repeats its high bits into the low ones (5 bits abcde give
// abcdeabc), so full scale stays full scale.
class Channel {
  public:
    explicit Channel(uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)),
          bits_(mask == 0 ? 0 : std::bit_width(mask >> shift_)) {}

    uint8_t operator()(uint32_t value) const {
        if (bits_ == 0) {
            return 0;
        }
        uint32_t v = (value & mask_) >> shift_;
        if (bits_ >= 8) {
            return uint8_t(v >> (bits_ - 8));
        }
        uint32_t out = 0;
        for (int pos = 8 - bits_;; pos -= bits_) {
            out |= pos >= 0 ? v << pos : v >> -pos;
            if (pos <= 0) {
                break;
            }
        }
        return uint8_t(out);
    }

  private:
    uint32_t mask_;
    int shift_;
    int bits_;
};

uint32_t littleEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v |= uint32_t(p[i]) << (8 * i);
    }
    return v;
}

void decodeRows(const Picture::Data& d, std::vector<Pixel>& out) {
    size_t width = size_t(d.width);
    size_t row = size_t(dibRowLength(d.bitCount, d.width));
    IndexTable table = indexTable(d);
    Channel red(d.redMask), green(d.greenMask), blue(d.blueMask);
    for (int32_t y = 0; y < d.height; ++y) {
        auto src = reinterpret_cast<const unsigned char*>(d.imageBytes.data()) +
                   size_t(d.height - 1 - y) * row;
        Pixel* dst = out.data() + size_t(y) * width;
        switch (d.bitCount) {
        case 1:
            for (size_t x = 0; x < width; ++x) {
                dst[x] = table[(src[x / 8] >> (7 - x % 8)) & 1];
            }
            break;
        case 4:
            for (size_t x = 0; x < width; ++x) {
                dst[x] = table[x % 2 == 0 ? src[x / 2] >> 4 : src[x / 2] & 0x0F];
            }
            break;
        case 8:
            for (size_t x = 0; x < width; ++x) {
                dst[x] = table[src[x]];
            }
            break;
        case 24:
            for (size_t x = 0; x < width; ++x) {
                const unsigned char* p = src + 3 * x;
                dst[x] = pixelFromRGB(p[2], p[1], p[0]);
            }
            break;
        case 16:
        case 32: {
            int bytes = d.bitCount / 8;
            for (size_t x = 0; x < width; ++x) {
                uint32_t v = littleEndian(src + size_t(bytes) * x, bytes);
                dst[x] = pixelFromRGB(red(v), green(v), blue(v));
            }
            break;
        }
        default:
            break;
        }
    }
}

// Expands RLE8 or RLE4 data. y counts rows from the bottom as the encoding
// does; writes outside the picture are dropped, and data that ends early or
// moves below the last row ends the expansion.
class RunLengthExpander {
  public:
    RunLengthExpander(const Picture::Data& d, std::vector<Pixel>& out)
        : data_(reinterpret_cast<const unsigned char*>(d.imageBytes.data())),
          size_(d.imageBytes.size()), width_(d.width), height_(d.height),
          fourBit_(d.compression == BI_RLE4), table_(indexTable(d)), out_(out) {}

    void run() {
        size_t i = 0;
        while (i + 2 <= size_ && y_ < height_) {
            unsigned count = data_[i];
            unsigned value = data_[i + 1];
            i += 2;
            if (count > 0) {
                for (unsigned k = 0; k < count && x_ + k < width_; ++k) {
                    put(x_ + k, fourBit_ ? (k % 2 == 0 ? value >> 4 : value & 0x0F) : value);
                }
                x_ += count;
            } else if (value == 0) {
                x_ = 0;
                ++y_;
            } else if (value == 1) {
                return;
            } else if (value == 2) {
                if (i + 2 > size_) {
                    return;
                }
                x_ += data_[i];
                y_ += data_[i + 1];
                i += 2;
            } else {
                size_t bytes = fourBit_ ? (value + 1) / 2 : value;
                size_t available = std::min(bytes, size_ - i);
                for (unsigned k = 0; k < value && x_ + k < width_; ++k) {
                    size_t at = fourBit_ ? k / 2 : k;
                    if (at >= available) {
                        break;
                    }
                    unsigned b = data_[i + at];
                    put(x_ + k, fourBit_ ? (k % 2 == 0 ? b >> 4 : b & 0x0F) : b);
                }
                if (available < bytes) {
                    return;
                }
                x_ += value;
                i += bytes + (bytes & 1);
            }
        }
    }

  private:
    void put(int64_t x, unsigned index) {
        if (y_ < height_) {
            out_[size_t(height_ - 1 - y_) * size_t(width_) + size_t(x)] = table_[index];
        }
    }

    const unsigned char* data_;
    size_t size_;
    int64_t width_;
    int64_t height_;
    bool fourBit_;
    IndexTable table_;
    std::vector<Pixel>& out_;
    int64_t x_ = 0;
    int64_t y_ = 0;
};

} // namespace

std::vector<Pixel> decodePixels(const Picture::Data& d) {
    if (d.kind == Picture::Kind::Empty) {
        return {};
    }
    std::vector<Pixel> out(size_t(d.width) * size_t(d.height));
    if (d.runLength()) {
        // Pixels the encoding skips keep the first colour of the table.
        std::fill(out.begin(), out.end(), indexTable(d)[0]);
        RunLengthExpander(d, out).run();
    } else {
        decodeRows(d, out);
    }
    return out;
}

} // namespace quendra
