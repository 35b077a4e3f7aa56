/*
 * Gives each item model a set of columns, numbered in the order they are added, and named groups
 * of column keys for the header menu. ColumnManager::instance() finds or makes the manager of a
 * model and drops it when the model is destroyed. initColumns() fills a manager from g_allColumns
 * according to a ColumnSetup, and the groups come after the columns because they are cut down to
 * the keys that exist. Columns are never removed, so a number once given stays valid as long as
 * the manager lives.
 */
#include "items/columnmanager.h"

#include "items/converttaskproductinfo.h"
#include "items/loadsettings.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <unordered_map>

// A manager's copy of a column record owns its texts, so that a record that a host registers may go away.
struct ColumnManager::Registered
{
    Registered(const OxTaskColumn &record, int number)
        : name(QString::fromLatin1(record.key)), key(record.key), toolTip(record.toolTip), title(record.title),
          column(record)
    {
        column.index = number;
        // The copied record still points at the caller's texts, so its pointers are turned to the
        // arrays held here. They stay valid because the arrays are const and live as long as the
        // record. A null tooltip or title becomes an empty text.
        column.key = key.constData();
        column.toolTip = toolTip.constData();
        column.title = title.constData();
    }

    const QString name; // the key, as the model's callers ask for it
    const QByteArray key;
    const QByteArray toolTip;
    const QByteArray title;
    OxTaskColumn column;
};

namespace {

// The managers of the living models. A model's manager goes with the model, so that a model made later at the same
// address starts with a manager of its own.
class ManagerRegistry
{
public:
    ManagerRegistry() = default;
    Q_DISABLE_COPY_MOVE(ManagerRegistry)

    ~ManagerRegistry()
    {
        // A model may outlive this registry at program exit. Its destroyed signal would then call
        // drop() on a registry that is gone, as the connection has no receiver object that would
        // end it.
        for (const auto &[model, entry] : m_entries)
            QObject::disconnect(entry.watch);
    }

    // The registry owns the manager, so the returned pointer is good only until the model is
    // destroyed.
    ColumnManager *managerOf(const QAbstractItemModel *model)
    {
        if (const auto found = m_entries.find(model); found != m_entries.end())
            return found->second.manager.get();
        Entry &entry = m_entries[model];
        entry.manager = std::make_unique<ColumnManager>();
        // The model's address serves only as a key when the signal arrives; by then the model part
        // of the object is already destroyed and must not be used.
        entry.watch = QObject::connect(model, &QObject::destroyed, [this, model] { drop(model); });
        m_creationOrder.push_back(model);
        return entry.manager.get();
    }

    // Oldest by the first request for a manager, not by the age of the model. When that model
    // goes, the next in line takes its place; without any model the answer is null.
    ColumnManager *oldest() const
    {
        return m_creationOrder.empty() ? nullptr : m_entries.at(m_creationOrder.front()).manager.get();
    }

private:
    struct Entry
    {
        std::unique_ptr<ColumnManager> manager;
        QMetaObject::Connection watch;
    };

    void drop(const QAbstractItemModel *model)
    {
        m_entries.erase(model);
        // Both containers must lose the model together, since oldest() looks the front of this
        // list up in the map with at(), which throws on a missing key.
        std::erase(m_creationOrder, model);
    }

    std::unordered_map<const QAbstractItemModel *, Entry> m_entries;
    std::vector<const QAbstractItemModel *> m_creationOrder;
};

/* TRANSLATOR OxmTaskItemModel */

// The names of the header menu's groups, translated by the view in the item model's context.
namespace Group {
constexpr const char *Simplified = QT_TR_NOOP("Simplified");
constexpr const char *Detailed = QT_TR_NOOP("Detailed");
constexpr const char *Video = QT_TR_NOOP("Video");
constexpr const char *Audio = QT_TR_NOOP("Audio");
constexpr const char *Music = QT_TR_NOOP("Music");
constexpr const char *CD = QT_TR_NOOP("CD");
constexpr const char *DVDVideo = QT_TR_NOOP("DVD-Video");
constexpr const char *Movie = QT_TR_NOOP("Movie");
constexpr const char *All = QT_TR_NOOP("All");
} // namespace Group

} // namespace

// Reads the settings at the moment of the call; columns and groups built from them do not follow
// later changes.
ColumnSetup ColumnSetup::current()
{
    const ConvertTaskProductInfo *product = ConvertTaskProductInfo::instance();
    return {
        .supportEffect = product->supportEffect(),
        .dvdRipper = product->isDVDRipper(),
        .chaptersAllowed = LoadSettings::mediaTypeAllowed(MediaLoader::DvdTitleType),
        .dvdVideoAllowed = LoadSettings::allowedMediaTypeList().contains(MediaLoader::DvdType),
    };
}

ColumnManager *ColumnManager::instance(const QAbstractItemModel *model)
{
    static ManagerRegistry managers;
    // Without a model the caller gets the oldest manager, or null while no model has asked for
    // one.
    return model ? managers.managerOf(model) : managers.oldest();
}

ColumnManager::ColumnManager() = default;

ColumnManager::~ColumnManager() = default;

void ColumnManager::initColumns(bool groups, const QStringList &keys)
{
    initColumns(ColumnSetup::current(), groups, keys);
}

