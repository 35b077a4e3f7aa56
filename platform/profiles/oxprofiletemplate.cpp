/*
 * Loads a folder of XML profile templates, and writes custom ones. Reading has two stages:
 * parseTemplate turns each file into a RawTemplate that remembers what the file itself set, then
 * TemplateResolver lays each one over its base, following chains of bases. The stages are separate
 * because a base may sort after the template that names it, so all files must be parsed before any
 * is merged. A file that fails in either stage is logged and skipped. The table of parameter types
 * decides how texts become variants, for templates and for values typed in the panel.
 */
#include "profiles/oxprofiletemplate.h"

#include "framework/oxlog.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

namespace {

// One row of the type table: a parameter key and the name of its type.
struct ParamType
{
    QLatin1StringView key;
    QLatin1StringView type;
};

constexpr QLatin1StringView BoolType{"bool"};
constexpr QLatin1StringView IntType{"int"};
constexpr QLatin1StringView TextType{"text"};

// Keys without a row here count as text, unless they begin with the switch prefix.
const QList<ParamType> &paramTypes()
{
    static const QList<ParamType> table{
        {Param::NoAudio, BoolType},
        {Param::TwoPass, BoolType},
        {Param::Zoom, IntType},
        {Param::Volume, IntType},
        {Param::TimeDelay, IntType},
        {Param::SampleRate, IntType},
        {Param::Channels, IntType},
        {Param::VbrQuality, IntType},
        {Param::Level, IntType},
        {Param::VideoQuality, IntType},
        {Param::AudioQuality, IntType},
        {QLatin1StringView("bf"), IntType},
        {QLatin1StringView("coder"), IntType},
        {Param::VideoBitrate, QLatin1StringView("bitrate")},
        {Param::AudioBitrate, QLatin1StringView("bitrate")},
        {Param::Size, QLatin1StringView("size")},
        {Param::FrameRate, QLatin1StringView("rate")},
        {Param::Aspect, QLatin1StringView("aspect")},
        {Param::Start, QLatin1StringView("time")},
        {Param::Length, QLatin1StringView("time")},
    };
    return table;
}

constexpr QLatin1StringView SwitchPrefix{"flag_"};

} // namespace

namespace Ox {

// For a switch, "true" in any case and "1" give true and all else, an empty text included, gives
// false. For an integer key, "44100" gives the number 44100, while a word such as "Auto" stays
// text, so special values survive. Types such as "bitrate" or "time" stay text too.
QVariant profileParamValue(const QString &key, const QString &text)
{
    const QString type = Ox::profileParamType(key);
    if (type == BoolType)
        return text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1";
    if (type == IntType) {
        bool ok = false;
        const int number = text.toInt(&ok);
        return ok ? QVariant(number) : QVariant(text);
    }
    return text;
}

} // namespace Ox

