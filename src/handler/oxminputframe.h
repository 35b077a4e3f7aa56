#pragma once

#include "handler/inputrows.h"

#include <QComboBox>
#include <QFrame>
#include <QPointer>
#include <QStringList>

#include <optional>

class OxmCheckComboBox;

// The input panel: the combos in which the user picks, for the selected tasks, the audio track (one, or several in
// the multi-check form), the subtitle and the DVD angle. It owns no task data and none of its combos: the host
// lays out an empty audio frame, a subtitle combo and an angle combo and hands them over once (setChildren); the
// panel makes its two audio combos inside that frame. The panel's own frame stays empty: the host hides it.
//
// Filling and setting a current row from code never reports anything (the combo's signals are blocked with a
// QSignalBlocker); only the user's picks become signals, each as the slot's last step, so that a receiver may clear
// or refill the panel from within. A fixed row (separator, add file, customise) is reported when picked, but the
// combo shows its last accepted row again. The multi-check combo reports its checked tracks as display texts.
//
// The combos are guarded: the host may delete them first, and every operation then skips them.
//
// Defined in handler/oxminputframe.cpp.
class OxmInputFrame : public QFrame
{
    Q_OBJECT

public:
    // Which audio combo is in use; any other stored value leaves both audio combos alone, with a log point.
    enum AudioComboType : int { PlainAudio = 0, CheckedAudio = 1 };

    explicit OxmInputFrame(QWidget *parent = nullptr);
    ~OxmInputFrame() override;

    // Once, before any fill. The audio frame must have no layout; each missing argument is logged and its combo
    // stays absent. The combos are stretched by the host's layout: their own size policy would be too narrow.
    void setChildren(QFrame *audioFrame, QComboBox *subtitleCombo, QComboBox *angleCombo);

    void setAudioComboBoxType(int type);
    int audioComboBoxType() const { return m_audioComboBoxType; }
    // The combo of the current type; null (and logged) for another type or when it is gone.
    QComboBox *audioComboBox() const;
    QComboBox *subtitleComboBox() const { return m_subtitleComboBox; }
    QComboBox *angleComboBox() const { return m_angleComboBox; }
    // The key of a row of the combo that reports under the name, the subtitle's or the audio's of the current type;
    // empty for a row the combo lacks, nothing without that combo.
    std::optional<QString> pickedRowKey(const QString &name, int row) const;

    // Empties the four combos with their signals blocked; remembered rows and the type stay.
    void clear();
    // The four combos only; the frame and the host's audio frame are not touched.
    void setEnabledEx(bool enabled);
    // Row 0 of the plain, multi-check and subtitle combos reads "None", of the angle combo "All".
    void retranslate();

    // None of these emits a signal.
    void setCurrentAngleIndex(int row);
    void setCurrentSubtitleIndex(int row);
    void setCurrentSubtitleIndex(const QString &url);
    void setCurrentAudioIndex(int row);
    // Plain form only: the first row whose key is the url, or no current row.
    void setCurrentAudioIndex(const QString &url);
    // Multi-check form only: no current row, and the rows of those texts checked (none unchecked).
    void setCurrentAudioIndex(const QStringList &texts);

    QString getCurrentSubtitleText() const;
    // The plain combo's text, whatever the type.
    QString getCurrentAudioText() const;
    // Reports the texts as the multi-check combo's checked tracks; an empty list is logged and not reported.
    void emitInputParamCheckStateChangedSignal(const QStringList &texts);

public slots:
    // The plain audio, subtitle and angle combos from flat lists (audio in triples text, key, tip; subtitles in
    // pairs text, key; an incomplete last group is left out), with the fixed rows added here.
    void setData(const QStringList &audios, const QStringList &subtitles, const QStringList &angles);
    // The audio combo of the current type and the subtitle combo, row by row as given.
    void setAudioAndSubtitleData(const InputRowList &audios, const InputRowList &subtitles);
    void setAngleData(const InputRowList &angles);

signals:
    // A pick in the plain audio, subtitle or angle combo, or of a fixed row in the multi-check combo: the combo's
    // name (InputRow::*Choice) and the picked row, fixed rows included.
    void inputParamChanged(const QString &name, int index);
    // The checked tracks of the multi-check combo, in row order; empty when the last was unchecked or "None" picked.
    void inputParamCheckStateChanged(const QString &name, const QStringList &items);
    // "None" was picked in the multi-check combo; the checks stay until the host's refresh.
    void inputParamCheckStateClear(const QString &name);

private slots:
    void slotIndexChanged(int index);
    void slotCheckedIndexChanged(int index);
    void slotCheckedItemsChanged(const QStringList &items);
    void refreshAudioComboboxForMkv();

private:
    // Empties and fills one combo from row maps, signals blocked; the multi-check combo marks its uncheckable rows.
    void fillCombo(QComboBox *combo, const InputRowList &rows, bool markUncheckable);
    // The plain audio, multi-check, subtitle and angle combos that are still there, in that order.
    QList<QComboBox *> combos() const;

    // The multi-check combo's remembered row while tracks are checked: no row stands for them.
    static constexpr int CheckedTracksRow = -2;

    QPointer<OxmCheckComboBox> m_checkAudioComboBox;
    QPointer<QComboBox> m_audioComboBox;
    QPointer<QComboBox> m_subtitleComboBox;
    QPointer<QComboBox> m_angleComboBox;
    int m_lastAudioIndex = -1;
    // -2 once tracks are checked: going back to it leaves the combo without a current row.
    int m_lastCheckedAudioIndex = 0;
    int m_lastSubtitleIndex = -1;
    int m_audioComboBoxType = PlainAudio;
};
