#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QAbstractItemModel;
struct OxTaskColumn;

// What decides a model's columns and header groups, taken from the product mode and the import settings when the
// model sets up its columns.
struct ColumnSetup
{
    bool supportEffect = true;    // the "effect" column exists
    bool dvdRipper = false;       // the simplified group shows the chapter count
    bool chaptersAllowed = true;  // DVD titles can be imported: the chapter count is shown by default
    bool dvdVideoAllowed = false; // DVDs can be imported: the header menu offers the DVD-Video group

    static ColumnSetup current();
};

// The columns of one task model: numbers and keys both ways, the model's own copies of the column records, the
// groups of the header menu and the key of the column the view shows last. Every model has one, from its first call
// of instance() until the model is destroyed.
class ColumnManager
{
public:
    // The manager of the model, made on first request. Without a model, the manager of the oldest model that has one,
    // or null when there is none.
    static ColumnManager *instance(const QAbstractItemModel *model);

    ColumnManager();
    ~ColumnManager();
    Q_DISABLE_COPY_MOVE(ColumnManager)

    // Registers the table's columns in table order, and with groups also builds the header menu's groups. The keys
    // are the host's wishes for the set; none is acted on yet, and each is logged. Columns already registered keep
    // their numbers.
    void initColumns(bool groups, const QStringList &keys);
    void initColumns(const ColumnSetup &setup, bool groups, const QStringList &keys);

    // Registers a copy of the record as the next column and makes it the last one; true when its key was new. A known
    // key keeps its column and record; a record without a key is refused.
    bool addColumn(const OxTaskColumn *column);

    int columnCount() const;
    int keyColumn(const QString &key) const; // -1 for an unknown key
    QString columnKey(int column) const;     // empty for an unknown number
    bool hasKey(const QString &key) const;
    const OxTaskColumn *columnData(const QString &key) const; // null for an unknown key
    QStringList columns() const;                              // sorted as text

    // Exactly the listed columns become visible by default; unknown keys are logged.
    void setDefaultVisibleColumns(const QStringList &keys);

    void initColumnGroups();
    void initColumnGroups(const ColumnSetup &setup);
    void appendColumnGroup(const QString &name, const QStringList &keys);
    QStringList columnGroupNames() const;
    QStringList columnGroupKeys(const QString &name) const; // of the last group of that name

    void setLastColumnKey(int column);
    bool isLastColumn(int column) const;

private:
    struct Registered;

    const Registered *find(const QString &key) const;

    std::vector<std::unique_ptr<Registered>> m_columns; // by column number
    QHash<QString, int> m_numbers;
    QString m_lastColumnKey;
    QList<std::pair<QString, QStringList>> m_columnGroups;
};
