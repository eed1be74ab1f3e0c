/*
 * Reaches the picture code through a table of calls in a module loaded at run time. The first call
 * of Load fetches the table and keeps the outcome, good or bad, for the rest of the program. The
 * picture calls flatten their C++ arguments into plain structs of numbers and pointers, and the
 * module hands its output back through a callback that appends to a string. A nonzero result is a
 * failure: it gives an empty string for terminal bytes and an exception for the PNG file.
 */
#include "terminal/picture_module.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "modules/module_loader.h"
#include "modules/picture/picture_interface.h"

namespace lumivant {

namespace {

// `context` is the address of the std::string to fill; output handed over in several pieces adds
// up in order.
void AppendBytes(void* context, const char* bytes, size_t count) {
  static_cast<std::string*>(context)->append(bytes, count);
}

std::vector<std::uint8_t> CellsOf(const Screen& screen) {
  std::vector<std::uint8_t> cells;
  // Row by row: the cell at (row, column), both counted from 1, lands at index (row - 1) *
  // kGraphicsColumns + column - 1.
  cells.reserve(static_cast<std::size_t>(Screen::kRows) * Screen::kGraphicsColumns);
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kGraphicsColumns; ++column) {
      cells.push_back(screen.Cell(row, column));
    }
  }
  return cells;
}

// Every field, taken apart by name: one added to the setting or the area does not compile here
// until the table's data carries it too (and the interface version is raised).
PictureSettingData DataOf(const PictureSetting& setting) {
  const auto& [protocol, colours, cell_width, cell_height, utf8] = setting;
  return {static_cast<int>(protocol), static_cast<int>(colours), cell_width, cell_height,
          utf8 ? 1 : 0};
}

PictureAreaData DataOf(const PictureArea& area) {
  const auto& [top, left, terminal_rows, rows] = area;
  return {top, left, terminal_rows, rows};
}

}  // namespace

const PictureModule* PictureModule::Load(std::string& failure) {
  struct Loaded {
    std::optional<PictureModule> module;
    std::string failure;
  };
  // A local static is initialised once, so a failed load is not tried again and later calls give
  // the same reason.
  static const Loaded loaded = [] {
    const LoadedModule found =
        LoadModule(kPictureModuleFile, kPictureModuleEntry, kPictureInterfaceVersion);
    if (found.calls == nullptr) return Loaded{std::nullopt, found.failure};
    return Loaded{PictureModule(*static_cast<const PictureCalls*>(found.calls)), ""};
  }();
  failure = loaded.failure;
  return loaded.module ? &*loaded.module : nullptr;
}

std::string PictureModule::Bytes(const Screen& screen, const PictureSetting& setting,
                                 const PictureArea& area) const {
  if (screen.picture() == nullptr) return {};
  const std::vector<std::uint8_t> cells = CellsOf(screen);
  // Holds bare pointers into the frame and `cells`, so both must outlive the call below.
  const PictureScreenData screen_data{screen.picture()->pixels(), cells.data()};
  const PictureSettingData setting_data = DataOf(setting);
  const PictureAreaData area_data = DataOf(area);
  std::string bytes;
  if (calls_.picture_bytes(&screen_data, &setting_data, &area_data, AppendBytes, &bytes) != 0) {
    return {};  // what went wrong is no picture
  }
  return bytes;
}

std::string PictureModule::RemovalBytes(const PictureSetting& setting) const {
  const PictureSettingData setting_data = DataOf(setting);
  std::string bytes;
  if (calls_.removal_bytes(&setting_data, AppendBytes, &bytes) != 0) return {};
  return bytes;
}

void PictureModule::WritePng(const PictureFrame& frame, const std::string& path) const {
  std::string message;
  // On failure the callback has filled `message` with the error text.
  if (calls_.write_png(frame.pixels(), path.c_str(), AppendBytes, &message) != 0) {
    throw std::runtime_error(message);
  }
}

}  // namespace lumivant
