#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>

// The DVD reader's option keys: the names of its engine options without the "-", of its preferences after "DVD/" and of
// a DVD task's properties.
namespace DvdKey {
inline constexpr QLatin1StringView Volume{"volume"};
inline constexpr QLatin1StringView Downsampling{"downsampling"};
inline constexpr QLatin1StringView Detect24Hz{"detect_24hz"};
inline constexpr QLatin1StringView Force24Hz{"force_24hz"};
inline constexpr QLatin1StringView AvSynch{"av_synch"};
inline constexpr QLatin1StringView DeinterlaceIfo{"deinterlace_ifo"};
inline constexpr QLatin1StringView Demacro{"demacro"};
inline constexpr QLatin1StringView BufferEnable{"dvd_buffer_enable"};
inline constexpr QLatin1StringView SaveBuffer{"save_buffer"};
inline constexpr QLatin1StringView SaveBufferLocation{"save_buffer_loc"};
inline constexpr QLatin1StringView Dolby{"dolby"};
inline constexpr QLatin1StringView UseAspi{"use_aspi"};
} // namespace DvdKey

// The choices of DvdKey::Downsampling.
namespace DvdDownsampling {
inline constexpr int To44kNormal = 0; // 48 kHz to 44.1 kHz in normal quality
inline constexpr int To44kHigh = 1;   // the same in high quality
inline constexpr int None = 2;        // as the disc has it
inline constexpr int Keep44k = 3;     // 44.1 kHz without conversion
inline constexpr int Keep48k = 4;     // 48 kHz without conversion
} // namespace DvdDownsampling

// One option of the DVD reader with its default.
struct DvdParam
{
    const char *key;
    QVariant defaultValue;
};

// The DVD reader's options and their defaults, in table order.
extern const std::span<const DvdParam> DVD_PARAMS;

// The preference that keeps an option of the reader.
QString dvdPreferenceKey(QLatin1StringView optionKey);

// The DVD reader's option set: a map from option key to value that always holds every key of DVD_PARAMS. A plain
// value, made where it is needed.
class OxmDVDSetting
{
public:
    OxmDVDSetting();
    ~OxmDVDSetting();

    // Each key from the map when it holds it, else the default.
    void fromMap(const QMap<QString, QVariant> &map);
    // Each key from the preferences under "DVD/", else the default.
    void fromSetting();
    void saveSetting() const;
    // The engine's options, in key order; the buffering options only while buffering is on.
    QStringList createENCParams() const;
    // Every option, none left out, as ",key,value" in key order.
    QString createAVPParams() const;

    QMap<QString, QVariant> m_params;
};
