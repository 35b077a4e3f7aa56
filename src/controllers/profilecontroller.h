#pragma once

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

class OxProfileComboBox;
class OxProfileManager;
class OxProfileModel;
class OxmProfileData;
class OxmTaskItem;
class OxmTaskItemModel;
class OxmTaskItemProxyModel;
class OxmTaskItemView;

Q_MOC_INCLUDE("items/oxmtaskitem.h")
Q_MOC_INCLUDE("profiles/oxmprofiledata.h")

// The profile controller of one task list: the in-place profile combo over the target column, the profile data of
// the selection for the host's profile panel, the check of a chosen profile against the portable devices that the
// selection outputs to, and applying that profile to the selected tasks.
//
// Profile changes travel as a url and a group. The host's combo, the in-place combo and this controller echo each
// other's changes, so the controller raises its ignore flag around every emission that could come back, and the
// in-place combo carries "changedInternal" while a change that it started is being applied.
//
// The lists of profile data point into the tasks' own stores, or at a local value: valid during the emission only.
// A panel that edits what it shows hands each edit back through the edit controller's slotPropertyValueChanged.
//
// Defined by concern in controllers/: construction and settings in profilecontroller.cpp; the device check and its
// question in devicechecks.cpp; the in-place combo in profilecombo.cpp; the selection's profile data and one more
// output profile in selectionprofiles.cpp; applying a chosen profile in applyprofile.cpp.
class ProfileController : public QObject
{
    Q_OBJECT

public:
    // What the device question answers.
    enum ProfileChangeSolution : int {
        ChangeToSupported = 0, // the device-bound rows get profiles their devices play
        KeepChosen = 1,
        CancelChange = 2,
    };

    // Where the user last sent outputs and the device family that goes with it: the host writes them, the device
    // checks read them when no task is selected.
    static constexpr QLatin1StringView LastOutputDirKey{"last_output_dir"};
    static constexpr QLatin1StringView LastDeviceFamilyKey{"last_apple_device_family"};

    // The controller lives as a child of the view and connects the view's target-column and selection signals.
    ProfileController(OxmTaskItemModel *model, OxmTaskItemView *view);
    ~ProfileController() override;

    // --- Construction and settings (profilecontroller.cpp) ---
    OxmTaskItemModel *sourceModel() const { return m_model; }
    // The view's model as the sorting proxy; null when the view shows the task model itself.
    OxmTaskItemProxyModel *proxyModel() const;
    // Neither is owned; both are guarded.
    void setProfileManager(OxProfileManager *manager);
    void setProfileModel(OxProfileModel *model);
    // Takes effect when the in-place combo is made.
    void setProfileComboLastView(const QString &viewName) { m_comboLastView = viewName; }
    void setIgnoreProfileChange(bool ignore) { m_ignoreProfileChange = ignore; }
    bool isIgnoreProfileChange() const { return m_ignoreProfileChange; }

    // --- Device checks (devicechecks.cpp) ---
    // The targets and device families of the convertable selected rows, parallel; true when one of them is a sound
    // node.
    bool urlListOfSelected(QStringList &urls, QStringList &families) const;
    // "iPod", "iPad", "iPhone", "iTunes" or "PSP" for a url with that scheme, in any case; empty otherwise.
    static QString deviceFromUrl(const QString &url);
    static QSet<QString> deviceList(const QStringList &urls);
    // Asks only when a device may not play the profile.
    ProfileChangeSolution validateDeviceProfile(const QString &profileUrl);
    ProfileChangeSolution profileChangeSolution(const QSet<QString> &devices, bool oneItem);

    // --- The in-place combo (profilecombo.cpp) ---
    // Once, after the profile model and the combo's view name were given.
    void initProfileColumn();
    void locateProfileCombox(QRect cell);
    void retranslate();

    // --- The selection's profiles (selectionprofiles.cpp) ---
    // Adds an output profile to the source task of the current row and makes the new one current; false without a
    // current row, and when the task has no children afterwards.
    bool addProfile(OxmProfileData &data, QString &url);

