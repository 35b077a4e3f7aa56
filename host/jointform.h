#pragma once

#include "controllers/editrecords.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

// The join editor: the joined item's name, its members in order, and for each the transition into the next one
// with its length, and a picture's display time.
class JointForm : public QDialog
{
    Q_OBJECT

public:
    explicit JointForm(const JointEdit &edit, QWidget *parent = nullptr);

    JointEdit edit() const;
    QTableWidget *table() const { return m_table; }
    // Moves a member one row up (-1) or down (1); the rest keep their order.
    void moveMember(int row, int step);
    // The transition of a member: a name of the transition table, or empty for none; its length in ms. The last
    // member's is not offered.
    void setTransition(int row, const QString &transition, qint64 ms);

private:
    void addRow(const JointMember &member);
    void closeLastRow();

    JointEdit m_edit;
    QLineEdit *m_name;
    QTableWidget *m_table;
};
