#pragma once

#include <QString>

namespace panel {

// Which side of a short caption the next padding blank goes to. It carries over from one
// caption to the next, so the blanks of consecutive captions alternate.
enum class PadSide { Front, Behind };

// The part of a link path after its last native separator; empty when the path ends with
// one or has none.
QString linkName(const QString& path);

// The tile caption of a link name, counted in characters (code points), lower-cased:
// 12 or more characters give the first 10; exactly 11 stay as they are; 10 or fewer are
// padded to 13 with blanks placed one at a time on alternating sides. Lower-casing maps
// each character to one character, so the length stays.
QString linkCaption(const QString& name, PadSide& padSide);

} // namespace panel
