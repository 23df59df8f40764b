#pragma once

class QWidget;

namespace platform {

// What assistive technology (a screen reader, through AT-SPI) is told of our own controls:
// a picture that acts is a button with the role, name and description given to it, the
// scroll bar a slider and the level display a progress bar, each with its value; and the
// menus a program opens on its own, which Qt lists nowhere, are children of the application
// while they are open. Installed before the application object, which describes itself at
// once, and again by the first control made, after the application object has put Qt's own
// in front.
void installAccessibleInterfaces();

// Opens a control's context menu as the keyboard's menu key does: at the control, its first
// item current, so that a screen reader reads it out.
void openContextMenuFromKeyboard(QWidget* control);

} // namespace platform
