/*
 * Reads the stored shortcut, reports what is wrong with it, and hands the caller an object that
 * owns the shortcut.
 */
#include "app/hotkey.h"

#include "store/hotkey.h"

#include <QKeySequence>

#include <cstdio>

namespace app {

namespace {

void report(const QString& message)
{
    std::fprintf(stderr, "Trellane: %s\n", qUtf8Printable(message));
    std::fflush(stderr);
}

} // namespace

std::unique_ptr<platform::GlobalShortcut> listenForHotKey(std::function<void()> callUp)
{
    const store::HotKey hotKey = store::readHotKey();
    if (!hotKey.problem.isEmpty())
        report(hotKey.problem + QLatin1Char('.'));
    // Tested apart from the problem above: a setting may bring a message, keys, both or neither.
    if (!hotKey.keys)
        return nullptr;
    auto shortcut = std::make_unique<platform::GlobalShortcut>(*hotKey.keys, std::move(callUp));
    if (shortcut->state() == platform::GlobalShortcut::State::Refused)
        report(QStringLiteral("The shortcut %1 could not be had: another program holds it, or "
                              "the keyboard lacks one of its keys.")
                   .arg(QKeySequence(*hotKey.keys).toString(QKeySequence::NativeText)));
    // A refused shortcut is returned too, so a non-null result does not mean the keys were had.
    return shortcut;
}

} // namespace app
