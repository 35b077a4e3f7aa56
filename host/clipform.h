#pragma once

#include "controllers/editrecords.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QTableWidget;

// The clip editor: the pieces to cut from a task's source, as start and end times, and whether they make one output.
// Times are typed as "hh:mm:ss.zzz", "mm:ss" or plain seconds; a piece must lie within the source and not be empty.
class ClipForm : public QDialog
{
    Q_OBJECT

public:
    ClipForm(const ClipEdit &edit, qint64 sourceMs, QWidget *parent = nullptr);

    // What the form holds now; pieces that do not read as times are left out.
    ClipEdit edit() const;
    // Replaces the pieces shown, for a person or a caller that fills the form.
    void setPieces(const QList<ClipPiece> &pieces);
    void setMerged(bool merge);
    QTableWidget *table() const { return m_table; }

private:
    void addPiece(const ClipPiece &piece);
    void removeCurrentPiece();
    void validate();
    std::optional<ClipPiece> pieceAt(int row) const;

    qint64 m_sourceMs;
    QTableWidget *m_table;
    QCheckBox *m_merge;
    QDialogButtonBox *m_buttons;
};
