#pragma once

#include "effects/oxeffectitemdata.h"

#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <map>

// The user's crop of a task's picture.
struct OxCropData
{
    QRect area;           // in display pixels of the source (the model's base size)
    bool applied = false; // the area leaves part of the picture out
};

// The effects of one task: its audio tracks, subtitles, crop, colour, watermark, frame and audio effects, each kind a
// category named in `EffectCategory`. A category has a head entry with the category's own values and check state,
// and the category's entries as the head's children. A task's property store owns its model; clones, segments and
// parts of a task each get a deep copy.
//
// There is one choice of tracks: the checked entries. Of "Audio" every checked entry is used (the first is the main
// track, the others extra tracks); of "Subtitle" the first checked one.
class OxEffectModel : public QObject
{
    Q_OBJECT

public:
    using Values = OxEffectItemData::Values;

    explicit OxEffectModel(QObject *parent = nullptr);
    // A model of one category, the given name, holding the values as that category's own (a part's transition).
    OxEffectModel(const QString &name, const Values &values, QObject *parent = nullptr);
    // A deep copy: entries, check states, flags and base size.
    OxEffectModel(const OxEffectModel &other, QObject *parent);
    ~OxEffectModel() override;

    // Makes this model a deep copy of the other one. Selection views handed out before come back empty.
    OxEffectModel &operator=(const OxEffectModel &other);

    QString name() const { return m_name; }

    // --- Defaults
    // The category's default for the key, from the shared tables; invalid when it has none.
    static QVariant defaultValue(const QString &key, const QString &category);

    // --- Categories and entries
    // Index -1 gives the category's head (its own values, its entries as children), else that entry. Null when
    // missing. The model keeps ownership.
    OxEffectItemData *getDataItem(const QString &category, int index = -1);
    const OxEffectItemData *getDataItem(const QString &category, int index = -1) const;
    int childCount(const QString &category) const;
    // Appends an entry, making the category when it has none. A true "_checkstate" checks the new entry without
    // unchecking the others. Never sets the edited mark.
    OxEffectItemData *addDataItem(const QString &category, const Values &values);
    // Whether an entry of the category holds the value under the key.
    bool haveSameItem(const QString &category, const QString &key, const QVariant &value) const;

    // --- Values
    // One value of a category's head (index -1) or of an entry; invalid when missing.
    QVariant data(const QString &key, const QString &category, int index = -1) const;
    // Writing to the head makes the category when it has none; an entry that does not exist is left alone. Sets the
    // edited mark, except for the preview's record and the count of added files.
    void setData(const QString &key, const QVariant &value, const QString &category, int index = -1);
    // Replaces the category's own values (and check state, when "_checkstate" is among them); sets the edited mark.
    void replaceItemDataProperty(const QString &category, const Values &values);
    // Gives the head (index -1) or the entry at that index the content of the given one, which may be the model's own.
    // A model without that entry appends it. Sets the edited mark.
    void replaceData(const QString &category, int index, const OxEffectItemData *entry);

    // --- Choice of tracks
    // Of "Audio": a view whose children are the model's checked entries, in order, or null when none is checked.
    // Writes through the view reach the entries, and its children stay while a caller unchecks them. Of any other
    // category: its first checked entry, the chosen one, or null. The model keeps ownership.
    OxEffectItemData *getSelectItem(const QString &category);
    // Checks the first entry whose key holds the value and unchecks the others; a value that no entry holds
    // unchecks all.
    void selectItemByKey(const QString &category, const QString &key, const QVariant &value);
    // Checks exactly the entries whose key holds one of the values.
    void selectItemByKeyEx(const QString &category, const QString &key, const QStringList &values);
    // The effect editor has no choice of its own: nothing to carry over.
    void changeSelectAudioToCheck() {}

