#include "shell/opening_screens.h"

#include "console/error.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "console/screen.h"

namespace lumivant {

const std::array<NoticeLine, 18> kNoticeLines = {{
    {0, ""},
    {25, "LUMIVANT Ver. 1.0"},
    {0, ""},
    {34, kRightsLine},
    {33, kAuthorLine},
    {0, ""},
    {6, "This program may be copied and shared freely, provided that no fee is"},
    {1, "charged beyond the cost of the medium, that this notice stays with it, and that"},
    {1, "the program is passed on unchanged. It comes with no warranty of any kind."},
    {1, "Photographers rely on its numbers: check any result that matters before you"},
    {1, "stake a shoot on it. Reports of faults and ideas for new features are welcome"},
    {1, "at the address below. Thank you for using LUMIVANT, and good light to you."},
    {0, ""},
    {33, LUMIVANT_CONTACT_NAME},
    {34, LUMIVANT_CONTACT_ADDRESS},
    {26, "Please give the version shown above."},
    {0, ""},
    {34, "press any key"},
}};

const std::array<TitleText, 4> kTitleTexts = {{
    {10, 9, "LUMIVANT"},
    {12, 14, kRightsLine},
    {13, 13, kAuthorLine},
    {17, 13, "**press any key**"},
}};

namespace {

// However the title screen ends, by its key or by an error, the display goes back to the
// cleared 80-column text screen.
class GraphicsMode {
 public:
  explicit GraphicsMode(Context& context) : context_(context) {
    context_.screen.EnterGraphicsMode();
  }
  ~GraphicsMode() {
    context_.terminal.LeaveGraphicsMode();
    context_.screen.LeaveGraphicsMode();
  }
  GraphicsMode(const GraphicsMode&) = delete;
  GraphicsMode& operator=(const GraphicsMode&) = delete;

 private:
  Context& context_;
};

}  // namespace

void DrawTitlePicture(Output& out) {
  out.ClearScreen();
  PictureFrame& frame = *out.screen().picture();
  frame.SetBackground(0);
  for (const TitleBox& box : {kInnerBox, kOuterBox}) {
    frame.DrawRectangle(box.x1, box.y1, box.x2, box.y2, kBoxColour);
  }
  for (const float radius : {kInnerEllipseRadius, kOuterEllipseRadius}) {
    frame.DrawEllipse(kEllipseCentreX, kEllipseCentreY, radius, kEllipseAspect,
                      PictureFrame::kForeground);
  }
  frame.TileFill(0, 0, kBackgroundTile, PictureFrame::kForeground);
  for (const TitleText& text : kTitleTexts) {
    out.PlaceCursor(text.row, text.column);
    out.Write({{text.text, EndLine}});
  }
}

void TitleScreen(Context& context) {
  if (!context.terminal.EnterGraphicsMode()) RaiseError(kIllegalFunctionCall);
  GraphicsMode graphics_mode(context);
  DrawTitlePicture(context.out);
  WaitAnyKey(context);
}

PictureFrame TitlePicture() {
  MemoryPrinterPort unused_port;  // the picture prints nothing
  PrinterStream printer(unused_port);
  Screen screen;
  Output out(screen, printer);
  screen.EnterGraphicsMode();
  DrawTitlePicture(out);
  return *screen.picture();
}

void NoticeScreen(Context& context) {
  context.out.ClearScreen();
  for (const NoticeLine& line : kNoticeLines) {
    if (line.column == 0) {
      context.out.Write({{"", EndLine}});
    } else {
      context.out.Write({{MoveToColumn{line.column}}, {line.text, EndLine}});
    }
  }
  WaitAnyKey(context);
}

}  // namespace lumivant
