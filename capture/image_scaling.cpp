#include "capture/image_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tx {
namespace {

constexpr int kChannels = 3;  // blue, green, red; the unused byte is never read

// ---- Area-average scaling ------------------------------------------------------------------

constexpr int64_t kAreaWeightUnit = 4096;
constexpr int kAreaResultShift = 24;  // two axis weights of 1/4096 each: 1/2^24

// The part of one target pixel that one source pixel covers along one axis.
struct AxisShare {
    int source = 0;
    int target = 0;
    uint32_t weight = 0;  // in units of 1/4096 of the target pixel
};

// Lays both pixel rows of an axis over one line of sourceLength * targetLength units: a source
// pixel is targetLength units long, a target pixel sourceLength units. Every overlap of a source
// and a target pixel gives a share of overlap * 4096 / sourceLength. The shares are rounded down
// as running totals within the target pixel, so each share is within one unit of its exact value
// and a target pixel's shares add up to exactly 4096: a uniform colour keeps its value. (Rounding
// each share down on its own would lose up to one unit per share, which darkens a 3840 pixel
// wide white screen to 253 in a 128 pixel wide thumbnail.) The shares come ordered by source and
// by target.
std::vector<AxisShare> AreaShares(int sourceLength, int targetLength) {
    std::vector<AxisShare> shares;
    shares.reserve(static_cast<size_t>(sourceLength) + static_cast<size_t>(targetLength));
    const int64_t s = sourceLength;
    const int64_t d = targetLength;
    const auto runningTotal = [s](int64_t covered) { return covered * kAreaWeightUnit / s; };
    int j = 0;
    int i = 0;
    int64_t position = 0;
    while (j < sourceLength && i < targetLength) {
        const int64_t sourceEnd = (j + 1) * d;
        const int64_t targetBegin = i * s;
        const int64_t targetEnd = targetBegin + s;
        const int64_t end = std::min(sourceEnd, targetEnd);
        const auto weight = static_cast<uint32_t>(runningTotal(end - targetBegin) -
                                                  runningTotal(position - targetBegin));
        shares.push_back(AxisShare{j, i, weight});
        position = end;
        j += sourceEnd == end ? 1 : 0;
        i += targetEnd == end ? 1 : 0;
    }
    return shares;
}

// Adds every byte of a source row, times the row's vertical weight, into the column sums (all
// four bytes of a pixel, so the loop runs straight over memory; the unused one is never read).
void AddWeightedRow(const uint8_t* row, size_t bytes, uint32_t weight, uint32_t* columnSums) {
    for (size_t k = 0; k < bytes; ++k) {
        columnSums[k] += row[k] * weight;
    }
}

// Spreads the column sums of one target row over its target pixels with the horizontal weights.
void SpreadColumns(const uint32_t* columnSums, const std::vector<AxisShare>& columns,
                   uint32_t* pixelSums) {
    for (const AxisShare& share : columns) {
        const uint32_t* column = columnSums + static_cast<std::ptrdiff_t>(share.source) * 4;
        uint32_t* sum = pixelSums + static_cast<std::ptrdiff_t>(share.target) * kChannels;
        for (int c = 0; c < kChannels; ++c) {
            sum[c] += column[c] * share.weight;
        }
    }
}

bool GrowsOneWayAndShrinksTheOther(const ImageView& source, int width, int height) {
    return (source.width > width && source.height < height) ||
           (source.width < width && source.height > height);
}

// ---- Halftone scaling ----------------------------------------------------------------------

constexpr int kFilterBits = 14;
constexpr int32_t kFilterOne = 1 << kFilterBits;
constexpr int kMiddleFractionBits = 6;  // the horizontal pass keeps 6 bits below the byte
constexpr int kMiddleShift = kFilterBits - kMiddleFractionBits;
constexpr int kOutputShift = kFilterBits + kMiddleFractionBits;

// For every target pixel of an axis, the run of source pixels it draws from and their weights,
// which add up to exactly kFilterOne.
struct AxisFilter {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int32_t> weights;  // `taps` per target pixel
    int taps = 0;