    // --- Applying a chosen profile (applyprofile.cpp) ---
    // The extra audio tracks of the task's profile follow its audio effect entries.
    void refreshAudioExtend(OxmTaskItem *item);
    // Gives a device-bound task a profile its device plays; false, with the task untouched, when the chosen one
    // suits it already.
    bool autoSelectDeviceProfile(OxmTaskItem *item, const QString &targetUrl, const QString &profileUrl, QString &url,
                                 QString &group, const QString &family);

public slots:
    // From the host's combo, the in-place combo or the import; the sender tells them apart.
    void setCurrentProfile(const QString &url, const QString &group);

signals:
    // Always emitted with the ignore flag raised.
    void currentProfileChanged(const QString &url, const QString &group);
    void playerProfileShouldChanged();
    // Once per selected row that a chosen profile was offered to, taken or not, with its index in both places.
    void currentItemChanged(const QModelIndex &current, const QModelIndex &previous);
    void profileChanged(const QList<OxmProfileData *> &profiles, int audiostreamnum = 1);
    void putProfileData(const QList<OxmProfileData *> &profiles);
    // The panel shows settings that a run holds (read-only) or that take edits again.
    void panelReadOnlyChanged(bool readOnly);

protected:
    // Installed on the in-place combo only; never swallows an event.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    // --- The in-place combo (profilecombo.cpp) ---
    void on_clickTargetColumn(QRect rect, QModelIndex idx);
    void on_clickedOtherColumn(QModelIndex idx);
    void on_mouseMoveInTargetColumn(QRect rect, QModelIndex idx);
    void on_mouseMoveOutTargetColumn();

    // --- The selection's profiles (selectionprofiles.cpp) ---
    void on_selectionNotified();
    // Tells the panel when the shown tasks start or end converting.
    void refreshPanelReadOnly();

private:
    // --- The in-place combo (profilecombo.cpp) ---
    // Shows the row's profile in the combo, offering the profiles of the row's media, without signalling.
    void loadRowProfile(const QModelIndex &idx);
    // Whether the combo may be offered on the row: convertable and not converting.
    bool comboSuits(const QModelIndex &idx) const;
    void hideCombo();

    // --- The selection's profiles (selectionprofiles.cpp) ---
    // Whether a run holds the settings of a selected task.
    bool selectionSettingsInUse() const;

    // --- Applying a chosen profile (applyprofile.cpp) ---
    // Emits with the ignore flag raised, so that the host's combo does not echo the change back.
    void announceCurrentProfile(const QString &url, const QString &group);
    // After a cancelled device question the host's combo shows the model's current profile again.
    void restorePreviousProfile();
    // Gives the chosen profile to the selected rows that take it, or to the model for an empty selection, and tells
    // the panel and the host's combo.
    void applyChosenProfile(const QString &url, const QString &group, ProfileChangeSolution answer);
    // One selected row; true when it was given a profile.
    bool applyToRow(const QModelIndex &row, OxmTaskItem *item, const OxmProfileData &chosen, const QString &profileKind,
                    ProfileChangeSolution answer, bool sessionWorks, QList<OxmProfileData *> &changed);
    // A sound-only source takes only sound profiles.
    static bool takesProfile(const OxmTaskItem &item, const QString &profileKind);
    // Without a selection the device the user last sent outputs to decides the model's current profile.
    void chooseForLastDevice(const QString &profileUrl, QString &url, QString &group) const;
    static bool profileSuitsDevice(const QString &profileUrl, const QString &targetUrl, bool audioTask,
                                   const QString &family);
    // The profile a device target plays; false, leaving url and group alone, when none can be named.
    bool deviceProfileFor(const QString &targetUrl, bool audioOnly, const QString &family, QString &url,
                          QString &group) const;

    OxmTaskItemModel *m_model;
    OxmTaskItemView *m_view;
    QPointer<OxProfileManager> m_profileManager;
    QPointer<OxProfileModel> m_profileModel;
    QString m_comboLastView;
    bool m_ignoreProfileChange = false;
    bool m_panelReadOnly = false;
    // A child of the view, which deletes it.
    QPointer<OxProfileComboBox> m_profileCombo;
    // The row under the combo. It goes invalid when the row is removed; the combo hides then.
    QPersistentModelIndex m_comboIndex;
};
