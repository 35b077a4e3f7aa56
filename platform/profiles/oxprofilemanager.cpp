/*
 * Loads the installed and the custom templates into one map keyed by url and answers questions
 * about a profile from it. reload() refills the map and the index from file name to url, drops the
 * cached presets and then announces the change. Lookups of a single profile go through
 * findTemplate(). getPresetData() copies a template's values into a profile's data, while
 * writeCustomProfile() goes the other way, storing data as a template file and reloading. Template
 * pointers point into the map, so none may be kept across a reload.
 */
#include "profiles/oxprofilemanager.h"

#include "framework/oxfolders.h"
#include "framework/oxlog.h"
#include "profiles/oxmprofiledata.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

namespace {

constexpr QLatin1StringView CustomPrefix{"custom_"};
constexpr QLatin1StringView CustomGroup{"Custom"};
constexpr QChar HiddenSeparator{u';'};

// The identifiers of the containers that carry several audio streams.
const QStringList &multiAudioIds()
{
    static const QStringList ids{QStringLiteral("avi"), QStringLiteral("avi_hd"), QStringLiteral("mkv"),
                                 QStringLiteral("mkv_hd")};
    return ids;
}

// Turns null by itself when the manager is destroyed with its parent, so a later instance() makes
// a new one instead of returning a dangling pointer.
QPointer<OxProfileManager> s_instance;

bool isPictureKind(const QString &kind)
{
    return kind == MediaKind::Picture || kind == MediaKind::Pictures;
}

QString fileNameOf(const QString &profile)
{
    // A text without "/" is its own last section, so a bare file name comes back unchanged.
    return profile.section(u'/', -1);
}

// The bit rates of a template that come in quality levels, with the parameter that holds the level.
constexpr std::pair<QLatin1StringView, QLatin1StringView> LevelledRates[] = {
    {Param::VideoBitrate, Param::VideoQuality},
    {Param::AudioBitrate, Param::AudioQuality},
};

bool hasLevels(const OxProfileTemplate &t, QLatin1StringView rateKey)
{
    const auto param = t.params.constFind(rateKey);
    return param != t.params.cend() && !param->levels.isEmpty();
}

// The quality level of each levelled bit rate, as its value in the profile names it.
void settleQualityLevels(const OxProfileTemplate &t, OxmProfileData &data)
{
    // The level is looked up from the text of the bit rate, so the rates and the quality data must
    // be in place before this runs.
    for (const auto &[rateKey, levelKey] : LevelledRates) {
        if (hasLevels(t, rateKey))
            data.setParam(levelKey, data.getQualityDataIndex(levelKey, data.paramText(rateKey)));
    }
}

// The parameters of a template as a profile carries them, and the quality levels of its bit rates.
OxmProfileData presetFromTemplate(const OxProfileTemplate &t)
{
    OxmProfileData data;
    for (auto it = t.params.cbegin(); it != t.params.cend(); ++it)
        data.m_params.insert(it.key(), it->value);
    // Copied before the quality levels are settled: m_presetParams holds just what the template
    // gives, while m_params also receives the levels.
    data.m_presetParams = data.m_params;
    for (const auto &[rateKey, levelKey] : LevelledRates) {
        const QStringList levels = t.params.value(rateKey).levels;
        // An entry's position in the template's list is its level number. A list of two rates
        // fills levels 0 and 1; entries from the number of Custom on are left out, because Custom
        // has no rate of its own.
        for (int level = 0; level < levels.size() && level < int(Ox::QualityLevel::Custom); ++level)
            data.setQualityData(levelKey, level, levels.at(level));
    }
    settleQualityLevels(t, data);
    return data;
}

} // namespace

OxProfileManager *OxProfileManager::instance(QObject *parent, bool reload)
{
    // The constructor reads the templates itself, so the call that creates the manager returns
    // without looking at the reload flag.
    if (!s_instance) {
        s_instance = new OxProfileManager(parent ? parent : QCoreApplication::instance());
        return s_instance;
    }
    if (reload)
        s_instance->reload();
    return s_instance;
}