    // A checked audio entry is an embedded track, or an added file. Both may hold with several tracks.
    bool useEmbededAudio() const;
    bool useCustomAudio() const;
    bool selectedEmbededAudio() const { return useEmbededAudio(); }
    bool selectedCustomAudio() const { return useCustomAudio(); }
    // Position of the first checked embedded track among the "Audio" entries, from 1; -1 when none.
    int getEmbededAudioID() const;
    int getEmbededSelectedAudioID() const { return getEmbededAudioID(); }
    int getEmbededAudioIDNoCareCheck() const { return getEmbededAudioID(); }
    // The "Audio" head's check state: audio editing is on.
    bool geAudioEditCheckState() const;

    // The chosen subtitle (the first checked entry) is a stream of the source; realUse also asks that it names a
    // stream number.
    bool useEmbededSubtitle() const;
    bool realUseEmbededSubtitle() const;
    // The chosen subtitle is a file.
    bool useCustomSubtitle() const;
    // Position of the chosen subtitle among the "Subtitle" entries, from 0, when it is a stream of the source; else -1.
    int getEmbededSutitleID() const;
    int getEmbededSelectedSutitleID() const { return getEmbededSutitleID(); }
    // The source's stream number of the chosen embedded subtitle: its "index", of which a disc's "0.3" names 3; -1
    // when none.
    int getEmbededSutitleStreamID(bool selected = false) const;
    // The chosen subtitle file's entry, or null.
    const OxEffectItemData *getFileSutitleStreamData() const;

    // --- Flags
    // The user edited the effects.
    bool editByUser() const { return m_editByUser; }
    void setEditByUser(bool edited) { m_editByUser = edited; }
    // The task's output can carry several audio tracks.
    bool supportMultiAudio() const { return m_supportMultiAudio; }
    void setSupportMultiAudio(bool supported) { m_supportMultiAudio = supported; }
    // The model carries audio effects of a task without video.
    bool isForAudioEffect() const { return m_forAudioEffect; }
    void setForAudioEffect(bool audioOnly) { m_forAudioEffect = audioOnly; }
    // An effect that changes the output: picture edits, audio effects, an added audio or subtitle file. The
    // source's own tracks and bookkeeping values are none. The editor has no choice of its own, so the argument
    // changes nothing.
    bool hasRealEffect(bool selectedOnly = false) const;
    // Takes every effect away and clears the edited mark. The source's own tracks stay, with a track chosen.
    void resetAllEffect();

    // --- Picture
    // The picture size in which crop, watermark and subtitle positions were placed.
    QSize baseSize() const { return m_baseSize; }
    void setBaseSize(const QSize &size) { m_baseSize = size; }
    // Refits every placed position to a new base size: the crop, the watermark and the subtitles the user placed.
    void adjustEffectInfo(int width, int height);
    OxCropData cropData() const;
    // Whether the crop leaves part of a picture of that size out.
    bool isCroped(int width, int height) const;
    // The watermark drawn on a transparent frame of that size, with its positions scaled from the base size when
    // scaleToFrame is set; a null picture when there is no watermark.
    QPixmap getWatermark(int width, int height, bool scaleToFrame) const;

signals:
    // Entries or values of a category changed; an empty name stands for all.
    void changed(const QString &category);

private:
    OxEffectItemData *category(const QString &name);
    const OxEffectItemData *category(const QString &name) const;
    OxEffectItemData &ensureCategory(const QString &name);
    bool hasBaseSize() const { return !m_baseSize.isEmpty(); }
    QRect cropAreaIn(const QSize &picture) const;
    void copyFrom(const OxEffectModel &other);

    QString m_name;
    std::map<QString, OxEffectItemData> m_categories;
    // The views getSelectItem hands out, one per category, kept at one address for the model's life.
    std::map<QString, OxEffectItemData> m_selections;
    QSize m_baseSize;
    bool m_editByUser = false;
    bool m_supportMultiAudio = false;
    bool m_forAudioEffect = false;
};
