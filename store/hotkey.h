#pragma once

#include <QKeyCombination>
#include <QString>

#include <optional>

namespace store {

// The key combination that calls the bar up from anywhere on an X11 screen: the value
// "hotKey" beside "inDir" in the user's settings store, in Qt's portable form ("Meta" and
// "Super" both name the Super key). Missing or empty: Super+Alt+T; "none": no combination.
inline constexpr const char* kDefaultHotKey = "Super+Alt+T";

struct HotKey {
    std::optional<QKeyCombination> keys; // none: switched off, or not understood
    QString problem;                     // why a value was not understood
};

HotKey parseHotKey(const QString& value);
HotKey readHotKey();

} // namespace store
