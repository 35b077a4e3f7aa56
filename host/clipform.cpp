/*
 * Shows clip pieces as rows of editable time text and turns the rows back into pieces when asked.
 * The table is the only store: adding, removing and typing change its cells, and reading a row
 * parses the text again. Each such change ends in a check of all rows, which colours bad ones red
 * and allows OK only when none is left. The code mutes the table's signals while it writes cells
 * itself, since the same check listens to them.
 */
#include "clipform.h"

#include "items/oxmconverttaskutils.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// ColumnCount must stay last: it sizes the table and bounds the loop that colours a row's cells.
enum Column { StartColumn, EndColumn, ColumnCount };
// The segment a row edits; 0 for a new piece.
constexpr int IdRole = Qt::UserRole + 1;
// A new piece covers this much of the source after the last one.
constexpr qint64 NewPieceMs = 10'000;

QString timeText(qint64 ms)
{
    return OxmConvertTaskUtils::timeString(ms, false);
}

// Digits, colons and one fraction. A bare number is seconds, as a person types a time ("90", "3.5"), where the
// clock reader alone would take it for milliseconds.
std::optional<qint64> readTime(const QString &text)
{
    // Up to two colon groups may precede the last number, so "1:02:03.5" passes, while "1:2:3:4",
    // "-5" and an empty cell do not.
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d+:){0,2}\\d+(\\.\\d+)?\\s*$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QString clock = text.trimmed();
    // "90" is handed on as "0:90", and "1:30" goes through as typed.
    return OxmConvertTaskUtils::timeValue(clock.contains(u':') ? clock : QStringLiteral("0:") + clock);
}

} // namespace

ClipForm::ClipForm(const ClipEdit &edit, qint64 sourceMs, QWidget *parent)
    : QDialog(parent), m_sourceMs(sourceMs), m_table(new QTableWidget(0, ColumnCount, this)),
      m_merge(new QCheckBox(tr("&Merge the pieces into one file"), this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Clip"));
    m_table->setHorizontalHeaderLabels({tr("Start"), tr("End")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *add = new QPushButton(tr("&Add Piece"), this);
    auto *remove = new QPushButton(tr("&Remove Piece"), this);
    connect(add, &QPushButton::clicked, this, [this] {
        // A new piece starts where the last row ends, or at 0 in an empty table. An unreadable
        // last row falls back to a default piece's end.
        const qint64 start =
            m_table->rowCount() == 0 ? 0 : pieceAt(m_table->rowCount() - 1).value_or(ClipPiece{}).endMs;
        // Both ends are capped at the source's length. In a 25,000 ms source, a piece after one
        // ending at 20,000 runs from 20,000 to 25,000.
        addPiece({qMin(start, m_sourceMs), qMin(start + NewPieceMs, m_sourceMs), 0});
    });
    connect(remove, &QPushButton::clicked, this, &ClipForm::removeCurrentPiece);
    connect(m_table, &QTableWidget::itemChanged, this, &ClipForm::validate);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *pieceButtons = new QHBoxLayout;
    pieceButtons->addWidget(add);
    pieceButtons->addWidget(remove);
    pieceButtons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("The source lasts %1.").arg(timeText(sourceMs)), this));
    layout->addWidget(m_table);
    layout->addLayout(pieceButtons);
    layout->addWidget(m_merge);
    layout->addWidget(m_buttons);

    // This comes after the connections and the button box exist, because filling the table runs
    // the check that sets the OK button.
    setPieces(edit.pieces);
    setMerged(edit.merge);
}

void ClipForm::setPieces(const QList<ClipPiece> &pieces)
{
    {
        const QSignalBlocker quiet(m_table);
        m_table->setRowCount(0);
    }
    for (const ClipPiece &piece : pieces)
        addPiece(piece);
    // addPiece checks after each row, but an empty list never gets there, and OK must still be
    // switched off for it.
    validate();
}

void ClipForm::setMerged(bool merge)
{
    m_merge->setChecked(merge);
}

void ClipForm::addPiece(const ClipPiece &piece)
{
    // Without this, setting the first cell would run the check on a row whose second cell does not
    // exist yet.
    const QSignalBlocker quiet(m_table);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto *start = new QTableWidgetItem(timeText(piece.startMs));
    // The id rides on the start cell. Typing replaces only the cell's text, so an edited row still
    // names its segment.
    start->setData(IdRole, piece.id);
    m_table->setItem(row, StartColumn, start);
    m_table->setItem(row, EndColumn, new QTableWidgetItem(timeText(piece.endMs)));
    validate();
}

void ClipForm::removeCurrentPiece()
{
    if (m_table->currentRow() >= 0)
        m_table->removeRow(m_table->currentRow());
    validate();
}

std::optional<ClipPiece> ClipForm::pieceAt(int row) const
{
    const QTableWidgetItem *start = m_table->item(row, StartColumn);
    const QTableWidgetItem *end = m_table->item(row, EndColumn);
    if (!start || !end)
        return std::nullopt;
    const std::optional<qint64> startMs = readTime(start->text());
    const std::optional<qint64> endMs = readTime(end->text());
    if (!startMs || !endMs)
        return std::nullopt;
    return ClipPiece{*startMs, *endMs, start->data(IdRole).toLongLong()};
}

// OK needs at least one piece, and every piece readable, not empty and within the source.
void ClipForm::validate()
{
    bool fine = m_table->rowCount() > 0;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const std::optional<ClipPiece> piece = pieceAt(row);
        // The end is exclusive of nothing: in a 60,000 ms source, 55,000 to 60,000 is good, while
        // an end of 60,001 or a start equal to the end is not.
        const bool good = piece && piece->startMs >= 0 && piece->startMs < piece->endMs && piece->endMs <= m_sourceMs;
        for (int column = 0; column < ColumnCount; ++column) {
            if (QTableWidgetItem *cell = m_table->item(row, column)) {
                // A colour change also counts as an item change and would call this method again
                // from inside its own loop.
                const QSignalBlocker quiet(m_table);
                cell->setForeground(good ? palette().text() : QBrush(Qt::red));
            }
        }
        fine = fine && good;
    }
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(fine);
}

ClipEdit ClipForm::edit() const
{
    ClipEdit edit;
    edit.merge = m_merge->isChecked();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // Only readability is tested here, not the range. After OK the list is complete, because
        // OK needs every row good.
        if (const std::optional<ClipPiece> piece = pieceAt(row))
            edit.pieces.append(*piece);
    }
    return edit;
}
