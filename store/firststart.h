#pragma once

#include <QString>

namespace store {

// The mark that the set-up leaves in a new user's data directory: the first start takes it
// away and shows the bar once, so that the user sees where it waits.
inline constexpr const char* kFirstStartMarkName = ".first-start";

// Takes the mark away. True only when there was one and it is gone, so the bar shows itself
// at one start at most: a mark that cannot be removed (a read-only folder) shows nothing.
bool takeFirstStartMark(const QString& dataDir);

} // namespace store
