/*
 * Shows the title picture and the notice, each until a key is pressed. The picture is drawn
 * through Output alone, so the same drawing code serves the real terminal and TitlePicture, which
 * has none.
 */
#include "shell/opening_screens.h"

#include "console/error.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "console/screen.h"

namespace lumivant {

// With an empty address the block becomes one line of 75 characters, at column (80 - 75) / 2 + 1 =
// 3.
const NoticeScreenLines kNoticeLines = NoticeLines(LUMIVANT_CONTACT_NAME, LUMIVANT_CONTACT_ADDRESS);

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
  // The screen must already be in graphics mode, since its picture is used unchecked; both callers
  // enter the mode first.
  PictureFrame& frame = *out.screen().picture();
  frame.SetBackground(0);
  for (const TitleBox& box : {kInnerBox, kOuterBox}) {
    frame.DrawRectangle(box.x1, box.y1, box.x2, box.y2, kBoxColour);
  }
  for (const float radius : {kInnerEllipseRadius, kOuterEllipseRadius}) {
    frame.DrawEllipse(kEllipseCentreX, kEllipseCentreY, radius, kEllipseAspect,
                      PictureFrame::kForeground);
  }
  // The fill starts in the corner, outside both ellipses, and stops at the foreground colour, so
  // the outer ellipse must be drawn before it.
  frame.TileFill(0, 0, kBackgroundTile, PictureFrame::kForeground);
  for (const TitleText& text : kTitleTexts) {
    out.PlaceCursor(text.row, text.column);
    out.Write({{text.text, EndLine}});
  }
}

void TitleScreen(Context& context) {
  if (!context.terminal.EnterGraphicsMode()) RaiseError(kIllegalFunctionCall);
  // Made only once the terminal has switched, so that a refusal leaves no mode to undo.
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
  // Copied out, because the screen that holds the picture ends with this function.
  return *screen.picture();
}

void DrawNoticeScreen(Output& out, const NoticeScreenLines& lines) {
  out.ClearScreen();
  for (const NoticeLine& line : lines) {
    if (line.column == 0) {
      out.Write({{"", EndLine}});
    } else {
      out.Write({{MoveToColumn{line.column}}, {line.text, EndLine}});
    }
  }
}

void NoticeScreen(Context& context) {
  DrawNoticeScreen(context.out, kNoticeLines);
  WaitAnyKey(context);
}

}  // namespace lumivant
