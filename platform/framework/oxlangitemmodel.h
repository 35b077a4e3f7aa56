#pragma once

#include <QAbstractListModel>

// The interface languages that the program has translations for, the current one first.
class OxLangItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit OxLangItemModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The English name of the current interface language, as "English" or "German".
    static QString currentLangName();

private:
    QList<QLocale> m_languages;
};
