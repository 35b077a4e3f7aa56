/*
 * Fills the audio, subtitle and angle combos, sets their current rows and turns the user's picks
 * into signals. The host calls setChildren first, then fills the combos, then sets the current
 * rows. Keys stored with the rows decide how the slots treat an audio or subtitle pick, while an
 * angle is known by its row number. The remembered rows tie the parts together: a setter or an
 * accepted pick updates them, and a picked fixed row is undone by going back to them. Fills and
 * setters block the combos' signals, so they do not run the slots.
 */
#include "handler/oxminputframe.h"

#include "handler/oxmcheckcombobox.h"
#include "items/writelog.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include <utility>

namespace {

// The combos' own hint would be too narrow to read; the host's layout stretches them.
constexpr auto ComboSizePolicy = QComboBox::AdjustToMinimumContentsLengthWithIcon;

InputRowMap makeRow(const QString &text, const QString &key)
{
    return {{QString(InputRow::DisplayName), text}, {QString(InputRow::Url), key}};
}

// A separator is known by its key alone; its text is empty.
InputRowMap separatorRow()
{
    return makeRow({}, InputRow::Separator);
}

// A row out of range, -1 included, has no item data, and the invalid variant turns into an empty
// string.
QString rowKey(const QComboBox *combo, int row)
{
    return combo->itemData(row, ComboRole::Key).toString();
}

// A combo of the panel: a delegate of its own, which goes with it, and the panel's size policy.
void adoptCombo(QComboBox *combo)
{
    combo->setItemDelegate(new OxCommboxDelegate(combo));
    combo->setSizeAdjustPolicy(ComboSizePolicy);
}

// Blocks, makes the row current, releases, and answers the row that is then current.
int setCurrentRowQuietly(QComboBox *combo, int row)
{
    // The blocker restores the state it found, so a call from within another blocked section does
    // not unblock the combo too early.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(row);
    // Read back instead of answering the argument: for a row the combo lacks, such as 9 among 7
    // rows, QComboBox ends at -1, and that is the value callers have to remember.
    return combo->currentIndex();
}

} // namespace

OxmInputFrame::OxmInputFrame(QWidget *parent) : QFrame(parent) {}

OxmInputFrame::~OxmInputFrame() = default;

// --- Set-up ---

void OxmInputFrame::setChildren(QFrame *audioFrame, QComboBox *subtitleCombo, QComboBox *angleCombo)
{
    if (audioFrame) {
        auto *layout = new QHBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        m_audioComboBox = new QComboBox(this);
        layout->addWidget(m_audioComboBox);
        m_checkAudioComboBox = new OxmCheckComboBox(this);
        layout->addWidget(m_checkAudioComboBox);
        // Installing the layout makes the audio frame the parent of both combos in place of this
        // panel, so they are deleted with that frame and the QPointers then turn null.
        audioFrame->setLayout(layout);

        adoptCombo(m_audioComboBox);
        connect(m_audioComboBox, &QComboBox::currentIndexChanged, this, &OxmInputFrame::slotIndexChanged);
        adoptCombo(m_checkAudioComboBox);
        // This combo needs two connections: the row change serves "None" and the fixed rows, while
        // checked tracks arrive through checkedItemsChanged.
        connect(m_checkAudioComboBox, &QComboBox::currentIndexChanged, this, &OxmInputFrame::slotCheckedIndexChanged);
        connect(m_checkAudioComboBox, &OxmCheckComboBox::checkedItemsChanged, this,
                &OxmInputFrame::slotCheckedItemsChanged);
        // Both combos now share one layout; this hides the one that the current type does not use.
        refreshAudioComboboxForMkv();
    } else {
        OXM_LOG_POINT();
    }

    using HostCombo = std::pair<QComboBox *, QPointer<QComboBox> *>;
    // A missing combo is logged and skipped without giving up the other. slotIndexChanged
    // recognises its sender by comparing it with these fields, so a combo that is connected must
    // also be stored.
    for (auto [combo, field] :
         {HostCombo{subtitleCombo, &m_subtitleComboBox}, HostCombo{angleCombo, &m_angleComboBox}}) {
        if (!combo) {
            OXM_LOG_POINT();
            continue;
        }
        *field = combo;
        adoptCombo(combo);
        connect(combo, &QComboBox::currentIndexChanged, this, &OxmInputFrame::slotIndexChanged);
    }
}

