/*
 * Builds the 44 bytes that precede raw samples in a WAV file, field by field in little-endian
 * order whatever the host's byte order.
 */
#include "media/wavheader.h"

#include <QtEndian>

namespace Media {
namespace {

// Callers name T explicitly, since it sets the field's width: a plain 16 would deduce int and take
// four bytes.
template <typename T>
void append(QByteArray &data, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    data.append(bytes, sizeof(T));
}

} // namespace

QByteArray wavHeader(const WavFormat &format, qint64 dataBytes)
{
    constexpr quint16 Pcm = 1;
    constexpr quint16 IeeeFloat = 3;
    // Sizes beyond what 32 bits hold are written as the largest; readers then take the data to its end.
    const quint32 size = quint32(std::min<qint64>(dataBytes, 0xffffffffLL - 36));
    // Bytes per sample frame: 2 channels of 16 bits give 4, hence 176400 bytes a second at 44100
    // Hz.
    const quint16 blockAlign = quint16(format.channels * format.bitsPerSample / 8);
    QByteArray header("RIFF");
    append<quint32>(header, 36 + size);
    header += "WAVEfmt ";
    append<quint32>(header, 16);
    append<quint16>(header, format.floatingPoint ? IeeeFloat : Pcm);
    append<quint16>(header, quint16(format.channels));
    append<quint32>(header, quint32(format.sampleRate));
    append<quint32>(header, quint32(format.sampleRate) * blockAlign);
    append<quint16>(header, blockAlign);
    append<quint16>(header, quint16(format.bitsPerSample));
    header += "data";
    append<quint32>(header, size);
    return header;
}

} // namespace Media
