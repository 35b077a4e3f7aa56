#pragma once

#include "profiles/profilekeys.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class OxProperty;

// The audio tracks of an output: the standard track (the source's own sound) and the extra tracks, each named by a
// url and carrying its own codec settings ("acodec", "ab", "ar", "ac"). A plain value.
class OxmExtAuProfileData
{
public:
    // Standard track
    void addStandardAuUrl(const QString &url) { m_standardUrl = url; }
    QString getStandardAuUrl() const { return m_standardUrl; }

    // Extra tracks, in the order they were added
    int extAuCounts() const { return int(m_tracks.size()); }
    QString getExtAuUrl(int index) const;
    void addExtAu(const QString &url);
    // Removes the first track with this url.
    void removeExtAu(const QString &url);

    // A track's own setting as text; the empty text when unset or when there is no such track.
    QVariant getExtAuValue(const QString &key, int index) const;
    void setExtAuValue(const QString &key, const QVariant &value, int index);

    // The track that a panel property edits ("ab_1" edits track 1), or -1 for a property of the profile itself.
    int extAuIndex(const OxProperty *property) const;

    bool operator==(const OxmExtAuProfileData &) const = default;

private:
    struct Track
    {
        QString url;
        QMap<QString, QString> values;
        bool operator==(const Track &) const = default;
    };

    QString m_standardUrl;
    QList<Track> m_tracks;
};

// The output profile of a task: which template it comes from and the values of its parameters. A plain value,
// empty by default; the members are public because every reader of a task's profile reads them in place.
class OxmProfileData
{
public:
    OxmProfileData() = default;
    OxmProfileData(const QString &url, const QString &group) : m_url(url), m_group(group) {}

    // Template and kind
    const QString &url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    const QString &group() const { return m_group; }
    void setGroup(const QString &group) { m_group = group; }
    // "video", "audio", "picture" or "pictures" (a picture group); empty when the template decides.
    const QString &mediaType() const { return m_mediaType; }
    void setMediaType(const QString &kind) { m_mediaType = kind; }
    bool isEmpty() const { return m_url.isEmpty(); }

    // Parameters: a missing key reads as an invalid variant.
    QVariant param(const QString &key) const { return m_params.value(key); }
    QString paramText(const QString &key) const { return m_params.value(key).toString(); }
    void setParam(const QString &key, const QVariant &value) { m_params.insert(key, value); }
    bool hasParam(const QString &key) const { return m_params.contains(key); }

    // The clip that "ss" and "t" give, in milliseconds; an end of 0 means to the end of the source.
    qint64 startTime() const;
    qint64 endTime() const;

    // Quality levels of a bit rate, by its level key ("b/" or "ab/"). The level whose text equals the value, or
    // Custom (3) when none does.
    int getQualityDataIndex(const QString &levelKey, const QString &value) const;
    QString qualityData(const QString &levelKey, int index) const;
    void setQualityData(const QString &levelKey, int index, const QString &value);
    // Whether an apply-to-all also hands this profile the quality levels of the source profile.
    bool changeQualityDatasWithApplyToAll() const { return true; }

    bool operator==(const OxmProfileData &) const = default;

    // The fields, in the order the readers know them.
    QString m_url;
    QString m_group;
    QString m_mediaType;
    QMap<QString, QVariant> m_params;
    // The values the template gave, before anyone edited them.
    QMap<QString, QVariant> m_presetParams;
    // The quality levels of "b" and of "ab": the texts of levels 0, 1, 2 and 3, separated by "|".
    QString m_videoQuality;
    QString m_audioQuality;
    // The name under which the profile was saved as a custom profile; empty for a template's own values.
    QString m_customName;
    OxmExtAuProfileData m_extAu;

private:
    QString &qualityField(const QString &levelKey);
    const QString *qualityField(const QString &levelKey) const;
};

namespace Ox {

// A profile's time text in milliseconds: "h:m:s.fff" or "m:s", else a decimal number of seconds, cut toward zero.
// What is no number, is negative, is not finite or lies beyond any media reads as 0: the start and length of every
// command line and script go through here.
qint64 profileTimeMs(const QString &text);

} // namespace Ox