// Switching changes only which audio combo is visible. Rows are not carried over, and
// setAudioAndSubtitleData fills just the combo of the current type, so set the type before
// filling.
void OxmInputFrame::setAudioComboBoxType(int type)
{
    m_audioComboBoxType = type;
    refreshAudioComboboxForMkv();
}

QComboBox *OxmInputFrame::audioComboBox() const
{
    QComboBox *combo = nullptr;
    if (m_audioComboBoxType == CheckedAudio)
        combo = m_checkAudioComboBox;
    else if (m_audioComboBoxType == PlainAudio)
        combo = m_audioComboBox;
    if (!combo)
        OXM_LOG_POINT();
    return combo;
}

// Every name other than the subtitle's leads to the audio combo, the angle's name included. The
// row is the one a signal reported, not the current one: after a fixed row was picked the combo
// has already gone back, yet the key of the picked row can still be read here.
std::optional<QString> OxmInputFrame::pickedRowKey(const QString &name, int row) const
{
    const QComboBox *combo = name == InputRow::SubtitleChoice ? subtitleComboBox() : audioComboBox();
    if (!combo)
        return std::nullopt;
    return rowKey(combo, row);
}

void OxmInputFrame::refreshAudioComboboxForMkv()
{
    if (m_audioComboBoxType != PlainAudio && m_audioComboBoxType != CheckedAudio) {
        OXM_LOG_POINT();
        return;
    }
    if (m_audioComboBoxType == PlainAudio) {
        if (m_audioComboBox)
            m_audioComboBox->show();
        if (m_checkAudioComboBox)
            m_checkAudioComboBox->hide();
    } else {
        if (m_audioComboBox)
            m_audioComboBox->hide();
        if (m_checkAudioComboBox)
            m_checkAudioComboBox->show();
    }
}

// --- The four combos at once ---

void OxmInputFrame::clear()
{
    // QSignalBlocker accepts a null pointer, so a combo that is gone needs no check of its own.
    const QSignalBlocker audio(m_audioComboBox);
    const QSignalBlocker checked(m_checkAudioComboBox);
    const QSignalBlocker subtitle(m_subtitleComboBox);
    const QSignalBlocker angle(m_angleComboBox);
    for (QComboBox *combo : combos())
        combo->clear();
}

void OxmInputFrame::setEnabledEx(bool enabled)
{
    for (QComboBox *combo : combos())
        combo->setEnabled(enabled);
}

// Row 0 gets its new text whatever it held before, so lists handed in from outside must start with
// their "None" or "All" row. The key of the row stays, and an empty combo is left empty.
void OxmInputFrame::retranslate()
{
    const QString none = tr("None");
    for (QComboBox *combo : combos()) {
        if (combo->count() > 0)
            combo->setItemText(0, combo == m_angleComboBox ? tr("All") : none);
    }
}

QList<QComboBox *> OxmInputFrame::combos() const
{
    QList<QComboBox *> present;
    // The cast gives the list one element type; OxmCheckComboBox would otherwise clash with the
    // plain combos.
    for (QComboBox *combo : {m_audioComboBox.data(), static_cast<QComboBox *>(m_checkAudioComboBox.data()),
                             m_subtitleComboBox.data(), m_angleComboBox.data()}) {
        if (combo)
            present << combo;
    }
    return present;
}

// --- Current rows, set from code ---

void OxmInputFrame::setCurrentAngleIndex(int row)
{
    // No row is remembered for the angle, because slotIndexChanged never takes an angle pick back.
    if (m_angleComboBox)
        setCurrentRowQuietly(m_angleComboBox, row);
}

void OxmInputFrame::setCurrentSubtitleIndex(int row)
{
    if (m_subtitleComboBox)
        m_lastSubtitleIndex = setCurrentRowQuietly(m_subtitleComboBox, row);
}

