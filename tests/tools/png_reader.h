// Reads a PNG file back as 8-bit RGB with libpng, for tests of what the
// program writes.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "report/rgb_image.h"

namespace test {

struct DecodedPng {
    std::string error;  // empty when decoding succeeded
    uint32_t width = 0, height = 0;
    report::RgbImage image;
};

inline DecodedPng DecodePng(const std::vector<uint8_t> &file) {
    DecodedPng png;
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&info, file.data(), file.size())) {
        png.error = info.message;
        return png;
    }
    info.format = PNG_FORMAT_RGB;
    png.width = info.width;
    png.height = info.height;
    png.image = report::RgbImage(int(info.width), int(info.height));
    if (!png_image_finish_read(&info, nullptr, png.image.pixels.data(), 0, nullptr)) png.error = info.message;
    return png;
}

}  // namespace test
