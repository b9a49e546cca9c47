#pragma once
// The drawing surface of the window, as the calculation sees it.

#include <cstdint>
#include <string_view>

namespace tuner {

// Colour numbers as the platform writes them: red in the lowest byte, then
// green, then blue (1000 is red 232, green 3, blue 0).
using ColorNumber = std::uint32_t;

constexpr ColorNumber kBlack = 0;
constexpr ColorNumber kAxisRed = 1000;
constexpr ColorNumber kPlaneGreen = 40000;
constexpr ColorNumber kMatchBlue = 16711680;
constexpr ColorNumber kWhite = 0xFFFFFF;

struct Rgb {
    int red;
    int green;
    int blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb rgbOf(ColorNumber c) {
    return {static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
            static_cast<int>((c >> 16) & 0xFFu)};
}

class ICanvas {
  public:
    virtual ~ICanvas() = default;
    // Outline with the pen, fill with the white brush. Right and bottom are
    // exclusive, as on the platform this program was designed for.
    virtual void rectangle(int left, int top, int right, int bottom) = 0;
    // Text with its top-left corner at (x, y), in the window's default font,
    // drawn opaque on white: it covers what lies under it as far as it reaches.
    virtual void textOut(int x, int y, std::string_view text) = 0;
    virtual void moveTo(int x, int y) = 0;
    // Line from the pen position to (x, y); the pen stays at (x, y).
    virtual void lineTo(int x, int y) = 0;
    virtual void setPenColor(ColorNumber color) = 0;

    // How wide a text is as textOut draws it, and how tall the box that
    // textOut paints for it: the window's default font's height.
    virtual int textWidth(std::string_view text) = 0;
    virtual int textHeight() = 0;
    // Gives an area back to the window's background, as if nothing had ever
    // been drawn there. Right and bottom are exclusive.
    virtual void clearArea(int left, int top, int right, int bottom) = 0;
};

}  // namespace tuner
