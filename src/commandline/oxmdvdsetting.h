#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>

// One option of the DVD reader with its default.
struct DvdParam
{
    const char *key;
    QVariant defaultValue;
};

// The DVD reader's options and their defaults, in table order.
extern const std::span<const DvdParam> DVD_PARAMS;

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
    void saveSetting();
    // The engine's options, in key order; the buffering options only while buffering is on.
    QStringList createENCParams();
    QString createAVPParams();

    QMap<QString, QVariant> m_params;
};