    const int32_t* weightsOf(int target) const {
        return weights.data() + static_cast<std::ptrdiff_t>(target) * taps;
    }
};

// Gives the rounding remainder to the heaviest tap so that the weights add up to one exactly.
void Normalise(int32_t* weights, int count) {
    int32_t total = 0;
    int heaviest = 0;
    for (int k = 0; k < count; ++k) {
        total += weights[k];
        heaviest = weights[k] > weights[heaviest] ? k : heaviest;
    }
    weights[heaviest] += kFilterOne - total;
}

// Shrinking: each target pixel averages the source area it covers.
AxisFilter BoxFilter(int sourceLength, int targetLength) {
    const int64_t s = sourceLength;
    const int64_t d = targetLength;
    AxisFilter filter;
    filter.taps = static_cast<int>((s + d - 1) / d) + 1;
    filter.first.assign(static_cast<size_t>(targetLength), 0);
    filter.count.assign(static_cast<size_t>(targetLength), 0);
    filter.weights.assign(static_cast<size_t>(targetLength) * static_cast<size_t>(filter.taps), 0);
    for (const AxisShare& share : AreaShares(sourceLength, targetLength)) {
        const auto target = static_cast<size_t>(share.target);
        if (filter.count[target] == 0) {
            filter.first[target] = share.source;
        }
        // Shares in 1/4096 units carry too little precision here: recompute in filter units.
        const int64_t sourceBegin = share.source * d;
        const int64_t overlap = std::min(sourceBegin + d, (share.target + 1) * s) -
                                std::max(sourceBegin, share.target * s);
        filter.weights[target * static_cast<size_t>(filter.taps) +
                       static_cast<size_t>(filter.count[target])] =
            static_cast<int32_t>((overlap * kFilterOne + s / 2) / s);
        ++filter.count[target];
    }
    for (int i = 0; i < targetLength; ++i) {
        Normalise(filter.weights.data() + static_cast<std::ptrdiff_t>(i) * filter.taps,
                  filter.count[static_cast<size_t>(i)]);
    }
    return filter;
}

// Enlarging (and equal sizes): each target pixel interpolates the two source pixels around
// its centre.
AxisFilter LinearFilter(int sourceLength, int targetLength) {
    AxisFilter filter;
    filter.taps = 2;
    filter.first.assign(static_cast<size_t>(targetLength), 0);
    filter.count.assign(static_cast<size_t>(targetLength), 1);
    filter.weights.assign(static_cast<size_t>(targetLength) * 2, 0);
    const double step = static_cast<double>(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        const double centre = (i + 0.5) * step - 0.5;
        int left = static_cast<int>(std::floor(centre));
        double fraction = centre - left;
        if (left < 0) {
            left = 0;
            fraction = 0;
        } else if (left >= sourceLength - 1) {
            left = sourceLength - 1;
            fraction = 0;
        }
        const auto right = static_cast<int32_t>(std::lround(fraction * kFilterOne));
        int32_t* weights = filter.weights.data() + static_cast<std::ptrdiff_t>(i) * 2;
        weights[0] = kFilterOne - right;
        weights[1] = right;
        filter.first[static_cast<size_t>(i)] = left;
        filter.count[static_cast<size_t>(i)] = right > 0 ? 2 : 1;
    }
    return filter;
}

AxisFilter HalftoneFilter(int sourceLength, int targetLength) {
    return sourceLength > targetLength ? BoxFilter(sourceLength, targetLength)
                                       : LinearFilter(sourceLength, targetLength);
}

// Filters one source row horizontally into `width` pixels of 3 channels with 6 fraction bits.
void FilterRow(const uint8_t* row, const AxisFilter& columns, uint16_t* out) {
    const int width = static_cast<int>(columns.first.size());
    for (int x = 0; x < width; ++x, out += kChannels) {
        const uint8_t* pixel =
            row +
            static_cast<std::ptrdiff_t>(columns.first[static_cast<size_t>(x)]) * kBytesPerPixel;
        const int32_t* weights = columns.weightsOf(x);
        const int count = columns.count[static_cast<size_t>(x)];
        uint32_t sum[kChannels] = {0, 0, 0};
        for (int k = 0; k < count; ++k, pixel += kBytesPerPixel) {
            const auto w = static_cast<uint32_t>(weights[k]);
            sum[0] += pixel[0] * w;
            sum[1] += pixel[1] * w;
            sum[2] += pixel[2] * w;
        }
        for (int c = 0; c < kChannels; ++c) {
            out[c] = static_cast<uint16_t>((sum[c] + (1u << (kMiddleShift - 1))) >> kMiddleShift);
        }
    }
}

}  // namespace

