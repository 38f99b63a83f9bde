// Places a top-level window in the middle of the screen it is on.
#pragma once

class QWidget;

namespace window::layout {

// Centres `window`'s inner area on its screen's available area (the screen
// less panels and docks); call it before showing the window.
void CentreOnScreen(QWidget& window);

}  // namespace window::layout
