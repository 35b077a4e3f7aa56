#pragma once

#include "effects/effectkeys.h"
#include "effects/oxeffectitemdata.h"

#include <optional>

// Rules on single entries that the model's parts share; not part of the library's interface.

// An audio or subtitle file the user added, as opposed to a track or stream of the source.
inline bool isAddedFile(const OxEffectItemData &entry)
{
    return entry.data(EffectKey::AudioIsFile).toBool() || entry.data(EffectKey::SubFromFile).toBool();
}

enum class EntrySource { Embedded, AddedFile };

inline bool comesFrom(const OxEffectItemData &entry, EntrySource source)
{
    return isAddedFile(entry) == (source == EntrySource::AddedFile);
}

// Position of the first checked entry, of that source when one is given, or -1. Without a source it is the choice
// of a single-choice category; audio uses every checked entry, so each of its sources has its own first.
inline int firstChecked(const OxEffectItemData *head, std::optional<EntrySource> source = std::nullopt)
{
    for (int i = 0; head && i < head->childCount(); ++i) {
        const OxEffectItemData &entry = *head->child(i);
        if (entry.isChecked() && (!source || comesFrom(entry, *source)))
            return i;
    }
    return -1;
}
