#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class OxmProfileData;
class OxProfileManager;

// One editable value of the profile panel: a parameter of the profile, or a setting of one of its extra audio
// tracks, named "<key>_<n>" for track n.
class OxProperty
{
public:
    enum class Editor { Text, Check, Number, Choice };

    OxProperty(const QString &key, const QVariant &value, int extAuTrack = -1);

    // The parameter key, with "_<n>" for a setting of extra track n.
    QString propertyName() const;
    // The key alone.
    const QString &key() const { return m_key; }
    // The extra audio track, -1 for a parameter of the profile itself.
    int extAuTrack() const { return m_extAuTrack; }

    QString label() const;
    Editor editor() const { return m_editor; }
    const QVariant &value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }

    // For a Choice: the values offered, and beside each the text shown.
    const QStringList &choices() const { return m_choices; }
    const QStringList &choiceTexts() const { return m_choiceTexts; }
    void setChoices(const QStringList &values, const QStringList &texts = {});

private:
    QString m_key;
    QVariant m_value;
    int m_extAuTrack;
    Editor m_editor;
    QStringList m_choices;
    QStringList m_choiceTexts;
};

Q_DECLARE_METATYPE(OxProperty *)

// Turns a profile into panel properties and back.
class OxProfilePropertyManager
{
    Q_DECLARE_TR_FUNCTIONS(OxProfilePropertyManager)

public:
    OxProfilePropertyManager() = delete;

    static QVariant propertyValue(const OxProperty *property);

    // The properties that show a profile: its parameters in a fixed order of importance, then the rest by key,
    // then the settings of each extra audio track. The profile's own settings and the tags stay out.
    static std::vector<std::unique_ptr<OxProperty>> properties(const OxmProfileData &data,
                                                               const OxProfileManager *manager);
    // Writes a property's value where it belongs in the profile.
    static void apply(const OxProperty &property, OxmProfileData &data);
    // The text shown beside a parameter key.
    static QString keyLabel(const QString &key);
};
