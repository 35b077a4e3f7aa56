/*
 * Turns a list of images into the bytes of an endlessly looping GIF. Each pixel is mapped to a
 * fixed palette, a 6x6x6 colour cube plus one transparent index, so all frames share one global
 * table and none needs its own. The image data is valid LZW but uses literal codes only, trading
 * file size for a simple writer with a constant code width. animatedGif() writes the header parts
 * once, then a control block, a descriptor and the packed pixels per frame.
 */
#include "gifwriter.h"

#include <QtEndian>

namespace {

constexpr int CubeSteps = 6;
// The cube fills indices 0 to 215, so this is 216. Seven steps would need 343 entries and no
// longer fit a byte.
constexpr int TransparentIndex = CubeSteps * CubeSteps * CubeSteps;
constexpr int PaletteBits = 8;
constexpr int ClearCode = 1 << PaletteBits;
constexpr int EndCode = ClearCode + 1;
// Literal codes only, with a clear code before the table grows past nine-bit codes.
constexpr int CodesPerClear = (1 << PaletteBits) - 2;
// Clear and end codes are 256 and 257, so a decoder's new entries start at 258. The 254 literals
// after a clear add 253 of them, up to 510, which still fits nine bits.
constexpr int CodeWidth = PaletteBits + 1;

void appendWord(QByteArray &out, quint16 value)
{
    // GIF stores words low byte first: 300 is written as 0x2c 0x01.
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

int cubeLevel(int channel)
{
    // Adding 127 rounds to the nearest level: 127 gives 2 and 128 gives 3.
    return (channel * (CubeSteps - 1) + 127) / 255;
}

quint8 paletteIndex(QRgb pixel)
{
    if (qAlpha(pixel) < 128)
        return TransparentIndex;
    // The frame holds premultiplied colours; without this step half-transparent edges would come
    // out too dark.
    const QRgb plain = qUnpremultiply(pixel);
    return quint8((cubeLevel(qRed(plain)) * CubeSteps + cubeLevel(qGreen(plain))) * CubeSteps
                  + cubeLevel(qBlue(plain)));
}

QByteArray palette()
{
    QByteArray colours;
    for (int i = 0; i < (1 << PaletteBits); ++i) {
        // The inverse of paletteIndex(), so both must change together: index 215 splits into 5, 5,
        // 5, which is white. Entries past the cube are black filler.
        const int r = i / (CubeSteps * CubeSteps), g = i / CubeSteps % CubeSteps, b = i % CubeSteps;
        const bool inCube = i < TransparentIndex;
        for (const int level : {r, g, b})
            colours.append(char(inCube ? level * 255 / (CubeSteps - 1) : 0));
    }
    return colours;
}

class BitWriter
{
public:
    void write(int code)
    {
        // Codes are packed from the lowest bit up. At most 7 bits wait here, so a nine-bit code
        // never overruns the buffer.
        m_buffer |= quint32(code) << m_bits;
        m_bits += CodeWidth;
        while (m_bits >= 8) {
            m_bytes.append(char(m_buffer & 0xff));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_bits > 0)
            m_bytes.append(char(m_buffer & 0xff));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_buffer = 0;
    int m_bits = 0;
};

QByteArray imageData(const QImage &frame)
{
    BitWriter bits;
    // Starting at the limit makes the first pixel emit a clear code.
    int sinceClear = CodesPerClear;
    for (int y = 0; y < frame.height(); ++y) {
        // Relies on 32-bit pixels, which the conversion in animatedGif() provides.
        const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (sinceClear == CodesPerClear) {
                bits.write(ClearCode);
                sinceClear = 0;
            }
            bits.write(paletteIndex(line[x]));
            ++sinceClear;
        }
    }
    bits.write(EndCode);
    const QByteArray packed = bits.finish();

    QByteArray blocks;
    blocks.append(char(PaletteBits));
    // Sub-blocks carry their length in one byte: 600 bytes go out as 255, 255 and 90. A zero
    // length ends the data.
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        blocks.append(char(block.size()));
        blocks.append(block);
    }
    blocks.append('\0');
    return blocks;
}

} // namespace

QByteArray animatedGif(const QList<QImage> &frames, int frameDelayMs)
{
    if (frames.isEmpty())
        return {};
    const QSize size = frames.first().size();
    QByteArray out("GIF89a");
    appendWord(out, quint16(size.width()));
    appendWord(out, quint16(size.height()));
    out.append(char(0xf0 | (PaletteBits - 1))); // a global palette of 256 colours
    out.append('\0');                           // background colour
    out.append('\0');                           // square pixels
    out.append(palette());
    // The length is given because the literal contains zero bytes, at which it would otherwise be
    // cut.
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever

    for (const QImage &source : frames) {
        const QImage frame = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Graphic control: each frame replaces the last, with a transparent colour.
        out.append("\x21\xf9\x04\x09", 4);
        // GIF counts in hundredths of a second, so 45 ms becomes 4 and anything under 10 ms
        // becomes 0.
        appendWord(out, quint16(frameDelayMs / 10));
        out.append(char(TransparentIndex));
        out.append('\0');
        out.append(',');
        appendWord(out, 0);
        appendWord(out, 0);
        appendWord(out, quint16(frame.width()));
        appendWord(out, quint16(frame.height()));
        out.append('\0');
        out.append(imageData(frame));
    }
    out.append(';');
    return out;
}
