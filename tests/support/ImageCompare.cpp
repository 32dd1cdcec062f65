/*
 * Reads and writes PNGs as top-down RGBA through the platform's encoder and loader, and compares a
 * drawn picture with a reference. CompareWithReference may first save the actual picture, then
 * loads the reference, fails on a size mismatch, and counts the pixels whose worst colour channel
 * passes the tolerance; a small fraction of such pixels still matches. ComparePixels is a separate
 * exact byte comparison of two buffers.
 */
#include "support/ImageCompare.h"

#include "engine/GSafeFile.h"
#include "platform/DdsImage.h"
#include "platform/ImageEncode.h"

#include <algorithm>
#include <cstdlib>

bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    std::string bytes;
    return EncodeImage(ImageFileType::Png, width, height, rgba, bytes) && WriteFileAtomically(path, bytes);
}

bool LoadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba)
{
    TextureData data;
    // Only an 8-bit BGRA picture with at least one level is accepted; any other format returns
    // false and is not converted.
    if (!ReadImageFile(path, data, nullptr) || data.levels.empty() || data.format != PixelFormat::BGRA8)
        return false;
    width = data.width;
    height = data.height;
    rgba = data.levels[0];
    // The loader hands over BGRA.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        std::swap(rgba[i], rgba[i + 2]);
    // Still false when the bytes disagree with the size: a 2 by 2 image must hold exactly 16
    // bytes.
    return rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

ImageCompareResult CompareWithReference(const std::string& referencePng, int width, int height,
                                        const std::vector<uint8_t>& rgba, const ImageCompareOptions& options)
{
    ImageCompareResult result;
    if (const char* out = std::getenv("QLM_IMAGE_OUT")) {
        // Only the reference's file name is kept, so a reference at dir/a.png is saved as
        // out/a.png; the save's result is ignored.
        const size_t slash = referencePng.rfind('/');
        SavePng(std::string(out) + "/" + referencePng.substr(slash == std::string::npos ? 0 : slash + 1), width,
                height, rgba);
    }
    int refWidth = 0, refHeight = 0;
    std::vector<uint8_t> reference;
    if (!LoadPng(referencePng, refWidth, refHeight, reference)) {
        result.message = "cannot read reference " + referencePng;
        return result;
    }
    // A size mismatch returns before any pixel is compared, so match stays false and maxDifference
    // and pixelsOver stay zero.
    if (refWidth != width || refHeight != height || rgba.size() != reference.size()) {
        result.message = "size differs from reference " + referencePng;
        return result;
    }
    for (size_t p = 0; p + 3 < rgba.size(); p += 4) {
        int worst = 0;
        // Colour only: the back buffer's alpha is not part of the picture.
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(static_cast<int>(rgba[p + c]) - static_cast<int>(reference[p + c])));
        result.maxDifference = std::max(result.maxDifference, worst);
        // With the default tolerance of 6, a pixel off by 7 in green alone counts; one off by 6 on
        // every channel does not.
        if (worst > options.tolerance)
            ++result.pixelsOver;
    }
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    // With the defaults, a 640 by 480 picture (307200 pixels) still matches with up to 307 pixels
    // over the tolerance.
    result.match = static_cast<double>(result.pixelsOver) <= options.maxFractionOver * pixels;
    if (!result.match)
        result.message = std::to_string(result.pixelsOver) + " pixels differ by more than " +
                         std::to_string(options.tolerance) + " (max " + std::to_string(result.maxDifference) + ")";
    return result;
}

PixelsAlike ComparePixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint8_t backgroundR,
                          uint8_t backgroundG, uint8_t backgroundB)
{
    PixelsAlike result;
    // Only whole pixels present in both buffers are compared; bytes past the shorter buffer are
    // ignored, so a length difference is not counted.
    const size_t size = std::min(a.size(), b.size()) / 4 * 4;
    for (size_t i = 0; i < size; i += 4) {
        // Any differing byte, alpha included, counts the pixel once, while shown compares only the
        // first three bytes of a with the background.
        result.differ += !std::equal(&a[i], &a[i] + 4, &b[i]);
        result.shown += a[i] != backgroundR || a[i + 1] != backgroundG || a[i + 2] != backgroundB;
    }
    return result;
}
