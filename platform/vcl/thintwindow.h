#pragma once

#include <QString>

class QWidget;

namespace platform {

// Hints, as the class library shows them: a control's short text under the pointer once the
// pointer rests on it. A hint's window takes no input at all, so the pointer's movement and
// clicks reach whatever lies beneath it, and a hint never swallows a click. It goes when the
// pointer leaves its control, a button or the wheel is used there, the control is hidden, or
// the control's window moves or hides.

// Gives a control its hint; an empty text gives it none. Its tooltip holds the same text, for
// screen readers; Qt's own tooltip never shows it.
void setHint(QWidget* control, const QString& text);

// A control's hint as plain text, or an empty text.
QString hintText(const QWidget* control);

// Takes a hint away from the screen at once, if one of this window's controls shows one.
void hideHint(QWidget* window);

// The text of the hint that one of this window's controls shows now, or an empty text.
QString shownHint(QWidget* window);

} // namespace platform
