#pragma once

#include <QComboBox>
#include <QPointer>

class OxProfileModel;
class QStandardItemModel;

// A combo of output profiles, grouped, limited to the kinds that suit the media at hand. It signals only a profile
// that a person picks: never one set through changeProfile, and never a turn of the mouse wheel over it.
class OxProfileComboBox : public QComboBox
{
    Q_OBJECT

public:
    // What each entry of the list carries.
    enum Role { UrlRole = Qt::UserRole + 1, GroupRole, MixedRole };

    explicit OxProfileComboBox(QWidget *parent = nullptr);
    ~OxProfileComboBox() override;

    // Lists the profiles of the model; the group named by viewName comes first.
    void initProfileCombo(const QString &viewName, OxProfileModel *model);
    // Shows the profile. An empty url and group show that the selection holds several profiles. With refill the list
    // is built again for the media kinds: "video" offers every profile, "audio" the audio ones, "picture" and
    // "pictures" (slide shows, silent videos) all but the audio ones; no kind offers every profile.
    void changeProfile(const QString &url, const QString &group, bool refill = true,
                       const QStringList &mediaKinds = {});
    // "auto" lets the style place the list; "down" and "up" open it below or above the combo.
    void setPopupDirection(const QString &direction) { m_popupDirection = direction; }
    // Lets a person type to find a profile.
    void setSearchShow(bool show);
    bool isMixed() const;
    void retranslate();

    void showPopup() override;

signals:
    void currentProfileChanged(const QString &url, const QString &group);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void rebuild();
    void onActivated(int index);
    int rowOf(const QString &url, const QString &group) const;
    bool hasMixedRow() const;
    void setMixedShown(bool shown);

    QPointer<OxProfileModel> m_source;
    QStandardItemModel *m_items;
    QString m_viewName;
    QString m_popupDirection{QStringLiteral("auto")};
    QStringList m_mediaKinds;
};
