#pragma once

// What the fuzz targets share: a check that stops the run with a message (libFuzzer keeps
// the input that did it), and reference readers of the number syntax. The references are
// written apart from the program's readers, on other means, so that a fault in one shows
// as a disagreement instead of being copied into both.

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "\n*** invariant broken: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "*** %s\n", detail.toUtf8().constData());
    std::abort();
}

inline void check(bool ok, const char* what, const QString& detail = {})
{
    if (!ok)
        fail(what, detail);
}

inline QString show(std::optional<std::int32_t> value)
{
    return value ? QString::number(*value) : QStringLiteral("rejected");
}

// The text as ASCII; nothing when any other character is in it, since no other character
// can be part of a number.
inline std::optional<std::string> asciiOf(QStringView text)
{
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        out.push_back(char(c.unicode()));
    }
    return out;
}

inline std::optional<std::string> asciiOf(QByteArrayView bytes)
{
    std::string out;
    out.reserve(size_t(bytes.size()));
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) > 0x7F)
            return std::nullopt;
        out.push_back(c);
    }
    return out;
}

// Sign, then decimal digits or hexadecimal ones after "$", "x", "X", "0x", "0X", and
// nothing else. Decimal must fit int32; hexadecimal may go up to FFFFFFFF and is taken
// modulo 2^32 after the sign, so "$FFFFFFFF" is -1 and "-$1" is -1 too.
inline std::optional<std::int32_t> referenceInteger(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.starts_with("0x") || s.starts_with("0X")) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X')) {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    // from_chars into an unsigned type takes no sign and no prefix, only digits of the base;
    // any leftover character or a value past 64 bits is a rejection.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? ~bits + 1u : bits);
    }
    if (magnitude > 2147483648ull)
        return std::nullopt;
    const std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    if (value > 2147483647)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// strToInt's syntax: leading blanks (code 32 only) before the integer.
inline std::optional<std::int32_t> referenceStrToInt(QStringView text)
{
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks].unicode() == ' ')
        ++blanks;
    const auto ascii = asciiOf(text.sliced(blanks));
    return ascii ? referenceInteger(*ascii) : std::nullopt;
}

// strToBool's syntax: "true" or "false" matched case-insensitively the way Qt compares
// strings (by Unicode case folding, one character at a time), or a number with blanks
// around it, at most one decimal separator and an optional exponent. Any non-zero digit
// before the exponent makes it true.
inline std::optional<bool> referenceStrToBool(QStringView text, QChar separator)
{
    auto isWord = [&](std::u16string_view word) {
        if (text.size() != qsizetype(word.size()))
            return false;
        for (size_t i = 0; i < word.size(); ++i) {
            if (text[qsizetype(i)].toCaseFolded().unicode() != word[i])
                return false;
        }
        return true;
    };
    if (isWord(u"true"))
        return true;
    if (isWord(u"false"))
        return false;

    QStringView rest = text;
    while (!rest.isEmpty() && rest.front() == u' ')
        rest = rest.sliced(1);
    while (!rest.isEmpty() && rest.back() == u' ')
        rest.chop(1);

    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QStringView mantissa = rest;
    QStringView exponent;
    bool hasExponent = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == u'e' || rest[i] == u'E') {
            mantissa = rest.first(i);
            exponent = rest.sliced(i + 1);
            hasExponent = true;
            break;
        }
    }
    if (!mantissa.isEmpty() && (mantissa.front() == u'+' || mantissa.front() == u'-'))
        mantissa = mantissa.sliced(1);
    int digits = 0;
    int separators = 0;
    bool nonZero = false;
    for (QChar c : mantissa) {
        if (isDigit(c)) {
            ++digits;
            nonZero = nonZero || c != u'0';
        } else if (c == separator) {
            ++separators;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || separators > 1)
        return std::nullopt;
    if (hasExponent) {
        if (!exponent.isEmpty() && (exponent.front() == u'+' || exponent.front() == u'-'))
            exponent = exponent.sliced(1);
        if (exponent.isEmpty())
            return std::nullopt;
        for (QChar c : exponent) {
            if (!isDigit(c))
                return std::nullopt;
        }
    }
    return nonZero;
}

} // namespace fuzz
