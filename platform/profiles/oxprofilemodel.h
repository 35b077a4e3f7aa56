#pragma once

#include <QStandardItemModel>

class OxProfileManager;

// The profiles of the manager for lists and combos: one row per group, in catalogue order, with its profiles as
// children. Follows the manager when its templates change.
class OxProfileModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Role { UrlRole = Qt::UserRole + 1, GroupRole, KindRole, IdRole };

    explicit OxProfileModel(OxProfileManager *manager, QObject *parent = nullptr);

    OxProfileManager *manager() const { return m_manager; }
    // The url of the profile recommended for a device family word ("PlayStation"); empty when there is none.
    QString getRecommendProfile(const QString &deviceWord) const;
    // The row of a profile, invalid when it is not listed.
    QModelIndex indexOfProfile(const QString &url) const;
    // The text shown for a group name.
    static QString groupText(const QString &group);
    void retranslate();

private:
    void refresh();

    OxProfileManager *m_manager;
};
