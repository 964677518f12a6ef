// noscreen_art <folder>: draws "noscreen.jpg" (1280 x 720) and "noscreen_thumb.jpg" (128 x 102)
// into <folder>: a monitor outline crossed out by a diagonal bar on a calm grey background.
// The images stand in for screenshots of projects that take none.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "capture/image_scaling.h"
#include "capture/jpeg_file.h"

namespace {

struct Colour {
    double blue = 0;
    double green = 0;
    double red = 0;
};

constexpr Colour kBackground{112, 106, 100};
constexpr Colour kMonitor{226, 222, 218};
constexpr Colour kBar{78, 86, 196};
constexpr int kSamplesPerSide = 4;  // supersampling for smooth edges

// Signed distance from (x, y) to a rectangle with rounded corners centred at (cx, cy).
double RoundedBox(double x, double y, double cx, double cy, double halfWidth, double halfHeight,
                  double radius) {
    const double qx = std::abs(x - cx) - halfWidth + radius;
    const double qy = std::abs(y - cy) - halfHeight + radius;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Distance from (x, y) to the segment from (ax, ay) to (bx, by).
double Segment(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// The drawing in a square of side `unit` centred at (cx, cy).
class NoScreenSymbol {
  public:
    NoScreenSymbol(double cx, double cy, double unit) : cx_(cx), cy_(cy), u_(unit) {}

    Colour at(double x, double y) const {
        const double screenY = cy_ - 0.08 * u_;
        const double halfWidth = 0.42 * u_;
        const double halfHeight = 0.27 * u_;
        const double bar = Segment(x, y, cx_ - 0.44 * u_, screenY + 0.34 * u_, cx_ + 0.44 * u_,
                                   screenY - 0.34 * u_);
        if (bar <= 0.035 * u_) {
            return kBar;
        }
        if (bar <= 0.07 * u_) {
            return kBackground;  // a gap keeps the bar apart from the outline
        }
        const double frame =
            std::abs(RoundedBox(x, y, cx_, screenY, halfWidth, halfHeight, 0.04 * u_)) - 0.02 * u_;
        const double neck =
            RoundedBox(x, y, cx_, screenY + halfHeight + 0.05 * u_, 0.035 * u_, 0.05 * u_, 0.0);
        const double foot = RoundedBox(x, y, cx_, screenY + halfHeight + 0.11 * u_, 0.16 * u_,
                                       0.018 * u_, 0.018 * u_);
        return std::min({frame, neck, foot}) <= 0 ? kMonitor : kBackground;
    }

  private:
    double cx_;
    double cy_;
    double u_;
};

tx::Image Draw(int width, int height) {
    tx::Image image(width, height);
    const NoScreenSymbol symbol(width / 2.0, height / 2.0,
                                std::min(width * 1.0, height * 1.4) * 0.65);
    constexpr double kSamples = kSamplesPerSide * kSamplesPerSide;
    for (int y = 0; y < height; ++y) {
        uint8_t* out = image.row(y);
        for (int x = 0; x < width; ++x, out += tx::kBytesPerPixel) {
            Colour sum;
            for (int sy = 0; sy < kSamplesPerSide; ++sy) {
                for (int sx = 0; sx < kSamplesPerSide; ++sx) {
                    const Colour c = symbol.at(x + (sx + 0.5) / kSamplesPerSide,
                                               y + (sy + 0.5) / kSamplesPerSide);
                    sum.blue += c.blue;
                    sum.green += c.green;
                    sum.red += c.red;
                }
            }
            out[0] = static_cast<uint8_t>(std::lround(sum.blue / kSamples));
            out[1] = static_cast<uint8_t>(std::lround(sum.green / kSamples));
            out[2] = static_cast<uint8_t>(std::lround(sum.red / kSamples));
            out[3] = 0;
        }
    }
    return image;
}

bool Save(const std::string& path, const tx::Image& image) {
    if (tx::Status saved = tx::SaveJpeg(path, image.view(), 90); !saved) {
        std::fprintf(stderr, "noscreen_art: %s\n", saved.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: noscreen_art <output folder>\n");
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const bool ok =
        Save(folder + "noscreen.jpg", Draw(1280, 720)) &&
        Save(folder + "noscreen_thumb.jpg", Draw(tx::kThumbnailWidth, tx::kThumbnailHeight));
    return ok ? 0 : 1;
}
