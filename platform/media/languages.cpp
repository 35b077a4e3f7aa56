/*
 * Answers both lookups from one hash, read from the system's iso-codes JSON on first use and keyed
 * by lowercase code.
 */
#include "media/languages.h"

#include "framework/oxlog.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Media {
namespace {

constexpr const char *IsoCodesTable = "/usr/share/iso-codes/json/iso_639-2.json";

struct Language
{
    QString code3;
    QString word;
};

const QHash<QString, Language> &languages()
{
    // Built once, by the first call. If the table cannot be read, the empty hash is kept for the
    // rest of the run, so the warning appears once and every lookup gives an empty string.
    static const QHash<QString, Language> table = [] {
        QHash<QString, Language> byCode;
        QFile file(QString::fromLatin1(IsoCodesTable));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcOxPlatform) << "No language names:" << file.fileName() << file.errorString();
            return byCode;
        }
        const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value("639-2").toArray();
        for (const auto &value : entries) {
            const QJsonObject entry = value.toObject();
            const QString name = entry.value("name").toString();
            const QString terminology = entry.value("alpha_3").toString();
            const QString bibliographic = entry.value("bibliographic").toString();
            // The bibliographic code is present only where it differs from the other: German has
            // "deu" and "ger", and "ger" is taken.
            const Language language{bibliographic.isEmpty() ? terminology : bibliographic,
                                    name.section(u';', 0, 0).section(u',', 0, 0).section(u' ', 0, 0).trimmed()};
            // All the codes of a language lead to the same entry, so "de", "deu" and "ger" each
            // give "ger".
            for (const QString &code : {terminology, bibliographic, entry.value("alpha_2").toString()}) {
                if (!code.isEmpty())
                    byCode.insert(code, language);
            }
        }
        return byCode;
    }();
    return table;
}

} // namespace

QString languageCode3(const QString &code)
{
    return languages().value(code.toLower()).code3;
}

QString languageWord(const QString &code)
{
    return languages().value(code.toLower()).word;
}

} // namespace Media
