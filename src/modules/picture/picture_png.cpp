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

// Fills `rows` from `frame` and writes it; false with `error` set when libpng refused. Kept free
// of objects with destructors, since libpng leaves it by longjmp.
bool WriteRows(std::FILE* file, std::vector<png_bytep>& rows, std::string& error) {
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
  png_init_io(png, file);
  png_set_IHDR(png, info, PictureFrame::kWidth, PictureFrame::kHeight, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WritePicturePng(const PictureFrame& frame, const std::string& path) {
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
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    throw std::runtime_error("lumivant: cannot write \"" + path + "\": " + std::strerror(errno));
  }
  std::string error;
  if (!WriteRows(file.get(), rows, error)) {
    throw std::runtime_error("lumivant: cannot write \"" + path + "\": " + error);
  }
  const bool flushed = std::fflush(file.get()) == 0 && !std::ferror(file.get());
  if (std::fclose(file.release()) != 0 || !flushed) {
    throw std::runtime_error("lumivant: cannot write \"" + path + "\": " + std::strerror(errno));
  }
}

}  // namespace lumivant