OxProfileManager::OxProfileManager(QObject *parent)
    : QObject(parent), m_profileFolder(Ox::installedDataPath() + QStringLiteral("/profiles"))
{
    // Nothing can be connected during construction, so the signal of this first read reaches no
    // receiver; users of the manager have to query it once themselves.
    reload();
}

OxProfileManager::~OxProfileManager() = default;

QString OxProfileManager::customProfileFolder() const
{
    return Ox::appDataPath() + QStringLiteral("/profiles");
}

void OxProfileManager::setProfileKinds(const QList<int> &kinds)
{
    m_profileKinds = kinds;
}

void OxProfileManager::reload()
{
    m_templates = Ox::readProfileTemplates(m_profileFolder, false);
    if (m_templates.isEmpty())
        qCWarning(lcOxPlatform, "No profile template was found in %s", qPrintable(m_profileFolder));
    // The installed templates are an input to reading the custom ones, so they must be in the map
    // first. In the merge, a custom template replaces an installed one with the same url.
    m_templates.insert(Ox::readProfileTemplates(customProfileFolder(), true, m_templates));
    m_urlByFileName.clear();
    // Presets are built from the templates just replaced; keeping them would hand out the old
    // values.
    m_presets.clear();
    // When two folders hold the same file name, the template later in the map's key order takes
    // the bare name.
    for (const OxProfileTemplate &t : std::as_const(m_templates))
        m_urlByFileName.insert(t.fileName, t.url);
    // Comes last because receivers call back into the manager and need the map and the index
    // complete.
    emit templatesChanged();
}

// Templates

const OxProfileTemplate *OxProfileManager::findTemplate(const QString &profile) const
{
    if (profile.isEmpty())
        return nullptr;
    if (const auto it = m_templates.constFind(profile); it != m_templates.cend())
        return &*it;
    // The full url has priority. Failing that, only the part after the last "/" counts, so
    // "mp4.format.xml" and "/elsewhere/mp4.format.xml" find the same template.
    const QString url = m_urlByFileName.value(fileNameOf(profile));
    const auto it = m_templates.constFind(url);
    return it != m_templates.cend() ? &*it : nullptr;
}

QList<const OxProfileTemplate *> OxProfileManager::catalogue() const
{
    QList<const OxProfileTemplate *> list;
    for (const OxProfileTemplate &t : m_templates)
        list << &t;
    std::stable_sort(list.begin(), list.end(), [](const OxProfileTemplate *a, const OxProfileTemplate *b) {
        // False sorts before true, so an installed template with order 5 still precedes a custom
        // one with order 1. The file name makes the order definite when the first two are equal.
        return std::tie(a->custom, a->order, a->fileName) < std::tie(b->custom, b->order, b->fileName);
    });
    return list;
}

QString OxProfileManager::templateUrl(const QString &extName, const QString &group) const
{
    for (const OxProfileTemplate *t : catalogue()) {
        // The extension is compared exactly, case included.
        if (t->params.value(Param::ExtName).value.toString() == extName && (group.isEmpty() || t->group == group))
            return t->url;
    }
    return {};
}

QString OxProfileManager::templateName(const QString &profile) const
{
    const OxProfileTemplate *t = findTemplate(profile);
    return t ? t->name : QString();
}

QString OxProfileManager::templateCatalogName(const QString &profile) const
{
    const OxProfileTemplate *t = findTemplate(profile);
    return t ? t->group : QString();
}

QString OxProfileManager::templateUniqueID(const QString &profile) const
{
    const OxProfileTemplate *t = findTemplate(profile);
    return t ? t->id : QString();
}

QString OxProfileManager::templateTagValue(const QString &profile, const QString &tag) const
{
    const OxProfileTemplate *t = findTemplate(profile);
    return t ? t->tags.value(tag) : QString();
}

QStringList OxProfileManager::templateAdvancedProperties(const QString &property, const QString &profile) const
{
    const OxProfileTemplate *t = findTemplate(profile);
    return t ? t->lists.value(property) : QStringList();
}

QStringList OxProfileManager::templateParamChoices(const QString &profile, const QString &key) const
{
    const OxProfileTemplate *t = findTemplate(profile);
    return t ? t->params.value(key).choices : QStringList();
}

