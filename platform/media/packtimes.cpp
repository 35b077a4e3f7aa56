#include "media/packtimes.h"

namespace Media::PackTimes {
namespace {

constexpr int PackHeaderSize = 14;
constexpr int PesHeaderSize = 9;

bool startCode(const unsigned char *data, unsigned char code)
{
    return data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == code;
}

bool isMpeg2Pack(const unsigned char *data, int size)
{
    return size >= PackHeaderSize && startCode(data, 0xba) && (data[4] & 0xc0) == 0x40;
}

// The pack header's clock reference: 3, 15 and 15 bits, each followed by a marker bit.
qint64 readClock(const unsigned char *p)
{
    return (qint64(p[0] & 0x38) << 27) | (qint64(p[0] & 0x03) << 28) | (qint64(p[1]) << 20)
           | (qint64(p[2] & 0xf8) << 12) | (qint64(p[2] & 0x03) << 13) | (qint64(p[3]) << 5) | (p[4] >> 3);
}

void writeClock(unsigned char *p, qint64 value)
{
    p[0] = (p[0] & 0xc4) | ((value >> 27) & 0x38) | ((value >> 28) & 0x03);
    p[1] = (value >> 20) & 0xff;
    p[2] = (p[2] & 0x04) | ((value >> 12) & 0xf8) | ((value >> 13) & 0x03);
    p[3] = (value >> 5) & 0xff;
    p[4] = (p[4] & 0x07) | ((value << 3) & 0xf8);
}

// A packet's time stamp: 3, 15 and 15 bits, each followed by a marker bit, behind a four-bit prefix.
qint64 readStamp(const unsigned char *p)
{
    return (qint64(p[0] & 0x0e) << 29) | (qint64(p[1]) << 22) | (qint64(p[2] & 0xfe) << 14) | (qint64(p[3]) << 7)
           | (p[4] >> 1);
}

void writeStamp(unsigned char *p, qint64 value)
{
    p[0] = (p[0] & 0xf1) | ((value >> 29) & 0x0e);
    p[1] = (value >> 22) & 0xff;
    p[2] = (p[2] & 0x01) | ((value >> 14) & 0xfe);
    p[3] = (value >> 7) & 0xff;
    p[4] = (p[4] & 0x01) | ((value << 1) & 0xfe);
}

// A transport packet's clock reference: a 33-bit base, 6 reserved bits and a 9-bit extension at 27 MHz, which the
// base alone carries over.
qint64 readTransportClock(const unsigned char *p)
{
    return (qint64(p[0]) << 25) | (qint64(p[1]) << 17) | (qint64(p[2]) << 9) | (qint64(p[3]) << 1) | (p[4] >> 7);
}

void writeTransportClock(unsigned char *p, qint64 value)
{
    p[0] = (value >> 25) & 0xff;
    p[1] = (value >> 17) & 0xff;
    p[2] = (value >> 9) & 0xff;
    p[3] = (value >> 1) & 0xff;
    p[4] = (p[4] & 0x7f) | ((value << 7) & 0x80);
}

// The packets with an MPEG-2 header: private stream 1 (AC-3, DTS, PCM, subpictures, graphics), audio, video and the
// extended stream ids of Blu-ray's further audio codecs.
bool hasPesHeader(unsigned char streamId)
{
    return streamId == 0xbd || (streamId >= 0xc0 && streamId <= 0xef) || streamId == 0xfd;
}

bool isPesHeader(const unsigned char *packet, int size)
{
    return size >= PesHeaderSize && packet[0] == 0 && packet[1] == 0 && packet[2] == 1 && hasPesHeader(packet[3])
           && (packet[6] & 0xc0) == 0x80;
}

// Shifts the stamps of a packet header of which size bytes are at hand.
void shiftStamps(unsigned char *packet, int size, qint64 offset)
{
    const int flags = packet[7] >> 6; // 2: a presentation stamp, 3: also a decoding stamp
    const int stamps = flags == 2 ? 1 : flags == 3 ? 2 : 0;
    if (PesHeaderSize + 5 * stamps > size || packet[8] < 5 * stamps)
        return;
    for (int stamp = 0; stamp < stamps; ++stamp) {
        unsigned char *field = packet + PesHeaderSize + 5 * stamp;
        writeStamp(field, wrapped(readStamp(field) + offset));
    }
}

// Calls visit(packet, its size) for each packet of a pack with a well-formed MPEG-2 header.
template <typename Byte, typename Visit>
void forEachPacket(Byte *data, int size, Visit visit)
{
    int at = PackHeaderSize + (data[13] & 0x07);
    while (at + 6 <= size && data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1) {
        const int length = 6 + (data[at + 4] << 8 | data[at + 5]);
        if (at + length > size)
            return;
        Byte *packet = data + at;
        if (isPesHeader(packet, length))
            visit(packet, length);
        at += length;
    }
}

} // namespace

std::optional<qint64> clockReference(const unsigned char *data, int size)
{
    if (!isMpeg2Pack(data, size))
        return std::nullopt;
    return readClock(data + 4);
}

bool isScrambled(const unsigned char *data, int size)
{
    if (!isMpeg2Pack(data, size))
        return false;
    bool scrambled = false;
    forEachPacket(data, size,
                  [&](const unsigned char *packet, int) { scrambled = scrambled || (packet[6] & 0x30) != 0; });
    return scrambled;
}

void shift(unsigned char *data, int size, qint64 offset)
{
    if (offset == 0 || !isMpeg2Pack(data, size))
        return;
    writeClock(data + 4, wrapped(readClock(data + 4) + offset));
    forEachPacket(data, size, [offset](unsigned char *packet, int length) { shiftStamps(packet, length, offset); });
}

void shiftTransportPacket(unsigned char *packet, qint64 offset)
{
    constexpr unsigned char syncByte = 0x47;
    constexpr int headerSize = 4;
    constexpr int clockSize = 6;
    if (offset == 0 || packet[0] != syncByte)
        return;
    const bool headerStarts = packet[1] & 0x40;
    const bool hasAdaptationField = packet[3] & 0x20;
    const bool hasPayload = packet[3] & 0x10;
    int payload = headerSize;
    if (hasAdaptationField) {
        const int length = packet[headerSize];
        const bool hasClock = length >= 1 + clockSize && (packet[headerSize + 1] & 0x10);
        if (headerSize + 1 + length > TransportPacketSize)
            return;
        if (hasClock) {
            unsigned char *clock = packet + headerSize + 2;
            writeTransportClock(clock, wrapped(readTransportClock(clock) + offset));
        }
        payload += 1 + length;
    }
    if (hasPayload && headerStarts && isPesHeader(packet + payload, TransportPacketSize - payload))
        shiftStamps(packet + payload, TransportPacketSize - payload, offset);
}

} // namespace Media::PackTimes
