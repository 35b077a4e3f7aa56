// Cloning tasks: which selected tasks are copied, where each copy goes, its numbered name and the state it starts in.

#include "controllers/editcontroller.h"
#include "controllers/editrules.h"
#include "controllers/viewrows.h"

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"
#include "view/oxmtaskitemview.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

// A clip root shows "Clip - " before its own name, which its clones must not repeat; it is numbered by that own
// name among its siblings' own names.
bool numbersOwnName(const OxmTaskItem *item)
{
    return item->itemType() == ItemDefines::Clip;
}

QString nameForNumbering(const OxmTaskItem *item, bool ownName)
{
    return ownName ? item->itemData()->displayName() : item->data(QString(ColumnKey::Name)).toString();
}

QStringList childNames(const OxmTaskItem *parent, bool ownName)
{
    QStringList names;
    names.reserve(parent->childCount());
    for (int row = 0; row < parent->childCount(); ++row)
        names.append(nameForNumbering(parent->child(row), ownName));
    return names;
}

bool hasAncestorIn(const OxmTaskItem *item, const QSet<const OxmTaskItem *> &items)
{
    for (const OxmTaskItem *above = item->parent(); above; above = above->parent()) {
        if (items.contains(above))
            return true;
    }
    return false;
}

} // namespace

// --- The rules ---

int EditRules::nextCloneNumber(const QString &base, const QStringList &siblingNames)
{
    // The first group takes all it can, so "A(1)(2)" is A(1) numbered 2; a name may hold any character.
    static const QRegularExpression numbered(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((.{1,1024})\((\d{1,4})\))")),
        QRegularExpression::DotMatchesEverythingOption);
    int largest = 0;
    for (const QString &name : siblingNames) {
        const QRegularExpressionMatch match = numbered.match(name);
        if (match.hasMatch() && match.capturedView(1) == base)
            largest = std::max(largest, match.capturedView(2).toInt());
    }
    return largest + 1;
}

QString EditRules::cloneName(const QString &base, int number)
{
    return QStringLiteral("%1(%2)").arg(base, QString::number(number));
}

// --- The controller ---

bool EditController::canClone(const QList<OxmTaskItem *> &items) const
{
    return !items.isEmpty()
           && std::all_of(items.cbegin(), items.cend(), [](const OxmTaskItem *item) { return item->isCloneable(); });
}

QList<OxmTaskItem *> EditController::cloneList() const
{
    // Each selected task without a selected ancestor, once, in the selection's order: an ancestor selected after
    // some of its descendants stands where it was selected and takes them along.
    const QList<OxmTaskItem *> selected = itemsOf(selectedRows());
    const QSet<const OxmTaskItem *> selectedSet(selected.cbegin(), selected.cend());
    QList<OxmTaskItem *> topmost;
    for (OxmTaskItem *item : selected) {
        if (!hasAncestorIn(item, selectedSet))
            topmost.append(item);
    }
    return topmost;
}

QString EditController::numberedName(const OxmTaskItem *item, const QStringList &siblingNames) const
{
    const QString base = nameForNumbering(item, numbersOwnName(item));
    return EditRules::cloneName(base, EditRules::nextCloneNumber(base, siblingNames));
}

QString EditController::cloneName(OxmTaskItem *item) const
{
    if (!item || !item->parent()) {
        OXM_LOG_POINT();
        return {};
    }
    return numberedName(item, childNames(item->parent(), numbersOwnName(item)));
}

void EditController::clone()
{
    // The names under each parent are read once in each form they are numbered by, and every form read grows with
    // every clone put there.
    QHash<std::pair<const OxmTaskItem *, bool>, QStringList> namesUnder;
    QList<std::pair<const OxmTaskItem *, OxmTaskItem *>> subtrees;
    OxmTaskItem *lastClone = nullptr;

    for (OxmTaskItem *source : cloneList()) {
        OxmTaskItem *parent = source->parent();
        OxmTaskItem *copy = m_model->appendCopy(source, m_model->indexOf(parent));
        if (!copy) {
            OXM_LOG_POINT();
            continue;
        }
        const bool ownName = numbersOwnName(source);
        auto names = namesUnder.find({parent, ownName});
        if (names == namesUnder.end())
            names = namesUnder.insert({parent, ownName}, childNames(parent, ownName));
        copy->itemData()->setName(numberedName(source, *names));
        for (const bool form : {false, true}) {
            if (const auto read = namesUnder.find({parent, form}); read != namesUnder.end())
                read->append(nameForNumbering(copy, form));
        }
        if (source->childCount() > 0)
            subtrees.emplaceBack(source, copy);
        lastClone = copy;
    }

    // One reset for every subtree copied: the views drop their selection and expanded rows, and show hidden rows.
    if (!subtrees.isEmpty()) {
        m_model->cloneSubtrees(subtrees);
        rehideInvalidItems();
    }
    // Over the sorting proxy the last clone becomes the current row; the task model shown directly keeps none.
    const QModelIndex current =
        proxyModel() && lastClone ? ViewRows::toView(*m_view, m_model->indexOf(lastClone)) : QModelIndex();
    m_view->setCurrentIndex(current);
}