namespace {

// An empty or absent attribute gives an empty list, which merged takes as "not given" and so keeps
// the base's list.
QStringList splitList(const QString &text)
{
    QStringList items = text.split(u',', Qt::SkipEmptyParts);
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

// A template as its file gives it, before its base is merged in.
struct RawTemplate
{
    OxProfileTemplate own;
    // What the file itself sets, so that a base fills in only the rest.
    QStringList attributesSet;
};

// Pairs an XML attribute with the field it fills. parseTemplate and merged both walk this table,
// so a plain text attribute added here is read and inherited without further code.
const QList<std::pair<QLatin1StringView, QString OxProfileTemplate::*>> &textAttributes()
{
    static const QList<std::pair<QLatin1StringView, QString OxProfileTemplate::*>> table{
        {QLatin1StringView("id"), &OxProfileTemplate::id},
        {QLatin1StringView("group"), &OxProfileTemplate::group},
    };
    return table;
}

// The match is exact, case included. A word that is not listed gives Unknown, and
// readProfileTemplates leaves out a template that ends up with it.
Ox::ProfileKind kindFromText(const QString &text)
{
    if (text == MediaKind::Video)
        return Ox::ProfileKind::Video;
    if (text == MediaKind::Audio)
        return Ox::ProfileKind::Audio;
    if (text == MediaKind::Picture)
        return Ox::ProfileKind::Picture;
    return Ox::ProfileKind::Unknown;
}

// Elements with another tag, or without the key they need, are passed over silently. When a key
// occurs twice, the later element replaces the earlier one.
void readChildren(const QDomElement &root, RawTemplate &raw)
{
    OxProfileTemplate &t = raw.own;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        const QString key = e.attribute(QStringLiteral("key"));
        if (tag == u"name") {
            t.name = e.text().trimmed();
            raw.attributesSet << tag;
        } else if (tag == u"description") {
            t.description = e.text().trimmed();
            raw.attributesSet << tag;
        } else if (tag == u"tag" && !key.isEmpty()) {
            t.tags.insert(key, e.text().trimmed());
        } else if (tag == u"list" && !key.isEmpty()) {
            QStringList items;
            for (QDomElement item = e.firstChildElement(QStringLiteral("item")); !item.isNull();
                 item = item.nextSiblingElement(QStringLiteral("item")))
                items << item.text().trimmed();
            t.lists.insert(key, items);
        } else if (tag == u"param" && !key.isEmpty()) {
            // The value is typed here, once, so merging and later readers get variants. A missing
            // value attribute counts as an empty text.
            t.params.insert(key, {Ox::profileParamValue(key, e.attribute(QStringLiteral("value"))),
                                  splitList(e.attribute(QStringLiteral("choices"))),
                                  splitList(e.attribute(QStringLiteral("levels")))});
        }
    }
}

// Gives nothing when the file cannot be opened, is not well-formed XML or has another root
// element. The base is just noted by name; it is looked up later.
std::optional<RawTemplate> parseTemplate(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcOxPlatform, "Profile template %s cannot be read (%s); it is left out", qPrintable(path),
                  qPrintable(file.errorString()));
        return std::nullopt;
    }
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, &error, &line, &column)) {
        qCWarning(lcOxPlatform, "Profile template %s is damaged at line %d, column %d (%s); it is left out",
                  qPrintable(path), line, column, qPrintable(error));
        return std::nullopt;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != u"profile") {
        qCWarning(lcOxPlatform, "Profile template %s holds no <profile> element; it is left out", qPrintable(path));
        return std::nullopt;
    }
    RawTemplate raw;
    OxProfileTemplate &t = raw.own;
    for (const auto &[name, field] : textAttributes()) {
        // Presence counts, not content: group="" is recorded as set and replaces the base's group
        // with an empty one.
        if (root.hasAttribute(name)) {
            t.*field = root.attribute(name);
            raw.attributesSet << name;
        }
    }
    if (root.hasAttribute(QStringLiteral("kind"))) {
        t.kind = kindFromText(root.attribute(QStringLiteral("kind")));
        raw.attributesSet << QStringLiteral("kind");
    }
    if (root.hasAttribute(QStringLiteral("order"))) {
        // A text that is not a number gives 0.
        t.order = root.attribute(QStringLiteral("order")).toInt();
        raw.attributesSet << QStringLiteral("order");
    }
    // Not recorded in attributesSet, because merged takes the template's own base in every case.
    t.base = root.attribute(QStringLiteral("base"));
    readChildren(root, raw);
    return raw;
}

