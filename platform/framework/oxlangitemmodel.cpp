/*
 * Lists the interface languages by looking for translation files, and settles which one is
 * current. The static methods read the folder and the preference anew on each call, while a model
 * takes its list once, in the constructor, and keeps it.
 */
#include "framework/oxlangitemmodel.h"

#include "framework/oxfolders.h"
#include "framework/oxpref.h"

#include <QDir>

namespace {

constexpr QLatin1StringView LanguageKey{"ui_language"};
// Translations are named "oxmconvert_<locale>.qm".
constexpr QLatin1StringView TranslationPrefix{"oxmconvert_"};

// Ignores the country, so a system set to de_AT gets a translation made for de_DE.
bool sameLanguage(const QLocale &a, const QLocale &b)
{
    return a.language() == b.language();
}

} // namespace

OxLangItemModel::OxLangItemModel(QObject *parent) : QAbstractListModel(parent)
{
    const QLocale current = currentLanguage();
    m_languages.append(current);
    const QList<QLocale> available = availableLanguages();
    for (const QLocale &language : available) {
        if (!sameLanguage(language, current))
            m_languages.append(language);
    }
}

int OxLangItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_languages.size());
}

QVariant OxLangItemModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid indexes, rows past the end and child indexes, so that at() below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QLocale &language = m_languages.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return language.nativeLanguageName();
    case Qt::ToolTipRole:
        return QLocale::languageToString(language.language());
    case LocaleNameRole:
        return language.name();
    default:
        return {};
    }
}

QString OxLangItemModel::currentLangName()
{
    return QLocale::languageToString(currentLanguage().language());
}

QLocale OxLangItemModel::currentLanguage()
{
    const QList<QLocale> available = availableLanguages();
    const auto translated = [&](const QLocale &wanted) {
        return std::find_if(available.cbegin(), available.cend(),
                            [&](const QLocale &language) { return sameLanguage(language, wanted); });
    };
    const QString stored = OxPref::value(LanguageKey).toString();
    if (!stored.isEmpty()) {
        // A stored name that QLocale does not know becomes the C locale, which the list never
        // holds, so the search goes on with the system's language.
        if (const auto found = translated(QLocale(stored)); found != available.cend())
            return *found;
    }
    if (const auto found = translated(QLocale::system()); found != available.cend())
        return *found;
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QList<QLocale> OxLangItemModel::availableLanguages()
{
    // English needs no file: it is in the list even when the folder is missing or empty.
    QList<QLocale> languages{QLocale(QLocale::English, QLocale::UnitedStates)};
    const QDir translations(Ox::installedDataPath() + QStringLiteral("/translations"));
    const QStringList files = translations.entryList({TranslationPrefix + QStringLiteral("*.qm")}, QDir::Files);
    for (const QString &file : files) {
        // The prefix has 11 characters and ".qm" has 3, so "oxmconvert_de.qm" leaves "de".
        const QLocale language(file.mid(TranslationPrefix.size()).chopped(3));
        // Skips names that QLocale cannot read, and an English file, since English already stands
        // first.
        if (language.language() != QLocale::C && !sameLanguage(language, languages.first()))
            languages.append(language);
    }
    return languages;
}
