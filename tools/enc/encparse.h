#pragma once

#include "enc/encjob.h"

#include <QStringList>

#include <optional>

namespace Enc {

// Reads an engine argument list by the table of options. Null, with one line for the user in error, when the list
// holds an unknown option, an option without its value or a value that is no number where one is needed.
std::optional<Job> parse(const QStringList &arguments, QString *error);

} // namespace Enc