QStringList OxProfileManager::getExtsByFileType(const QString &kind) const
{
    QStringList exts;
    for (const OxProfileTemplate *t : catalogue()) {
        const QString ext = t->params.value(Param::ExtName).value.toString();
        if (getProfileType(t->url) == kind && !ext.isEmpty() && !exts.contains(ext))
            exts << ext;
    }
    return exts;
}

// Kinds and abilities

int OxProfileManager::profileType(const QString &profile) const
{
    const OxProfileTemplate *t = findTemplate(profile);
    return t ? int(t->kind) : int(Ox::ProfileKind::Unknown);
}

QString OxProfileManager::getProfileType(const QString &profile) const
{
    return Ox::profileKindText(Ox::ProfileKind(profileType(profile)));
}

QString OxProfileManager::profileItemType(const QString &key) const
{
    return Ox::profileParamType(key);
}

bool OxProfileManager::bSupportMultiAudio(const QString &profile) const
{
    // Goes by the template's id and not by its extension, so a template that writes mkv files
    // under another id gets false.
    return multiAudioIds().contains(templateUniqueID(profile));
}

bool OxProfileManager::canWriteMetadata(const QString &profile) const
{
    // Only the exact text "true" counts; a missing tag or any other spelling means no.
    return templateTagValue(profile, TemplateTag::Metadata) == u"true";
}

bool OxProfileManager::isBitCalcVisible(const QString &profile) const
{
    const OxProfileTemplate *t = findTemplate(profile);
    return t && t->kind == Ox::ProfileKind::Video && t->params.contains(Param::VideoBitrate);
}

QString OxProfileManager::timedelayDefaultValue() const
{
    return QString::number(Param::DefaultTimeDelayMs);
}

// Preset values

bool OxProfileManager::getPresetData(OxmProfileData &data, int keepOwn) const
{
    const OxProfileTemplate *t = findTemplate(data.m_url);
    if (!t)
        return false;
    // Every task of an import takes the same preset: the maps are shared, not built again.
    auto preset = m_presets.constFind(t->url);
    // The cache is keyed by the template's own url, so data that names the template by its bare
    // file name shares the entry with data that holds the full url.
    if (preset == m_presets.cend())
        preset = m_presets.insert(t->url, presetFromTemplate(*t));
    data.m_presetParams = preset->m_presetParams;
    data.m_videoQuality = preset->m_videoQuality;
    data.m_audioQuality = preset->m_audioQuality;
    if (keepOwn) {
        // The data's own values go in second and so win over the preset's. An own bit rate may
        // belong to another level than the preset's rate, which is why the levels are settled
        // again, after the quality data above was copied.
        QMap<QString, QVariant> params = preset->m_params;
        params.insert(data.m_params);
        data.m_params = params;
        settleQualityLevels(*t, data);
    } else {
        data.m_params = preset->m_params;
    }
    if (data.m_group.isEmpty())
        data.m_group = t->group;
    // Has to follow the replacement of m_params, which would discard it. The test lets a display
    // time from the template, or one kept from the data, take precedence over the default.
    if (isPictureKind(data.m_mediaType) && !data.hasParam(Param::TimeDelay))
        data.setParam(Param::TimeDelay, timedelayDefaultValue().toInt());
    return true;
}

// Encoding on the graphics card

void OxProfileManager::setGpuAcceleration(bool on)
{
    // Only the flag changes and no signal is sent; results of replaceProfileUrl() and
    // hiddenTemplateText() obtained earlier must be asked for again.
    m_gpuAcceleration = on;
}

QString OxProfileManager::replaceProfileUrl(const QString &profile) const
{
    const OxProfileTemplate *t = findTemplate(profile);
    if (!t)
        return profile;
    // The link is stored on one side: the accelerated template names the file of the plain one. If
    // a.xml is tagged for b.xml, a.xml gives b.xml's url with acceleration off, and b.xml gives
    // a.xml's url with it on. If b.xml is not known, the caller's text comes back as it was
    // passed.
    const QString standsFor = t->tags.value(TemplateTag::AcceleratedFor);
    if (!m_gpuAcceleration && !standsFor.isEmpty())
        return m_urlByFileName.value(standsFor, profile);
    if (m_gpuAcceleration) {
        for (const OxProfileTemplate &other : m_templates) {
            if (other.tags.value(TemplateTag::AcceleratedFor) == t->fileName)
                return other.url;
        }
    }
    return profile;
}

