#include "modules/picture/picture_png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "modules/picture/picture_palette.h"

namespace lumivant {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports errors by longjmp unless told otherwise; an exception through its frames is
// not safe, so the error is noted and the write is abandoned with longjmp as libpng expects.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Room for the PNG of the frame however badly it compresses: its rows unpacked, with room to
// spare for the chunks. The bytes are appended within it, so that nothing allocates (and
// nothing can throw) inside libpng's frames.
constexpr std::size_t kMostPngBytes = 256 * 1024;

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* png_bytes = static_cast<std::string*>(png_get_io_ptr(png));
  if (png_bytes->size() + length > png_bytes->capacity()) png_error(png, "the PNG is too large");
  png_bytes->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

// Encodes `rows` into `png_bytes`; false with `error` set when libpng refused. Kept free of
// objects with destructors, since libpng leaves it by longjmp.
bool EncodeRows(std::vector<png_bytep>& rows, std::string& png_bytes, std::string& error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    if (error.empty()) error = "out of memory";
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &png_bytes, AppendToString, FlushNothing);
  png_set_IHDR(png, info, PictureFrame::kWidth, PictureFrame::kHeight, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The PNG of the frame, or the reason it could not be made.
std::string EncodePng(const PictureFrame& frame, std::string& error) {
  constexpr int kBytesPerPixel = 3;
  std::vector<png_byte> pixels(static_cast<std::size_t>(PictureFrame::kWidth) *
                               PictureFrame::kHeight * kBytesPerPixel);
  std::vector<png_bytep> rows;
  for (int y = 0; y < PictureFrame::kHeight; ++y) {
    png_bytep row =
        pixels.data() + static_cast<std::size_t>(y) * PictureFrame::kWidth * kBytesPerPixel;
    rows.push_back(row);
    for (int x = 0; x < PictureFrame::kWidth; ++x) {
      const Rgb& colour = kPictureColours[frame.Pixel(x, y)];
      row[x * kBytesPerPixel] = colour.red;
      row[x * kBytesPerPixel + 1] = colour.green;
      row[x * kBytesPerPixel + 2] = colour.blue;
    }
  }
  std::string png_bytes;
  png_bytes.reserve(kMostPngBytes);
  if (!EncodeRows(rows, png_bytes, error)) return {};
  return png_bytes;
}

}  // namespace

std::string PicturePng(const PictureFrame& frame) {
  std::string error;
  std::string png_bytes = EncodePng(frame, error);
  if (!error.empty()) throw std::runtime_error("lumivant: cannot make the PNG: " + error);
  return png_bytes;
}

void WritePicturePng(const PictureFrame& frame, const std::string& path) {
  std::string error;
  const std::string png_bytes = EncodePng(frame, error);
  if (!error.empty()) throw std::runtime_error("lumivant: cannot write \"" + path + "\": " + error);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    throw std::runtime_error("lumivant: cannot write \"" + path + "\": " + std::strerror(errno));
  }
  const bool written =
      std::fwrite(png_bytes.data(), 1, png_bytes.size(), file.get()) == png_bytes.size() &&
      std::fflush(file.get()) == 0 && !std::ferror(file.get());
  if (std::fclose(file.release()) != 0 || !written) {
    throw std::runtime_error("lumivant: cannot write \"" + path + "\": " + std::strerror(errno));
  }
}

}  // namespace lumivant
