/*
 * Keeps the DVD reader's options as a map from key to value and turns that map into preferences
 * and two text forms for the engine. One table of defaults drives it: the constructor and both
 * loaders insert every table key, so the writers need no check for gaps. Loaded values pass
 * through typedLike, which gives them the type of their default or the default itself. The writers
 * walk the map, so their output is in key order and not in table order.
 */
#include "commandline/oxmdvdsetting.h"

#include "framework/oxpref.h"

#include <algorithm>
#include <array>

namespace {

// The type of a default decides how its option is read and written. Volume has to stay 3.0: with a
// plain 3 the stored text "2.5" would not read as an integer and would fall back to the default.
const std::array<DvdParam, 12> dvdParamRows{{
    {DvdKey::Volume.data(), 3.0},
    {DvdKey::Downsampling.data(), DvdDownsampling::None},
    {DvdKey::Detect24Hz.data(), 1},
    {DvdKey::Force24Hz.data(), 0},
    {DvdKey::AvSynch.data(), 0},
    {DvdKey::DeinterlaceIfo.data(), 3},
    {DvdKey::Demacro.data(), 1},
    {DvdKey::BufferEnable.data(), 1},
    {DvdKey::SaveBuffer.data(), 10},
    {DvdKey::SaveBufferLocation.data(), 0},
    {DvdKey::Dolby.data(), 1},
    {DvdKey::UseAspi.data(), 1},
}};

const QLatin1StringView PreferenceGroup{"DVD/"};

// The result points into the static table, so it stays valid; an unknown key gives null.
const DvdParam *rowOf(const QString &key)
{
    const auto row = std::find_if(DVD_PARAMS.begin(), DVD_PARAMS.end(),
                                  [&](const DvdParam &param) { return key == QLatin1StringView(param.key); });
    return row == DVD_PARAMS.end() ? nullptr : &*row;
}

// A value in the type of the option's default. Preferences and stored properties may come back as text; what does
// not read as a number of that type is the default.
QVariant typedLike(const QVariant &value, const QVariant &defaultValue)
{
    bool ok = false;
    if (defaultValue.typeId() == QMetaType::Double) {
        const double number = value.toDouble(&ok);
        return ok ? QVariant(number) : defaultValue;
    }
    if (const int number = value.toInt(&ok); ok)
        return number;
    // A switch stored as a bool comes back from the settings file as "true" or "false".
    if (value.typeId() == QMetaType::QString) {
        // Only text that is no integer gets here, so " True " becomes 1 and "abc" ends up as the
        // default.
        const QString text = value.toString().trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0)
            return 1;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0)
            return 0;
    }
    return defaultValue;
}

// The engine's form of a value: volumes as decimals, everything else as integers. A key the table does not know
// keeps its own text.
QString valueText(const QString &key, const QVariant &value)
{
    const DvdParam *row = rowOf(key);
    if (!row)
        return value.toString();
    // Up to 15 significant digits without trailing zeros: 3.0 is written as "3" and 2.5 as "2.5".
    if (row->defaultValue.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return QString::number(value.toInt());
}

} // namespace

const std::span<const DvdParam> DVD_PARAMS{dvdParamRows};

QString dvdPreferenceKey(QLatin1StringView optionKey)
{
    return PreferenceGroup + optionKey;
}

OxmDVDSetting::OxmDVDSetting()
{
    for (const DvdParam &row : DVD_PARAMS)
        m_params.insert(QLatin1StringView(row.key), row.defaultValue);
}

OxmDVDSetting::~OxmDVDSetting() = default;

void OxmDVDSetting::fromMap(const QMap<QString, QVariant> &map)
{
    // Walks the table and not the given map, so foreign keys in the map are ignored.
    for (const DvdParam &row : DVD_PARAMS) {
        const QLatin1StringView key(row.key);
        const auto found = map.constFind(key);
        m_params.insert(key, found == map.cend() ? row.defaultValue : typedLike(*found, row.defaultValue));
    }
}

void OxmDVDSetting::fromSetting()
{
    for (const DvdParam &row : DVD_PARAMS) {
        const QLatin1StringView key(row.key);
        m_params.insert(key, typedLike(OxPref::value(dvdPreferenceKey(key), row.defaultValue), row.defaultValue));
    }
}

void OxmDVDSetting::saveSetting() const
{
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        OxPref::setValue(PreferenceGroup + it.key(), it.value(), false);
}

QStringList OxmDVDSetting::createENCParams() const
{
    // With the defaults, ten options make 20 strings; with buffering off, the two save options go
    // as well and 16 strings remain.
    const bool buffering = m_params.value(DvdKey::BufferEnable).toBool();
    QStringList args;
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) {
        const QString &key = it.key();
        // These two steer the reader but are not passed on as engine options; createAVPParams does
        // list them.
        if (key == DvdKey::BufferEnable || key == DvdKey::UseAspi)
            continue;
        if (!buffering && (key == DvdKey::SaveBuffer || key == DvdKey::SaveBufferLocation))
            continue;
        args << u'-' + key << valueText(key, it.value());
    }
    return args;
}

QString OxmDVDSetting::createAVPParams() const
{
    QString text;
    // Each entry brings its own leading comma, so the text starts with one:
    // ",av_synch,0,deinterlace_ifo,3" and so on.
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        text += u',' + it.key() + u',' + valueText(it.key(), it.value());
    return text;
}
