/*
 * Turns the parameters of a profile's data into editable properties and writes an edited property
 * back. properties() picks and orders the keys, gives each property its choices and then appends
 * the settings of the extra audio tracks; apply() stores one property's value in the data again.
 * The track number in a property, negative for the profile's own settings, decides its name, its
 * label and the place apply() writes to.
 */
#include "profiles/oxprofileproperty.h"

#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofilemanager.h"

namespace {

struct KeyLabel
{
    QLatin1StringView key;
    const char *label;
};

// The panel's rows in order of importance, with the texts shown beside them.
const QList<KeyLabel> &keyLabels()
{
    // The position in this table is also the sort key of the panel, so moving an entry moves its
    // row. The texts are translated when they are used.
    static const QList<KeyLabel> table{
        {Param::FileName, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "File name")},
        {Param::VideoCodec, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Video codec")},
        {Param::Size, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Video size")},
        {Param::VideoQuality, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Video quality")},
        {Param::VideoBitrate, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Video bit rate")},
        {Param::FrameRate, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Frame rate")},
        {Param::Aspect, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Aspect ratio")},
        {Param::Zoom, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Zoom")},
        {Param::TwoPass, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Two passes")},
        {Param::X264Preset, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Encoder speed")},
        {Param::X264Profile, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "H.264 profile")},
        {Param::Level, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "H.264 level")},
        {Param::PictureCodec, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Picture format")},
        {Param::TimeDelay, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Picture duration (ms)")},
        {Param::AudioCodec, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Audio codec")},
        {Param::AudioQuality, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Audio quality")},
        {Param::AudioBitrate, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Audio bit rate")},
        {Param::SampleRate, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Sample rate")},
        {Param::Channels, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Channels")},
        {Param::Volume, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Volume")},
        {Param::NoAudio, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "No sound")},
        {Param::Start, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Start time")},
        {Param::Length, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Duration")},
        {Param::SplitSize, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Split size (MB)")},
        {Tag::Cover, QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Cover picture")},
    };
    return table;
}

// The settings that each extra audio track has of its own.
const QList<QLatin1StringView> &trackKeys()
{
    // The order here is the order of the rows within each track.
    static const QList<QLatin1StringView> keys{Param::AudioCodec, Param::AudioBitrate, Param::SampleRate,
                                               Param::Channels};
    return keys;
}

qsizetype labelRow(const QString &key)
{
    const QList<KeyLabel> &table = keyLabels();
    const auto row = std::find_if(table.cbegin(), table.cend(), [&](const KeyLabel &l) { return l.key == key; });
    // A key without an entry gets the table's size, which sorts it behind the known keys and tells
    // keyLabel() that there is no text for it.
    return row == table.cend() ? table.size() : row - table.cbegin();
}

// The profile's own settings ("/ext_name"), the switches the template fixes and what the task copied from its
// source's tags are not for the user to edit here; the output name and the cover are.
bool isShown(const QString &key)
{
    // Let through before the general rules below get a chance to turn them away.
    if (key == Param::FileName || key == Param::VideoQuality || key == Param::AudioQuality || key == Tag::Cover)
        return true;
    return !key.contains(u'/') && !key.startsWith(u"flag_") && !Param::isTaskOwn(key);
}

OxProperty::Editor editorFor(const QString &key)
{
    const QString type = Ox::profileParamType(key);
    if (type == u"bool")
        return OxProperty::Editor::Check;
    if (type == u"int")
        return OxProperty::Editor::Number;
    // Types other than "bool" and "int" are edited as plain text.
    return OxProperty::Editor::Text;
}

void addLevelChoices(OxProperty &property, const OxmProfileData &data)
{
    const QString levelKey = property.key();
    QStringList values;
    QStringList texts;
    // Indexed by level number, so the order must follow Ox::QualityLevel and there must be an
    // entry for each level up to and including Custom.
    const char *names[] = {
        QT_TRANSLATE_NOOP("OxProfilePropertyManager", "High"), QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Normal"),
        QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Low"), QT_TRANSLATE_NOOP("OxProfilePropertyManager", "Custom")};
    for (int level = 0; level <= int(Ox::QualityLevel::Custom); ++level) {
        const QString rate = data.qualityData(levelKey, level);
        const QString name = OxProfilePropertyManager::tr(names[level]);
        values << QString::number(level);
        // With the rate "1500k" at level 0 the text is "High (1500k)"; without a rate it is just
        // "High". The stored value is the level number, here "0", in both cases.
        texts << (rate.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, rate));
    }
    property.setChoices(values, texts);
}

void addZoomChoices(OxProperty &property)
{
    // Values and texts are paired by position: "2" is stored when "Crop to fill" is chosen.
    property.setChoices({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                        {OxProfilePropertyManager::tr("Letterbox"), OxProfilePropertyManager::tr("Half crop"),
                         OxProfilePropertyManager::tr("Crop to fill"), OxProfilePropertyManager::tr("Keep aspect")});
}

// The template's values, with words in place of the markers that leave a setting to the source.
void addTemplateChoices(OxProperty &property, const QStringList &values)
{
    QStringList texts;
    for (const QString &value : values) {
        // Only the shown text changes; the marker itself remains the value, so it is what gets
        // stored when the user picks this entry.
        if (value == Param::IgnoreMe || value == Param::Auto)
            texts << OxProfilePropertyManager::tr("Same as source");
        else
            texts << value;
    }
    property.setChoices(values, texts);
}

} // namespace

// OxProperty

OxProperty::OxProperty(const QString &key, const QVariant &value, int extAuTrack)
    : m_key(key), m_value(value), m_extAuTrack(extAuTrack), m_editor(editorFor(key))
{}

QString OxProperty::propertyName() const
{
    // The suffix keeps the same key of several tracks apart: a key k is "k" for the profile itself
    // and "k_0" for the first extra track.
    return m_extAuTrack < 0 ? m_key : QStringLiteral("%1_%2").arg(m_key).arg(m_extAuTrack);
}

QString OxProperty::label() const
{
    const QString text = OxProfilePropertyManager::keyLabel(m_key);
    // Tracks are counted from 0 inside and from 1 on screen, so track 0 reads "Track 1: Audio
    // codec".
    return m_extAuTrack < 0 ? text : OxProfilePropertyManager::tr("Track %1: %2").arg(m_extAuTrack + 1).arg(text);
}

void OxProperty::setChoices(const QStringList &values, const QStringList &texts)
{
    m_choices = values;
    // Texts that do not match the values in number cannot be paired with them, so the values are
    // shown instead.
    m_choiceTexts = texts.size() == values.size() ? texts : values;
    // An empty list returns the property to the editor of its type, so a parameter for which the
    // template offers nothing can still be entered freely.
    m_editor = values.isEmpty() ? editorFor(m_key) : Editor::Choice;
}

// OxProfilePropertyManager

QVariant OxProfilePropertyManager::propertyValue(const OxProperty *property)
{
    return property ? property->value() : QVariant();
}

QString OxProfilePropertyManager::keyLabel(const QString &key)
{
    // A key that has no label is shown as it is.
    const qsizetype row = labelRow(key);
    return row < keyLabels().size() ? tr(keyLabels().at(row).label) : key;
}

std::vector<std::unique_ptr<OxProperty>> OxProfilePropertyManager::properties(const OxmProfileData &data,
                                                                              const OxProfileManager *manager)
{
    QStringList keys;
    for (auto it = data.m_params.cbegin(); it != data.m_params.cend(); ++it) {
        if (isShown(it.key()))
            keys << it.key();
    }
    // Keys missing from the label table compare equal; the stable sort leaves them at the end in
    // the key order of the parameter map.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString &a, const QString &b) { return labelRow(a) < labelRow(b); });

    std::vector<std::unique_ptr<OxProperty>> result;
    for (const QString &key : std::as_const(keys)) {
        auto property = std::make_unique<OxProperty>(key, data.param(key));
        // Quality levels and zoom have fixed lists of their own, and the template is not asked for
        // them. Without a manager the remaining settings keep the editor of their type.
        if (key == Param::VideoQuality || key == Param::AudioQuality)
            addLevelChoices(*property, data);
        else if (key == Param::Zoom)
            addZoomChoices(*property);
        else if (manager)
            addTemplateChoices(*property, manager->templateParamChoices(data.m_url, key));
        result.push_back(std::move(property));
    }
    // Extra tracks come after the profile's own settings, one block per track. They bypass
    // isShown() and get no choices.
    for (int track = 0; track < data.m_extAu.extAuCounts(); ++track) {
        for (const QLatin1StringView key : trackKeys())
            result.push_back(std::make_unique<OxProperty>(key, data.m_extAu.getExtAuValue(key, track), track));
    }
    return result;
}

void OxProfilePropertyManager::apply(const OxProperty &property, OxmProfileData &data)
{
    // A track uses the same keys as the profile itself. Returning here keeps a track's bit rate
    // from overwriting the profile's.
    if (property.extAuTrack() >= 0) {
        data.m_extAu.setExtAuValue(property.key(), property.value(), property.extAuTrack());
        return;
    }
    data.setParam(property.key(), property.value());
    const bool isLevel = property.key() == Param::VideoQuality || property.key() == Param::AudioQuality;
    const int level = property.value().toInt();
    // Picking video quality 1 when its rate is "1500k" also sets the video bit rate to "1500k".
    // Custom stands for a rate of the user's own, so it leaves the bit rate alone.
    if (isLevel && level < int(Ox::QualityLevel::Custom)) {
        // Choosing a level chooses its bit rate.
        const QString rateKey =
            property.key() == Param::VideoQuality ? QString(Param::VideoBitrate) : QString(Param::AudioBitrate);
        const QString rate = data.qualityData(property.key(), level);
        // A level for which the template gave no rate leaves the current bit rate in place instead
        // of blanking it.
        if (!rate.isEmpty())
            data.setParam(rateKey, rate);
    }
}
