#pragma once

#include <QStringView>

// How numbers inside time, size and media-value texts read: plain decimal, blanks around and a sign allowed,
// anything else 0.
namespace MediaText {

qint64 integerOf(QStringView text);
// Infinities and "nan" are no numbers either.
double numberOf(QStringView text);

} // namespace MediaText
