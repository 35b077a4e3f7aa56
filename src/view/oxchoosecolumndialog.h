#pragma once

#include "framework/oxdialog.h"

#include <QPointer>
#include <QStringList>

class QAbstractButton;
class QDialogButtonBox;
class QGridLayout;
class QHBoxLayout;
class QHeaderView;
class QLabel;
class QListView;
class QPushButton;
class QSpacerItem;
class QStandardItemModel;
class QTreeView;
class QVBoxLayout;

// The widgets of the column chooser, named as its style sheets and tests find them.
struct Ui_chooseColumnDialog
{
    QGridLayout *gridLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QLabel *label = nullptr;
    QListView *listView = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QPushButton *pushButton_up = nullptr;
    QPushButton *pushButton_down = nullptr;
    QPushButton *pushButton_show = nullptr;
    QPushButton *pushButton_hide = nullptr;
    QSpacerItem *verticalSpacer = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// "Select Column(s)": the titled columns of a tree view's header in their on-screen order, each ticked while it is
// shown. The user reorders them and shows or hides them; Apply and OK write the list back to the header. Columns
// without a title are never listed and keep their visibility and their places on screen.
class OxChooseColumnDialog : public OxDialog
{
    Q_OBJECT

public:
    explicit OxChooseColumnDialog(QWidget *parent);
    ~OxChooseColumnDialog() override;

    // The view whose columns are chosen; fills the list from its header.
    void setListView(QTreeView *view);
    void setHeaderView(QHeaderView *header);
    // The titles of the ticked rows, in list order.
    QStringList checkedColumns() const;
    void clearModel();

    // The column key of a row of the list.
    static constexpr int ColumnKeyRole = 33;

protected slots:
    void accept() override;
    void reject() override;
    void apply();
    void slotClicked(QAbstractButton *button);
    void upColumn();
    void downColumn();
    void showColumn();
    void hideColumn();
    void updateUI();
    void enableApply();
    void retranslate() override;

private:
    // Exchanges the current row with the one the step leads to, in the list and in the key order.
    void moveCurrentRow(int step);
    void setCurrentChecked(bool checked);
    QPushButton *applyButton() const;
    QString keyOf(int logicalIndex) const;

    Ui_chooseColumnDialog m_ui;
    QPointer<QTreeView> m_view;
    QPointer<QHeaderView> m_header;
    QStandardItemModel *m_model = nullptr;
    // The key of every section of the header, titled or not, in the order that applying gives the header.
    QStringList m_keyOrder;
};
