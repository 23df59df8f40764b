#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>
#include <QTime>

#include <cstdint>
#include <optional>

namespace platform {

// The integer syntax shared by the file readers: an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing may follow the digits. The
// value must fit 32 signed bits; hexadecimal values up to FFFFFFFF wrap to negatives.
std::optional<std::int32_t> parseInteger(QStringView text);
std::optional<std::int32_t> parseInteger(QByteArrayView text);

// As parseInteger, after optional leading blanks (code 32 only). Throws EConvertError
// "'%s' is not a valid integer value".
std::int32_t strToInt(const QString& text);
std::optional<std::int32_t> tryStrToInt(QStringView text);

// "True" or "False" in any case, or a number (blanks around it allowed, the decimal
// separator given, an exponent allowed) where anything but zero means yes. Throws
// EConvertError "'%s' is not a valid boolean value".
bool strToBool(const QString& text, QChar decimalSeparator);
bool strToBool(const QString& text); // with the user's locale's decimal separator

// A whole number the way the general floating-point formatting writes one: plain digits.
QString intToStr(qint64 value);

// The hour on the 24-hour clock as two digits, "00" to "23".
QString hourText(const QTime& time);

} // namespace platform
