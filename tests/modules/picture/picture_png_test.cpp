/*
 * Writes a drawn frame to a temporary PNG file, reads it back with libpng and compares each pixel
 * with the palette colour of its frame value. The file's bytes must also equal those made in
 * memory from the same frame. Two paths that cannot be written must end in an exception whose text
 * names the path.
 */
#include "modules/picture/picture_png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/picture_frame.h"
#include "modules/picture/picture_palette.h"

namespace lumivant {
namespace {

// A file name in a fresh directory, both removed however the test ends.
struct TemporaryPath {
  TemporaryPath() {
    // An array and not a pointer to the literal, because mkdtemp writes the name it chose over the
    // X's.
    char name[] = "/tmp/lumivant-png-XXXXXX";
    if (mkdtemp(name) != nullptr) directory = name;
    path = directory + "/title.png";
  }
  ~TemporaryPath() {
    // The file goes first, since rmdir removes only an empty directory. When a test wrote no file,
    // unlink just fails and the directory is still removed.
    unlink(path.c_str());
    rmdir(directory.c_str());
  }
  std::string directory;
  std::string path;
};

TEST(PicturePngTest, EveryPixelIsWrittenInItsDisplayColour) {
  auto frame = std::make_unique<PictureFrame>();
  frame->TileFill(0, 0, {200, 181, 108, 51}, 3);
  frame->DrawRectangle(10, 20, 300, 180, 2);
  frame->DrawCharacter(12, 20, 'K', 3);
  TemporaryPath file;
  WritePicturePng(*frame, file.path);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, file.path.c_str())) << image.message;
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  // Set after the header is read, which fills in the file's own format, and before the buffer is
  // sized from it: 320 * 200 * 3 = 192000 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
  int wrong = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const Rgb& expected = kPictureColours[frame->Pixel(x, y)];
      // Rows follow each other without padding: pixel (2, 1) starts at byte (320 + 2) * 3 = 966.
      const png_byte* pixel = &pixels[static_cast<std::size_t>((y * 320 + x) * 3)];
      // Adds one for a pixel with any channel wrong, so a bad image gives one failure with a
      // count, not thousands.
      wrong += pixel[0] != expected.red || pixel[1] != expected.green || pixel[2] != expected.blue;
    }
  }
  EXPECT_EQ(wrong, 0);
  // The bytes a terminal is sent are the file's.
  std::FILE* written = std::fopen(file.path.c_str(), "rb");
  ASSERT_NE(written, nullptr);
  std::string file_bytes;
  for (int c = std::fgetc(written); c != EOF; c = std::fgetc(written))
    file_bytes += static_cast<char>(c);
  std::fclose(written);
  EXPECT_EQ(PicturePng(*frame), file_bytes);
}

TEST(PicturePngTest, AFileThatCannotBeWrittenIsReportedByName) {
  auto frame = std::make_unique<PictureFrame>();
  TemporaryPath file;
  try {
    WritePicturePng(*frame, file.directory + "/missing/title.png");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "lumivant: cannot write \"" + file.directory +
                                             "/missing/title.png\": No such file or directory");
  }
  try {
    // This device opens, but writes to it fail for lack of space, so the error comes later than in
    // the case above. Only the start of the text is compared.
    WritePicturePng(*frame, "/dev/full");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()).find("lumivant: cannot write \"/dev/full\""), 0u);
  }
}

}  // namespace
}  // namespace lumivant
