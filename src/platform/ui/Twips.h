#pragma once
// Window and control geometry is given in twips; the screen has 15 twips a pixel.
#include <QRect>
#include <QSize>

namespace ui {

constexpr int kTwipsPorPixel = 15;

// Twips to pixels, to the nearest pixel.
constexpr int twips(int t) {
    return t >= 0 ? (t + kTwipsPorPixel / 2) / kTwipsPorPixel
                  : -((-t + kTwipsPorPixel / 2) / kTwipsPorPixel);
}
inline QSize twipsSize(int width, int height) { return {twips(width), twips(height)}; }
// A control's rectangle: left, top, width, height in twips.
inline QRect twipsRect(int left, int top, int width, int height) {
    return {twips(left), twips(top), twips(width), twips(height)};
}

} // namespace ui
