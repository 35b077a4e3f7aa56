#pragma once

#include "controllers/editrecords.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QFormLayout;
class OxEffectModel;

// The effect editor: one category at a time, its values laid out from the category's table of defaults, each
// starting at the task's own value where it has one.
class EffectForm : public QDialog
{
    Q_OBJECT

public:
    // The categories offered: picture and sound ones for a task with video, the sound ones only otherwise.
    EffectForm(const OxEffectModel *current, bool hasVideo, QWidget *parent = nullptr);

    EffectEdit edit() const;
    void setCategory(const QString &category);
    // The editor of a key of the category shown, or null.
    QWidget *editor(const QString &key) const { return m_editors.value(key); }
    void setValue(const QString &key, const QVariant &value);

private:
    void rebuild();

    const OxEffectModel *m_current;
    QComboBox *m_categories;
    QFormLayout *m_form;
    QMap<QString, QWidget *> m_editors;
    QMap<QString, QVariant> m_defaults;
};