QString OxProfileManager::hiddenTemplateText() const
{
    QStringList hidden;
    for (const OxProfileTemplate &t : m_templates) {
        const QString standsFor = t.tags.value(TemplateTag::AcceleratedFor);
        if (standsFor.isEmpty())
            continue;
        // Each tagged template hides one side of its pair: the plain file name with acceleration
        // on, its own with acceleration off.
        hidden << (m_gpuAcceleration ? standsFor : t.fileName);
    }
    return hidden.join(HiddenSeparator);
}

QStringList OxProfileManager::hidenH264ProfileFilter(const QString &text) const
{
    // Skipping empty parts makes an empty text give an empty list and not a list with one empty
    // name.
    return text.split(HiddenSeparator, Qt::SkipEmptyParts);
}

// Custom profiles

QString OxProfileManager::customFileName(const QString &name) const
{
    QString stem;
    for (const QChar c : name)
        stem += c.isLetterOrNumber() || c == u'-' ? c : u'_';
    if (stem.isEmpty())
        stem = QStringLiteral("profile");
    QString fileName = CustomPrefix + stem + Ox::TemplateSuffix;
    // Counts from 2 until the name is free among the installed and custom templates in the index:
    // custom_A, then custom_A_2, then custom_A_3, each with the suffix.
    for (int n = 2; m_urlByFileName.contains(fileName); ++n)
        fileName = CustomPrefix + stem + u'_' + QString::number(n) + Ox::TemplateSuffix;
    return fileName;
}

QString OxProfileManager::writeCustomProfile(const OxmProfileData &data, const QString &name, const QString &fileName)
{
    const OxProfileTemplate *source = findTemplate(data.m_url);
    if (!source || name.trimmed().isEmpty()) {
        qCWarning(lcOxPlatform, "A custom profile needs a name and a known template (%s)", qPrintable(data.m_url));
        return {};
    }
    OxProfileTemplate custom;
    // A custom profile made from another custom one takes over that one's base, so bases do not
    // form a chain.
    custom.base = source->custom ? source->base : source->fileName;
    custom.name = name.trimmed();
    custom.group = CustomGroup;
    custom.kind = source->kind;
    custom.order = source->order;
    for (auto it = data.m_params.cbegin(); it != data.m_params.cend(); ++it) {
        // Settings that belong to a single task stay out, or they would be carried into each later
        // use of the profile.
        if (!Param::isTaskOwn(it.key()))
            custom.params.insert(it.key(), {it.value(), {}, {}});
    }
    const QString path = customProfileFolder() + u'/' + fileName;
    if (!Ox::writeProfileTemplate(path, custom))
        return {};
    // The file must be written before this, so that the new url is known when it is returned. The
    // call invalidates source, and also fileName when it refers into the map; path is a separate
    // string and stays valid.
    reload();
    return path;
}

QString OxProfileManager::saveasCustomProfile(const QString &name, const OxmProfileData &data)
{
    return writeCustomProfile(data, name, customFileName(name));
}

bool OxProfileManager::saveCustomProfile(const OxmProfileData &data)
{
    const OxProfileTemplate *t = findTemplate(data.m_url);
    if (!t)
        return false;
    if (t->custom)
        return !writeCustomProfile(data, t->name, t->fileName).isEmpty();
    // An installed template is never overwritten. Untranslated, "MP4" becomes "MP4 (custom)" in a
    // file starting with custom_MP4__custom_, and saving again from the same template adds _2.
    return !saveasCustomProfile(tr("%1 (custom)").arg(t->name), data).isEmpty();
}

bool OxProfileManager::removeCustomProfile(const QString &profile)
{
    const OxProfileTemplate *t = findTemplate(profile);
    if (!t || !t->custom)
        return false;
    const bool removed = QFile::remove(t->url);
    // Follows the removal because it leaves t dangling. It also runs when the removal failed, so
    // the map matches the folder either way.
    reload();
    return removed;
}
