#pragma once
// A scripted walk for screenshots, driven by the environment:
//   TABRIX_SCREENSHOT_STEPS  steps separated by ';', each one of
//     missing=TEXT  open=PATH  forward  back  help  example  click=FIELD  answer=N
//     resize=WxH (pixels)  shot=PATH (the main window)  screen=PATH (the whole screen)
//   TABRIX_SCREENSHOT        a last picture of the main window; then the program ends.
// Nothing happens when neither is set.
namespace tabrix {

class MainWindow;

void runScreenshotScript(MainWindow& window);

}  // namespace tabrix
