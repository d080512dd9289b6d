// A picture drawn with cairo: images pasted sample for sample, labels in
// the system's sans-serif font, and the whole written as a PNG file.
#pragma once

#include <memory>
#include <string>

#include "report/rgb_image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace report {

class SheetCanvas {
public:
    SheetCanvas(int width, int height, Rgb background);
    ~SheetCanvas();
    SheetCanvas(const SheetCanvas &) = delete;
    SheetCanvas &operator=(const SheetCanvas &) = delete;

    // Copies the top-left `size` x `size` pixels of `image` (or less) with
    // their top-left corner at (x, y), unchanged.
    void paste(int x, int y, const RgbPlanes &image, int size);

    // Width in pixels of `text` at `pixels` font size.
    double textWidth(const std::string &text, double pixels) const;
    // Draws `text` with the top of its em box at y, starting at x.
    void text(double x, double y, const std::string &text, double pixels, Rgb colour);

    // The picture as interleaved RGB, and as a PNG file at `path`.
    RgbImage image() const;
    bool writePng(const std::string &path) const;

private:
    cairo_surface_t *surface_;
};

}  // namespace report
