// The PNG importer: 8-bit palette PNGs are read exactly, others as RGBA for
// the reduction to one palette.  A palette picture taken is exported as the
// object PNG (its palette made a menu palette) and reads back with the same
// indices, colours and transparency.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "menu/object_import.h"
#include "menu/palette_png.h"

using namespace lumora;

namespace {

// Pictures up to this many pixels go through the quantiser too; larger ones
// are only decoded (the reduction's time grows with the picture, not with
// what the fuzzer varies).
constexpr std::uint64_t kQuantizedPixels = 1 << 16;

void checkExport(const PalettePicture& picture) {
    const TIGpalette palette = paletteOfPicture(picture, 0);
    const Bytes png =
        palettePngBytes(picture.width, picture.height, picture.indices, palette, "Lumora");
    const PaletteRead back = readPalettePng(png);
    fuzz::require(back.picture.has_value(), "an exported object PNG reads back");
    fuzz::require(back.picture->indices == picture.indices, "the object PNG keeps the indices");
    // Entry 255 is kept free (transparent black) for the menu.
    const std::size_t entries = std::min<std::size_t>(picture.colours.size(), 255);
    for (std::size_t i = 0; i < entries; ++i) {
        fuzz::require(back.picture->colours[i] == picture.colours[i],
                      "the object PNG keeps the colours");
        const std::uint8_t alpha = i < picture.alphas.size() ? picture.alphas[i] : 255;
        fuzz::require(back.picture->alphas[i] == alpha, "the object PNG keeps the transparency");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes file(data, data + size);
    const PaletteRead read = readPalettePng(file);
    if (read.picture) {
        if (!read.picture->indices.empty()) checkExport(*read.picture);
        return 0;
    }
    std::string error;
    const auto image = readRgbaPng(file, error);
    if (!image) return 0;
    fuzz::require(image->rgba.size() == std::size_t{image->width} * image->height * 4,
                  "an RGBA picture holds four bytes a pixel");
    if (std::uint64_t{image->width} * image->height > kQuantizedPixels) return 0;
    const auto pictures = readImportPictures({file}, {"fuzz.png"}, true, error);
    if (!pictures) return 0;
    fuzz::require(pictures->size() == 1, "one picture in, one out");
    fuzz::require((*pictures)[0].indices.size() == image->rgba.size() / 4,
                  "the reduced picture has a pixel for each pixel");
    return 0;
}
