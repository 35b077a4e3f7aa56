#pragma once

#include "scripts/scriptgenerator.h"

// Looks a transition's pattern file up in g_transAll by its display name.
class TransitionNameConversion : public OxmTransParser
{
public:
    QString getPatFileNameFromDisplayName(const QString &displayName) override;
};

// The one lookup every script maker hands to its generator.
extern TransitionNameConversion g_transParser;