// The template with its base's values beneath its own.
OxProfileTemplate merged(const OxProfileTemplate &base, const RawTemplate &raw)
{
    const OxProfileTemplate &own = raw.own;
    // Starting from a copy means that whatever the file does not set is inherited, the id
    // included. The base's url, fileName and custom flag come along too; readProfileTemplates
    // replaces them afterwards.
    OxProfileTemplate result = base;
    for (const auto &[name, field] : textAttributes()) {
        if (raw.attributesSet.contains(name))
            result.*field = own.*field;
    }
    if (raw.attributesSet.contains(u"kind"))
        result.kind = own.kind;
    if (raw.attributesSet.contains(u"order"))
        result.order = own.order;
    if (raw.attributesSet.contains(u"name"))
        result.name = own.name;
    if (raw.attributesSet.contains(u"description"))
        result.description = own.description;
    // Own keys replace the base's and the others stay. A list is replaced as a whole, not
    // extended: a base with "PSP" and an own "device" list with "IPOD" give just "IPOD".
    result.tags.insert(own.tags);
    result.lists.insert(own.lists);
    for (auto it = own.params.cbegin(); it != own.params.cend(); ++it) {
        // Creates an empty entry when the base lacks the key, so new parameters and overridden
        // ones take the same path. The value is replaced even when it is empty; choices and levels
        // are replaced when the file lists some.
        OxProfileTemplateParam &param = result.params[it.key()];
        param.value = it->value;
        if (!it->choices.isEmpty())
            param.choices = it->choices;
        if (!it->levels.isEmpty())
            param.levels = it->levels;
    }
    // Names the direct parent, not the parent's own base that came with the copy.
    result.base = own.base;
    return result;
}

// Resolves templates depth first, bases before the templates that use them, and remembers each
// outcome, so a base shared by many is merged once and a broken one is reported once. It keeps a
// reference to the known templates, which must outlive it.
class TemplateResolver
{
public:
    TemplateResolver(QMap<QString, RawTemplate> raw, const QMap<QString, OxProfileTemplate> &known)
        : m_raw(std::move(raw)), m_known(known)
    {}

    // The finished template of a file name of this folder, or nothing when it or one of its bases is unusable.
    std::optional<OxProfileTemplate> resolve(const QString &fileName)
    {
        if (const auto done = m_done.constFind(fileName); done != m_done.cend())
            return *done;
        if (m_failed.contains(fileName))
            return std::nullopt;
        // Stops a loop of bases. With a based on b and b on a, resolve(a) enters b, which asks for
        // a again and gets nothing; b then fails, and so does a, so both are left out.
        if (m_visiting.contains(fileName)) {
            qCWarning(lcOxPlatform, "Profile template %s is its own base through %s; it is left out",
                      qPrintable(fileName), qPrintable(m_visiting.join(QStringLiteral(" -> "))));
            return std::nullopt;
        }
        // The name must be a key of m_raw, since the iterator is used unchecked. baseTemplate
        // tests for it, and readProfileTemplates passes keys of the same map.
        const RawTemplate &raw = *m_raw.constFind(fileName);
        std::optional<OxProfileTemplate> result;
        if (raw.own.base.isEmpty()) {
            result = raw.own;
        } else {
            m_visiting << fileName;
            const std::optional<OxProfileTemplate> base = baseTemplate(raw.own.base);
            // Must match the append above whether or not a base was found; a name left behind
            // would make a later use of that template look like a loop.
            m_visiting.removeLast();
            if (base)
                result = merged(*base, raw);
            else
                qCWarning(lcOxPlatform, "Profile template %s names the base %s, which cannot be used; it is left out",
                          qPrintable(fileName), qPrintable(raw.own.base));
        }
        if (result)
            m_done.insert(fileName, *result);
        else
            m_failed << fileName;
        return result;
    }

private:
    // A file of this folder hides a known template of the same name. A template therefore cannot
    // derive from a known one that shares its file name: it would find itself and count as a loop.
    std::optional<OxProfileTemplate> baseTemplate(const QString &fileName)
    {
        if (m_raw.contains(fileName))
            return resolve(fileName);
        // The known templates are keyed by url while a base is given by file name, hence the
        // search. They are already merged and are used as they are.
        for (const OxProfileTemplate &known : m_known) {
            if (known.fileName == fileName)
                return known;
        }
        return std::nullopt;
    }

    QMap<QString, RawTemplate> m_raw;
    const QMap<QString, OxProfileTemplate> &m_known;
    QMap<QString, OxProfileTemplate> m_done;
    QStringList m_failed;
    // The templates whose bases are being resolved, outermost first; the loop warning prints it as
    // the path.
    QStringList m_visiting;
};

} // namespace