void OxmInputFrame::setCurrentSubtitleIndex(const QString &url)
{
    // A key that is not found gives -1, which clears the current row and is remembered as such;
    // among duplicate keys the first row wins.
    if (m_subtitleComboBox)
        setCurrentSubtitleIndex(
            m_subtitleComboBox->findData(url, ComboRole::Key, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void OxmInputFrame::setCurrentAudioIndex(int row)
{
    // Each form has its own remembered row, so a switch of type does not mix the two.
    if (m_audioComboBoxType == CheckedAudio) {
        if (m_checkAudioComboBox)
            m_lastCheckedAudioIndex = setCurrentRowQuietly(m_checkAudioComboBox, row);
    } else if (m_audioComboBoxType == PlainAudio) {
        if (m_audioComboBox)
            m_lastAudioIndex = setCurrentRowQuietly(m_audioComboBox, row);
    } else {
        OXM_LOG_POINT();
    }
}

void OxmInputFrame::setCurrentAudioIndex(const QString &url)
{
    if (m_audioComboBoxType != PlainAudio) {
        OXM_LOG_POINT();
        return;
    }
    if (m_audioComboBox)
        setCurrentAudioIndex(m_audioComboBox->findData(url, ComboRole::Key, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void OxmInputFrame::setCurrentAudioIndex(const QStringList &texts)
{
    if (m_audioComboBoxType != CheckedAudio) {
        OXM_LOG_POINT();
        return;
    }
    if (!m_checkAudioComboBox)
        return;
    // One blocker spans both steps, so neither the row change nor the new checks come back as a
    // user's pick.
    const QSignalBlocker blocker(m_checkAudioComboBox);
    // No row stands for several checked tracks; -2 also keeps a later revert without a current row.
    m_checkAudioComboBox->setCurrentIndex(CheckedTracksRow);
    m_lastCheckedAudioIndex = CheckedTracksRow;
    m_checkAudioComboBox->setCheckedItems(texts);
}

QString OxmInputFrame::getCurrentSubtitleText() const
{
    return m_subtitleComboBox ? m_subtitleComboBox->currentText() : QString();
}

QString OxmInputFrame::getCurrentAudioText() const
{
    return m_audioComboBox ? m_audioComboBox->currentText() : QString();
}

void OxmInputFrame::emitInputParamCheckStateChangedSignal(const QStringList &texts)
{
    // An empty list would read as "no track checked" to a receiver, the same report that picking
    // "None" makes.
    if (texts.isEmpty()) {
        OXM_LOG_POINT();
        return;
    }
    emit inputParamCheckStateChanged(InputRow::AudioTrackChoice, texts);
}

// --- Filling ---

void OxmInputFrame::setData(const QStringList &audios, const QStringList &subtitles, const QStringList &angles)
{
    if (m_audioComboBox) {
        InputRowList rows{makeRow(tr("None"), InputRow::None)};
        if (!audios.isEmpty())
            rows << separatorRow();
        // The bound leaves out an incomplete triple: with 7 entries k runs through 0 and 3, giving
        // two tracks. They land in rows 2 and 3, after "None" and a separator; the closing
        // separator is row 4, "Add Audio File..." row 5 and "Customize..." row 6.
        for (qsizetype k = 0; k + 2 < audios.size(); k += 3) {
            InputRowMap track = makeRow(audios.at(k), audios.at(k + 1));
            track.insert(InputRow::Tips, audios.at(k + 2));
            rows << track;
        }
        rows << separatorRow() << makeRow(tr("Add Audio File..."), InputRow::FromFile)
             << makeRow(tr("Customize..."), InputRow::UserDefine);
        // The plain combo is filled whatever the current type. A fill leaves the remembered row as
        // it was, so set the current row afterwards to make a later revert fit the new list.
        fillCombo(m_audioComboBox, rows, false);
    }

    if (m_subtitleComboBox) {
        InputRowList rows{makeRow(tr("None"), InputRow::None)};
        if (!subtitles.isEmpty())
            rows << separatorRow();
        // The same bound for pairs: 5 entries give two subtitles and the fifth is ignored.
        for (qsizetype k = 0; k + 1 < subtitles.size(); k += 2)
            rows << makeRow(subtitles.at(k), subtitles.at(k + 1));
        rows << separatorRow() << makeRow(tr("Add Subtitle File..."), InputRow::FromFile)
             << makeRow(tr("Customize..."), InputRow::UserDefine);
        fillCombo(m_subtitleComboBox, rows, false);
    }

    if (m_angleComboBox) {
        // These angle rows carry no key: the row number is the choice.
        const QSignalBlocker blocker(m_angleComboBox);
        m_angleComboBox->clear();
        // Without angles the combo stays wholly empty. Otherwise "All" is row 0 and the first
        // angle row 1, so the row number matches the angle's place counted from one.
        if (!angles.isEmpty()) {
            m_angleComboBox->addItem(tr("All"));
            m_angleComboBox->addItems(angles);
        }
    }
}

void OxmInputFrame::setAudioAndSubtitleData(const InputRowList &audios, const InputRowList &subtitles)
{
    if (m_audioComboBoxType == CheckedAudio) {
        if (m_checkAudioComboBox)
            fillCombo(m_checkAudioComboBox, audios, true);
    } else if (m_audioComboBoxType == PlainAudio) {
        if (m_audioComboBox)
            fillCombo(m_audioComboBox, audios, false);
    } else {
        OXM_LOG_POINT();
    }
    // The subtitles are filled even when the audio type is unknown.
    if (m_subtitleComboBox)
        fillCombo(m_subtitleComboBox, subtitles, false);
}

void OxmInputFrame::setAngleData(const InputRowList &angles)
{
    if (m_angleComboBox)
        fillCombo(m_angleComboBox, angles, false);
}

void OxmInputFrame::fillCombo(QComboBox *combo, const InputRowList &rows, bool markUncheckable)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const InputRowMap &row : rows) {
        const QString key = row.value(InputRow::Url);
        // addItem stores the key under Qt::UserRole; rowKey and findData depend on ComboRole::Key
        // being that same role.
        combo->addItem(row.value(InputRow::DisplayName), key);
        const int added = combo->count() - 1;
        if (markUncheckable && InputRow::isUncheckableRow(key))
            combo->setItemData(added, QString(InputRow::MarkText), ComboRole::NoCheckMark);
        // constFind tells a row without a tip from one with an empty tip; only the former gets no
        // tooltip data.
        if (const auto tip = row.constFind(InputRow::Tips); tip != row.cend())
            combo->setItemData(added, *tip, Qt::ToolTipRole);
    }
}

// --- The user's picks ---

void OxmInputFrame::slotIndexChanged(int index)
{
    QObject *from = sender();
    // The null test matters because a missing sender would equal the null QPointer of a combo that
    // is gone.
    if (from && from == m_audioComboBox) {
        // With row 2 accepted last, picking "Add Audio File..." in row 5 puts the combo back to
        // row 2, while the signal still carries 5. Before any accepted pick the remembered -1
        // leaves no current row. The revert is blocked, so it does not enter this slot again.
        if (InputRow::isFixedRow(rowKey(m_audioComboBox, index)))
            setCurrentAudioIndex(m_lastAudioIndex);
        else
            m_lastAudioIndex = index;
        emit inputParamChanged(InputRow::AudioTrackChoice, index);
    } else if (from && from == m_subtitleComboBox) {
        if (InputRow::isFixedRow(rowKey(m_subtitleComboBox, index)))
            m_lastSubtitleIndex = setCurrentRowQuietly(m_subtitleComboBox, m_lastSubtitleIndex);
        else
            m_lastSubtitleIndex = index;
        emit inputParamChanged(InputRow::SubtitleChoice, index);
    } else if (from && from == m_angleComboBox) {
        // An angle row is reported as it is, with no key looked at.
        emit inputParamChanged(InputRow::AngleChoice, index);
    } else {
        OXM_LOG_POINT();
    }
}

void OxmInputFrame::slotCheckedIndexChanged(int index)
{
    if (!sender() || sender() != m_checkAudioComboBox)
        return;
    // A track's row is neither fixed nor "None" and falls through both branches; it is reported by
    // slotCheckedItemsChanged instead.
    const QString key = rowKey(m_checkAudioComboBox, index);
    if (InputRow::isFixedRow(key)) {
        // While tracks are checked the remembered row is -2. Setting it leaves the combo at -1,
        // which is then remembered in its place; both mean no current row.
        setCurrentAudioIndex(m_lastCheckedAudioIndex);
        if (m_checkAudioComboBox)
            m_checkAudioComboBox->refreshCheckedItems();
        emit inputParamChanged(InputRow::AudioTrackChoice, index);
    } else if (key == InputRow::None) {
        // The checks stay: the host's refresh after this signal shows what the tasks now hold.
        setCurrentAudioIndex(0);
        m_lastCheckedAudioIndex = m_checkAudioComboBox->currentIndex();
        // Receivers first get the empty track list and then the separate clear signal, in this
        // order.
        emit inputParamCheckStateChanged(InputRow::AudioTrackChoice, {});
        emit inputParamCheckStateClear(InputRow::AudioTrackChoice);
    }
}

void OxmInputFrame::slotCheckedItemsChanged(const QStringList &items)
{
    if (!sender() || sender() != m_checkAudioComboBox) {
        OXM_LOG_POINT();
        return;
    }
    // With nothing checked a later revert goes to row 0, "None"; with tracks checked it goes to no
    // row.
    m_lastCheckedAudioIndex = items.isEmpty() ? 0 : CheckedTracksRow;
    emit inputParamCheckStateChanged(InputRow::AudioTrackChoice, items);
}
