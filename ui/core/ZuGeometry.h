#pragma once

#include <algorithm>
#include <cstdint>

// Plain geometry records shared by items, variants and painting.
struct ZuRectF {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ZuRectF&) const = default;
};

// The smallest rectangle holding both; a rectangle with neither width nor
// height holds nothing and leaves the other as it is.
inline ZuRectF unite(const ZuRectF& a, const ZuRectF& b) {
    if (a.width <= 0 && a.height <= 0)
        return b;
    if (b.width <= 0 && b.height <= 0)
        return a;
    double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    double right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

struct ZuRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ZuRect&) const = default;
};
struct ZuPointF {
    double x = 0, y = 0;
    bool operator==(const ZuPointF&) const = default;
};
struct ZuPoint {
    int32_t x = 0, y = 0;
    bool operator==(const ZuPoint&) const = default;
};
struct ZuSizeF {
    double width = 0, height = 0;
    bool operator==(const ZuSizeF&) const = default;
};
struct ZuSize {
    int32_t width = 0, height = 0;
    bool operator==(const ZuSize&) const = default;
};
struct ZuMargins {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ZuMargins&) const = default;
};
