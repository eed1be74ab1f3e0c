// The picture module as the program loads it: what comes through its plain C table is what the
// picture code makes from the same screen, byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/screen.h"
#include "modules/module_loader.h"
#include "modules/picture/picture_display.h"
#include "modules/picture/picture_interface.h"
#include "modules/picture/picture_png.h"

namespace lumivant {
namespace {

// The folder that the loader looks in; the version case at the end also expects it at the start of
// the failure text.
const std::string kModules = std::string(LUMIVANT_BINARY_DIR) + "/modules";

// Receives output from the module's plain C calls. The context is the std::string whose address
// the test passed beside this function, so the two must always go together. Bytes are added at the
// end, so output may come in several pieces, and the count lets zero bytes through.
void Append(void* context, const char* bytes, size_t count) {
  static_cast<std::string*>(context)->append(bytes, count);
}

// One byte for each pixel, row by row from the top: pixel (x, y) lands at y * kWidth + x, so (5,
// 2) is at 2 * kWidth + 5.
std::vector<std::uint8_t> PixelsOf(const PictureFrame& frame) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < PictureFrame::kHeight; ++y) {
    for (int x = 0; x < PictureFrame::kWidth; ++x) pixels.push_back(frame.Pixel(x, y));
  }
  return pixels;
}

// A file that cannot be opened reads as an empty string, so two missing files would compare equal;
// a caller has to check for emptiness as well.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class PictureEntryTest : public ::testing::Test {
 protected:
  // Graphics mode comes first, since the drawing goes through picture(). The cells and pixels are
  // copied last: they are snapshots, and anything drawn on the screen after this would not be in
  // them.
  PictureEntryTest() {
    screen_.EnterGraphicsMode();
    screen_.picture()->SetBackground(1);
    screen_.picture()->DrawRectangle(3, 5, 300, 190, 2);
    // The last two codes lie above 127, so the case without UTF-8 also meets characters that ASCII
    // lacks.
    for (const char c : std::string("LUMIVANT \xB0\xDB")) {
      screen_.PutCharacter(static_cast<std::uint8_t>(c));
    }
    // A pixel that no character drew: the frame is carried apart from the texts.
    screen_.picture()->SetPixel(1, 1, 3);
    // Rows and columns count from 1, the copy from 0: row 2, column 3 is at kGraphicsColumns + 2.
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int column = 1; column <= Screen::kGraphicsColumns; ++column) {
        cells_.push_back(screen_.Cell(row, column));
      }
    }
    pixels_ = PixelsOf(*screen_.picture());
  }

  Screen screen_;
  std::vector<std::uint8_t> cells_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(PictureEntryTest, TableGivesThePictureCodesBytes) {
  const LoadedModule module =
      LoadModule(kModules, kPictureModuleFile, kPictureModuleEntry, kPictureInterfaceVersion);
  // Stops the test here when loading failed, before the null table would be used below.
  ASSERT_NE(module.calls, nullptr) << module.failure;
  const auto& calls = *static_cast<const PictureCalls*>(module.calls);
  struct Case {
    const char* what;
    PictureSetting setting;
    PictureArea area;
  };
  // An area is top, left, terminal rows and picture rows. In the centred case 25 of 30 rows leave
  // 5, and 2 of them stand above the picture.
  const Case cases[] = {
      {"cells, 256 colours", {}, {0, 0, 25, 25}},
      {"cells, 8 colours, ASCII, 24 rows",
       {.colours = CellColours::Palette8, .utf8 = false},
       {0, 0, 24, 24}},
      {"cells, direct colour, centred", {.colours = CellColours::Direct}, {2, 10, 30, 25}},
      {"sixel, 9 x 18",
       {.protocol = PictureProtocol::Sixel, .cell_width = 9, .cell_height = 18},
       {0, 0, 25, 25}},
      {"kitty", {.protocol = PictureProtocol::Kitty}, {1, 0, 27, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureScreenData screen{pixels_.data(), cells_.data()};
    // The table takes plain integers, so the enumerations go over as their numbers and the flag as
    // 1 or 0. The values are given by position and must keep the order of the structure's fields.
    const PictureSettingData setting{static_cast<int>(c.setting.protocol),
                                     static_cast<int>(c.setting.colours), c.setting.cell_width,
                                     c.setting.cell_height, c.setting.utf8 ? 1 : 0};
    const PictureAreaData area{c.area.top, c.area.left, c.area.terminal_rows, c.area.rows};
    // New strings for each case, because Append only adds to what is there.
    std::string bytes;
    ASSERT_EQ(calls.picture_bytes(&screen, &setting, &area, Append, &bytes), 0);
    EXPECT_EQ(bytes, PictureBytes(screen_, c.setting, c.area));
    std::string removal;
    ASSERT_EQ(calls.removal_bytes(&setting, Append, &removal), 0);
    EXPECT_EQ(removal, PictureRemovalBytes(c.setting));
  }
}

TEST_F(PictureEntryTest, TableWritesThePngOrSaysWhyNot) {
  const LoadedModule module =
      LoadModule(kModules, kPictureModuleFile, kPictureModuleEntry, kPictureInterfaceVersion);
  ASSERT_NE(module.calls, nullptr) << module.failure;
  const auto& calls = *static_cast<const PictureCalls*>(module.calls);
  const std::string through_module = testing::TempDir() + "picture_entry_module.png";
  const std::string direct = testing::TempDir() + "picture_entry_direct.png";
  std::string message;
  ASSERT_EQ(calls.write_png(pixels_.data(), through_module.c_str(), Append, &message), 0);
  // Success leaves the message untouched, so the failing call further down starts from an empty
  // one and its text can be compared whole.
  EXPECT_EQ(message, "");
  WritePicturePng(*screen_.picture(), direct);
  EXPECT_EQ(FileBytes(through_module), FileBytes(direct));
  // Without this, two files that were both never written would pass the comparison above.
  EXPECT_FALSE(FileBytes(direct).empty());

  EXPECT_NE(calls.write_png(pixels_.data(), "/nonexistent-folder/title.png", Append, &message), 0);
  EXPECT_EQ(message,
            "lumivant: cannot write \"/nonexistent-folder/title.png\": No such file or "
            "directory");
}

// A module missing, or of another interface version, is refused with the reason, never called.
TEST(ModuleLoaderTest, RefusalNamesTheModuleAndWhy) {
  struct Case {
    const char* what;
    std::string directory;
    int version;
    std::string failure;
  };
  // The version case asks for one more than the module was built with; the reason names the built
  // version first, then the one asked for.
  const Case cases[] = {
      {"missing", "/nonexistent-folder", kPictureInterfaceVersion,
       "/nonexistent-folder/picture.so: cannot open shared object file: No such file or "
       "directory"},
      {"another version", kModules, kPictureInterfaceVersion + 1,
       kModules + "/picture.so: built for interface version " +
           std::to_string(kPictureInterfaceVersion) + ", not " +
           std::to_string(kPictureInterfaceVersion + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LoadedModule module =
        LoadModule(c.directory, kPictureModuleFile, kPictureModuleEntry, c.version);
    EXPECT_EQ(module.calls, nullptr);
    EXPECT_EQ(module.failure, c.failure);
  }
}

}  // namespace
}  // namespace lumivant
