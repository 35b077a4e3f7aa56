#pragma once

#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofileproperty.h"

#include <QWidget>

#include <memory>
#include <vector>

class OxProfileManager;
class QFormLayout;

// A plain form over the parameters of a profile. It shows a copy of what it is given, so the data it was handed may
// go away; every edit is announced with the property that changed, for the caller to write where it belongs.
class OxProfilePropertyPanel : public QWidget
{
    Q_OBJECT

public:
    explicit OxProfilePropertyPanel(OxProfileManager *manager, QWidget *parent = nullptr);
    ~OxProfilePropertyPanel() override;

    // The profile shown, with the edits made in the panel.
    const OxmProfileData &profile() const { return m_profile; }
    bool isReadOnly() const { return m_readOnly; }
    // The property of a name as propertyName gives it, or null.
    OxProperty *property(const QString &name) const;
    void retranslate();

public slots:
    // Shows the first of the profiles; an empty list empties the form.
    void putProfileData(const QList<OxmProfileData *> &profiles);
    // Writes the panel's values into a profile of the template shown (or into one without a template). The
    // output file name, tags and cover stay the data's own: they belong to a task, not to the settings.
    void getProfileData(OxmProfileData &data, bool forSave = false);
    void slotFileRenamed(const QString &name);
    // A read-only panel shows its values and takes no edit: the tasks shown are converting with them.
    void setReadOnly(bool readOnly);

signals:
    void propertyValueChanged(OxProperty *property);

private:
    void rebuild();
    QWidget *editorFor(OxProperty *property);
    void edited(OxProperty *property, const QVariant &value);
    void showValue(OxProperty *property);
    // Shows a value that another row's edit brought into the profile, and announces it like an edit.
    void follow(OxProperty *other, const QVariant &value);

    OxProfileManager *m_manager;
    OxmProfileData m_profile;
    std::vector<std::unique_ptr<OxProperty>> m_properties;
    QFormLayout *m_form;
    bool m_readOnly = false;
};
