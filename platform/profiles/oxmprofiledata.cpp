/*
 * Reads and edits the texts an output profile stores: extra audio tracks by index, clip times, and
 * quality levels packed into one field. Lookups that find nothing give an empty text, 0, -1 or
 * Custom, and writes with an unknown key or index do nothing. The quality methods split their
 * field through levelTexts, and both clip times are parsed by Ox::profileTimeMs.
 */
#include "profiles/oxmprofiledata.h"

#include "profiles/oxprofileproperty.h"

#include <QStringList>
#include <cmath>

namespace {

constexpr QChar LevelSeparator{u'|'};
constexpr int LevelCount = 4;

bool isValidLevel(int index)
{
    return index >= 0 && index < LevelCount;
}

QStringList levelTexts(const QString &field)
{
    QStringList levels = field.split(LevelSeparator);
    // Padding lets levels 0 to 3 be read from a short field: "500|800" gives those two and two
    // empty texts.
    while (levels.size() < LevelCount)
        levels.append(QString());
    return levels;
}

} // namespace

// OxmExtAuProfileData

QString OxmExtAuProfileData::getExtAuUrl(int index) const
{
    return index >= 0 && index < m_tracks.size() ? m_tracks.at(index).url : QString();
}

void OxmExtAuProfileData::addExtAu(const QString &url)
{
    m_tracks.append(Track{url, {}});
}

void OxmExtAuProfileData::removeExtAu(const QString &url)
{
    // Tracks are addressed by position, so removing one moves the later ones down by one index.
    const auto track = std::find_if(m_tracks.begin(), m_tracks.end(), [&](const Track &t) { return t.url == url; });
    if (track != m_tracks.end())
        m_tracks.erase(track);
}

QVariant OxmExtAuProfileData::getExtAuValue(const QString &key, int index) const
{
    return index >= 0 && index < m_tracks.size() ? m_tracks.at(index).values.value(key) : QString();
}

void OxmExtAuProfileData::setExtAuValue(const QString &key, const QVariant &value, int index)
{
    if (index >= 0 && index < m_tracks.size())
        m_tracks[index].values.insert(key, value.toString());
}

int OxmExtAuProfileData::extAuIndex(const OxProperty *property) const
{
    if (!property)
        return -1;
    const int track = property->extAuTrack();
    // A property that names a track beyond the list gives -1 too.
    return track < extAuCounts() ? track : -1;
}

// OxmProfileData

qint64 OxmProfileData::startTime() const
{
    return Ox::profileTimeMs(paramText(Param::Start));
}

qint64 OxmProfileData::endTime() const
{
    const QString length = paramText(Param::Length);
    if (length.isEmpty() || length.compare(u"full", Qt::CaseInsensitive) == 0)
        return 0;
    const qint64 ms = Ox::profileTimeMs(length);
    // The length counts from the start: a start of "10" and a length of "5" end at 15000. A length
    // that reads as 0 means to the end.
    return ms > 0 ? startTime() + ms : 0;
}

const QString *OxmProfileData::qualityField(const QString &levelKey) const
{
    if (levelKey == Param::VideoQuality)
        return &m_videoQuality;
    if (levelKey == Param::AudioQuality)
        return &m_audioQuality;
    return nullptr;
}

QString &OxmProfileData::qualityField(const QString &levelKey)
{
    // A key other than the audio one gets the video field, so setQualityData first asks the const
    // overload whether the key is known.
    return levelKey == Param::AudioQuality ? m_audioQuality : m_videoQuality;
}

int OxmProfileData::getQualityDataIndex(const QString &levelKey, const QString &value) const
{
    const int custom = int(Ox::QualityLevel::Custom);
    const QString *field = qualityField(levelKey);
    // An empty value must not reach the search, where it would match a padded level.
    if (!field || value.isEmpty())
        return custom;
    const int index = int(levelTexts(*field).indexOf(value));
    return index >= 0 && index < custom ? index : custom;
}

QString OxmProfileData::qualityData(const QString &levelKey, int index) const
{
    const QString *field = qualityField(levelKey);
    return field && isValidLevel(index) ? levelTexts(*field).at(index) : QString();
}

void OxmProfileData::setQualityData(const QString &levelKey, int index, const QString &value)
{
    if (!std::as_const(*this).qualityField(levelKey) || !isValidLevel(index))
        return;
    QString &field = qualityField(levelKey);
    QStringList levels = levelTexts(field);
    levels[index] = value;
    // Setting level 1 of "500|800" to "900" stores "500|900||"; texts past the fourth are cut.
    field = levels.mid(0, LevelCount).join(LevelSeparator);
}

// Time texts

namespace Ox {
namespace {

// About 31,000 years: beyond any media, and far from the end of the 64-bit range that sums of times must keep.
constexpr double LongestMs = 1.0e15;

// Whole milliseconds, cut toward zero; the small margin keeps 0.123 s from becoming 122 ms. What is negative, not
// finite or beyond any media reads as 0.
qint64 toMs(double seconds)
{
    const double ms = seconds * 1000.0 + 1e-6;
    // The range is tested before the cast, since converting a double that does not fit qint64 is
    // undefined.
    return std::isfinite(ms) && ms >= 0.0 && ms <= LongestMs ? qint64(ms) : 0;
}

} // namespace

qint64 profileTimeMs(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.contains(u':')) {
        bool ok = false;
        const double seconds = trimmed.toDouble(&ok);
        return ok ? toMs(seconds) : 0;
    }
    const QStringList fields = trimmed.split(u':');
    if (fields.size() > 3)
        return 0;
    double minutes = 0;
    for (qsizetype i = 0; i + 1 < fields.size(); ++i) {
        bool ok = false;
        const qlonglong field = fields.at(i).toLongLong(&ok);
        if (!ok || field < 0)
            return 0;
        // "1:02:03.5" gives 1, then 1 * 60 + 2 = 62 minutes, and in the end 62 * 60 + 3.5 seconds,
        // or 3723500 ms.
        minutes = minutes * 60 + double(field);
    }
    bool ok = false;
    const double seconds = fields.constLast().toDouble(&ok);
    return ok && seconds >= 0.0 ? toMs(minutes * 60 + seconds) : 0;
}

} // namespace Ox