namespace Ox {

QString profileKindText(ProfileKind kind)
{
    switch (kind) {
    case ProfileKind::Video:
        return MediaKind::Video;
    case ProfileKind::Audio:
        return MediaKind::Audio;
    case ProfileKind::Picture:
        return MediaKind::Picture;
    case ProfileKind::Unknown:
        break;
    }
    return {};
}

// The prefix is tested first, so "flag_vn" is a switch without a row in the table.
QString profileParamType(const QString &key)
{
    if (key.startsWith(SwitchPrefix))
        return BoolType;
    for (const ParamType &entry : paramTypes()) {
        if (entry.key == key)
            return entry.type;
    }
    return TextType;
}

// A folder that does not exist gives an empty list of files and so an empty result, without a
// warning.
QMap<QString, OxProfileTemplate> readProfileTemplates(const QString &folder, bool custom,
                                                      const QMap<QString, OxProfileTemplate> &known)
{
    const QStringList files =
        QDir(folder).entryList({QLatin1StringView("*") + TemplateSuffix}, QDir::Files | QDir::Readable, QDir::Name);
    QMap<QString, RawTemplate> raw;
    for (const QString &fileName : files) {
        if (std::optional<RawTemplate> parsed = parseTemplate(folder + u'/' + fileName))
            raw[fileName] = std::move(*parsed);
    }
    TemplateResolver resolver(raw, known);
    QMap<QString, OxProfileTemplate> result;
    for (auto it = raw.cbegin(); it != raw.cend(); ++it) {
        std::optional<OxProfileTemplate> t = resolver.resolve(it.key());
        if (!t)
            continue;
        // Set after resolving, because a template merged onto a known base still carries that
        // base's file name, url and custom flag.
        t->fileName = it.key();
        t->url = folder + u'/' + it.key();
        t->custom = custom;
        // Checked after merging, since the kind may come from the base. A template without a kind
        // is left out itself, but can still serve as base for others in this folder that name
        // theirs.
        if (t->kind == ProfileKind::Unknown) {
            qCWarning(lcOxPlatform, "Profile template %s names no kind of output; it is left out", qPrintable(t->url));
            continue;
        }
        result.insert(t->url, *t);
    }
    return result;
}

// Tags, lists, id, description and the parameters' choices are not written, so on reading they
// come from the base. Group, kind, order and name are written even when empty and then replace the
// base's.
bool writeProfileTemplate(const QString &path, const OxProfileTemplate &profile)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"),
                                                              QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = document.createElement(QStringLiteral("profile"));
    root.setAttribute(QStringLiteral("base"), profile.base);
    root.setAttribute(QStringLiteral("group"), profile.group);
    // Unknown is written as an empty text, which reads back as Unknown and gets the template left
    // out, so the caller must set a kind.
    root.setAttribute(QStringLiteral("kind"), profileKindText(profile.kind));
    root.setAttribute(QStringLiteral("order"), profile.order);
    document.appendChild(root);
    QDomElement name = document.createElement(QStringLiteral("name"));
    name.appendChild(document.createTextNode(profile.name));
    root.appendChild(name);
    for (auto it = profile.params.cbegin(); it != profile.params.cend(); ++it) {
        QDomElement param = document.createElement(QStringLiteral("param"));
        param.setAttribute(QStringLiteral("key"), it.key());
        // The text form reads back through profileParamValue: true becomes "true" and then true
        // again, 44100 becomes "44100" and then the integer.
        param.setAttribute(QStringLiteral("value"), it->value.toString());
        if (!it->levels.isEmpty())
            param.setAttribute(QStringLiteral("levels"), it->levels.join(u','));
        root.appendChild(param);
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so an existing
    // profile survives a failed write.
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly)) {
        qCWarning(lcOxPlatform, "Custom profile %s cannot be written (%s)", qPrintable(path),
                  qPrintable(file.errorString()));
        return false;
    }
    file.write(document.toByteArray(2));
    // Also returns false when the write above failed, so that call needs no check of its own.
    return file.commit();
}

} // namespace Ox
