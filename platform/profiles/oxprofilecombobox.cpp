/*
 * Copies the profiles of a shared source model into the combo's own flat list, with a bold header
 * above each group that has suitable entries. rebuild makes the list afresh when the source's
 * rows, the media kinds or the language change, and puts the selection back by url and group. A
 * "several profiles" row may stand at row 0 and shifts the others by one, so it is added or
 * removed before a row is looked up. Changes made by code run under a signal blocker; onActivated
 * reports a person's pick.
 */
#include "profiles/oxprofilecombobox.h"

#include "profiles/oxprofilemodel.h"
#include "profiles/profilekeys.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStandardItemModel>
#include <QWheelEvent>

namespace {

// Whether a profile of this kind suits the media kinds the combo was given.
bool offers(const QStringList &mediaKinds, int kind)
{
    // Video wins when several kinds are given, and audio comes next.
    if (mediaKinds.isEmpty() || mediaKinds.contains(MediaKind::Video))
        return true;
    if (mediaKinds.contains(MediaKind::Audio))
        return kind == int(Ox::ProfileKind::Audio);
    return kind != int(Ox::ProfileKind::Audio);
}

QStandardItem *groupHeader(const QString &text)
{
    auto *header = new QStandardItem(text);
    QFont font = header->font();
    font.setBold(true);
    header->setFont(font);
    // Without flags a header can be neither selected nor picked.
    header->setFlags(Qt::NoItemFlags);
    return header;
}

} // namespace

OxProfileComboBox::OxProfileComboBox(QWidget *parent) : QComboBox(parent), m_items(new QStandardItemModel(this))
{
    setModel(m_items);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    // QComboBox emits activated for a person's choice, not for setCurrentIndex.
    connect(this, &QComboBox::activated, this, &OxProfileComboBox::onActivated);
}

OxProfileComboBox::~OxProfileComboBox() = default;

void OxProfileComboBox::initProfileCombo(const QString &viewName, OxProfileModel *model)
{
    // Dropping the old connections keeps a second call with the same model from rebuilding twice
    // for one change.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = model;
    m_viewName = viewName;
    if (m_source) {
        connect(m_source, &QAbstractItemModel::modelReset, this, &OxProfileComboBox::rebuild);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, &OxProfileComboBox::rebuild);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &OxProfileComboBox::rebuild);
    }
    rebuild();
}

void OxProfileComboBox::rebuild()
{
    const QSignalBlocker blocker(this);
    // The selection is read before clear() wipes it.
    const QString url = currentData(UrlRole).toString();
    const QString group = currentData(GroupRole).toString();
    const bool mixed = isMixed();
    m_items->clear();
    if (!m_source)
        return;
    QList<int> groupRows;
    for (int row = 0; row < m_source->rowCount(); ++row) {
        // With groups A, B, C and the view name B, the order becomes B, A, C.
        const bool first = m_source->item(row)->data(OxProfileModel::GroupRole).toString() == m_viewName;
        first ? groupRows.prepend(row) : groupRows.append(row);
    }
    for (const int row : std::as_const(groupRows)) {
        const QStandardItem *group = m_source->item(row);
        QList<QStandardItem *> profiles;
        for (int child = 0; child < group->rowCount(); ++child) {
            const QStandardItem *source = group->child(child);
            if (!offers(m_mediaKinds, source->data(OxProfileModel::KindRole).toInt()))
                continue;
            auto *item = new QStandardItem(QStringLiteral("    ") + source->text());
            item->setToolTip(source->toolTip());
            item->setData(source->data(OxProfileModel::UrlRole), UrlRole);
            item->setData(source->data(OxProfileModel::GroupRole), GroupRole);
            profiles << item;
        }
        // The entries are gathered before the header is added, so a group with nothing to offer
        // leaves no header.
        if (profiles.isEmpty())
            continue;
        m_items->appendRow(groupHeader(group->text()));
        for (QStandardItem *item : std::as_const(profiles))
            m_items->appendRow(item);
    }
    setMixedShown(mixed);
    setCurrentIndex(mixed ? 0 : rowOf(url, group));
}

bool OxProfileComboBox::hasMixedRow() const
{
    return m_items->rowCount() > 0 && m_items->item(0)->data(MixedRole).toBool();
}

void OxProfileComboBox::setMixedShown(bool shown)
{
    if (shown == hasMixedRow())
        return;
    if (!shown) {
        m_items->removeRow(0);
        return;
    }
    auto *mixed = new QStandardItem(tr("Several profiles"));
    mixed->setData(true, MixedRole);
    mixed->setFlags(Qt::NoItemFlags);
    m_items->insertRow(0, mixed);
}

int OxProfileComboBox::rowOf(const QString &url, const QString &group) const
{
    int byUrl = -1;
    for (int row = 0; row < m_items->rowCount(); ++row) {
        const QStandardItem *item = m_items->item(row);
        // Headers and the mixed row carry no url, so an empty url matches nothing. The same url in
        // another group is kept as second choice, and -1 clears the selection.
        if (item->data(UrlRole).toString() != url || url.isEmpty())
            continue;
        if (group.isEmpty() || item->data(GroupRole).toString() == group)
            return row;
        if (byUrl < 0)
            byUrl = row;
    }
    return byUrl;
}

void OxProfileComboBox::changeProfile(const QString &url, const QString &group, bool refill,
                                      const QStringList &mediaKinds)
{
    const QSignalBlocker blocker(this);
    // The kinds are stored before rebuild, which filters by them. Its own blocker restores the
    // blocked state on leaving, so signals stay off here.
    if (refill && (mediaKinds != m_mediaKinds || m_items->rowCount() == 0)) {
        m_mediaKinds = mediaKinds;
        rebuild();
    }
    const bool mixed = url.isEmpty() && group.isEmpty();
    setMixedShown(mixed);
    setCurrentIndex(mixed ? 0 : rowOf(url, group));
}

bool OxProfileComboBox::isMixed() const
{
    return currentIndex() == 0 && hasMixedRow();
}

void OxProfileComboBox::onActivated(int index)
{
    // Url and group are read first, because removing the mixed row makes the index stale.
    const QString url = itemData(index, UrlRole).toString();
    if (url.isEmpty())
        return;
    const QString group = itemData(index, GroupRole).toString();
    if (hasMixedRow()) {
        // This blocker ends with its block; if it lasted longer, it would swallow the signal
        // below.
        const QSignalBlocker blocker(this);
        setMixedShown(false);
        setCurrentIndex(rowOf(url, group));
    }
    emit currentProfileChanged(url, group);
}

void OxProfileComboBox::setSearchShow(bool show)
{
    setEditable(show);
    // The completer belongs to the line edit, which exists only while the combo is editable.
    if (!show)
        return;
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Entries begin with four spaces, so matching from the start would miss a typed name.
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
}

void OxProfileComboBox::retranslate()
{
    // The model goes first, since rebuild copies its texts.
    if (m_source)
        m_source->retranslate();
    rebuild();
}

void OxProfileComboBox::showPopup()
{
    // The base class places and sizes the list, so the move and the height used for "up" come
    // after it.
    QComboBox::showPopup();
    QWidget *popup = view()->window();
    if (m_popupDirection == u"down")
        popup->move(mapToGlobal(rect().bottomLeft()));
    else if (m_popupDirection == u"up")
        popup->move(mapToGlobal(rect().topLeft()) - QPoint(0, popup->height()));
}

void OxProfileComboBox::wheelEvent(QWheelEvent *event)
{
    // The combo lies over a list that scrolls; the wheel is the list's.
    event->ignore();
}
