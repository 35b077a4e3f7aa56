#pragma once

#include <QAbstractListModel>
#include <QLocale>

// The interface languages that the program has translations for, the current one first.
class OxLangItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit OxLangItemModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The locale name of each row ("de_DE"), beside the language's own name for display.
    static constexpr int LocaleNameRole = Qt::UserRole;

    // The English name of the current interface language, as "English" or "German".
    static QString currentLangName();
    // The interface's language: the stored choice or the system's when the program has a translation for it,
    // otherwise English.
    static QLocale currentLanguage();
    // The languages that the program has translations for, English among them.
    static QList<QLocale> availableLanguages();

private:
    QList<QLocale> m_languages;
};
