#pragma once

#include <QAbstractProxyModel>
#include <QList>

class OxmTaskItem;

// A flat proxy over the task model for a combo box: one column of rows, each showing a task's url. It is exported
// as it stands and made by nobody inside the library. Its rows are a fixed ten over a list that nothing fills, so
// every shown value is empty and every other role reads "qt"; indexes map to and from the source unchanged. It is
// no valid model in the sense of QAbstractItemModelTester: keep it away from trees and model testers.
//
// Defined in handler/oxmcomboproxymodel.cpp.
class OxmComboModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit OxmComboModel(QObject *parent = nullptr);
    ~OxmComboModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    // Logged when the source is no task model.
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

private:
    static constexpr int FixedRowCount = 10;
    QList<OxmTaskItem *> m_items;
};