void ColumnManager::initColumns(const ColumnSetup &setup, bool groups, const QStringList &keys)
{
    // No key of the host's changes the set yet; each leaves a trace in the log.
    for ([[maybe_unused]] const QString &key : keys)
        OXM_LOG_POINT();

    // Each row is a copy, so changing its visibility leaves the shared table alone for the next
    // model.
    for (OxTaskColumn row : g_allColumns) {
        // A skipped column takes no number and those after it move up by one, so a column's number
        // need not be its place in g_allColumns.
        if (!setup.supportEffect && ColumnKey::Effect == QLatin1StringView(row.key))
            continue;
        if (ColumnKey::ChapterCount == QLatin1StringView(row.key))
            row.visible = setup.chaptersAllowed;
        addColumn(&row);
    }

    if (groups)
        initColumnGroups(setup);
}

// Refuses a null record, a missing or empty key and a key already present; the first registration
// stands. Running initColumns() again therefore adds no column twice.
bool ColumnManager::addColumn(const OxTaskColumn *column)
{
    if (!column || !column->key || !*column->key)
        return false;
    const QString key = QString::fromLatin1(column->key);
    if (m_numbers.contains(key))
        return false;
    // The number is the position the record is about to take in m_columns, which lets keyColumn()
    // and columnKey() undo each other: the first column gets 0, the next 1.
    const int number = columnCount();
    m_columns.push_back(std::make_unique<Registered>(*column, number));
    m_numbers.insert(key, number);
    // The newest column counts as the last one until setLastColumnKey() names another.
    m_lastColumnKey = key;
    return true;
}

int ColumnManager::columnCount() const
{
    return int(m_columns.size());
}

int ColumnManager::keyColumn(const QString &key) const
{
    return m_numbers.value(key, -1);
}

QString ColumnManager::columnKey(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    return m_columns[size_t(column)]->name;
}

bool ColumnManager::hasKey(const QString &key) const
{
    return m_numbers.contains(key);
}

const ColumnManager::Registered *ColumnManager::find(const QString &key) const
{
    const int number = keyColumn(key);
    return number < 0 ? nullptr : m_columns[size_t(number)].get();
}

const OxTaskColumn *ColumnManager::columnData(const QString &key) const
{
    const Registered *registered = find(key);
    return registered ? &registered->column : nullptr;
}

// Sorted by key, not by column number; use columnKey() to walk the columns in their order.
QStringList ColumnManager::columns() const
{
    QStringList keys = m_numbers.keys();
    keys.sort();
    return keys;
}

void ColumnManager::setDefaultVisibleColumns(const QStringList &keys)
{
    // The list replaces the earlier choice: every column is hidden first, so an empty list leaves
    // none visible. Unknown keys are logged and passed over.
    for (const auto &registered : m_columns)
        registered->column.visible = false;
    for (const QString &key : keys) {
        if (const int number = keyColumn(key); number >= 0)
            m_columns[size_t(number)]->column.visible = true;
        else
            OXM_LOG_POINT();
    }
}

void ColumnManager::initColumnGroups()
{
    initColumnGroups(ColumnSetup::current());
}

void ColumnManager::initColumnGroups(const ColumnSetup &setup)
{
    // Starts afresh, so a second call does not double the groups; groups that were added by
    // appendColumnGroup() go as well.
    m_columnGroups.clear();
    appendColumnGroup(Group::Simplified,
                      setup.dvdRipper ? OxTaskColumn::drSimplifiedKeys() : OxTaskColumn::simplifiedKeys());
    appendColumnGroup(Group::Detailed, OxTaskColumn::detailedKeys());
    appendColumnGroup(Group::Video, OxTaskColumn::videoKeys());
    appendColumnGroup(Group::Audio, OxTaskColumn::audioKeys());
    appendColumnGroup(Group::Music, OxTaskColumn::musicKeys());
    appendColumnGroup(Group::CD, OxTaskColumn::CDKeys());
    if (setup.dvdVideoAllowed)
        appendColumnGroup(Group::DVDVideo, OxTaskColumn::DVDVideoKeys());
    appendColumnGroup(Group::Movie, OxTaskColumn::movieKeys());
    appendColumnGroup(Group::All, OxTaskColumn::allKeys());

    // A group names only columns that this model has.
    for (auto &[name, keys] : m_columnGroups)
        keys.removeIf([this](const QString &key) { return !hasKey(key); });
}

// Stores the keys unchecked. Only initColumnGroups() removes those without a column, so a group
// added afterwards may name missing ones.
void ColumnManager::appendColumnGroup(const QString &name, const QStringList &keys)
{
    m_columnGroups.append({name, keys});
}

QStringList ColumnManager::columnGroupNames() const
{
    QStringList names;
    names.reserve(m_columnGroups.size());
    for (const auto &[name, keys] : m_columnGroups)
        names.append(name);
    return names;
}

QStringList ColumnManager::columnGroupKeys(const QString &name) const
{
    // Searched from the back, so of two groups with the same name the one added later answers. An
    // unknown name gives an empty list.
    const auto group = std::find_if(m_columnGroups.rbegin(), m_columnGroups.rend(),
                                    [&name](const auto &group) { return group.first == name; });
    return group == m_columnGroups.rend() ? QStringList() : group->second;
}

// A number out of range stores an empty key, after which isLastColumn() is false for every column.
void ColumnManager::setLastColumnKey(int column)
{
    m_lastColumnKey = columnKey(column);
}

bool ColumnManager::isLastColumn(int column) const
{
    const QString key = columnKey(column);
    // The empty test keeps an invalid number from matching an empty last key.
    return !key.isEmpty() && key == m_lastColumnKey;
}
