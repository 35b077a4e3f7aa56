#pragma once

#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofiletemplate.h"

#include <QHash>
#include <QObject>

// The output profiles of the process: the installed templates and the user's custom profiles, read once.
//
// A profile is known by its url, the templates' folder + "/" + file name. Every query also takes the bare file name
// ("mp4.format.xml"), and answers an empty or unknown profile with the empty text, an empty list, 0 or false.
class OxProfileManager : public QObject
{
    Q_OBJECT

public:
    // The one manager. The first call makes it, as a child of the parent (or of the application); later calls
    // return it and reread every template when reload is true.
    static OxProfileManager *instance(QObject *parent = nullptr, bool reload = false);
    ~OxProfileManager() override;

    // Folders and kinds
    // The installed templates, without a trailing "/".
    QString profileFolder() const { return m_profileFolder; }
    // Where custom profiles are saved, in the user's data folder.
    QString customProfileFolder() const;
    // The kinds of profile this product offers, 1 video, 2 audio, 3 picture; an audio product offers only 2.
    QList<int> profileKinds() const { return m_profileKinds; }
    void setProfileKinds(const QList<int> &kinds);

    // Templates
    // Every template, installed and custom, by url.
    const QMap<QString, OxProfileTemplate> &templates() const { return m_templates; }
    // Every template in catalogue order: installed before custom, then by order, then by file name.
    QList<const OxProfileTemplate *> catalogue() const;
    // The template itself, or null.
    const OxProfileTemplate *findTemplate(const QString &profile) const;
    // The first template in catalogue order that writes this extension, within the group unless it is empty.
    QString templateUrl(const QString &extName, const QString &group) const;
    QString templateName(const QString &profile) const;
    QString templateCatalogName(const QString &profile) const;
    QString templateUniqueID(const QString &profile) const;
    // A tag of the template: "format", "ext_format" and the others of TemplateTag.
    QString templateTagValue(const QString &profile, const QString &tag) const;
    // A list of the template by its name, such as "device"; the list's name comes first.
    QStringList templateAdvancedProperties(const QString &property, const QString &profile) const;
    // The values the panel offers for one parameter of the template.
    QStringList templateParamChoices(const QString &profile, const QString &key) const;
    // The extensions of the templates of a kind ("video", "audio", "picture"), in catalogue order, each once.
    QStringList getExtsByFileType(const QString &kind) const;

    // Kinds and abilities of a profile
    int profileType(const QString &profile) const;
    // The same as a text: "video", "audio" or "picture"; empty for an unknown profile.
    QString getProfileType(const QString &profile) const;
    // The type name of a parameter key; "bool" marks a switch.
    QString profileItemType(const QString &key) const;
    bool bSupportMultiAudio(const QString &profile) const;
    bool canWriteMetadata(const QString &profile) const;
    bool isBitCalcVisible(const QString &profile) const;
    // How long a picture of a slide show is shown by default, in milliseconds.
    QString timedelayDefaultValue() const;

    // Preset values
    // Replaces the data's parameters, quality levels and preset values with those of the template its url names.
    // Its group and media kind are kept; "picture" and "pictures" also get the display time of a picture. With
    // keepOwn set, parameters the data already holds stay. False, and the data unchanged, for an unknown url.
    bool getPresetData(OxmProfileData &data, int keepOwn = 0) const;

    // Encoding on the graphics card
    void setGpuAcceleration(bool on);
    bool gpuAcceleration() const { return m_gpuAcceleration; }
    // The profile that stands for this one in the current acceleration state; the profile itself when none does.
    QString replaceProfileUrl(const QString &profile) const;
    // The file names, separated by ";", of the templates not offered in the current acceleration state.
    QString hiddenTemplateText() const;
    // The file names of a text as hiddenTemplateText gives it.
    QStringList hidenH264ProfileFilter(const QString &text) const;

    // Custom profiles
    // Stores the data: over the custom profile its url names, else as a new custom profile named after its
    // template.
    bool saveCustomProfile(const OxmProfileData &data);
    // Stores the data as a new custom profile under the name; the new profile's url, empty when it failed.
    QString saveasCustomProfile(const QString &name, const OxmProfileData &data);
    bool removeCustomProfile(const QString &profile);

signals:
    // The set of templates changed: a reload, a saved or a removed custom profile.
    void templatesChanged();

private:
    explicit OxProfileManager(QObject *parent);
    void reload();
    QString customFileName(const QString &name) const;
    QString writeCustomProfile(const OxmProfileData &data, const QString &name, const QString &fileName);

    QString m_profileFolder;
    QMap<QString, OxProfileTemplate> m_templates;
    QMap<QString, QString> m_urlByFileName;
    // The preset of each template by its url, made when a profile first asks for it.
    mutable QHash<QString, OxmProfileData> m_presets;
    QList<int> m_profileKinds{1, 2, 3};
    bool m_gpuAcceleration = false;
};
