#pragma once

#include "controllers/editrecords.h"

#include <QDialog>
#include <QMap>
#include <QSize>

class QCheckBox;
class QComboBox;
class QFormLayout;
class OxEffectModel;

// What the effect editor is opened for: the tasks it edits and what they can show.
struct EffectScope
{
    // Every task has a picture: the picture effects are offered beside the sound ones.
    bool hasVideo = false;
    // The picture in which watermark positions are placed; it bounds them.
    QSize pictureSize;
    // How many tasks the edit goes to, for the title.
    int taskCount = 1;
};

// The effect editor: the effect model's categories one at a time, each value in an editor that fits it, starting at
// the first task's own values. Values typed in one category stay while another is shown, and OK hands over every
// category that was changed, and for every task also every effect that is on.
class EffectForm : public QDialog
{
    Q_OBJECT

public:
    using Values = QMap<QString, QVariant>;

    EffectForm(const OxEffectModel *current, const EffectScope &scope, QWidget *parent = nullptr);

    // One record per changed category, in the order of the Effect box; for every task, also one per effect that is
    // on.
    QList<EffectEdit> edits();
    // The person asked for the edits to go to every task in the list.
    bool appliesToAll() const;

    void setCategory(const QString &category);
    QStringList categories() const;
    // The editor holding a key's value in the category shown, or null.
    QWidget *editor(const QString &key) const { return m_editors.value(key); }
    QStringList shownKeys() const { return m_editors.keys(); }
    QString labelOf(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);

private:
    void showCategory();
    void keepShownValues();
    QWidget *makeEditor(const QString &key, const QVariant &value);
    QCheckBox *shownSwitch() const;
    void switchOnShownEffect();
    void switchOnWhenChanged(QWidget *editor);
    Values startValues(const QString &category) const;

    const OxEffectModel *m_current;
    EffectScope m_scope;
    QComboBox *m_categories;
    QFormLayout *m_form;
    QCheckBox *m_toAll;
    QString m_shown;
    QMap<QString, QWidget *> m_editors;
    // By category: the values it started with, and the values as edited so far.
    QMap<QString, Values> m_started;
    QMap<QString, Values> m_edited;
};
