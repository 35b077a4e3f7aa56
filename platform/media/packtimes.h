#pragma once

#include <QtGlobal>

#include <optional>

// The clock references and time stamps of MPEG-2 program stream packs and transport stream packets, in 90 kHz ticks
// of 33 bits. Disc readers use them to let the time stamps run on where a disc's cells or clips start their clocks
// anew.
namespace Media::PackTimes {

inline constexpr qint64 TicksPerMs = 90;
inline constexpr qint64 Wrap = qint64(1) << 33;
inline constexpr int TransportPacketSize = 188;

inline constexpr qint64 wrapped(qint64 ticks)
{
    return ((ticks % Wrap) + Wrap) % Wrap;
}

// The system clock reference of the pack at data, or nullopt when it is no MPEG-2 pack.
std::optional<qint64> clockReference(const unsigned char *data, int size);

// Whether any packet of the pack is scrambled.
bool isScrambled(const unsigned char *data, int size);

// Adds offset to the clock reference and to every presentation and decoding time stamp of the pack, modulo 2^33.
// Packs that are no MPEG-2 packs, and damaged packets, are left as they are.
void shift(unsigned char *data, int size, qint64 offset);

// Adds offset to the clock reference of a transport stream packet of TransportPacketSize bytes, and to the
// presentation and decoding time stamps of the packet header that begins in it, modulo 2^33. A packet without its
// sync byte, and a damaged field, are left as they are.
void shiftTransportPacket(unsigned char *packet, qint64 offset);

} // namespace Media::PackTimes
