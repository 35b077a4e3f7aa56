#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The rules by which a DVD or Blu-ray task's choices become the engine's disc options, over plain values.
namespace DvdRules {

// The program chain that a title's location names after "?pgc=" (possibly empty); none when the location names
// none, or holds nothing before it.
std::optional<QString> programChain(const QString &location);

// The reader's down-sampling choice for a source of that sample rate: "as the disc has it" becomes "keep 48 kHz" or
// "keep 44.1 kHz"; every other choice stays. None when the choice is "as the disc has it" and the rate is neither.
std::optional<int> downsamplingFor(int chosen, int sampleRate);

// A colour as the engine takes it: red + green * 256 + blue * 65536; 0 for an invalid colour.
int colourNumber(const QColor &colour);

// A subtitle line placed in a picture of baseHeight lines, moved into the source's picture; unchanged without a
// source height or a usable base height.
int subtitleLine(int line, std::optional<int> sourceHeight, int baseHeight);

// The number of a Blu-ray title's chosen subtitle: what follows the last "." of its name.
QString blurayStreamNumber(const QString &subtitle);

} // namespace DvdRules