std::optional<Image> AreaAverageScale(const ImageView& source, int width, int height) {
    if (source.empty() || width <= 0 || height <= 0 ||
        GrowsOneWayAndShrinksTheOther(source, width, height)) {
        return std::nullopt;
    }
    const std::vector<AxisShare> columns = AreaShares(source.width, width);
    const std::vector<AxisShare> rows = AreaShares(source.height, height);
    // Each channel sum is a sum of value x vertical weight x horizontal weight, at most
    // 255 x 4096 x 4096, so the vertical pass can run first over whole rows without changing any
    // result: each target row costs one pass over its source rows and one over its columns.
    const size_t sourceBytes = static_cast<size_t>(source.width) * kBytesPerPixel;
    std::vector<uint32_t> columnSums(sourceBytes);
    std::vector<uint32_t> pixelSums(static_cast<size_t>(width) * kChannels);
    Image result(width, height);
    auto share = rows.begin();
    for (int y = 0; y < height; ++y) {
        std::fill(columnSums.begin(), columnSums.end(), 0u);
        for (; share != rows.end() && share->target == y; ++share) {
            AddWeightedRow(source.row(share->source), sourceBytes, share->weight,
                           columnSums.data());
        }
        std::fill(pixelSums.begin(), pixelSums.end(), 0u);
        SpreadColumns(columnSums.data(), columns, pixelSums.data());
        uint8_t* out = result.row(y);
        for (int x = 0; x < width; ++x, out += kBytesPerPixel) {
            const uint32_t* sum = pixelSums.data() + static_cast<std::ptrdiff_t>(x) * kChannels;
            out[0] = static_cast<uint8_t>(sum[0] >> kAreaResultShift);
            out[1] = static_cast<uint8_t>(sum[1] >> kAreaResultShift);
            out[2] = static_cast<uint8_t>(sum[2] >> kAreaResultShift);
            out[3] = 0;
        }
    }
    return result;
}

Image HalftoneScale(const ImageView& source, int width, int height) {
    if (source.empty() || width <= 0 || height <= 0) {
        return Image();
    }
    const AxisFilter columns = HalftoneFilter(source.width, width);
    const AxisFilter rows = HalftoneFilter(source.height, height);
    const size_t rowValues = static_cast<size_t>(width) * kChannels;

    // Horizontal pass over every source row, then the vertical pass per target row.
    std::vector<uint16_t> middle(rowValues * static_cast<size_t>(source.height));
    for (int y = 0; y < source.height; ++y) {
        FilterRow(source.row(y), columns, middle.data() + rowValues * static_cast<size_t>(y));
    }
    Image result(width, height);
    std::vector<uint32_t> sums(rowValues);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int first = rows.first[static_cast<size_t>(y)];
        const int32_t* weights = rows.weightsOf(y);
        for (int k = 0; k < rows.count[static_cast<size_t>(y)]; ++k) {
            const uint16_t* in = middle.data() + rowValues * static_cast<size_t>(first + k);
            const auto w = static_cast<uint32_t>(weights[k]);
            for (size_t v = 0; v < rowValues; ++v) {
                sums[v] += in[v] * w;
            }
        }
        uint8_t* out = result.row(y);
        for (size_t v = 0, x = 0; v < rowValues; v += kChannels, ++x) {
            for (int c = 0; c < kChannels; ++c) {
                const uint32_t value =
                    (sums[v + static_cast<size_t>(c)] + (1u << (kOutputShift - 1))) >> kOutputShift;
                out[x * kBytesPerPixel + static_cast<size_t>(c)] =
                    static_cast<uint8_t>(std::min<uint32_t>(value, 255));
            }
            out[x * kBytesPerPixel + 3] = 0;
        }
    }
    return result;
}

}  // namespace tx
