#pragma once

#include "framework/oxdialog.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>

class OxmTaskItem;
class OxmTaskItemModel;
class QDialogButtonBox;
class QTableWidget;
class QTimerEvent;

Q_MOC_INCLUDE("items/oxmtaskitem.h")

// The list of tasks that could not start and why; rows whose task went away or can start now leave it on the
// minute's re-check.
class OxmDestErrorDialog : public OxDialog
{
    Q_OBJECT

public:
    // The cell data of a row's first column. The numbers are the rows' own, below Qt::UserRole.
    enum RowRole : int {
        TaskRole = 32,   // the task, as an untyped pointer
        ReasonRole = 33, // OxmTaskItem::PreRunReason
        TipRole = 34,    // the missing path of reason 6
    };

    enum Column : int { NameColumn = 0, OutputColumn = 1, DescriptionColumn = 2, ColumnCount = 3 };

    static constexpr int RefreshIntervalMs = 60000;

    OxmDestErrorDialog(OxmTaskItemModel *model, QWidget *parent);
    ~OxmDestErrorDialog() override;

    void clearItems();
    // The text that tells what a start-check failure means; empty for a code that names none.
    static QString description(int reason, const QString &tip);

public slots:
    void addItem(OxmTaskItem *mi, int reason, const QString &tip);
    // The task is going away: its row goes with it.
    void removeItem(OxmTaskItem *mi);
    void updateItem(int index, OxmTaskItem *mi, int reason, const QString &tip);
    // Checks every listed task again.
    void refresh();
    void retranslate() override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void setupForm();
    void retranslateForm();
    // The task a row names, or null when its cell holds none.
    OxmTaskItem *taskAt(int row) const;
    void removeRow(int row);
    // Walks the rows, dropping those whose task left the model (its address is only compared, never used);
    // keep(row, task) answers whether a live task's row stays.
    void walkRows(const std::function<bool(int, OxmTaskItem *)> &keep);

    QTableWidget *m_table = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    int m_refreshTimerId = 0;
    QPointer<OxmTaskItemModel> m_model;
    // Each listed task's name cell, which follows its row as rows above it go.
    QHash<const OxmTaskItem *, QPersistentModelIndex> m_rows;
};
